#include "platform/files/DiskPath.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <cstring>

namespace platform {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool Exists(const char* path) {
  struct stat info;
  return stat(path, &info) == 0;
}

// Looks in `directory` for an entry named like `component` ignoring ASCII case and copies its
// name over `component` (same capacity); false when there is none.
bool FindEntryIgnoringCase(const char* directory, char* component, size_t capacity) {
  DIR* dir = opendir(directory);
  if (dir == nullptr) return false;
  bool found = false;
  while (dirent* entry = readdir(dir)) {
    if (strcasecmp(entry->d_name, component) != 0) continue;
    const size_t length = strlen(entry->d_name);
    if (length < capacity) {
      memcpy(component, entry->d_name, length + 1);
      found = true;
    }
    break;
  }
  closedir(dir);
  return found;
}

}  // namespace

bool IsSafeDataPath(const char* path) {
  if (IsSeparator(path[0]) || strchr(path, ':') != nullptr) return false;
  const char* component = path;
  for (const char* c = path;; ++c) {
    if (*c != '\0' && !IsSeparator(*c)) continue;
    if (c - component == 2 && component[0] == '.' && component[1] == '.') return false;
    if (*c == '\0') return true;
    component = c + 1;
  }
}

bool MapToDiskPath(const char* path, char* out, size_t outSize) {
  const size_t length = strlen(path);
  if (length >= outSize) return false;
  for (size_t i = 0; i <= length; ++i) out[i] = IsSeparator(path[i]) ? '/' : path[i];
  if (length == 0 || Exists(out)) return true;

  // Walk the components; `out` holds the directory matched so far, cut at `end`.
  size_t begin = out[0] == '/' ? 1 : 0;
  while (begin < length) {
    size_t end = begin;
    while (end < length && out[end] != '/') ++end;
    const size_t componentLength = end - begin;
    if (componentLength == 0) {
      begin = end + 1;
      continue;
    }
    char saved = out[end];
    out[end] = '\0';
    if (!Exists(out)) {
      char component[256];
      if (componentLength >= sizeof(component)) return true;
      memcpy(component, out + begin, componentLength + 1);
      char separator = begin > 0 ? out[begin - 1] : '\0';
      if (begin > 0) out[begin - 1] = '\0';
      const char* directory = begin == 0 ? "." : begin == 1 ? "/" : out;
      const bool found = FindEntryIgnoringCase(directory, component, sizeof(component));
      if (begin > 0) out[begin - 1] = separator;
      // An entry of another length cannot replace the component in place; names that differ
      // only in case have the same length.
      if (!found || strlen(component) != componentLength) {
        out[end] = saved;
        return true;
      }
      memcpy(out + begin, component, componentLength);
    }
    out[end] = saved;
    begin = end + 1;
  }
  return true;
}

}  // namespace platform
