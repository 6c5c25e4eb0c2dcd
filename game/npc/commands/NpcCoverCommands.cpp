// An NPC taking, letting go and checking the cover point it holds.
#include <cmath>

#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/commands/NpcCommandSteps.h"
#include "game/npc/cover/CoverServices.h"
#include "game/npc/markers/UnitMarkers.h"
#include "game/npc/squads/Squad.h"

namespace {

constexpr uint32_t kPenaltyMs = 2000;
// Height differences below this count for nothing in the reach test.
constexpr float kIgnoredHeight = 75.0f;
// A directional point: the NPC faces the point this far along the cover direction within the
// angle.
constexpr float kDirectionalReach = 1000.0f;
// 5.5 degrees to either side.
constexpr float kDirectionalRadians = 0.09599311f;

}  // namespace

// Reserves the new point before letting go of the old one, so a refused reservation leaves the NPC
// with the cover it had.
bool NpcComponent::EnterCover(const NpcCoverRef& ref) {
  if (ref.unitId < 0 || ResolveNpcCover(ref) == nullptr || instance == nullptr) return false;
  NpcCommandSteps& steps = GetNpcCommandSteps();
  // A squad cover skips the NPC's own reservation; the call only asks here, since release is
  // false.
  if (!steps.IsSquadCover(*this, ref, false) && !ReserveCoverPoint(ref, *instance, true)) return false;
  if (coverRefs[kApproachedCover] == ref) coverRefs[kApproachedCover] = {};
  if (commands.coverReserved) {
    if (coverRefs[kReservedCover] == ref) return true;
    // Has to run before the new reference is stored: it empties the reserved slot and clears the
    // flag.
    LeaveCover(false);
  } else {
    ClearAtCover();
  }
  commands.coverReserved = true;
  coverRefs[kReservedCover] = ref;
  return true;
}

void NpcComponent::LeaveCover(bool penalise) {
  if (commands.coverReserved) {
    // Copied because the slot is emptied below, while the last-cover entry still needs the value.
    const NpcCoverRef held = coverRefs[kReservedCover];
    if (ResolveNpcCover(held) != nullptr && instance != nullptr) {
      const bool squadCover = GetNpcCommandSteps().IsSquadCover(*this, held, true);
      // The 2000 ms penalty goes only to a point that is not the squad's, and only when the caller
      // asks for it.
      ReserveCoverPoint(held, *instance, false, !squadCover && penalise ? kPenaltyMs : 0);
      ShareCoverOccupancy(*instance, held, false);
      if (Squad* squad = GetSquadOfInstance(GetSquadInstance())) squad->LeaveDesignatedCover(*this);
    }
    // Done even if the point no longer resolves, so a vanished cover does not stay reserved.
    commands.coverReuseUntil = NpcArmFor(npcData->coverReuseSeconds);
    coverRefs[kLastCover] = held;
    coverRefs[kReservedCover] = {};
    commands.coverReserved = false;
  }
  ClearAtCover();
}

bool NpcComponent::CheckCover(bool useDistance) {
  bool valid = commands.coverReserved;
  if (valid) {
    const zyn::CoverPoint* point = ResolveNpcCover(coverRefs[kReservedCover]);
    // A lost point ends the reservation; failing the distance or angle test below only clears the
    // at-cover state and keeps it.
    if (point == nullptr || instance == nullptr || !HoldsCoverPoint(*point, *instance)) {
      LeaveCover(false);
      return false;
    }
    const zyn::Vector3 at = CoverPointPosition(*point);
    const zyn::CoverDescriptor* descriptor = point->descriptor.Get();
    if (useDistance) {
      float allowed = npcData->coverUseDistance;
      // The point can only shorten the NPC's distance: with 100 from the NPC, a point's 60 gives
      // 60 and its 150 leaves 100.
      if (descriptor != nullptr && descriptor->maxUseDistance > 0.0f && descriptor->maxUseDistance <= allowed)
        allowed = descriptor->maxUseDistance;
      // Stepping out replaces the limit altogether, the point's own included.
      if (zyn::VariableRef(instance->handle, "cover_stepped_out").GetBool()) allowed = npcData->coverSteppedOutDistance;
      const float dx = at.x - instance->position.x, dy = at.y - instance->position.y;
      float dz = at.z - instance->position.z;
      // A difference of 74 counts as level, while one of 75 enters the distance in full.
      if (std::fabs(dz) < kIgnoredHeight) dz = 0.0f;
      valid = dx * dx + dy * dy + dz * dz <= allowed * allowed;
    }
    if (valid && (CoverPointFlags(*point) & zyn::CoverDescriptor::kDirectional) != 0) {
      const zyn::Vector3 d = CoverPointDirection(*point);
      const zyn::Vector3 ahead = {at.x + d.x * kDirectionalReach, at.y + d.y * kDirectionalReach,
                                  at.z + d.z * kDirectionalReach, 0.0f};
      valid = std::fabs(GetFacingAngleTo(ahead)) <= kDirectionalRadians;
    }
  }
  if (!valid) ClearAtCover();
  return valid;
}
