/*
 * Backs a heap with one reserved address range and commits pages as the break rises. Grow keeps
 * end_ at or below committedEnd_, and that within the reservation; the gap between them saves
 * system calls when the break moves back and forth.
 */
#include "engine/core/memory/OSHeap.h"

#include "engine/core/memory/MemoryPoison.h"
#include "platform/memory/LowRegion.h"
#include "platform/memory/VirtualMemory.h"

#include <cstdio>
#include <unistd.h>

namespace zyn {
namespace {
constexpr uintptr_t kCommitAhead = 64 * 1024;
constexpr uintptr_t kCommittedSlack = 256 * 1024;

// Leaves a page boundary as it is: 4096 stays 4096, 4097 becomes 8192.
uintptr_t PageUp(uintptr_t address) { return (address + Heap::kPageSize - 1) & ~uintptr_t(Heap::kPageSize - 1); }

[[noreturn]] void FailReservation(uint32_t reservedSize) {
  // Nothing can be allocated yet: the message is formatted on the stack.
  char message[96];
  const int length = snprintf(message, sizeof(message), "Unable to reserve %uMB of address space.\n",
                              reservedSize >> 20);
  (void)!write(STDERR_FILENO, message, static_cast<size_t>(length));
  // Ends the process without running exit handlers or static destructors, which might allocate.
  _exit(-1);
}
}  // namespace

OSHeap::OSHeap(uint32_t alignmentOffset, uint32_t alignment, uint32_t reservedSize)
    : Heap(alignmentOffset, alignment), reservedSize_(reservedSize) {
  void* base = platform::ReserveLowAddressSpace(reservedSize);
  if (base == nullptr) FailReservation(reservedSize);
  reservedStart_ = reinterpret_cast<uintptr_t>(base);
  end_ = reservedStart_;
  committedEnd_ = reservedStart_;
  Start(reservedStart_);
}

OSHeap::~OSHeap() {
  // The range may serve something other than a heap next.
  UnpoisonMemory(reinterpret_cast<void*>(reservedStart_), committedEnd_ - reservedStart_);
  platform::ReleaseLowAddressSpace(reinterpret_cast<void*>(reservedStart_), reservedSize_);
}

uintptr_t OSHeap::Grow(intptr_t delta) {
  if (delta == 0) return end_;
  const uintptr_t oldEnd = end_;
  const uintptr_t reservedEnd = reservedStart_ + reservedSize_;
  if (delta > 0) {
    const uintptr_t newEnd = oldEnd + static_cast<uintptr_t>(delta);
    if (PageUp(newEnd) > reservedEnd) return kGrowFailed;
    if (PageUp(newEnd) > committedEnd_) {
      // Commits at least 64 KiB at a time: a first growth of 4096 bytes commits 65536, and later
      // growths up to that mark only move end_. The reservation's end caps it.
      uintptr_t commitEnd = PageUp(newEnd) > committedEnd_ + kCommitAhead ? PageUp(newEnd) : committedEnd_ + kCommitAhead;
      if (commitEnd > reservedEnd) commitEnd = reservedEnd;
      if (!platform::CommitPages(reinterpret_cast<void*>(committedEnd_), commitEnd - committedEnd_)) {
        // Neither end_ nor committedEnd_ has changed yet, so a failed commit leaves the heap as it
        // was.
        return kGrowFailed;
      }
      committedEnd_ = commitEnd;
    }
    end_ = newEnd;
    return oldEnd;
  }
  const uintptr_t shrink = static_cast<uintptr_t>(-delta);
  // A shrink past the start empties the whole range and still reports failure, unlike
  // MemBlockHeap, which keeps its break.
  if (shrink > oldEnd - reservedStart_) {
    platform::DecommitPages(reinterpret_cast<void*>(reservedStart_), committedEnd_ - reservedStart_);
    end_ = reservedStart_;
    committedEnd_ = reservedStart_;
    return kGrowFailed;
  }
  end_ = oldEnd - shrink;
  // Pages go back only when more than 256 KiB would stay committed above the break. With 400 KiB
  // committed, shrinking to 100 KiB decommits the upper 300 KiB; with 300 KiB committed, nothing
  // is returned and regrowth needs no commit.
  const uintptr_t keepEnd = PageUp(end_) + kCommittedSlack;
  if (committedEnd_ > keepEnd) {
    platform::DecommitPages(reinterpret_cast<void*>(PageUp(end_)), committedEnd_ - PageUp(end_));
    committedEnd_ = PageUp(end_);
  }
  return end_;
}

}  // namespace zyn
