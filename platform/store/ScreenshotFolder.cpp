#include "platform/store/ScreenshotFolder.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/store/RemoteStorage.h"
#include "platform/system/Folders.h"

namespace platform {
namespace {

bool WriteAll(int fd, const uint8_t* bytes, size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

}  // namespace

ScreenshotFolder::ScreenshotFolder() {
  char data[kMaxPath];
  if (!GetUserFolder(UserFolder::Data, data, sizeof(data))) return;
  folder_ = std::string(data) + "screenshots/";
  available_ = mkdir(folder_.c_str(), 0700) == 0 || errno == EEXIST;
}

ScreenshotFolder::ScreenshotFolder(const std::string& folder) : folder_(folder) {
  if (folder_.empty() || folder_.back() != '/') folder_ += '/';
  available_ = mkdir(folder_.c_str(), 0700) == 0 || errno == EEXIST;
}

std::vector<std::string> ScreenshotFolder::ListNames() const {
  std::vector<std::string> names;
  DIR* dir = available_ ? opendir(folder_.c_str()) : nullptr;
  if (dir == nullptr) return names;
  while (dirent* entry = readdir(dir)) {
    if (entry->d_name[0] != '.') names.emplace_back(entry->d_name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

bool ScreenshotFolder::WriteNewFile(const char* name, const void* data, uint32_t size) {
  if (!available_ || !RemoteStorage::IsValidName(name)) return false;
  const std::string path = folder_ + name;
  const std::string temporary = folder_ + "." + name + ".tmp";
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool written = WriteAll(fd, static_cast<const uint8_t*>(data), size) && fsync(fd) == 0;
  const bool closed = close(fd) == 0;
  // link fails when the name exists, so no screenshot ever replaces another.
  const bool linked = written && closed && link(temporary.c_str(), path.c_str()) == 0;
  unlink(temporary.c_str());
  return linked;
}

}  // namespace platform
