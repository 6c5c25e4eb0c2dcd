#include "platform/system/Process.h"

#include <execinfo.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

bool GetProgramPath(char* path, size_t capacity) {
  if (path == nullptr || capacity == 0) return false;
  path[0] = '\0';
  const ssize_t length = readlink("/proc/self/exe", path, capacity);
  // readlink does not terminate; a result that fills the buffer may have been cut.
  if (length <= 0 || static_cast<size_t>(length) >= capacity) {
    path[0] = '\0';
    return false;
  }
  path[length] = '\0';
  return true;
}

bool GetProgramName(char* name, size_t capacity) {
  char path[kMaxPath];
  if (name == nullptr || capacity == 0) return false;
  name[0] = '\0';
  if (!GetProgramPath(path, sizeof(path))) return false;
  const char* slash = strrchr(path, '/');
  const char* file = slash != nullptr ? slash + 1 : path;
  const size_t length = strlen(file);
  if (length >= capacity) return false;
  memcpy(name, file, length + 1);
  return true;
}

uint32_t GetCurrentProcessId() { return static_cast<uint32_t>(getpid()); }

void WriteCallStack(int fileDescriptor) {
  constexpr int kMostFrames = 48;
  void* frames[kMostFrames];
  const int count = backtrace(frames, kMostFrames);
  // The symbols writer allocates nothing, so this works when the heap has run out.
  backtrace_symbols_fd(frames, count, fileDescriptor);
}

void ExitProcess(int exitCode) {
  fflush(nullptr);
  _exit(exitCode);
}

}  // namespace platform
