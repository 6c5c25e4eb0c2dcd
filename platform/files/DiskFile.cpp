/*
 * Opens, reads, measures and dates disk files through POSIX calls, with each path first going
 * through MapToDiskPath. OpenDiskFile yields the handle that the read, size and close calls turn
 * back into a descriptor, while GetDiskFileTime needs only a path. A process-wide failure code,
 * when set, overrides reads on every handle.
 */
#include "platform/files/DiskFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/files/DiskPath.h"

namespace platform {
namespace {
// Injected failure; relaxed is enough, a test sets it before the reads it means to fail.
std::atomic<int> g_readFailure{0};

// Descriptor 0 is valid and travels as handle 1, which leaves 0 free for kNoDiskHandle.
int ToDescriptor(DiskHandle handle) { return static_cast<int>(handle - 1); }

// Seconds from 1601-01-01 to 1970-01-01.
constexpr uint64_t kFileTimeEpochOffset = 11644473600ull;
}  // namespace

DiskHandle OpenDiskFile(const char* path) {
  char diskPath[kDiskPathSize];
  if (!MapToDiskPath(path, diskPath, sizeof(diskPath))) return kNoDiskHandle;
  const int descriptor = open(diskPath, O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return kNoDiskHandle;
  struct stat info;
  // A read-only open also succeeds on a directory, so anything but a regular file is turned away
  // here.
  if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(descriptor);
    return kNoDiskHandle;
  }
  return static_cast<DiskHandle>(descriptor) + 1;
}

void CloseDiskFile(DiskHandle handle) {
  if (handle != kNoDiskHandle) close(ToDescriptor(handle));
}

int64_t ReadDiskFile(DiskHandle handle, uint64_t position, void* destination, uint32_t count) {
  if (const int failure = g_readFailure.load(std::memory_order_relaxed)) return -failure;
  auto* bytes = static_cast<uint8_t*>(destination);
  uint32_t total = 0;
  while (total < count) {
    // pread takes an explicit position and leaves the descriptor's own offset alone, so reads
    // through one handle don't disturb each other's place.
    const ssize_t got = pread(ToDescriptor(handle), bytes + total, count - total,
                              static_cast<off_t>(position + total));
    if (got < 0) {
      if (errno == EINTR) continue;
      // Bytes copied by earlier rounds are not reported once a later round fails.
      return -errno;
    }
    if (got == 0) break;  // end of file
    total += static_cast<uint32_t>(got);
  }
  return total;
}

int64_t GetDiskFileSize(DiskHandle handle) {
  struct stat info;
  if (fstat(ToDescriptor(handle), &info) != 0) return -errno;
  return info.st_size;
}

uint64_t GetDiskFileTime(const char* path) {
  char diskPath[kDiskPathSize];
  struct stat info;
  if (!MapToDiskPath(path, diskPath, sizeof(diskPath)) || stat(diskPath, &info) != 0) return 0;
  const uint64_t seconds = static_cast<uint64_t>(info.st_mtim.tv_sec) + kFileTimeEpochOffset;
  // One second past 1970 gives 11644473601 * 10000000 = 116444736010000000.
  return seconds * 10000000ull + static_cast<uint64_t>(info.st_mtim.tv_nsec) / 100;
}

void SetDiskReadFailure(int errorCode) { g_readFailure.store(errorCode, std::memory_order_relaxed); }

}  // namespace platform
