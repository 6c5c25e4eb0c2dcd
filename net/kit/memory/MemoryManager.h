#pragma once
// Every kit allocation: blocks of n user bytes behind a 16-byte header that remembers the
// release hook current at allocation, so a block is freed with no lookup.
//
//   Corvane::MemoryManager::SetAllocationHook(&GameAllocate);   // before the first kit block
//   Corvane::MemoryManager::SetReleaseHook(&GameFree);
//   void* p = Corvane::MemoryManager::Allocate(Corvane::MemoryManager::GetDefault(), 100);
//   Corvane::MemoryManager::Free(Corvane::MemoryManager::GetDefault(), p);
//
// Without an allocation hook blocks come from the C library's malloc. User bytes start
// 16-byte aligned; a request whose size cannot be expressed yields null.

#include <cstddef>
#include <cstdint>

#include "net/kit/threads/CriticalSection.h"

namespace Corvane {

class MemoryManager {
 public:
  /// Returns a block of at least the given bytes, or null.
  using AllocationHook = void* (*)(size_t bytes);
  /// Frees a block the allocation hook gave.
  using ReleaseHook = void (*)(void* block);

  /// Bytes of the header in front of every block's user bytes.
  static constexpr size_t kHeaderSize = 16;

  explicit MemoryManager(const char16_t* name) : name_(name), lock_(kLockLevelDefault) {}
  virtual ~MemoryManager() = default;
  MemoryManager(const MemoryManager&) = delete;
  MemoryManager& operator=(const MemoryManager&) = delete;

  virtual void Lock() { lock_.Enter(); }
  virtual void Unlock() { lock_.Leave(); }
  /// The name given at construction (not copied).
  const char16_t* GetName() const { return name_; }

  /// The process-wide manager "Default memory manager", made on first use, never destroyed.
  static MemoryManager* GetDefault();
  /// n user bytes through the hook (n + padding + 16 requested) or malloc; null when the
  /// allocation fails or its size overflows. The header is written with the manager
  /// locked when a manager is given.
  static void* Allocate(MemoryManager* manager, size_t n);
  /// Frees a block of Allocate through the release hook in its header (malloc's free when
  /// it holds none); null is ignored. Returns 0.
  static int Free(MemoryManager* manager, void* block);
  /// Allocate from the default manager; the place and kind are for debugging builds of
  /// callers and are not kept.
  static void* AllocateDebug(size_t n, const char* file, int line, int kind);

  static void SetAllocationHook(AllocationHook hook);
  static void SetReleaseHook(ReleaseHook hook);
  static AllocationHook GetAllocationHook();
  static ReleaseHook GetReleaseHook();

 private:
  const char16_t* name_;
  CriticalSection lock_;
};

/// count × size zeroed bytes from the default manager, with the byte count in the block's
/// first word (for the compression library's allocator); null when either is 0 or the
/// total does not fit the 32-bit count word.
void* CountedCalloc(uint32_t count, uint32_t size);
/// Frees a block of CountedCalloc; null is ignored.
void CountedFree(void* block);

}  // namespace Corvane
