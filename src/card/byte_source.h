#pragma once
// Where a card's bytes come from: a file, standard input or a text in memory,
// read a block at a time so that a card is never held whole.

#include <cstddef>
#include <string>
#include <string_view>

#include "system/unique_fd.h"

namespace korvant::card {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to size bytes into buffer; 0 at the end. Throws ReadError.
  virtual std::size_t Read(char* buffer, std::size_t size) = 0;
};

struct ReadError {
  std::string reason;  // the system's words, e.g. "Is a directory"
};

// An open file descriptor: a path, or standard input for "-". Closed on
// destruction (standard input is left open).
class FileSource : public ByteSource {
 public:
  // Throws ReadError when the file cannot be opened.
  explicit FileSource(const std::string& path);
  ~FileSource() override;
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;
  std::size_t Read(char* buffer, std::size_t size) override;

 private:
  system::UniqueFd owned_;  // none for standard input, which stays open
  int fd_ = -1;
};

// A text in memory, handed out in pieces of at most maxPiece bytes so that
// tests and the fuzzer see the block boundaries a file would have.
class TextSource : public ByteSource {
 public:
  explicit TextSource(std::string_view text, std::size_t maxPiece = 4096)
      : text_(text), maxPiece_(maxPiece) {}
  std::size_t Read(char* buffer, std::size_t size) override;

 private:
  std::string_view text_;
  std::size_t maxPiece_;
};

// The name a card is known by in messages and rankings: "<stdin>" for "-",
// else the path as ShownName shows it.
std::string SourceName(const std::string& path);

}  // namespace korvant::card
