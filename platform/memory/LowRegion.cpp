#include "platform/memory/LowRegion.h"

#include "platform/memory/VirtualMemory.h"

#include <cstdio>
#include <mutex>
#include <unistd.h>

namespace platform {
namespace {

// The program is linked without PIE: its code sits at 0x400000 with the C runtime's
// break heap just above, so the region starts high enough to leave that heap room.
constexpr uintptr_t kPreferredBase = 0x20000000;
constexpr uintptr_t kLowestBase = 0x10000000;
constexpr uintptr_t kBaseStep = 0x01000000;
// The game heap's 512 MiB plus room for the special heaps.
constexpr size_t kMinimumRegionSize = 0x24000000;
constexpr size_t kMaxFreeRanges = 128;

struct Range {
  uintptr_t begin;
  uintptr_t end;
};

// Free parts of the region, sorted by address and never touching each other.
struct FreeList {
  Range ranges[kMaxFreeRanges];
  size_t count;
};

constinit std::mutex g_lock;
constinit uintptr_t g_regionBase = 0;
constinit size_t g_regionSize = 0;
constinit FreeList g_free = {};

uintptr_t AlignUp(uintptr_t value, uintptr_t alignment) { return (value + alignment - 1) & ~(alignment - 1); }

[[noreturn]] void FailRegion() {
  char message[128];
  const int length = snprintf(message, sizeof(message),
                              "Unable to reserve %zuMB of address space below 2 GiB.\n",
                              kMinimumRegionSize >> 20);
  (void)!write(STDERR_FILENO, message, static_cast<size_t>(length));
  _exit(-1);
}

bool TryRegionAt(uintptr_t base) {
  const size_t size = kLowRegionEnd - base;
  if (ReservePagesAt(base, size) == nullptr) return false;
  g_regionBase = base;
  g_regionSize = size;
  g_free.ranges[0] = {base, kLowRegionEnd};
  g_free.count = 1;
  return true;
}

// Called with the lock held.
void SetUpRegion() {
  if (g_regionSize != 0) return;
  if (TryRegionAt(kPreferredBase)) return;
  for (uintptr_t base = kLowestBase; kLowRegionEnd - base >= kMinimumRegionSize; base += kBaseStep) {
    if (TryRegionAt(base)) return;
  }
  FailRegion();
}

void RemoveRange(size_t index) {
  for (size_t i = index; i + 1 < g_free.count; ++i) g_free.ranges[i] = g_free.ranges[i + 1];
  --g_free.count;
}

bool InsertRange(size_t index, Range range) {
  if (g_free.count == kMaxFreeRanges) return false;
  for (size_t i = g_free.count; i > index; --i) g_free.ranges[i] = g_free.ranges[i - 1];
  g_free.ranges[index] = range;
  ++g_free.count;
  return true;
}

}  // namespace

void* ReserveLowAddressSpace(size_t size, size_t alignment) {
  if (alignment < kPageSize) alignment = kPageSize;
  if (size == 0 || size > kLowRegionEnd) return nullptr;
  size = AlignUp(size, kPageSize);
  std::lock_guard<std::mutex> hold(g_lock);
  SetUpRegion();
  for (size_t i = 0; i < g_free.count; ++i) {
    const Range free = g_free.ranges[i];
    const uintptr_t begin = AlignUp(free.begin, alignment);
    if (begin >= free.end || free.end - begin < size) continue;
    const uintptr_t end = begin + size;
    // First fit: what is left in front and behind stays free.
    if (begin != free.begin && end != free.end) {
      if (!InsertRange(i + 1, {end, free.end})) return nullptr;
      g_free.ranges[i].end = begin;
    } else if (begin != free.begin) {
      g_free.ranges[i].end = begin;
    } else if (end != free.end) {
      g_free.ranges[i].begin = end;
    } else {
      RemoveRange(i);
    }
    return reinterpret_cast<void*>(begin);
  }
  return nullptr;
}

void ReleaseLowAddressSpace(void* base, size_t size) {
  if (base == nullptr || size == 0) return;
  size = AlignUp(size, kPageSize);
  DecommitPages(base, size);
  const uintptr_t begin = reinterpret_cast<uintptr_t>(base);
  const uintptr_t end = begin + size;
  std::lock_guard<std::mutex> hold(g_lock);
  size_t index = 0;
  while (index < g_free.count && g_free.ranges[index].begin < begin) ++index;
  const bool joinsPrevious = index > 0 && g_free.ranges[index - 1].end == begin;
  const bool joinsNext = index < g_free.count && g_free.ranges[index].begin == end;
  if (joinsPrevious && joinsNext) {
    g_free.ranges[index - 1].end = g_free.ranges[index].end;
    RemoveRange(index);
  } else if (joinsPrevious) {
    g_free.ranges[index - 1].end = end;
  } else if (joinsNext) {
    g_free.ranges[index].begin = begin;
  } else {
    // With the list full the range stays reserved but unused: address space is lost, nothing else.
    InsertRange(index, {begin, end});
  }
}

uintptr_t LowRegionBase() {
  std::lock_guard<std::mutex> hold(g_lock);
  SetUpRegion();
  return g_regionBase;
}

size_t LowRegionSize() {
  std::lock_guard<std::mutex> hold(g_lock);
  SetUpRegion();
  return g_regionSize;
}

}  // namespace platform
