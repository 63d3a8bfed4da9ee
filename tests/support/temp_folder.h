#pragma once
// A fresh folder for one test, removed with everything in it at the end, and
// the few file helpers the tests share.

#include <filesystem>
#include <string>

namespace korvant::test_support {

class TempFolder {
 public:
  TempFolder();
  // Gives the owner back every permission on the folder first, so that a
  // test may leave it read-only.
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The path of `name` in the folder.
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  std::string operator/(const std::string& name) const { return File(name); }
  // Writes `bytes` to the file `name` in the folder and returns its path.
  std::string Write(const std::string& name, const std::string& bytes) const;
  bool Empty() const { return std::filesystem::is_empty(path_); }

 private:
  std::filesystem::path path_;
};

// The whole content of a file, byte for byte (empty when it cannot be read).
std::string FileBytes(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
inline bool Exists(const std::string& path) {
  return std::filesystem::exists(path);
}

}  // namespace korvant::test_support
