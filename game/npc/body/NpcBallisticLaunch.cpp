// The NPC's ballistic launch (state property 280): the ballistic record takes the velocity of
// the jump under way, or that of the body's motion or its last knock, and the NPC's gravity.
#include <cmath>

#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/instance/components/BallisticComponent.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcData.h"
#include "game/npc/locomotion/NpcLocomotionEntries.h"
#include "game/npc/locomotion/NpcMotionRecord.h"

namespace {

/// A knock whose record gives no impulse pushes this hard (per second).
constexpr float kDefaultKnockSpeed = 55.0f;
// `v` with its vertical part at most `vertical` and its horizontal part at most `horizontal`
// in length, each scaled down as a whole.
zyn::Vector3 LimitLaunch(zyn::Vector3 v, float vertical, float horizontal) {
  if (std::fabs(v.z) > vertical) v.z = v.z < 0.0f ? -vertical : vertical;
  const float run = std::sqrt(v.x * v.x + v.y * v.y);
  if (run > horizontal && run > 0.0f) {
    const float scale = horizontal / run;
    v.x *= scale;
    v.y *= scale;
  }
  return v;
}

}  // namespace

zyn::Vector3 NpcComponent::GetLaunchVelocity() const {
  if (instance == nullptr || npcData == nullptr) return {};
  const NpcData& data = *npcData;
  zyn::Vector3 v = {};
  if (airborne) {
    const float ticks = zyn::GetShellNeighbour().FrameTime();
    if (ticks > 0.0f) {
      v = {(instance->position.x - instance->previousPosition.x) / ticks,
           (instance->position.y - instance->previousPosition.y) / ticks,
           (instance->position.z - instance->previousPosition.z) / ticks, 0.0f};
    }
    const float least = data.launchMinHorizontal / kNpcTicksPerSecond;
    const float run = std::sqrt(v.x * v.x + v.y * v.y);
    if (run < least && run > 0.0f) {
      v.x *= least / run;
      v.y *= least / run;
    }
  } else if (const zyn::HealthComponent* health = zyn::FindHealthComponent(instance)) {
    const zyn::DamageInfo& knock = health->lastDamage;
    if (knock.direction.IsNearZero()) {
      v = {0.0f, 0.0f, data.knockUpSpeed / kNpcTicksPerSecond, 0.0f};
    } else {
      zyn::Vector3 d = knock.direction;
      d.NormalizeOrZero();
      const float speed = (knock.impulse > 0.0f ? knock.impulse : kDefaultKnockSpeed) / kNpcTicksPerSecond;
      v = zyn::MulVectorScalar(d, speed);
    }
  }
  return LimitLaunch(v, data.launchMaxVertical / kNpcTicksPerSecond, data.launchMaxHorizontal / kNpcTicksPerSecond);
}

void NpcComponent::LaunchBallistic() {
  if (instance == nullptr || npcData == nullptr || instance->FindWorldMatrix() == nullptr) return;
  zyn::Vector3 v = {};
  if (locomotion.markupTraversal.HasMarkup()) {
    v = locomotion.MarkupJumpVelocity();
  } else if (locomotion.ledgeJump.HasMarkup()) {
    v = locomotion.LedgeJumpVelocity();
  } else if (npc_locomotion_entries::ReadFlag(*this, npc_locomotion_entries::kOnNavHelper)) {
    v = locomotion.HelperJumpVelocity();
  } else {
    v = GetLaunchVelocity();
    if (v.z > 0.0f) {
      const uint32_t now = NpcNow();
      SetInAir(now, true, "ballistic, not jumping");
      airborneCheckTime = now;
    }
  }
  auto* flight = static_cast<zyn::BallisticComponent*>(instance->ballistic);
  if (flight == nullptr) return;
  flight->velocity = v;
  flight->acceleration = {0.0f, 0.0f, npcData->jumpGravity, 0.0f};
}
