/*
 * Reserves and releases places at the passage points stored in the loaded units' AI blocks. A
 * reservation walks the registered blocks, keeps the nearest points on the way in a small sorted
 * array, and enters the NPC's unique id at the first one with room. Callers hold a {unit, index}
 * pair that is looked up again on each use, so it resolves to null once the unit is unlisted. The
 * place stays taken until ReleasePassagePoint is called with the same NPC or the level reset
 * empties the occupant counts.
 */
#include "game/npc/markers/PassagePoints.h"

#include <cmath>

#include "engine/instance/Instance.h"
#include "game/npc/markers/UnitAiRegistry.h"

namespace {

constexpr float kDefaultPassageRadius = 200.0f;
/// The nearest candidates on the way that a reservation looks at.
constexpr uint32_t kPassageCandidates = 6;

struct Candidate {
  NpcPassageRef ref;
  zyn::PassagePoint* point = nullptr;
  float distanceSq = 0.0f;
};

/// Keeps `c` among the nearest candidates (sorted nearest first; an equally near later one
/// goes behind).
void Keep(Candidate* kept, uint32_t* count, const Candidate& c) {
  // Steps only past strictly farther entries: with 4, 9 and 16 kept, a new 9 goes to index 2 and
  // the 16 moves to index 3.
  uint32_t at = *count;
  while (at > 0 && kept[at - 1].distanceSq > c.distanceSq) --at;
  if (at >= kPassageCandidates) return;
  // While there is room the shift opens a new slot at the end; once six are kept it starts at
  // index 5 and drops the farthest.
  const uint32_t last = *count < kPassageCandidates ? *count : kPassageCandidates - 1;
  for (uint32_t i = last; i > at; --i) kept[i] = kept[i - 1];
  kept[at] = c;
  if (*count < kPassageCandidates) ++*count;
}

}  // namespace

float& PassageRadius() {
  static float radius = kDefaultPassageRadius;  // main thread only
  return radius;
}

zyn::PassagePoint* ResolvePassagePoint(NpcPassageRef ref) {
  if (!ref.IsSet()) return nullptr;
  for (uint32_t u = 0; u < zyn::LoadedAiDataCount(); ++u) {
    const zyn::LoadedUnitAiData* loaded = zyn::LoadedAiDataAt(u);
    if (loaded == nullptr || loaded->unitId != ref.unitId || loaded->ai == nullptr) continue;
    const zyn::UnitAiArray<zyn::PassagePoint>& points = loaded->ai->passagePoints;
    return static_cast<uint32_t>(ref.index) < points.count && points.elements.Get() != nullptr
               ? points.elements.Get() + ref.index
               : nullptr;
  }
  return nullptr;
}

zyn::Vector3 PassagePointPosition(const zyn::PassagePoint& passage) {
  return {passage.position[0], passage.position[1], passage.position[2], 0.0f};
}

// With radius 200, a way from (0, 0) to (1000, 0) and a passage at (500, 150), `along` is 0.5 and
// the sideways offset 150, so it counts; at (500, 250) it does not. Height plays no part.
bool IsPassageOnTheWay(const zyn::Vector3& from, const zyn::Vector3& to, const zyn::PassagePoint& passage) {
  const float radius = PassageRadius();
  const float px = passage.position[0] - from.x, py = passage.position[1] - from.y;
  const float wx = to.x - from.x, wy = to.y - from.y;
  const float way = wx * wx + wy * wy;
  // The negated comparison stops a way of zero length, or one that is not a number, before the
  // division below.
  if (px * px + py * py <= radius * radius || !(way > 0.0f)) return false;
  const float along = (px * wx + py * wy) / way;
  if (!(along > 0.0f && along < 1.0f)) return false;
  const float ox = px - wx * along, oy = py - wy * along;
  return ox * ox + oy * oy <= radius * radius;
}

NpcPassageRef ReservePassagePoint(const zyn::Instance& npc, const zyn::Vector3& to) {
  Candidate kept[kPassageCandidates];
  uint32_t count = 0;
  for (uint32_t u = 0; u < zyn::LoadedAiDataCount(); ++u) {
    const zyn::LoadedUnitAiData* loaded = zyn::LoadedAiDataAt(u);
    if (loaded == nullptr || loaded->ai == nullptr) continue;
    zyn::PassagePoint* points = loaded->ai->passagePoints.elements.Get();
    for (uint32_t i = 0; points != nullptr && i < loaded->ai->passagePoints.count; ++i) {
      if (!IsPassageOnTheWay(npc.position, to, points[i])) continue;
      // Candidates are ranked by distance with height included, although the test for being on the
      // way is flat.
      const float dx = points[i].position[0] - npc.position.x, dy = points[i].position[1] - npc.position.y,
                  dz = points[i].position[2] - npc.position.z;
      Keep(kept, &count,
           {{static_cast<int16_t>(loaded->unitId), static_cast<int16_t>(i)}, points + i, dx * dx + dy * dy + dz * dz});
    }
  }
  // Room is checked only after the cut to six, so if all six are full a seventh point is not
  // tried.
  for (uint32_t k = 0; k < count; ++k) {
    zyn::PassagePoint& point = *kept[k].point;
    // The sign test must precede the cast, which would turn a negative capacity into a huge one.
    // The last test keeps the write inside occupantIds, whatever the capacity.
    if (point.capacity <= 0 || point.occupantCount >= static_cast<uint32_t>(point.capacity) ||
        point.occupantCount >= zyn::PassagePoint::kMaxOccupants)
      continue;
    point.occupantIds[point.occupantCount++] = npc.uniqueId;
    return kept[k].ref;
  }
  return {};
}

void ReleasePassagePoint(NpcPassageRef ref, const zyn::Instance& npc) {
  zyn::PassagePoint* point = ResolvePassagePoint(ref);
  if (point == nullptr) return;
  for (uint32_t i = 0; i < point->occupantCount && i < zyn::PassagePoint::kMaxOccupants; ++i) {
    if (point->occupantIds[i] != npc.uniqueId) continue;
    // The last occupant fills the gap, so the order of occupants is not kept. One call removes one
    // entry.
    point->occupantIds[i] = point->occupantIds[--point->occupantCount];
    return;
  }
}
