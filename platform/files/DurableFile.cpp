/*
 * Replaces a file in two steps: WriteDurableFile puts the bytes on disk under a temporary name,
 * then CommitFileReplacement renames it over the target. The order matters, since flushed contents
 * must exist before the name points at them.
 */
#include "platform/files/DurableFile.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace platform {

bool WriteAllBytes(int fd, const void* data, size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  while (size > 0) {
    const ssize_t written = write(fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

bool WriteDurableFile(const std::string& path, const void* data, size_t size) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool written = WriteAllBytes(fd, data, size) && fsync(fd) == 0;
  // Closes even after a failed write, and a failing close counts as a failed write too.
  const bool closed = close(fd) == 0;
  if (written && closed) return true;
  unlink(path.c_str());
  return false;
}

bool CommitFileReplacement(const std::string& temporary, const std::string& path) {
  if (rename(temporary.c_str(), path.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  const size_t slash = path.rfind('/');
  // "save/a.bin" gives "save/"; keeping the slash makes "/a.bin" give "/" rather than an empty
  // name.
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd >= 0) {
    fsync(folderFd);
    close(folderFd);
  }
  return true;
}

}  // namespace platform
