#pragma once
// The low region: one range of address space below 2 GiB, reserved once, from which
// every engine heap carves its own reservation, so that every engine block can be
// named by a non-negative 32-bit word.
//
//   void* base = platform::ReserveLowAddressSpace(512u << 20);   // null when out of room
//   platform::CommitPages(base, 65536);                           // VirtualMemory.h
//   ...
//   platform::ReleaseLowAddressSpace(base, 512u << 20);
//
// The region is reserved on first use with a fixed address hint (checked, never
// replacing an existing mapping), trying further hints below 2 GiB when one is taken;
// the process ends when none can be had. Nothing here allocates. Thread-safe.

#include <cstddef>
#include <cstdint>

namespace platform {

/// First address above the region: every carved range ends at or below it.
inline constexpr uintptr_t kLowRegionEnd = 0x7FF00000;

/// Carves `size` bytes (rounded up to whole pages) at a multiple of `alignment` (a power
/// of two, at least a page) out of the low region, still uncommitted; null when no room.
void* ReserveLowAddressSpace(size_t size, size_t alignment = 4096);
/// Decommits a carved range and gives it back to the region for later reservations.
void ReleaseLowAddressSpace(void* base, size_t size);
/// Lowest address of the region (reserving the region first when needed).
uintptr_t LowRegionBase();
/// Bytes of address space the region spans.
size_t LowRegionSize();

}  // namespace platform
