#pragma once
// The Flash kit's memory system: the host installs its system allocator once, with a heap
// description, and every kit object (and every object the host makes for the kit) comes from
// the kit heap carved from it. Without an installed allocator the kit heap falls back to the
// C heap, so a kit used before the host's set-up still works.
//
//   flashkit::InitMemorySystem(&hostAllocator, desc);   // the first call wins
//   void* p = flashkit::HeapAlloc(64);  ...  flashkit::HeapFree(p);
//   flashkit::ShutdownMemorySystem();                   // stops and forgets it

#include <cstddef>
#include <cstdint>

namespace flashkit {

/// The heap description given with the allocator.
struct HeapDesc {
  uint32_t flags = 0;
  size_t minAlign = 16;
  size_t granularity = 0x4000;
  size_t reserve = 0x4000;
  size_t threshold = 0x40000;
  size_t limit = 0;
  uint32_t heapId = 1;
  uint32_t arena = 0;
};

/// A system allocator the host gives the kit.
class SysAlloc {
 public:
  virtual ~SysAlloc() = default;
  /// Told when the kit's heap engine starts and stops over this allocator.
  virtual void HeapEngineStart() {}
  virtual void HeapEngineStop() {}
  virtual void* Alloc(size_t size, size_t align) = 0;
  virtual void Free(void* block, size_t size, size_t align) = 0;
  virtual void* Realloc(void* block, size_t oldSize, size_t newSize, size_t align) = 0;
};

/// What a paged allocator reports of itself.
struct PagedInfo {
  size_t minAlign = 0;
  size_t maxAlign = 0;
  size_t granularity = 0;
  size_t sysDirectThreshold = 0;
  size_t maxHeapGranularity = 0;
  bool hasRealloc = false;
};

/// A paged system allocator (the kit's alternative form; the host may offer one).
class SysAllocPaged {
 public:
  virtual ~SysAllocPaged() = default;
  virtual void HeapEngineStart() {}
  virtual void HeapEngineStop() {}
  virtual void GetInfo(PagedInfo* info) const = 0;
  virtual void* Alloc(size_t size, size_t align) = 0;
  virtual bool Free(void* block, size_t size, size_t align) = 0;
  virtual bool ReallocInPlace(void* block, size_t oldSize, size_t newSize, size_t align) = 0;
  virtual void* AllocSysDirect(size_t size, size_t align, size_t* actualSize, size_t* actualAlign) = 0;
  virtual bool FreeSysDirect(void* block, size_t size, size_t align) = 0;
  virtual void* AllocHeader(size_t size, size_t align, size_t extra) = 0;
  virtual void FreeHeader(void* block) = 0;
};

/// Installs the allocator unless one is installed already; returns true when this one was.
bool InitMemorySystem(SysAlloc* allocator, const HeapDesc& desc);
/// Stops the installed allocator's heap engine and forgets it; nothing when none is.
void ShutdownMemorySystem();
/// The installed allocator, or null.
SysAlloc* InstalledAllocator();
/// The description given with it.
const HeapDesc& InstalledHeapDesc();

/// A block of the kit heap (the installed allocator at the description's alignment).
void* HeapAlloc(size_t size);
/// Frees a block of HeapAlloc; null is ignored.
void HeapFree(void* block);

}  // namespace flashkit
