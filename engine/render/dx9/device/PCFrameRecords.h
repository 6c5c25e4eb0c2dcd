#pragma once
// A frame's output records, one per sub-frame the game opens: the viewport in pixels of the
// context it draws into, the target and depth buffer it draws with and a block of frame
// memory for the light manager. The chain is double buffered with the frame: the records of
// the frame being shown stay readable while the next frame fills its own.
//
//   chain.Begin(arena, &fractions, width, height, target, depth);   // the record being filled
//   chain.Link();                                                    // onto the frame's chain
//   chain.Swap();                                                    // at the frame's end
//
// Records live in frame memory and are never freed one by one.

#include <cstdint>

namespace zyn {

class IRenderSurface;
class LinearArena;
struct NormalizedRect;

/// The viewport of a record in pixels.
struct PCFrameViewport {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
};

struct PCFrameRecord {
  /// Frame memory taken for the light manager with each record; the word after its first
  /// 4,096 bytes starts cleared.
  static constexpr uint32_t kLightBlockBytes = 4112;
  static constexpr uint32_t kLightBlockClearedWord = 4096;
  static constexpr uint32_t kQueryWords = 2;

  PCFrameViewport viewport;
  bool hasViewport = false;
  uintptr_t words[kQueryWords] = {};
  IRenderSurface* target = nullptr;
  IRenderSurface* depthBuffer = nullptr;
  PCFrameRecord* next = nullptr;
  uint8_t flags = 0;
  uint8_t* lightBlock = nullptr;
};

/// The viewport of fractions (left, top, width, height of the context) in a context of
/// `width` x `height` pixels: origins truncated, sizes rounded and kept inside the context.
PCFrameViewport FrameViewportOf(const NormalizedRect& fractions, int32_t width, int32_t height);

class PCFrameRecordChain {
 public:
  /// A new record being filled (a pending one is linked first); without fractions it has no
  /// viewport. Null, nothing filled, when the frame memory is full.
  PCFrameRecord* Begin(LinearArena& arena, const NormalizedRect* fractions, int32_t width, int32_t height,
                       IRenderSurface* target, IRenderSurface* depthBuffer);
  /// Appends the record being filled to this frame's chain; nothing without one.
  void Link();
  /// The frame's end: this frame's chain becomes the shown one, the next frame starts empty.
  void Swap();
  /// Forgets this frame's chain and the record being filled (the frame's start).
  void Clear();

  PCFrameRecord* GetFilling() const { return filling_; }
  PCFrameRecord* GetFirst() const { return first_; }
  PCFrameRecord* GetShown() const { return shown_; }
  /// The record being filled, else this frame's last one (`shown`: the shown chain's first).
  const PCFrameRecord* GetCurrent(bool shown) const;
  uint32_t CountLinked() const;

 private:
  PCFrameRecord* filling_ = nullptr;
  PCFrameRecord* first_ = nullptr;
  PCFrameRecord* last_ = nullptr;
  PCFrameRecord* shown_ = nullptr;
};

}  // namespace zyn
