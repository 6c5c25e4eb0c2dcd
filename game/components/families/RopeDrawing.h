#pragma once
// The drawing of a rope from the holder's hand to its anchor: a slack rope sags through a
// control point that wanders each frame and is drawn as four camera-facing pieces along the
// quadratic through hand, control point and anchor; a taut rope is drawn by the rope renderer,
// and here only picks its start from the holder's hand segments.
//
//   zyn::RopeDrawing drawing;  drawing.flags = zyn::RopeDrawing::kOn | zyn::RopeDrawing::kSlack;
//   zyn::DrawRope(drawing);                 // each frame

#include <cstdint>

#include "engine/core/events/EventManager.h"
#include "engine/core/math/Vector.h"

namespace zyn {

struct RopeDrawing {
  /// Bits of flags.
  static constexpr uint32_t kOn = 0x1;
  static constexpr uint32_t kSlack = 0x2;

  uint32_t flags = 0;
  InstanceHandle holder = {0, 0};
  InstanceHandle anchor = {0, 0};
  Vector3 sag = {};
  Vector3 start = {};
  int32_t handSegment = -1;
  int32_t alternativeSegments[2] = {-1, -1};
  uint8_t useAlternative[2] = {};
};

/// The curve positions of the slack rope's four pieces.
inline constexpr float kSlackPieces[4] = {0.15f, 0.35f, 0.65f, 0.85f};

/// Draws the rope for this frame (nothing unless on and both ends resolve).
void DrawRope(RopeDrawing& drawing);

}  // namespace zyn
