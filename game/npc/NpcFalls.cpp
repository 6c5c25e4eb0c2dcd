// An NPC's falls: the airborne state that follows its request from the check time on, the
// mark and touch-down message the rest of the game reads, and the damage of a long drop.
#include <cmath>

#include "engine/core/events/EventId.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/GameFlagComponent.h"
#include "engine/instance/components/health/DamageInfo.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcSteps.h"
#include "game/npc/body/NpcBodyStats.h"

namespace {

// The game flag that marks an instance as airborne.
constexpr uint32_t kAirborneGameFlag = 0x2;
// The state-control property that makes landings hurt.
constexpr uint32_t kFallDamageProperty = 281;
constexpr float kWhole = 100.0f;  // percent of it
// Below this speed the fall has no direction to hit from; the hit comes from below.
constexpr float kStillSpeedSquared = 1e-6f;
constexpr zyn::EventId kTouchDown = zyn::MakeEventId("evPhysicsCollideGravity");

void MarkAirborne(zyn::Instance& instance, bool on) {
  if (instance.gameFlags == nullptr) return;
  if (on)
    instance.gameFlags->gameFlags |= kAirborneGameFlag;
  else
    instance.gameFlags->gameFlags &= ~kAirborneGameFlag;
}

}  // namespace

void NpcComponent::RequestAirborne(bool on, uint32_t checkTime) {
  airborneRequested = on;
  airborneCheckTime = checkTime;
}

void NpcComponent::UpdateAirborne(uint32_t now) {
  if (instance == nullptr || now < airborneCheckTime || airborneRequested == airborne) return;
  airborne = airborneRequested;
  MarkAirborne(*instance, airborne);
  if (airborne) {
    ++GetNpcBodyStats().falls;
    fallStart = instance->position;
    return;
  }
  ++GetNpcBodyStats().landings;
  if (GetNpcSteps().StateProperty(*this, kFallDamageProperty)) ApplyFallDamage();
  GetNpcSteps().StopVerticalMotion(*this);
  if (zyn::EventManager* events = zyn::GetEventManager()) events->SendMessage(instance, kTouchDown, 0);
}

void NpcComponent::ApplyFallDamage() {
  if (instance == nullptr || npcData == nullptr) return;
  const float drop = fallStart.z - instance->position.z;
  if (!(drop >= npcData->fallMinHeight)) return;
  const float amount = std::trunc(npcData->fallDamagePercent * drop / kWhole);
  if (!(amount > 0.0f)) return;
  zyn::HealthComponent* health = zyn::FindHealthComponent(instance);
  if (health == nullptr) return;
  zyn::DamageInfo damage;
  damage.amount = static_cast<int32_t>(amount);
  damage.kind = zyn::DamageInfo::kOncePerSource;
  zyn::Vector3 velocity = {};
  instance->GetVelocity(velocity);
  const float speedSquared = velocity.x * velocity.x + velocity.y * velocity.y + velocity.z * velocity.z;
  if (speedSquared > kStillSpeedSquared) {
    const float inverse = -1.0f / std::sqrt(speedSquared);
    damage.direction = {velocity.x * inverse, velocity.y * inverse, velocity.z * inverse, 0.0f};
  } else {
    damage.direction = {0.0f, 0.0f, 1.0f, 0.0f};
  }
  damage.flags = 0;
  health->ReceiveDamage(damage);
}
