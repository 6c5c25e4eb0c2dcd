#pragma once
// The middleware's own heap: the engine's boundary-tag heap over the block the host hands
// over at creation, grown by further segments from the low region when that block is
// full, so every middleware address fits the 32-bit words that loaded navigation data
// holds. Requests of 256 KiB or more that the block cannot serve get a low-region range
// of their own. A segment taken from the low region goes back when it is wholly free;
// the host's block never does.
//
//   bfx::OwnHeap* heap = bfx::OwnHeap::Create(block, 2u << 20);   // null outside the limits
//   void* p = heap->Malloc(100);
//   heap->Free(p);
//
// Takes no lock: the middleware lock serialises every call.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace zyn {
class MemBlockHeap;
}

namespace bfx {

class OwnHeap {
 public:
  /// A block must be larger than this to hold a heap.
  static constexpr size_t kMinBlockSize = 528;
  /// Requests this big that the heap cannot serve get a range of their own.
  static constexpr size_t kDirectThreshold = 256 * 1024;
  /// Further segments and direct ranges are whole multiples of this.
  static constexpr size_t kGranularity = 64 * 1024;
  /// Alignment of every block the heap hands out.
  static constexpr uint32_t kAlignment = 8;

  /// A heap over [block, block + size), or, for a null block, over size + 528 bytes of the
  /// low region; null when size is 528 or less, 4 GiB - 528 - one page or more, or the low
  /// region has no room.
  static std::unique_ptr<OwnHeap> Create(void* block, size_t size);
  ~OwnHeap();
  OwnHeap(const OwnHeap&) = delete;
  OwnHeap& operator=(const OwnHeap&) = delete;

  /// A block of at least `bytes` usable bytes aligned to 8, or null.
  void* Malloc(size_t bytes);
  /// A block of at least `bytes` usable bytes aligned to `alignment` (a power of two), or null.
  void* Memalign(size_t alignment, size_t bytes);
  /// Returns a block; null does nothing.
  void Free(void* block);
  /// Usable bytes of a block in use.
  size_t UsableSize(const void* block) const;

  /// Segments in use, the first (the host's block, or the first range) included.
  uint32_t GetSegmentCount() const { return static_cast<uint32_t>(segments_.size()); }
  /// True when `address` lies in one of the heap's segments.
  bool Contains(const void* address) const { return FindSegment(address) != nullptr; }

 private:
  struct Segment {
    uintptr_t base = 0;
    size_t size = 0;
    std::unique_ptr<zyn::MemBlockHeap> heap;  // null for a direct range
    uint32_t liveBlocks = 0;
    bool ownedByHost = false;
  };

  OwnHeap() = default;
  Segment* AddSegment(size_t size, bool direct);
  void ReleaseSegment(Segment* segment);
  Segment* FindSegment(const void* address) const;
  void* TakeFrom(Segment& segment, size_t alignment, size_t bytes);

  std::vector<std::unique_ptr<Segment>> segments_;  // the first never goes back
};

}  // namespace bfx
