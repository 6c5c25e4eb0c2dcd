#pragma once
// Page-level virtual memory: address space is reserved without backing, then
// committed and decommitted in whole pages as a heap grows and shrinks.
//
//   void* base = platform::ReservePagesAt(hint, size);   // null when the range is taken
//   platform::CommitPages(base, 64 * 1024);
//   platform::DecommitPages(base, 64 * 1024);             // contents are gone
//   platform::ReleasePages(base, size);
//
// None of these allocate, so the memory system can use them before anything else runs.

#include <cstddef>
#include <cstdint>

namespace platform {

/// Granularity of commit and decommit.
inline constexpr size_t kPageSize = 4096;

/// Reserves [hint, hint + size) exactly, inaccessible; null when any of it is already mapped.
void* ReservePagesAt(uintptr_t hint, size_t size);
/// Returns a reserved range to the system.
void ReleasePages(void* base, size_t size);
/// Makes the pages covering [address, address + size) readable and writable; false on failure.
bool CommitPages(void* address, size_t size);
/// Drops the contents of the pages covering [address, address + size) and makes them inaccessible.
void DecommitPages(void* address, size_t size);

}  // namespace platform
