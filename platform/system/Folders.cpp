#include "platform/system/Folders.h"

#include <errno.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

constexpr const char* kProgramFolder = "vallorn";

bool IsAbsolute(const char* value) { return value != nullptr && value[0] == '/'; }

// Writes the user's home folder into home.
bool HomeFolder(char* home, size_t capacity) {
  const char* value = getenv("HOME");
  if (!IsAbsolute(value)) {
    // No usable HOME (a service, a scrubbed environment): ask the user database.
    passwd entry;
    passwd* found = nullptr;
    char buffer[4096];
    if (getpwuid_r(getuid(), &entry, buffer, sizeof(buffer), &found) != 0 || found == nullptr) return false;
    value = found->pw_dir;
    if (!IsAbsolute(value)) return false;
  }
  const int length = snprintf(home, capacity, "%s", value);
  return length > 0 && static_cast<size_t>(length) < capacity;
}

bool IsDirectory(const char* path) {
  struct stat status;
  return stat(path, &status) == 0 && S_ISDIR(status.st_mode);
}

// mkdir -p: creates every missing component of path (which may end in '/').
bool MakeDirectories(char* path) {
  for (char* cursor = path + 1;; ++cursor) {
    if (*cursor != '/' && *cursor != '\0') continue;
    const char saved = *cursor;
    *cursor = '\0';
    const bool made = mkdir(path, 0700) == 0 || (errno == EEXIST && IsDirectory(path));
    *cursor = saved;
    if (!made) return false;
    if (saved == '\0' || cursor[1] == '\0') return true;
  }
}

// Writes "<base>/vallorn/" where base is the variable's value or home + fallback.
bool ProgramFolderUnder(const char* variable, const char* homeFallback, char* path, size_t capacity) {
  const char* base = getenv(variable);
  int length;
  if (IsAbsolute(base)) {
    length = snprintf(path, capacity, "%s/%s/", base, kProgramFolder);
  } else {
    char home[kMaxPath];
    if (!HomeFolder(home, sizeof(home))) return false;
    length = snprintf(path, capacity, "%s/%s/%s/", home, homeFallback, kProgramFolder);
  }
  // snprintf returns the length it needed: a cut path is no path.
  if (length <= 0 || static_cast<size_t>(length) >= capacity) return false;
  return MakeDirectories(path);
}

bool FindUserFolder(UserFolder folder, char* path, size_t capacity) {
  switch (folder) {
    case UserFolder::State:
      return ProgramFolderUnder("XDG_STATE_HOME", ".local/state", path, capacity);
    case UserFolder::Config:
      return ProgramFolderUnder("XDG_CONFIG_HOME", ".config", path, capacity);
    case UserFolder::Data:
      return ProgramFolderUnder("XDG_DATA_HOME", ".local/share", path, capacity);
    case UserFolder::Runtime: {
      // The runtime folder belongs to the session: it is used, never created.
      const char* runtime = getenv("XDG_RUNTIME_DIR");
      if (IsAbsolute(runtime) && IsDirectory(runtime)) {
        const int length = snprintf(path, capacity, "%s/", runtime);
        if (length > 0 && static_cast<size_t>(length) < capacity) return true;
      }
      return ProgramFolderUnder("XDG_STATE_HOME", ".local/state", path, capacity);
    }
  }
  return false;
}

}  // namespace

bool GetUserFolder(UserFolder folder, char* path, size_t capacity) {
  if (path == nullptr || capacity == 0) return false;
  if (FindUserFolder(folder, path, capacity)) return true;
  path[0] = '\0';  // never a cut or half-made path
  return false;
}

}  // namespace platform
