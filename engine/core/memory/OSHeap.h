#pragma once
// A heap over its own reservation of address space in the low region: pages are
// committed as the break moves up and decommitted as it moves back.
//
//   zyn::OSHeap heap(0, 16);       // 512 MiB reserved, nothing committed yet
//   void* block = heap.Malloc(64);
//
// A reservation that cannot be made ends the process ("Unable to reserve %uMB of
// address space."). The reservation goes back to the low region with the heap.
// Pages are committed 64 KiB ahead of the break, and up to 256 KiB of them stay
// committed above it when it moves back, so a heap breathing around its trim
// threshold makes no system calls.

#include "engine/core/memory/Heap.h"

namespace zyn {

class OSHeap : public Heap {
 public:
  /// Address space a heap reserves unless told otherwise.
  static constexpr uint32_t kDefaultReservedSize = 0x20000000;

  /// Reserves `reservedSize` bytes; blocks plus `alignmentOffset` are multiples of `alignment`.
  OSHeap(uint32_t alignmentOffset, uint32_t alignment, uint32_t reservedSize = kDefaultReservedSize);
  ~OSHeap() override;

  /// The reserved size.
  uint32_t GetReservedSize() const override { return reservedSize_; }
  /// Commits or decommits whole pages at the break; fails past the reservation.
  uintptr_t Grow(intptr_t delta) override;

  /// First address of the reservation.
  uintptr_t GetReservedStart() const { return reservedStart_; }
  /// End of the pages committed now (at or above the page holding the break).
  uintptr_t GetCommittedEnd() const { return committedEnd_; }

 private:
  uintptr_t end_ = 0;            // the break
  uintptr_t committedEnd_ = 0;   // pages below are readable and writable
  uintptr_t reservedStart_ = 0;
  uint32_t reservedSize_;
};

}  // namespace zyn
