#pragma once
// The store's file before SQLite sees it: the folder and the file made with
// owner-only permissions, and a look at the first bytes with plain reads, so
// that a file that is not KORVANT's is refused without SQLite ever opening it
// for writing.

#include <cstdint>
#include <string>

namespace korvant::store {

enum class FileState { kMissing, kEmpty, kDatabase };

// What the 100-byte header of a SQLite database says, as the file holds it
// (a write-ahead log beside it may hold a newer first page).
struct StoreHeader {
  std::uint32_t applicationId = 0;  // offset 68
  std::uint32_t userVersion = 0;    // offset 60: the store's layout
  bool writeAheadLog = false;       // offsets 18 and 19 both 2
};

struct StoreFile {
  FileState state = FileState::kMissing;
  StoreHeader header;  // for kDatabase
  // The file can be written here (its permissions and its mount allow it).
  bool writable = false;
  // Nothing here can hold the shared memory a write-ahead log is read
  // with: the file cannot be written, nor a file made beside it (a read-only
  // mount), and none is there already.
  bool noSharedMemory = false;
};

// What is at path. Throws StoreError for a folder, a device, a symbolic link
// to nothing, an unreadable file or one that does not begin as a SQLite
// database does.
StoreFile InspectStoreFile(const std::string& path);

// Creates the missing folders of path's parent (0700) and the file itself
// (0600, exclusively: another program making it at the same moment is fine).
// Never changes the permissions of anything that exists. Throws StoreError.
void CreateStoreFile(const std::string& path);

// An empty file becomes a new store: owner-only (0600) whatever its mode was.
// Throws StoreError when it cannot be made so (it is then left as it was).
void TakeUpEmptyFile(const std::string& path);

// A file of this name beside the store (SQLite's "-wal", "-shm") holds
// something.
bool NeighbourHoldsData(const std::string& path, const std::string& suffix);

}  // namespace korvant::store
