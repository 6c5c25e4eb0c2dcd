/*
 * Keeps saves as plain files in a single folder, where a name is checked and turned into a path
 * before a file is touched. Writing builds a hidden temporary beside the target and swaps it in at
 * the end, while listings skip such dot files. If the folder could not be set up, the operations
 * on files refuse or answer 0. Armed test failures are used up at the points where the real fault
 * would occur.
 */
#include "platform/store/RemoteStorage.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/files/DurableFile.h"
#include "platform/system/Folders.h"

namespace platform {
namespace {

// The slash at the end is needed because file names are appended directly to the folder.
constexpr const char* kSavesFolder = "saves/";

// A folder left from an earlier run counts as success. mkdir makes only the last level, so the
// parent must exist.
bool MakeFolder(const std::string& folder) {
  return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

// The stored files (temporary files start with '.' and are not listed), sorted by name.
std::vector<std::string> ListFiles(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return names;
  while (dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    struct stat status;
    const std::string path = folder + entry->d_name;
    // readdir gives bare names, hence the joined path. Subfolders and other special entries are
    // left out, and an entry that vanishes in between is just skipped.
    if (stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) names.emplace_back(entry->d_name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

RemoteStorage::RemoteStorage() {
  char data[kMaxPath];
  if (!GetUserFolder(UserFolder::Data, data, sizeof(data))) return;
  folder_ = std::string(data) + kSavesFolder;
  available_ = MakeFolder(folder_);
}

RemoteStorage::RemoteStorage(const std::string& folder) : folder_(folder) {
  if (folder_.empty() || folder_.back() != '/') folder_ += '/';
  available_ = MakeFolder(folder_);
}

// The refused leading dot covers "." and ".." and keeps user names apart from the temporaries.
bool RemoteStorage::IsValidName(const char* name) {
  if (name == nullptr || name[0] == '\0' || name[0] == '.') return false;
  // Looks at no more than 65 bytes: a name of 64 passes, a longer one yields 65 and fails. Only
  // then is strchr run, when a terminator is known to exist.
  const size_t length = strnlen(name, kMaxRemoteFileName + 1);
  return length <= kMaxRemoteFileName && strchr(name, '/') == nullptr;
}

bool RemoteStorage::PathOf(const char* name, std::string* path) const {
  if (!available_ || !IsValidName(name)) return false;
  *path = folder_ + name;
  return true;
}

void RemoteStorage::InjectFailure(RemoteStorageFailure failure) {
  // Relaxed: the flag word is the only shared state; the thread hand-off that follows
  // (thread start or event) orders it for the storage's user.
  armedFailures_.fetch_or(static_cast<uint32_t>(failure), std::memory_order_relaxed);
}

bool RemoteStorage::TakeFailure(RemoteStorageFailure failure) {
  // With ShortRead and BrokenStream armed the word is 5; taking BrokenStream (4) leaves 1 and
  // answers true, and a second take answers false.
  const uint32_t bit = static_cast<uint32_t>(failure);
  // Relaxed: see InjectFailure; fetch_and makes each armed failure fire exactly once.
  return (armedFailures_.fetch_and(~bit, std::memory_order_relaxed) & bit) != 0;
}

bool RemoteStorage::WriteWholeFile(const char* name, const void* data, uint32_t size) {
  std::string path;
  if (!PathOf(name, &path) || (data == nullptr && size > 0)) return false;
  // For "profile.dat" this is ".profile.dat.tmp" in the same folder, since a rename can replace a
  // file atomically only within one file system.
  const std::string temporary = folder_ + "." + name + ".tmp";
  // Taken after the arguments are checked, so a refused call does not use up the armed failure.
  if (TakeFailure(RemoteStorageFailure::BrokenStream)) {
    // A stream cut off half-way: the half-written temporary stays behind.
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) {
      WriteAllBytes(fd, data, size / 2);
      close(fd);
    }
    return false;
  }
  if (!WriteDurableFile(temporary, data, size)) return false;
  if (TakeFailure(RemoteStorageFailure::FailingRename)) {
    unlink(temporary.c_str());
    return false;
  }
  return CommitFileReplacement(temporary, path);
}

uint32_t RemoteStorage::ReadWholeFile(const char* name, void* buffer, uint32_t size) {
  std::string path;
  // The order matters: an invalid name or null buffer returns before the armed failure is taken.
  if (!PathOf(name, &path) || buffer == nullptr || TakeFailure(RemoteStorageFailure::MissingFile)) return 0;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  const uint32_t wanted = TakeFailure(RemoteStorageFailure::ShortRead) ? size / 2 : size;
  uint8_t* bytes = static_cast<uint8_t*>(buffer);
  uint32_t done = 0;
  // read may deliver less than asked, so it is repeated until enough has arrived or the file ends;
  // an interrupted call is simply tried again.
  while (done < wanted) {
    const ssize_t got = read(fd, bytes + done, wanted - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<uint32_t>(got);
  }
  close(fd);
  return done;
}

bool RemoteStorage::DeleteFile(const char* name) {
  std::string path;
  return PathOf(name, &path) && unlink(path.c_str()) == 0;
}

// An empty file and a missing one both give 0; FileExists tells them apart.
uint32_t RemoteStorage::GetFileSize(const char* name) {
  std::string path;
  if (!PathOf(name, &path) || TakeFailure(RemoteStorageFailure::MissingFile)) return 0;
  struct stat status;
  if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > 0xFFFFFFFF) return 0;
  return static_cast<uint32_t>(status.st_size);
}

bool RemoteStorage::FileExists(const char* name) {
  std::string path;
  if (!PathOf(name, &path) || TakeFailure(RemoteStorageFailure::MissingFile)) return false;
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

uint32_t RemoteStorage::GetFileCount() {
  if (!available_) return 0;
  return static_cast<uint32_t>(ListFiles(folder_).size());
}

// The folder is listed afresh on each call, so an index fits an earlier count only while no file
// is added or removed.
bool RemoteStorage::GetFileNameAndSize(uint32_t index, char* name, size_t capacity, uint32_t* size) {
  if (!available_) return false;
  const std::vector<std::string> names = ListFiles(folder_);
  // The terminator needs room too: "profile.dat" has 11 characters and takes a capacity of at
  // least 12.
  if (index >= names.size() || names[index].size() >= capacity) return false;
  memcpy(name, names[index].c_str(), names[index].size() + 1);
  if (size != nullptr) *size = GetFileSize(name);
  return true;
}

}  // namespace platform
