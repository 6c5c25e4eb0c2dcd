/*
 * Parses two /proc texts into a snapshot of physical memory and address space. QueryMemoryStatus
 * reads each file into the same stack buffer, and ReadKibibyteField picks single lines out of it.
 * Missing physical figures fail the query, whereas a missing VmSize counts as nothing mapped.
 */
#include "platform/system/MemoryStatus.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstring>

namespace platform {
namespace {

// x86-64 gives user space the lower 2^47 bytes.
constexpr uint64_t kUserAddressSpaceBytes = uint64_t{1} << 47;

// Reads a small /proc file into text (terminated); false when it cannot be read.
bool ReadProcText(const char* path, char* text, size_t capacity) {
  const int file = open(path, O_RDONLY | O_CLOEXEC);
  if (file < 0) return false;
  size_t used = 0;
  while (used + 1 < capacity) {
    // One byte stays free for the terminator.
    const ssize_t got = read(file, text + used, capacity - 1 - used);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    used += static_cast<size_t>(got);
  }
  close(file);
  text[used] = '\0';
  return used > 0;
}

}  // namespace

bool ReadKibibyteField(const char* text, const char* key, uint64_t* bytes) {
  const size_t keyLength = strlen(key);
  for (const char* line = text; line != nullptr && *line != '\0';) {
    // The colon must follow directly, so a key that merely begins a longer name does not match.
    if (strncmp(line, key, keyLength) == 0 && line[keyLength] == ':') {
      const char* cursor = line + keyLength + 1;
      while (*cursor == ' ' || *cursor == '\t') ++cursor;
      if (*cursor < '0' || *cursor > '9') return false;
      uint64_t value = 0;
      for (; *cursor >= '0' && *cursor <= '9'; ++cursor) {
        // Keeps value * 10 + 9 within UINT64_MAX / 1024, so neither the next digit nor the final
        // multiplication can wrap.
        if (value > (UINT64_MAX / 1024 - 9) / 10) return false;  // would not fit in bytes
        value = value * 10 + static_cast<uint64_t>(*cursor - '0');
      }
      *bytes = value * 1024;
      return true;
    }
    line = strchr(line, '\n');
    if (line != nullptr) ++line;
  }
  return false;
}

bool QueryMemoryStatus(MemoryStatus* status) {
  char text[16384];
  if (!ReadProcText("/proc/meminfo", text, sizeof(text))) return false;
  // Filled locally, so a failure leaves the caller's status untouched.
  MemoryStatus result{};
  if (!ReadKibibyteField(text, "MemTotal", &result.totalPhysicalBytes)) return false;
  if (!ReadKibibyteField(text, "MemAvailable", &result.availablePhysicalBytes) &&
      !ReadKibibyteField(text, "MemFree", &result.availablePhysicalBytes)) {
    return false;
  }

  rlimit limit{};
  result.totalVirtualBytes = kUserAddressSpaceBytes;
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      limit.rlim_cur < kUserAddressSpaceBytes) {
    result.totalVirtualBytes = limit.rlim_cur;
  }
  uint64_t mapped = 0;
  // Overwrites the meminfo text, so its fields must be read before this.
  if (ReadProcText("/proc/self/status", text, sizeof(text))) ReadKibibyteField(text, "VmSize", &mapped);
  // Avoids unsigned wrap: a 1 GiB limit with 3 GiB mapped gives 0.
  result.availableVirtualBytes = mapped < result.totalVirtualBytes ? result.totalVirtualBytes - mapped : 0;
  *status = result;
  return true;
}

}  // namespace platform
