#pragma once
// Whole-file reads and rewrites of a file descriptor that the caller holds under flock: the
// store folder's lobby and leaderboard files, which the processes of one machine share.
//
//   int fd = open(path, O_RDWR | O_CREAT, 0600);
//   if (flock(fd, LOCK_EX) == 0 && ReadLockedFile(fd, text, kMaxBytes)) { ...; RewriteLockedFile(fd, text); }

#include <cstddef>
#include <string>

namespace platform {

/// Reads the file from its start; false on a read error or when it holds more than maxBytes.
bool ReadLockedFile(int fd, std::string& text, size_t maxBytes);
/// Replaces the file's contents with the text; false when that failed.
bool RewriteLockedFile(int fd, const std::string& text);

}  // namespace platform
