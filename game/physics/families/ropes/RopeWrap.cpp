/*
 * Sweeps the two segments in turn and packs their contacts into one array, the first segment's in
 * front. Both share the capacity, so a first segment that fills it leaves the second unswept. A
 * refusal on either segment makes the whole result -1, and contacts already written then have no
 * count.
 */
#include "game/physics/families/ropes/RopeWrap.h"

#include <algorithm>

#include "engine/physics/PhysicsMath.h"
#include "game/physics/families/ropes/RopeBends.h"
#include "game/physics/families/ropes/RopeSweeps.h"

namespace zyn {

int32_t FindRopeWrapContacts(const RopeQuad& quad, RopeContact* out, const ShapeUserRecord& ropeOwner,
                             uint32_t capacity) {
  uint32_t count = 0;
  for (int edge = 0; edge < 2; ++edge) {
    const Vector3& a = quad.points[edge * 2];
    const Vector3& b = quad.points[edge * 2 + 1];
    Vector3 along = phys::Sub(b, a);
    const float length = along.Length();
    // Never more than 45 % off each end, so the two cuts cannot cross.
    const float cut = std::min(kRopeEndCut, kRopeEndShare * length);
    along.NormalizeOrZero();
    const uint32_t room = std::min(kRopeSegmentContacts, capacity - count);
    if (room == 0) break;
    // A segment of length 20 loses 3 at each end and is swept over 14; one of length 4 loses 1.8
    // at each end, which leaves 0.4.
    const RopeSegmentSweep sweep = {&ropeOwner, phys::MulAdd(a, along, cut), phys::MulAdd(b, along, -cut),
                                    kRopeSweepRadius, false, false};
    const Vector3 ends[2] = {a, b};
    CollisionGeomEntry* near[kRopeSweepEntries * 2];
    const int32_t found = SweepRopeSegment(sweep, {near, GatherRopeEntriesNear(ends, near)}, out + count, room);
    if (found < 0) return -1;
    // The sweep's count is limited to the room it was given, so the loop below stays inside the
    // caller's array.
    const uint32_t kept = std::min(static_cast<uint32_t>(found), room);
    for (uint32_t i = count; i < count + kept; ++i) out[i].point = phys::MulAdd(out[i].point, out[i].normal, kBendStandOff);
    count += kept;
  }
  return static_cast<int32_t>(count);
}

}  // namespace zyn
