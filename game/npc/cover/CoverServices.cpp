/*
 * Keeps the occupancy of cover points and answers where they stand and which way they cover.
 * Reserving and releasing change two things in the shared point, its occupant list and the time
 * until which it is closed, and the availability test reads the same two. Telling the network is a
 * separate call that reserving does not make. The geometry functions only read the point and its
 * descriptor.
 */
#include "game/npc/cover/CoverServices.h"

#include <algorithm>
#include <cmath>

#include "engine/instance/Instance.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcGeometry.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/markers/UnitMarkers.h"

namespace {

// The limit in the data is capped at the size of the occupant array, which keeps the append in
// ReserveCoverPoint within bounds.
uint32_t RoomOf(const zyn::CoverPoint& point) { return std::min(point.maxOccupants, zyn::CoverPoint::kMostOccupants); }

/// A cover angle from which a point covers every direction, and the angle of a point without
/// a descriptor.
constexpr float kAnyCoverAngle = 179.0f;
constexpr float kNoDescriptorCoverAngle = 180.0f;

}  // namespace

zyn::CoverPoint* ResolveNpcCover(const NpcCoverRef& ref) { return zyn::ResolveCoverPoint({ref.unitId, ref.index}); }

void ShareCoverOccupancy(zyn::Instance& npc, const NpcCoverRef& ref, bool occupied) {
  NpcNetwork& network = GetNpcNetwork();
  if (network.Role() == NpcNetRole::kHost) network.ShareCoverOccupied(npc, {ref.unitId, ref.index}, occupied);
}

bool HoldsCoverPoint(const zyn::CoverPoint& point, const zyn::Instance& instance) {
  const uint32_t count = std::min(point.occupantCount, zyn::CoverPoint::kMostOccupants);
  for (uint32_t i = 0; i < count; ++i) {
    const zyn::CoverOccupant& o = point.occupants[i];
    // Address and birth serial must both match, so an entry made for an earlier instance does not
    // count for a later one.
    if (o.instance.Get() == &instance && o.serial == instance.birthSerial) return true;
  }
  return false;
}

bool ReserveCoverPoint(const NpcCoverRef& ref, zyn::Instance& instance, bool reserve, uint32_t closeMs) {
  zyn::CoverPoint* point = ref.unitId >= 0 && ref.index >= 0 ? ResolveNpcCover(ref) : nullptr;
  if (point == nullptr) return false;
  if (!reserve) {
    zyn::RemoveCoverOccupant(*point, &instance);
    // Closing never shortens a longer closure: at 10000 with `closeMs` 2000, a point closed until
    // 15000 stays so, and one closed until 11000 moves to 12000.
    point->closedUntil = std::max(point->closedUntil, NpcNow() + closeMs);
    return false;
  }
  zyn::RemoveCoverOccupant(*point, nullptr);
  // Tested before closure and room, so a holder succeeds again even at a full point and gets no
  // second entry.
  if (HoldsCoverPoint(*point, instance)) return true;
  if (NpcNow() < point->closedUntil || point->occupantCount >= RoomOf(*point)) return false;
  point->occupants[point->occupantCount++] = {instance.birthSerial, &instance};
  return true;
}

// The point is not changed here, so stale occupants still use up room until a reservation drops
// them. A disabled point is refused even to its holder.
bool IsCoverPointAvailable(const zyn::CoverPoint* point, const zyn::Instance* by, uint32_t now) {
  if (point == nullptr || (point->flags & zyn::CoverPoint::kDisabled) != 0) return false;
  const uint32_t room = RoomOf(*point);
  if (point->occupantCount < room && now >= point->closedUntil) return true;
  return by != nullptr && HoldsCoverPoint(*point, *by);
}

zyn::Vector3 CoverPointPosition(const zyn::CoverPoint& point) {
  const zyn::CoverPoint* at = &point;
  if ((point.pointFlags & zyn::CoverPoint::kUsesLinkedPosition) != 0 && point.linkCount != 0) {
    const zyn::CoverLink& link = point.links.Get()[0];
    // Follows one link only: the linked point's stored position is taken even if that point has a
    // link of its own. If it cannot be found, the point's own position stands.
    if (const zyn::CoverPoint* linked = zyn::GetUnitCoverPoint(link.index, link.unitId)) at = linked;
  }
  return {at->position[0], at->position[1], at->position[2], 0.0f};
}

zyn::Vector3 CoverPointDirection(const zyn::CoverPoint& point) {
  constexpr uint32_t kRow1 = 4;
  return {point.frame[kRow1], point.frame[kRow1 + 1], point.frame[kRow1 + 2], 0.0f};
}

uint32_t CoverPointFlags(const zyn::CoverPoint& point) {
  const zyn::CoverDescriptor* d = point.descriptor.Get();
  return d != nullptr ? d->flags : 0;
}

bool IsCoverPointMarked(const zyn::CoverPoint& point) {
  return (CoverPointFlags(point) & zyn::CoverDescriptor::kMarked) == zyn::CoverDescriptor::kMarked;
}

bool CoverFacesThreat(const zyn::CoverPoint& point, const zyn::Vector3& at, const zyn::Vector3& threat) {
  const zyn::CoverDescriptor* descriptor = point.descriptor.Get();
  const float coverAngle = descriptor != nullptr ? descriptor->coverAngle : kNoDescriptorCoverAngle;
  if (coverAngle >= kAnyCoverAngle) return true;
  const zyn::Vector3 d = CoverPointDirection(point);
  const float bx = threat.x - at.x, by = threat.y - at.y;
  // Cross and dot product give the signed angle without normalizing, and fabs treats both sides
  // alike. With direction (0, 1) and the threat at offset (1, 1), atan2(-1, 1) gives 45 degrees: a
  // cover angle of 60 faces it, one of 30 does not.
  const float degrees = std::fabs(std::atan2(d.x * by - d.y * bx, d.x * bx + d.y * by)) * kNpcDegreesPerRadian;
  return degrees <= coverAngle;
}
