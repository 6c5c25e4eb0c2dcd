/*
 * Sweeps two edges of a rope quad, points 0 to 1 and then 2 to 3, against nearby collision and
 * gathers the contacts of both in one array. Each edge is shortened at its ends, swept against the
 * entries around it, and its contacts are then moved off the surface along their normals. The
 * second edge gets whatever capacity the first one left.
 */
#include "game/physics/families/RopeWrap.h"

#include <algorithm>

#include "engine/physics/PhysicsMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/physics/MultibodySystem.h"
#include "game/physics/families/RopeBends.h"
#include "game/physics/families/RopeSweeps.h"

namespace zyn {

int32_t FindRopeWrapContacts(const RopeQuad& quad, RopeContact* out, const ShapeUserRecord& ropeOwner,
                             uint32_t capacity) {
  const PhysicsWorld* world = GetMultibodyClient().World();
  if (world == nullptr) return 0;
  uint32_t count = 0;
  for (int edge = 0; edge < 2; ++edge) {
    const Vector3& a = quad.points[edge * 2];
    const Vector3& b = quad.points[edge * 2 + 1];
    Vector3 along = phys::Sub(b, a);
    const float length = along.Length();
    // Never more than 45 % off each end, so the two cuts cannot cross.
    const float cut = std::min(kRopeEndCut, kRopeEndShare * length);
    // Points that coincide leave a zero direction, so the sweep's two ends coincide as well and it
    // finds nothing.
    along.NormalizeOrZero();
    // Cannot wrap below zero: `kept` is held to `room`, so `count` stays within `capacity`.
    const uint32_t room = std::min(kRopeSegmentContacts, capacity - count);
    if (room == 0) break;
    const RopeSegmentSweep sweep = {&ropeOwner, phys::MulAdd(a, along, cut), phys::MulAdd(b, along, -cut),
                                    kRopeSweepRadius, false, false};
    const Vector3 margin = {kRopeSweepMargin, kRopeSweepMargin, kRopeSweepMargin, 0.0f};
    const Vector3 low = {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z), 0.0f};
    const Vector3 high = {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z), 0.0f};
    CollisionGeomEntry* near[kRopeSweepEntries * 2];
    const uint32_t entries = GatherRopeEntries(world->Collision(), phys::Sub(low, margin), phys::Add(high, margin), near);
    const int32_t found = SweepRopeSegment(sweep, {near, entries}, out + count, room);
    // One forbidding owner voids the whole answer, even when the first edge already wrote contacts
    // to `out`.
    if (found < 0) return -1;
    const uint32_t kept = std::min(static_cast<uint32_t>(found), room);
    for (uint32_t i = count; i < count + kept; ++i) out[i].point = phys::MulAdd(out[i].point, out[i].normal, kBendStandOff);
    count += kept;
  }
  return static_cast<int32_t>(count);
}

}  // namespace zyn
