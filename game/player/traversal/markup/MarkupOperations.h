#pragma once
// Small geometric operations on markups and jump arcs that the jump search and the traversal
// activities share: the carried velocity of a markup point, the top end's height, the nearby
// points of a markup, the facing along a segment, where an arc's straight line crosses a
// plane, the height band, and the jump profile of a markup for an instance.
//
//   float t;  zyn::Vector3 p;
//   if (zyn::ArcCrossPlane(&t, &p, wallPoint, wallNormal, arc)) ...

#include <cstdint>

#include "engine/core/containers/Array.h"
#include "engine/core/math/Vector.h"
#include "game/player/traversal/search/JumpRecords.h"

namespace zyn {

class Instance;
struct MarkupJumpProfile;

/// A point of a markup with its parameter (segment index + fraction).
struct MarkupPointEntry {
  Vector3 point;
  float value;
};

/// A growable array of markup points with their parameters, on the game heap.
struct Vector32Array : Array<MarkupPointEntry> {
  /// `count` entries, each a copy of `fill`.
  static Vector32Array Construct(uint32_t count, const MarkupPointEntry& fill);
};

/// Velocity of a point carried by a moving markup; zero when the markup does not move.
Vector3 GetMarkupPointVelocity(const Markup& markup, const Vector3& point);
/// The larger height of the markup's first and last point.
float GetMarkupTopEndHeight(const Markup& markup);
/// For each segment in order (the last left out for markups flagged 0x400000), the point
/// nearest the centre when it lies within the radius, with segment + parameter; stops at
/// the capacity; returns the count written.
uint32_t CollectMarkupPointsInRadius(MarkupPointEntry* out, uint32_t capacity, const Markup& markup,
                                     const Vector3& centre, float radius);
/// Cosine between the direction of segment trunc(parameter) and the instance's facing.
float MarkupSegmentFacingCosine(const Instance& instance, const Markup& markup, float parameter);
/// Where the straight line start + u velocity meets the plane, with the arc's drop at u added;
/// false (nothing written) when the velocity runs parallel to the plane.
bool ArcCrossPlane(float* outTime, Vector3* outPoint, const Vector3& planePoint, const Vector3& planeNormal,
                   const JumpArc& arc);
/// p's height lies within the band of a-b widened by the markup's height margins.
bool IsHeightWithinMarkupBand(const Vector3& a, const Vector3& b, const Vector3& p, const Markup& markup);
/// The vehicle profile for type-17 markups when the instance's data has one, else the
/// per-kind profile of the instance's object data.
const MarkupJumpProfile* GetMarkupProfileForInstance(Instance& instance, const Markup& markup);

}  // namespace zyn
