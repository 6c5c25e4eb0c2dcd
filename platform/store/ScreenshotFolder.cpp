/*
 * Manages one folder of files that can be listed and added to but not overwritten. Each
 * constructor settles the path, ending in '/', and whether the folder can be used. ListNames and
 * WriteNewFile test that result first, so an unusable folder gives an empty list or false.
 */
#include "platform/store/ScreenshotFolder.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/files/DurableFile.h"
#include "platform/store/RemoteStorage.h"
#include "platform/system/Folders.h"

namespace platform {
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
    // Dropping names with a leading dot leaves out ".", ".." and the temporary files of
    // WriteNewFile.
    if (entry->d_name[0] != '.') names.emplace_back(entry->d_name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

bool ScreenshotFolder::WriteNewFile(const char* name, const void* data, uint32_t size) {
  if (!available_ || !RemoteStorage::IsValidName(name)) return false;
  const std::string path = folder_ + name;
  // "a.jpg" is first written as ".a.jpg.tmp" in the same folder, because link cannot cross file
  // systems.
  const std::string temporary = folder_ + "." + name + ".tmp";
  if (!WriteDurableFile(temporary, data, size)) return false;
  // link fails when the name exists, so no screenshot ever replaces another.
  const bool linked = link(temporary.c_str(), path.c_str()) == 0;
  unlink(temporary.c_str());
  return linked;
}

}  // namespace platform
