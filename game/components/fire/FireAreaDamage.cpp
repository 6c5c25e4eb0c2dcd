// The area burn damage of a burning object: every instance within a flame point's reach takes
// damage falling off towards the reach, once per call; characters only with a clear line of
// sight from the flame.
#include <cmath>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/health/DamageInfo.h"
#include "engine/instance/components/FlammableComponentArray.h"
#include "engine/instance/components/FlammableData.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "engine/instance/damage/FirePool.h"
#include "game/components/fire/FireWorld.h"
#include "game/components/fire/GameFlammableState.h"

namespace zyn {

namespace {

/// Bodies one call considers at most.
constexpr uint32_t kMaxAreaBodies = 150;
/// The query box reaches this many flame radii around each point.
constexpr float kBoxReach = 1.5f;
/// The line of sight runs this high above the flame and the target.
constexpr float kSightLift = 25.0f;
// Turns the whole-number percentage in the fire data into a fraction, so 50 becomes 0.5.
constexpr float kFalloffPercentScale = 0.01f;

// Other fires spare an object whose fire data says so.
bool SparedByFires(const Instance& target) {
  // A target without a flammable component, or whose component has no data, is not spared.
  const FlammableComponent* component = FindFlammableComponent(&target);
  return component != nullptr && component->data != nullptr && component->data->damagedByFires == 0;
}

// Converting a float outside the int32_t range is undefined in C++, so the limits are clamped
// first. NaN and both infinities give 0, not a limit, and -3.7 gives -3.
int32_t Truncate(float value) {
  if (!std::isfinite(value)) return 0;
  if (value >= 2147483647.0f) return INT32_MAX;
  if (value <= -2147483648.0f) return INT32_MIN;
  return static_cast<int32_t>(value);
}

Vector3 Lifted(const Vector3& v) { return {v.x, v.y, v.z + kSightLift, 0.0f}; }

}  // namespace

// Collects candidates with one box around all the flames, then tests each candidate against the
// flames in order. Without fire data or flames it returns 0 before touching the world.
uint32_t GameFlammableState::ApplyAreaBurnDamage(float amount) {
  if (data_ == nullptr || flameCount_ == 0) return 0;
  FireWorld& world = FireWorldSlot().Get();
  const Instance* excluded = world.Carrier(*owner_);
  DamageInfo damage;
  damage.damageType = static_cast<int32_t>(data_->damageType);
  damage.SetSourceInstance(owner_);
  damage.SetResponsibleInstance(GetInstance(heatSource_));

  Vector3 low = flames_[0]->position;
  Vector3 high = low;
  for (uint32_t i = 0; i < flameCount_; ++i) {
    const Vector3& c = flames_[i]->position;
    // The box is only a coarse filter: a flame of radius 100 widens it by 150 each way, and the
    // distance test further down decides who is really reached.
    const float half = kBoxReach * flames_[i]->radius;
    low = {std::fmin(low.x, c.x - half), std::fmin(low.y, c.y - half), std::fmin(low.z, c.z - half), 0.0f};
    high = {std::fmax(high.x, c.x + half), std::fmax(high.y, c.y + half), std::fmax(high.z, c.z + half), 0.0f};
  }
  Instance* found[kMaxAreaBodies];
  const uint32_t count = world.InstancesInBox(low, high, found, kMaxAreaBodies);
  // Cannot overflow: at most kMaxAreaBodies candidates are visited, and each adds at most one
  // entry before its flame loop ends.
  const Instance* damaged[kMaxAreaBodies];
  uint32_t damagedCount = 0;
  uint32_t result = 0;
  for (uint32_t b = 0; b < count && b < kMaxAreaBodies; ++b) {
    Instance* target = found[b];
    if (target == nullptr || target == excluded) continue;
    // The owner is judged by damagesSelf alone. Everyone else is skipped when damagesOwnerOnly is
    // set or when their own fire data spares them.
    if (target == owner_ ? data_->damagesSelf == 0 : (data_->damagesOwnerOnly != 0 || SparedByFires(*target))) continue;
    bool seen = false;
    // Keeps an instance listed twice by the box query from being hurt twice. Only damaged targets
    // are remembered, so a repeat that no flame reached is simply tested again.
    for (uint32_t k = 0; k < damagedCount; ++k) seen = seen || damaged[k] == target;
    if (seen) continue;
    const bool player = (target->flags & Instance::kPlayerFlag) != 0;
    const bool npc = (target->flags & Instance::kNpcFlag) != 0;
    if (npc && world.NpcFireImmune(*target)) continue;
    for (uint32_t i = 0; i < flameCount_; ++i) {
      const Vector3& flame = flames_[i]->position;
      const float radius = flames_[i]->radius;
      const Vector3 point = world.TestPoint(*target, flame);
      const Vector3 d = {point.x - flame.x, point.y - flame.y, point.z - flame.z, 0.0f};
      const float distanceSquared = d.x * d.x + d.y * d.y + d.z * d.z;
      // Comparing squares avoids a root for targets out of reach. A point exactly at the radius
      // still counts as reached.
      if (distanceSquared > radius * radius) continue;
      // Only players and NPCs need a clear line. A blocked one moves on to the next flame, which
      // may still reach the target.
      if ((player || npc) && world.SightBlocked(Lifted(flame), Lifted(point),
                                                player ? kFireSightMaskPlayer : kFireSightMaskNpc, *target)) {
        continue;
      }
      damaged[damagedCount++] = target;
      // A flame of radius 0 passes the distance test only at distance 0, and the check here avoids
      // dividing by that radius.
      const float reach = radius > 0.0f ? std::sqrt(distanceSquared) / radius : 0.0f;
      // With an amount of 40 and a falloffPercent of 50, the damage is 40 at the flame, 30 at half
      // the radius and 20 at its edge.
      damage.amount = Truncate(amount - reach * (static_cast<float>(data_->falloffPercent) * kFalloffPercentScale * amount));
      damage.hitPosition = point;
      damage.SetTargetInstance(target);
      if (HealthComponent* health = FindHealthComponent(target)) {
        result = health->ReceiveDamage(damage) ? 1 : 0;
      } else {
        NotifyReceiveDamage(owner_, target, damage);
        result = 1;
      }
      // The first flame in list order that reaches the target sets its damage, even if a later one
      // is nearer.
      break;
    }
  }
  return result;
}

}  // namespace zyn
