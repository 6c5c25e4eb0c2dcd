/*
 * Drives page-level memory through mmap, mprotect and madvise. Reserving maps the range
 * inaccessible, and commit and decommit then switch its pages between read-write and inaccessible.
 * Both widen their range outward to whole pages.
 */
#include "platform/memory/VirtualMemory.h"

#include <sys/mman.h>

namespace platform {
namespace {
uintptr_t PageDown(uintptr_t address) { return address & ~(uintptr_t(kPageSize) - 1); }
uintptr_t PageUp(uintptr_t address) { return PageDown(address + kPageSize - 1); }
}  // namespace

void* ReservePagesAt(uintptr_t hint, size_t size) {
  void* base = mmap(reinterpret_cast<void*>(hint), size, PROT_NONE,
                    MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_FIXED_NOREPLACE, -1, 0);
  if (base == MAP_FAILED) return nullptr;
  // Kernels older than 4.17 take the flag as a plain hint and may place the range elsewhere.
  if (reinterpret_cast<uintptr_t>(base) != hint) {
    // The mapping exists but at the wrong place, so it is given back before reporting failure.
    munmap(base, size);
    return nullptr;
  }
  return base;
}

void ReleasePages(void* base, size_t size) { munmap(base, size); }

bool CommitPages(void* address, size_t size) {
  const uintptr_t begin = PageDown(reinterpret_cast<uintptr_t>(address));
  const uintptr_t end = PageUp(reinterpret_cast<uintptr_t>(address) + size);
  return mprotect(reinterpret_cast<void*>(begin), end - begin, PROT_READ | PROT_WRITE) == 0;
}

// A page only partly inside the range loses all its contents: address 0x1800 with size 0x1000
// drops 0x1000 up to 0x3000.
void DecommitPages(void* address, size_t size) {
  const uintptr_t begin = PageDown(reinterpret_cast<uintptr_t>(address));
  const uintptr_t end = PageUp(reinterpret_cast<uintptr_t>(address) + size);
  // On private anonymous memory this frees the backing, so pages committed again read as zero.
  madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
  mprotect(reinterpret_cast<void*>(begin), end - begin, PROT_NONE);
}

}  // namespace platform
