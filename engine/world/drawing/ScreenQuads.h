#pragma once
// Screen-space quads queued for the frame's drawing (fades, letterbox bars): each quad is
// four 32-byte screen vertices in the order top-left, top-right, bottom-left, bottom-right.
// The render glue installs its own; the least one only counts what it is given.
//
//   zyn::ScreenVertex quad[4] = ...;
//   zyn::GetScreenQuads().Queue(2, 0, quad, 1);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

/// A vertex on the screen: x and y from -1 to 1, depth, its colour 0xAARRGGBB and texture place.
struct ScreenVertex {
  float x, y, z;
  float w;
  uint32_t colour;
  float u, v;
  uint32_t unused;
};
static_assert(sizeof(ScreenVertex) == 32);

class ScreenQuads {
 public:
  /// Draw flag every queued batch carries.
  static constexpr uint32_t kScreenQuadFlag = 0x400;
  virtual ~ScreenQuads() = default;
  /// Copies `quadCount` x 4 vertices and queues them with the draw flags and texture (0: none).
  virtual void Queue(uint32_t drawFlags, uint32_t textureId, const ScreenVertex* vertices, uint32_t quadCount) = 0;
};

class LeastScreenQuads final : public ScreenQuads {
 public:
  void Queue(uint32_t, uint32_t, const ScreenVertex*, uint32_t quadCount) override { queued += quadCount; }
  uint64_t queued = 0;
};

ServiceSlot<ScreenQuads>& ScreenQuadsSlot();
inline ScreenQuads& GetScreenQuads() { return ScreenQuadsSlot().Get(); }

}  // namespace zyn
