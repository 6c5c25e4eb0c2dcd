// Danger zones: short-lived box obstacles of the navigation planner that NPCs route around
// (where a grenade fell, where an NPC died), each owning its glue object until it expires.

#include "engine/collision/PlannerObstacles.h"
#include "engine/core/math/Euler.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceOrientation.h"
#include "engine/instance/components/NavAgentGlue.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcData.h"

namespace {

/// The box's centre sits this share of its size above the given point.
constexpr float kZoneRaise = 0.33f;
/// The box is turned this much about its third axis (45 degrees).
constexpr float kZoneTurn = 0.7853982f;
/// Every agent class avoids a zone.
constexpr uint32_t kZoneClassMask = 0xFFFF;

}  // namespace

bool BattleConductor::AddDangerZone(const zyn::Vector3& position, const zyn::Euler& angles, float radius,
                                    float seconds, const zyn::NavObstacleSetup* setup) {
  if (!(radius > 0.0f) || !(seconds > 0.0f) || setup == nullptr || zoneCount_ >= kMaxDangerZones) return false;
  zyn::PlannerObstacles& planner = zyn::GetPlannerObstacles();
  zyn::NavAgentGlue* glue = planner.CreateBoxGlue();
  if (glue == nullptr) return false;
  DangerZone& zone = zones_[zoneCount_];
  zone.endTime = NpcNow() + static_cast<uint32_t>(zyn::SecondsToMilliseconds(seconds));
  zone.glue = glue;
  const zyn::Vector3 centre = {position.x, position.y, position.z + radius * kZoneRaise, 0.0f};
  zyn::Euler turned = angles;
  turned.z += kZoneTurn;
  planner.PlaceBoxObstacle(*glue, centre, turned, {radius, radius, radius, 0.0f}, setup, kZoneClassMask);
  ++zoneCount_;
  return true;
}

void BattleConductor::RemoveExpiredDangerZones() {
  const uint32_t now = NpcNow();
  uint32_t i = 0;
  while (i < zoneCount_) {
    if (now < zones_[i].endTime) {
      ++i;
      continue;
    }
    zyn::GetPlannerObstacles().ReleaseGlue(zones_[i].glue);
    --zoneCount_;
    zones_[i] = zones_[zoneCount_];
    zones_[zoneCount_] = {};
  }
}

void BattleConductor::ReleaseDangerZones() {
  for (uint32_t i = 0; i < zoneCount_; ++i) zyn::GetPlannerObstacles().ReleaseGlue(zones_[i].glue);
  for (DangerZone& zone : zones_) zone = {};
  zoneCount_ = 0;
}

void NpcComponent::LeaveDangerZones(const zyn::Vector3& position) {
  const NpcDangerBlock& danger = npcData->danger;
  if ((danger.flags & NpcDangerBlock::kLeavesZones) == 0 || instance == nullptr) return;
  const zyn::Euler angles = zyn::GetInstanceHeadingAngles(*instance);
  const auto seconds = static_cast<float>(danger.seconds);
  zyn::NavObstacleSetup setup = {danger.obstacle.penalty, danger.obstacle.layerCount, danger.obstacle.layers.Get()};
  BattleConductor& conductor = BattleConductor::Get();
  conductor.AddDangerZone(instance->position, angles, danger.radius, seconds, &setup);
  setup.penalty = NpcDangerBlock::kSecondZoneKind;
  conductor.AddDangerZone(position, angles, danger.radius, seconds, &setup);
}
