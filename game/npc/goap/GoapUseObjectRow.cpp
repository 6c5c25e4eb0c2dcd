// The native goal check that walks an NPC to the nearest usable markup of the loaded units.
#include <cstdint>

#include "engine/collision/geometry/VectorOps.h"
#include "engine/core/math/Vector.h"
#include "engine/instance/Instance.h"
#include "engine/instance/units/UnitAiData.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/goap/GoapArgumentForms.h"
#include "game/npc/goap/GoapGoalChecks.h"
#include "game/npc/goap/GoapGoalWords.h"
#include "game/npc/markers/UnitAiRegistry.h"
#include "game/npc/markers/UseRecordChoice.h"
#include "game/npc/squads/Squad.h"
#include "game/npc/targeting/NpcTargetingData.h"

namespace {

/// An approach slot this near (squared) navigable ground serves.
constexpr float kApproachOnGroundSquared = 62500.0f;
/// The usable markup's walk ends on the approach slot's far radius.
constexpr int32_t kUseArrival = 2;

/// A markup with a user slot free: used fewer times than its maximum, or without one.
bool HasFreeUserSlot(const zyn::UseRecord& record) {
  return record.maxUsers < 0 || record.userCount < record.maxUsers;
}

/// A markup's approach slot and its squared distance from the NPC.
struct ApproachSlot {
  int32_t index = -1;  ///< none: -1
  float distanceSq = 0.0f;
};

/// The markup's approach slot nearest `from` (the first of equally near ones).
ApproachSlot NearestApproachSlot(const zyn::Vector3& from, const zyn::UseRecord& record) {
  ApproachSlot nearest;
  for (uint16_t s = 0; s < record.spotCount; ++s) {
    const float d2 = zyn::DistanceSquared3(from, zyn::UseSpotWorldPosition(record.spots.Get() + s));
    if (nearest.index >= 0 && d2 >= nearest.distanceSq) continue;
    nearest = {s, d2};
  }
  return nearest;
}

/// Whether the NPC's squad holds a hold point it has reached.
bool SquadHoldsReachedPoint(const NpcComponent& npc) {
  const Squad* squad = GetSquadOfInstance(npc.GetSquadInstance());
  return squad != nullptr && squad->holdsMarkerReservation && squad->reservationActive;
}

}  // namespace

bool UseObject(GoapAgent& agent, GoapActionParams& goal) {
  NpcComponent* npc = AgentNpc(agent);
  if (npc == nullptr || npc->npcData == nullptr || npc->instance == nullptr) return false;
  const NpcData& data = *npc->npcData;
  if (ReadNpcWord<uint32_t>(data, kNpcUsesMarkupsOffset) == 0 || SquadHoldsReachedPoint(*npc)) return false;
  if (!FreeToMove(*npc, false) || !IsCarefree(*npc)) return false;
  const float radius = ReadNpcWord<float>(data, kNpcUseMarkupRadiusOffset);
  const zyn::Vector3 from = npc->instance->position;
  int32_t chosenUnit = -1;
  int32_t chosenMarkup = -1;
  ApproachSlot chosen;
  for (uint32_t u = 0; u < zyn::LoadedAiDataCount(); ++u) {
    const zyn::LoadedUnitAiData* loaded = zyn::LoadedAiDataAt(u);
    if (loaded == nullptr || loaded->ai == nullptr) continue;
    const zyn::UseRecord* markups = loaded->ai->useRecords.elements.Get();
    for (uint32_t m = 0; markups != nullptr && m < loaded->ai->useRecords.count; ++m) {
      const zyn::UseRecord& record = markups[m];
      if ((record.flags & zyn::UseRecord::kUsable) == 0 || !HasFreeUserSlot(record)) continue;
      const ApproachSlot slot = NearestApproachSlot(from, record);
      if (slot.index < 0 || slot.distanceSq > radius * radius) continue;
      if (chosen.index >= 0 && slot.distanceSq >= chosen.distanceSq) continue;
      zyn::Vector3 onGround = {};
      const zyn::Vector3 at = zyn::UseSpotWorldPosition(record.spots.Get() + slot.index);
      if (npc->ProjectionDistanceSq(at, &onGround, 0.0f) > kApproachOnGroundSquared) continue;
      chosenUnit = loaded->unitId;
      chosenMarkup = static_cast<int32_t>(m);
      chosen = slot;
    }
  }
  if (chosen.index < 0) return false;
  GOAP::WaypointRequirement& filled = GOAP::WaypointRequirementOf(goal);
  filled.Reset();
  filled.waypointUnit = static_cast<int16_t>(chosenUnit);
  filled.waypointSet = static_cast<int16_t>(chosenMarkup);
  filled.waypointIndex = chosen.index;
  filled.arrivalKind = kUseArrival;
  filled.assignSet = 1;
  return true;
}
