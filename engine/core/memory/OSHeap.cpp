#include "engine/core/memory/OSHeap.h"

#include "engine/core/memory/MemoryPoison.h"
#include "platform/memory/LowRegion.h"
#include "platform/memory/VirtualMemory.h"

#include <cstdio>
#include <unistd.h>

namespace zyn {
namespace {
uintptr_t PageUp(uintptr_t address) { return (address + Heap::kPageSize - 1) & ~uintptr_t(Heap::kPageSize - 1); }

[[noreturn]] void FailReservation(uint32_t reservedSize) {
  // Nothing can be allocated yet: the message is formatted on the stack.
  char message[96];
  const int length = snprintf(message, sizeof(message), "Unable to reserve %uMB of address space.\n",
                              reservedSize >> 20);
  (void)!write(STDERR_FILENO, message, static_cast<size_t>(length));
  _exit(-1);
}
}  // namespace

OSHeap::OSHeap(uint32_t alignmentOffset, uint32_t alignment, uint32_t reservedSize)
    : Heap(alignmentOffset, alignment), reservedSize_(reservedSize) {
  void* base = platform::ReserveLowAddressSpace(reservedSize);
  if (base == nullptr) FailReservation(reservedSize);
  reservedStart_ = reinterpret_cast<uintptr_t>(base);
  end_ = reservedStart_;
  Start(reservedStart_);
}

OSHeap::~OSHeap() {
  // The range may serve something other than a heap next.
  UnpoisonMemory(reinterpret_cast<void*>(reservedStart_), PageUp(end_) - reservedStart_);
  platform::ReleaseLowAddressSpace(reinterpret_cast<void*>(reservedStart_), reservedSize_);
}

uintptr_t OSHeap::Grow(intptr_t delta) {
  if (delta == 0) return end_;
  const uintptr_t oldEnd = end_;
  if (delta > 0) {
    const uintptr_t newEnd = oldEnd + static_cast<uintptr_t>(delta);
    if (PageUp(newEnd) > reservedStart_ + reservedSize_) return kGrowFailed;
    const uintptr_t from = PageUp(oldEnd);
    const uintptr_t to = PageUp(newEnd);
    if (to > from && !platform::CommitPages(reinterpret_cast<void*>(from), to - from)) return kGrowFailed;
    end_ = newEnd;
    return oldEnd;
  }
  const uintptr_t shrink = static_cast<uintptr_t>(-delta);
  if (shrink > oldEnd - reservedStart_) {
    platform::DecommitPages(reinterpret_cast<void*>(reservedStart_), PageUp(oldEnd) - reservedStart_);
    end_ = reservedStart_;
    return kGrowFailed;
  }
  const uintptr_t newEnd = oldEnd - shrink;
  const uintptr_t from = PageUp(newEnd);
  const uintptr_t to = PageUp(oldEnd);
  if (to > from) platform::DecommitPages(reinterpret_cast<void*>(from), to - from);
  end_ = newEnd;
  return newEnd;
}

}  // namespace zyn
