// The cover check of an NPC's frame: whether it still holds the cover point it reserved.
#include <cmath>

#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/cover/NpcCoverSteps.h"
#include "game/npc/NpcGeometry.h"
#include "game/npc/UnitNpcPoints.h"

namespace {

// The unit of a reference when it is loaded and the index lies in its cover table; else null.
zyn::StreamUnit* UnitOfCover(const NpcCoverRef& ref) {
  // Negative parts mean no cover and are turned away before the index is cast to unsigned.
  if (ref.unitId < 0 || ref.index < 0) return nullptr;
  zyn::StreamUnit* unit = zyn::FindStreamUnit(ref.unitId);
  if (unit == nullptr) return nullptr;
  return static_cast<uint32_t>(ref.index) < zyn::GetUnitNpcPoints().CoverCount(*unit) ? unit : nullptr;
}

}  // namespace

// Moves the check from armed to active to ended. It waits armed until the NPC is in cover at the
// point that both references name; once active, it ends at the first condition below that holds.
void NpcComponent::UpdateCoverCheck(uint32_t now) {
  zyn::UnitNpcPoints& points = zyn::GetUnitNpcPoints();
  const NpcCoverRef reservedRef = coverRefs[kReservedCover];
  const NpcCoverRef checkedRef = coverRefs[kCheckedCover];
  zyn::StreamUnit* reserved = UnitOfCover(reservedRef);
  zyn::StreamUnit* checked = UnitOfCover(checkedRef);
  const bool samePoint = reserved != nullptr && checked != nullptr && reservedRef == checkedRef;
  // Losing the checked point only disarms. A check already active goes on, since its end depends
  // on the reserved point.
  if (checked == nullptr) coverCheckArmed = false;
  if (coverCheckArmed && inCover && samePoint) coverCheckActive = true;

  if (coverCheckActive) {
    bool stop = false;
    zyn::Instance* target = GetTarget();
    if (inFire) {
      GetNpcCoverSteps().CancelScriptAction(*this);
      stop = true;
    } else if (reserved == nullptr || !points.IsCoverUsable(*reserved, static_cast<uint32_t>(reservedRef.index))) {
      stop = true;
    } else if (coverCheckUntil != 0 && now >= coverCheckUntil) {
      // A `coverCheckUntil` of 0 sets no deadline.
      stop = true;
    } else if (target != nullptr && (coverCheckMaxDistance > 0.0f || coverCheckMaxAngle > 0.0f)) {
      const zyn::Vector3 aim = GetNpcCoverSteps().AimPoint(*target);
      const bool tooNear = coverCheckMaxDistance > 0.0f && DistanceTo(aim) < coverCheckMaxDistance;
      const float degrees = std::fabs(GetInstanceYawDifferenceToPoint(*instance, aim)) / zyn::kRadiansPerDegree;
      // Each limit counts only above 0. With a distance of 300 and an angle of 60, a target 250
      // away ends the check, and so does one 400 away but 75 degrees off the NPC's facing, to
      // either side.
      stop = tooNear || (coverCheckMaxAngle > 0.0f && degrees > coverCheckMaxAngle);
    }
    if (stop) {
      coverRefs[kCheckedCover] = {};
      coverCheckActive = false;
      // Left armed with its reference in place, the check would become active again on the next
      // frame.
      coverCheckArmed = false;
    } else if (coverCheckArmed && samePoint) {
      const zyn::Vector3 at = points.CoverMatrix(*reserved, static_cast<uint32_t>(reservedRef.index)).GetTranslation();
      // Straying does not end the check, so the reaction is called on each update while the NPC is
      // too far away. `samePoint` has already proved that `reserved` is not null.
      if (DistanceTo(at) > npcData->coverLeaveDistance) GetNpcCoverSteps().LeaveCoverPosition(*this);
    }
  }
  // A check that ended just above gets here in the same frame. If the NPC's data lacks the flag,
  // the request stays pending.
  if (guardAfterCoverCheck && !coverCheckActive && !coverCheckArmed &&
      (npcData->guardFlags & NpcData::kGuardAfterCoverCheck) != 0) {
    guardAfterCoverCheck = false;  // entered again once, not every frame
    EnterGuardMode(nullptr, -1.0f, -1.0f, -1.0f);
  }
}
