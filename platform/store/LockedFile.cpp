/*
 * Loops over partial reads and writes to load or replace a whole file through an already locked
 * descriptor.
 */
#include "platform/store/LockedFile.h"

#include <unistd.h>

#include <sys/types.h>

namespace platform {

bool ReadLockedFile(int fd, std::string& text, size_t maxBytes) {
  text.clear();
  char buffer[512];
  if (lseek(fd, 0, SEEK_SET) < 0) return false;
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0) return false;
    if (got == 0) return true;
    text.append(buffer, static_cast<size_t>(got));
    // Checked after each piece, so a file of exactly maxBytes still passes.
    if (text.size() > maxBytes) return false;
  }
}

bool RewriteLockedFile(int fd, const std::string& text) {
  // Emptied first, so a shorter text leaves no tail of the old one.
  if (ftruncate(fd, 0) != 0 || lseek(fd, 0, SEEK_SET) < 0) return false;
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t put = write(fd, text.data() + done, text.size() - done);
    if (put <= 0) return false;
    done += static_cast<size_t>(put);
  }
  return true;
}

}  // namespace platform
