#pragma once
// The allocation interface every engine allocator answers, and the categories that
// name who asks for memory.
//
//   zyn::Allocator& heap = zyn::GameHeap();                   // MemorySystem.h
//   void* block = heap.Alloc(256, zyn::kMemContainerArray);
//   heap.Free(block);
//
// Each allocator joins a global chain when constructed (newest first) and leaves it
// when destroyed. The kinds: heap allocators (HeapAllocator.h, kind 1), fixed-block
// allocators (FixedAllocator.h, kind 3) and stack allocators (StackAllocator.h, kind 4).
// The chain changes without a lock: allocators are made and destroyed on the main thread.

#include <cstddef>
#include <cstdint>

namespace zyn {

struct AllocGlobals;

/// Who asks for memory; only used to name the requester when memory runs out.
enum MemCategory : uint32_t {
  kMemMisc = 0,
  kMemDebug = 1,
  kMemContainer = 2,
  kMemContainerList = 3,
  kMemContainerSList = 4,
  kMemContainerQueue = 5,
  kMemContainerStack = 6,
  kMemContainerArray = 7,
  kMemContainerSArray = 8,
  kMemContainerArrayMap = 9,
  kMemContainerFixedArray = 10,
  kMemContainerHash = 11,
  kMemContainerHashMap = 12,
  kMemContainerHashSet = 13,
  kMemAlloc = 2047,
};

/// Number of categories; valid categories are below it.
inline constexpr uint32_t kMemCategoryCount = 2048;

/// Names of the categories ("Misc", "Debug", "Container/..." and "Alloc"); null where unnamed.
extern const char* const (&MemCategoryNames)[kMemCategoryCount];

/// The name of a category, "" when it has none or is out of range.
const char* MemCategoryName(uint32_t category);

/// Allocator kinds reported by GetKind.
enum AllocatorKind : int {
  kAllocatorHeap = 1,
  kAllocatorFixedBlock = 3,
  kAllocatorStack = 4,
};

/// Bookkeeping figures of an allocator.
struct AllocStats {
  uint32_t overheadPerBlock;  // bookkeeping bytes of each block
  uint32_t debugPerBlock;     // debug bytes of each block
  uint32_t overheadHeld;      // bookkeeping bytes held now
  uint32_t debugHeld;         // debug bytes held now
};

class Allocator {
 public:
  Allocator(const Allocator&) = delete;
  Allocator& operator=(const Allocator&) = delete;
  /// Leaves the allocator chain.
  virtual ~Allocator();

  /// kAllocatorHeap, kAllocatorFixedBlock or kAllocatorStack.
  virtual int GetKind() const = 0;
  /// Alignment of every block.
  virtual uint32_t GetAlignment() const = 0;
  /// Bytes that could still be obtained.
  virtual uint32_t GetAvailableSize() const = 0;
  /// Bytes the allocator holds from below.
  virtual uint32_t GetFootprint() const = 0;
  /// Fills `stats` with the allocator's bookkeeping figures.
  virtual void GetStats(AllocStats* stats) const = 0;
  /// True when `address` lies in memory the allocator hands out.
  virtual bool ContainsAddress(const void* address) const = 0;
  /// True when `block` is the start of a live block.
  virtual bool IsBlockStart(const void* block) const = 0;
  /// True when some live block contains `pointer` (walks the blocks).
  virtual bool ContainsBlock(const void* pointer) const;
  /// Usable bytes of a block.
  virtual uint32_t GetBlockSize(const void* block) const = 0;
  /// Usable bytes of a block plus its bookkeeping.
  virtual uint32_t GetBlockSizeWithHeader(const void* block) const = 0;
  /// Bytes a request of `size` takes.
  virtual uint32_t RoundRequest(uint32_t size) const = 0;
  /// True when Validate can check the blocks.
  virtual bool CanValidate() const;
  /// Reserved query; the word is ignored.
  virtual bool ReservedQuery1(uint32_t word) const;
  /// Checks every block's tag against the tag limit; false when it cannot check or a tag is bad.
  virtual bool Validate() const;
  /// A block of at least `size` bytes, or null (the default heap reports instead).
  virtual void* Alloc(size_t size, MemCategory category) = 0;
  /// Returns a block; null does nothing.
  virtual void Free(void* block) = 0;
  /// True when no block is live.
  virtual bool IsEmpty() const = 0;
  /// 0 gives the first live block's iterator, otherwise the next one; 0 after the last.
  virtual uintptr_t NextBlock(uintptr_t iterator) const = 0;
  /// The block an iterator stands for (0 for 0).
  virtual void* BlockFromIterator(uintptr_t iterator) const = 0;
  /// Reserved query.
  virtual bool ReservedQuery2() const;

  /// The name given at construction.
  const char* GetName() const { return name_; }
  /// The allocator made before this one (the chain's next link).
  Allocator* GetNext() const { return next_; }
  /// The allocator made after this one, null for the newest.
  Allocator* GetPrev() const { return prev_; }
  /// The memory-system record in force when this allocator was made.
  AllocGlobals* GetGlobals() const { return globals_; }

 protected:
  /// Sets the memory system up when needed and makes this allocator the chain's head.
  explicit Allocator(const char* name);

 private:
  const char* name_;
  Allocator* next_ = nullptr;
  Allocator* prev_ = nullptr;
  AllocGlobals* globals_ = nullptr;
};

}  // namespace zyn
