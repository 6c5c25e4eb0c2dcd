/*
 * Picks cover for an NPC against a threat and books a place at it. ReserveCover walks the loaded
 * units, tests cover points with IsCoverCandidate, gathers a short list together with their linked
 * points, sorts it by distance and occupies the first with room. Occupancy lives in the cover
 * points themselves, so a booking is seen by every later search.
 */
#include "game/npc/markers/CoverReservation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/Vector.h"

#include "engine/core/math/AnglesToPoint.h"
#include "engine/instance/Instance.h"
#include "game/npc/NpcGeometry.h"
#include "game/npc/markers/UnitAiRegistry.h"

namespace zyn {

namespace {

constexpr float kCoverHalfAngle = 0.7853982f;

Vector3 PositionOf(const CoverPoint& cover) {
  return {cover.position[0], cover.position[1], cover.position[2], 0.0f};
}

// Capped by the size of the occupant array, so ReserveCover's append stays in bounds whatever
// maxOccupants says.
uint32_t RoomOf(const CoverPoint& cover) { return std::min(cover.maxOccupants, CoverPoint::kMostOccupants); }

struct Candidate {
  CoverPoint* cover;
  int32_t index;
  int32_t unitId;
};

struct Candidates {
  Candidate entries[kMostCoverCandidates];
  uint32_t count = 0;

  bool Full() const { return count == kMostCoverCandidates; }
  // RemoveCoverOccupant runs before the count is read, so room is judged on what it leaves. The
  // same point can arrive both on its own and through a neighbour's link; it is listed once.
  void Consider(CoverPoint* cover, int32_t index, int32_t unitId) {
    if (cover == nullptr || Full()) return;
    RemoveCoverOccupant(*cover, nullptr);
    if (cover->occupantCount >= RoomOf(*cover)) return;
    for (uint32_t i = 0; i < count; ++i)
      if (entries[i].cover == cover) return;
    entries[count++] = {cover, index, unitId};
  }
};

bool LoneCoverShields(const Vector3& npc, const Vector3& cover, const Vector3& threat) {
  const float toThreat = Distance(threat, npc);
  const float toCover = Distance(cover, npc);
  // With a cover distance of 200 and the threat 1000 away, cover at 500 passes (500 > 400) and
  // cover at 700 does not (300).
  if (!(toThreat - toCover > 2.0f * kCoverDistance && kCoverDistance < toThreat && kCoverDistance < toCover)) return false;
  const float length = toThreat;  // above the cover distance, so not zero
  const Vector3 facing = {(threat.x - npc.x) / length, (threat.y - npc.y) / length, (threat.z - npc.z) / length, 0.0f};
  return std::fabs(YawDifferenceToPoint(npc, facing, cover)) < kCoverHalfAngle;
}

bool EdgeShields(const Vector3& npc, const Vector3& k, const Vector3& l, const Vector3& threat) {
  const float length = Distance(l, k);
  // Points that coincide make no edge and would divide by zero below.
  if (!(length > 0.0f)) return false;
  // For points at x = 0 and x = 1000 the reach is 0.5, and the tested edge runs from -500 to 1500.
  const float reach = kCoverEdgeExtension / length;
  const Vector3 along = {(l.x - k.x) * reach, (l.y - k.y) * reach, (l.z - k.z) * reach, 0.0f};
  const Vector3 from = {k.x - along.x, k.y - along.y, k.z - along.z, 0.0f};
  const Vector3 to = {l.x + along.x, l.y + along.y, l.z + along.z, 0.0f};
  Vector3 crossing;
  const float farEnough = 2.0f * kCoverDistance;
  return IntersectSegmentsXY(threat, from, &crossing, to, npc) &&
         DistanceSquared3(crossing, npc) > farEnough * farEnough;
}

}  // namespace

bool IsCoverCandidate(const Vector3& npc, const CoverPoint* cover, const Vector3& threat) {
  if (cover == nullptr) return false;
  const Vector3 k = PositionOf(*cover);
  // A point with links is judged by its edges alone, even when none of the linked points can be
  // found.
  if (cover->linkCount == 0) return LoneCoverShields(npc, k, threat);
  for (uint16_t i = 0; i < cover->linkCount; ++i) {
    const CoverLink& link = cover->links.Get()[i];
    const CoverPoint* linked = GetUnitCoverPoint(link.index, link.unitId);
    if (linked != nullptr && EdgeShields(npc, k, PositionOf(*linked), threat)) return true;
  }
  return false;
}

bool ReserveCover(Instance& npc, const Vector3& threat, UnitMarkerRef* out) {
  const Vector3 p = npc.position;
  Candidates candidates;
  // Gathering stops once the list is full, so the nearest is chosen among the first
  // kMostCoverCandidates found, in unit order.
  for (uint32_t u = 0; u < LoadedAiDataCount() && !candidates.Full(); ++u) {
    const LoadedUnitAiData& unit = *LoadedAiDataAt(u);
    if (unit.ai == nullptr) continue;
    const UnitAiArray<CoverPoint>& covers = unit.ai->coverPoints;
    for (uint32_t i = 0; i < covers.count && !candidates.Full(); ++i) {
      CoverPoint& cover = covers.elements.Get()[i];
      if (!IsCoverCandidate(p, &cover, threat)) continue;
      candidates.Consider(&cover, static_cast<int32_t>(i), unit.unitId);
      for (uint16_t l = 0; l < cover.linkCount; ++l) {
        const CoverLink& link = cover.links.Get()[l];
        // Linked points are taken without a test of their own; a null one is dropped by Consider.
        candidates.Consider(GetUnitCoverPoint(link.index, link.unitId), link.index, link.unitId);
      }
    }
  }
  Candidate* begin = candidates.entries;
  // Stable, so points at equal distance keep the order they were gathered in.
  std::stable_sort(begin, begin + candidates.count, [&p](const Candidate& a, const Candidate& b) {
    return DistanceSquared3(PositionOf(*a.cover), p) < DistanceSquared3(PositionOf(*b.cover), p);
  });
  for (uint32_t i = 0; i < candidates.count; ++i) {
    CoverPoint& cover = *begin[i].cover;
    RemoveCoverOccupant(cover, nullptr);
    if (cover.occupantCount >= RoomOf(cover)) continue;
    cover.occupants[cover.occupantCount++] = {npc.birthSerial, &npc};
    *out = {static_cast<int16_t>(begin[i].unitId), static_cast<int16_t>(begin[i].index)};
    return true;
  }
  return false;
}

}  // namespace zyn
