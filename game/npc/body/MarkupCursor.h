#pragma once
// A position on one segment of a markup that an NPC's traversal follows: the segment follower
// (markup, segment, parameter 0 to 1), the direction it was set up with (a ledge's outward
// direction), whether the ledge is braced, and the parameter where the traversal ends.
//
//   MarkupCursor cursor;
//   cursor.SetUp(&markup, point, outward, segment);
//   cursor.Advance(speed);                      // per frame
//   if (cursor.AtEnd(0.05f)) ...

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "game/npc/markers/SegmentFollower.h"

namespace zyn {
struct Markup;
}

/// The tolerance of the ledge jump's end tests.
inline constexpr float kLedgeEndTolerance = 0.05f;

struct MarkupCursor {
  zyn::SegmentFollower follower;
  zyn::Vector3 direction = {};
  bool braced = false;
  float endParameter = 0.0f;

  bool HasMarkup() const { return follower.markup != nullptr; }
  const zyn::Markup* GetMarkup() const { return follower.markup; }
  float Parameter() const { return follower.t; }
  void SetParameter(float t) { follower.t = t; }
  /// On `segment` of the markup at the parameter nearest `point`, with `along` as direction.
  void SetUp(const zyn::Markup* markup, const zyn::Vector3& point, const zyn::Vector3& along, int32_t segment);
  /// The point at the parameter (zero without a markup).
  zyn::Vector3 Point() const { return follower.CurrentPoint(); }
  float ParameterNearest(const zyn::Vector3& point) const { return follower.ParameterOf(point); }
  zyn::Matrix Frame() const { return follower.Frame(); }
  /// Moves the parameter by a signed speed (see SegmentFollower::Advance).
  void Advance(float speed) { follower.Advance(speed); }
  /// True without a markup, else when the parameter lies within `tolerance` of the end.
  bool AtEnd(float tolerance) const;
  void Clear() { *this = {}; }
};
