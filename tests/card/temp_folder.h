/*
 * Gives a test a uniquely named directory for as long as a TempFolder lives, with helpers to write
 * files into it and read whole files back.
 */
#pragma once
// A folder of one test's own, removed with everything in it, and files in it.

#include <filesystem>
#include <fstream>
#include <string>

namespace korvant::card::testing {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "korvant-card-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempFolder() { std::filesystem::remove_all(path_); }
  // A copy would remove the same folder twice.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string File(const std::string& name) const { return (path_ / name).string(); }
  std::string Write(const std::string& name, const std::string& bytes) const {
    // The unnamed stream is closed at the end of the statement, so the bytes are in the file
    // before its path is returned.
    std::ofstream(File(name), std::ios::binary) << bytes;
    return File(name);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace korvant::card::testing
