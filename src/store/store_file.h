#pragma once
// The store's file before SQLite sees it: the folder and the file made with
// owner-only permissions, and a look at the first bytes so that a file that is
// not a database is refused without a single byte written to it.

#include <string>

namespace korvant::store {

enum class FileState { kMissing, kEmpty, kDatabase };

// What is at path. Throws StoreError for a folder, a device, an unreadable
// file or one that does not begin as a SQLite database does.
FileState InspectStoreFile(const std::string& path);

// Creates the missing folders of path's parent (0700) and the file itself
// (0600, exclusively: another program making it at the same moment is fine).
// Never changes the permissions of anything that exists. Throws StoreError.
void CreateStoreFile(const std::string& path);

}  // namespace korvant::store
