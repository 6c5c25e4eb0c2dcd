/*
 * Four of these functions copy one value out of the point's descriptor and answer zero when it has
 * none. The two that resolve a reference look its streaming unit up by id on each call and keep no
 * pointer, so a unit that is not found gives a default vector or false. IsCurrentSpot instead
 * compares against the NPC's own reservation.
 */
#include "game/npc/tactics/CoverSpots.h"

#include "engine/core/math/Matrix.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitAiData.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/UnitNpcPoints.h"

namespace {

/// The index of the walk band's outer radius among the cover data's approach radii.
constexpr uint32_t kOuterApproachRadius = 1;

}  // namespace

int32_t CoverEnterRequest(const zyn::CoverPoint& point) {
  const zyn::CoverDescriptor* d = point.descriptor.Get();
  return d != nullptr ? d->enterCommand : 0;
}

int32_t CoverExitRequest(const zyn::CoverPoint& point) {
  const zyn::CoverDescriptor* d = point.descriptor.Get();
  return d != nullptr ? d->exitCommand : 0;
}

float CoverArcDegrees(const zyn::CoverPoint& point) {
  const zyn::CoverDescriptor* d = point.descriptor.Get();
  return d != nullptr ? d->coverAngle : 0.0f;
}

float CoverApproachMaximum(const zyn::CoverPoint& point) {
  const zyn::CoverDescriptor* d = point.descriptor.Get();
  return d != nullptr ? d->approachRadii[kOuterApproachRadius] : 0.0f;
}

zyn::Vector3 SpotMarkerPosition(const NpcCoverRef& ref) {
  zyn::StreamUnit* unit = zyn::FindStreamUnit(ref.unitId);
  // A negative index has to be turned away here, before the cast would make it a huge unsigned
  // one.
  if (unit == nullptr || ref.index < 0) return {};
  return zyn::GetUnitNpcPoints().ResolvedCoverMatrix(*unit, static_cast<uint32_t>(ref.index)).GetTranslation();
}

bool IsCurrentSpot(const NpcComponent& npc, const NpcCoverRef& ref) {
  // A matching reference is not enough: the reserved flag must be set and the point must still
  // resolve.
  return npc.commands.coverReserved && npc.coverRefs[NpcComponent::kReservedCover] == ref &&
         npc.GetCurrentCoverPoint() != nullptr;
}

bool IsSpotUsable(const NpcCoverRef& ref) {
  zyn::StreamUnit* unit = zyn::FindStreamUnit(ref.unitId);
  return unit != nullptr && ref.index >= 0 && zyn::GetUnitNpcPoints().IsCoverUsable(*unit, static_cast<uint32_t>(ref.index));
}
