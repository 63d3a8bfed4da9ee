#pragma once
// The real program in tmux, started in a folder of its own so that its
// hard copies land there, with helpers for the steps every run shares.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "e2e/styled_screen.h"
#include "e2e/tmux_session.h"

namespace korvant::e2e {

// The pane is read with trailing blanks cut, so texts to wait for end in
// a visible character.
inline constexpr const char* kPressAnyKey = "Press any key for next screen";

// A fresh folder under the system's temporary folder, removed at the end.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "korvant-e2e-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? pattern : "";
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// n cells of a row from a column on: the pane's rows hold multibyte line
// characters, so byte offsets into Row() are not columns.
inline std::string Cells(TmuxSession& tmux, int row, int col, int n) {
  return StyledScreen(tmux.ScreenWithAttributes()).Text(row, col, n);
}

// korvant, run from `folder`, with extra arguments.
inline TmuxOptions Korvant(const std::filesystem::path& folder, const std::string& extra = "") {
  const std::string script = "cd " + ShellQuote(folder.string()) + " && exec " +
                             ShellQuote(KORVANT_PATH) + (extra.empty() ? "" : " " + extra);
  return TmuxOptions{.command = {"sh", "-c", script}, .env = {{"LC_ALL", "C.UTF-8"}}};
}

}  // namespace korvant::e2e
