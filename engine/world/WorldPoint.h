#pragma once
// World points: positions that follow every origin shift. A registered point sits in one
// global list (newest first); the origin shift moves every point of it by the same offset
// as everything else. NPC movement targets and script positions keep theirs here.
//
//   zyn::WorldPoint target;
//   target.Set(x, y, z);
//   zyn::RegisterWorldPoint(&target);       // until the owner drops it:
//   zyn::UnregisterWorldPoint(&target);
//   zyn::ShiftWorldPoints(offset);          // the origin shift

#include "engine/core/math/Vector.h"

namespace zyn {

struct WorldPoint {
  float x = 0.0f, y = 0.0f, z = 0.0f;
  WorldPoint* next = nullptr;  // the world-point list

  void Set(float px, float py, float pz) {
    x = px;
    y = py;
    z = pz;
  }
  /// The point as (x, y, z, 0).
  Vector4 Get() const { return Vector4{x, y, z, 0.0f}; }
  void Shift(const Vector3& offset) {
    x += offset.x;
    y += offset.y;
    z += offset.z;
  }
};

/// Puts the point at the front of the list.
void RegisterWorldPoint(WorldPoint* point);
/// Takes the point out of the list; nothing when it is not there.
void UnregisterWorldPoint(WorldPoint* point);
/// Shifts every registered point by `offset`.
void ShiftWorldPoints(const Vector3& offset);
/// Empties the list at level start without visiting the points (their owners may still hold
/// them; unregistering them later does nothing).
void ResetWorldPoints();
/// The newest registered point, null when none.
WorldPoint* FirstWorldPoint();

}  // namespace zyn
