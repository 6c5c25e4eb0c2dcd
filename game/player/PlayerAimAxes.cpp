// Her aim and body axes and the elapsed test of entry 184's stamp, which her combat
// conditions read.

#include "engine/instance/Instance.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerRecord.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/services/reads/CombatConditionHooks.h"
#include "game/player/services/camera/PlayerCameraReads.h"

namespace zyn {

Vector3 Player::GetAimDirection() {
  if (instance == nullptr) return {};
  Instance* target = combat != nullptr ? combat->CombatTarget() : nullptr;
  if (target != nullptr && (target->flags & Instance::kQueuedForRemoval) == 0) {
    const Vector3 toTarget = activity::NormalOrZero(activity::Sub(target->position, instance->position));
    if (toTarget.LengthSquared() > 0.0f) return toTarget;
  }
  PlayerCameraState camera;
  if (!GetPlayerCameraReads().Read(*instance, &camera)) return {};
  return activity::NormalOrZero(camera.viewDirection);
}

Vector3 Player::GetBodyUpAxis() const { return instance != nullptr ? activity::UpOf(*instance) : Vector3{}; }

bool Player::IsStampElapsed() const {
  // The stamp is the game clock as a float; the difference is taken in whole milliseconds so
  // that a wrapped clock still measures forwards.
  const uint32_t now = GetShellNeighbour().GameClockMs();
  const uint32_t elapsed = now - static_cast<uint32_t>(static_cast<uint64_t>(auxStamp));
  return static_cast<float>(elapsed) >= data.F32(PlayerRecordField::kStampDuration);
}

const DamageReaction* PlayerCombat::GetDamageReaction() const {
  return GetCombatConditionHooks().FindDamageReaction(lastDamage);
}

}  // namespace zyn
