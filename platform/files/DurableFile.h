#pragma once
// Writing files so that a crash never leaves a half-written one in place.
//
//   if (platform::WriteDurableFile(temporary, bytes, size) &&
//       platform::CommitFileReplacement(temporary, path)) { /* the new file is in place */ }
//
// The temporary file lives beside the target (same file system), so the rename is atomic.

#include <cstddef>
#include <string>

namespace platform {

/// Writes every byte to the descriptor, retrying short and interrupted writes; false on error.
bool WriteAllBytes(int fd, const void* data, size_t size);
/// Creates (or truncates) the file, writes the bytes, flushes them to disk and closes it;
/// on failure the file is removed and false returned.
bool WriteDurableFile(const std::string& path, const void* data, size_t size);
/// Renames the written temporary over the target and flushes the folder so the rename
/// itself survives a crash; on failure the temporary is removed and false returned.
bool CommitFileReplacement(const std::string& temporary, const std::string& path);

}  // namespace platform
