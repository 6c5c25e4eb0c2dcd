// What the threat record does while its threat is remembered: it keeps a navigation obstacle
// around the threat, so that paths lead round it (one pool obstacle per blamed source, shared
// by every NPC that blames it; the record's own when it blames none or the pool is full), and
// it turns the NPC's head toward the threat.

#include <cmath>

#include "engine/collision/PlannerObstacles.h"
#include "engine/core/math/AnglesToPoint.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/components/NavAgentGlue.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcGeometry.h"
#include "game/npc/threat/NpcThreat.h"
#include "game/npc/threat/ThreatObstaclePool.h"

namespace {

/// An obstacle is placed again at most this often.
constexpr uint32_t kReplaceMs = 500;
/// Half the height of the obstacle box.
constexpr float kObstacleHalfHeight = 100.0f;
/// The class mask of an obstacle whose state names none: every agent class.
constexpr uint32_t kEveryClass = 0xFFFF;
/// The seconds since the last major yaw change read while nothing is tracked.
constexpr float kForgottenThreatHeadSeconds = 10.0f;

}  // namespace

void NpcThreat::PlaceObstacle(zyn::NavAgentGlue** glue, float size) {
  zyn::PlannerObstacles& planner = zyn::GetPlannerObstacles();
  if (*glue == nullptr && owner->instance != nullptr) *glue = planner.CreateGlue(*owner->instance);
  if (*glue == nullptr) return;
  const ThreatObstaclePlacement& placement = state->obstaclePlacement;
  const ThreatObstacleDescription& description = state->obstacleDescription;
  const zyn::Euler angles = {placement.angles[0], placement.angles[1], placement.angles[2], zyn::kEulerOrderDefault};
  const zyn::NavObstacleSetup setup = {description.penalty, description.layerCount, description.layers.Get()};
  planner.PlaceBoxObstacle(**glue, lastThreatPosition, angles, {size, size, kObstacleHalfHeight, 0.0f}, &setup,
                           placement.classMask != 0 ? placement.classMask : kEveryClass);
}

void NpcThreat::UpdateObstacle() {
  if (enabled == 0 || state == nullptr || owner == nullptr || state->obstacles == 0 || !threatPlaced) return;
  if (!(state->memory > NpcSecondsSince(lastThreatTime))) return;
  ThreatObstaclePool& pool = GetThreatObstaclePool();
  pool.FreeGoneSources();
  const zyn::Instance* source = Source();
  const bool kept = source != nullptr && pool.Holds(sharedSlot_, sharedSerial_, source->handle);
  int32_t slot = ThreatObstaclePool::kNone;
  if (source != nullptr) slot = kept ? sharedSlot_ : pool.Find(source->handle);
  if (!kept && (sharedSlot_ != ThreatObstaclePool::kNone || slot != ThreatObstaclePool::kNone)) ReleaseObstacle();
  const float size = state->obstacleSize > 0.0f ? state->obstacleSize : state->nearDistance + lastB;
  const uint32_t now = NpcNow();
  if (slot == ThreatObstaclePool::kNone) {
    if (ownObstacle_ != nullptr && now - ownObstacleTime_ < kReplaceMs) return;
    PlaceObstacle(&ownObstacle_, size);
    ownObstacleTime_ = now;
    return;
  }
  ThreatObstacleEntry& entry = pool.Entry(slot);
  const bool newToMe = !kept;
  if (!newToMe && now - entry.placedAt < kReplaceMs) return;
  // An entry taken free starts counting its users afresh; one other NPCs share keeps theirs.
  if (!entry.source.IsSet()) entry.users = 0;
  PlaceObstacle(&entry.obstacle, size);
  entry.source = source->handle;
  entry.placedAt = now;
  if (!newToMe) return;
  ++entry.users;
  sharedSlot_ = slot;
  sharedSerial_ = entry.serial;
}

void NpcThreat::ReleaseObstacle() {
  if (sharedSlot_ != ThreatObstaclePool::kNone) GetThreatObstaclePool().Release(sharedSlot_, sharedSerial_);
  sharedSlot_ = ThreatObstaclePool::kNone;
  if (ownObstacle_ != nullptr) zyn::GetPlannerObstacles().ReleaseGlue(ownObstacle_);
  ownObstacle_ = nullptr;
  ownObstacleTime_ = 0;
}

void NpcThreat::UpdateHeadTracking(bool remembered, float dt) {
  if (headTracking == 0 || owner == nullptr || owner->instance == nullptr || owner->npcData == nullptr) return;
  const zyn::Instance& self = *owner->instance;
  const zyn::VariableRef angle(self.handle, "npcheadtrack_angletotarget");
  const zyn::VariableRef sinceMajor(self.handle, "npcheadtrack_timesincemajoryawchange");
  if (!remembered) {
    angle.SetFloat(0.0f);
    sinceMajor.SetFloat(kForgottenThreatHeadSeconds);
    return;
  }
  const float yaw =
      zyn::YawDifferenceToPoint(self.position, GetInstanceForward(self), lastThreatPosition) * kNpcDegreesPerRadian;
  const bool major = std::fabs(yaw - angle.GetFloat()) > owner->npcData->locomotion.majorYawChange;
  sinceMajor.SetFloat(major ? 0.0f : sinceMajor.GetFloat() + dt);
  angle.SetFloat(yaw);
}

void NpcThreat::SetHeadTracking(bool on) {
  const bool wasOn = headTracking != 0;
  headTracking = on ? 1 : 0;
  if (wasOn && !on && owner != nullptr && owner->instance != nullptr)
    zyn::VariableRef(owner->instance->handle, "npcheadtrack_angletotarget").SetFloat(0.0f);
}
