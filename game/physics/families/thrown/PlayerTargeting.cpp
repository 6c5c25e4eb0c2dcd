/*
 * Walks the player list for an attacker and returns the first player that passes both the
 * eligibility checks and the range test. Everything about players beyond their instance comes
 * through the targeting parts slot.
 */
#include "game/physics/families/thrown/PlayerTargeting.h"

#include <cstdint>

#include "engine/instance/Instance.h"
#include "game/physics/families/thrown/TargetingParts.h"

namespace zyn {

ServiceSlot<TargetingParts>& TargetingPartsSlot() {
  static LeastTargetingParts least;
  static ServiceSlot<TargetingParts> slot(least);
  return slot;
}

bool IsPlayerTargetable(Instance& instance, Instance* player) {
  if (player == nullptr) return false;
  TargetingParts& parts = TargetingPartsSlot().Get();
  float health = 0.0f;
  // A player without a health component counts as alive.
  if (parts.Health(*player, &health) && health <= 0.0f) return false;
  const bool character = player->objectData != nullptr && (player->objectData->flagWord & ObjectData::kPlayerObject) != 0;
  // Exclusion, falling and script checks apply to player characters only; other objects in the
  // list are accepted here.
  if (!character) return true;
  if (parts.IsExcluded(*player)) return false;
  Vector3 velocity;
  player->GetVelocity(velocity);
  // A vertical speed of -31 is rejected, while exactly -30 still passes.
  if (velocity.z < kTargetFallSpeed) return false;
  if (parts.ControllerMode(*player) != kScriptedControllerMode) return true;
  bool answer = true;
  // An attacker without a scripted answer may target the player.
  return parts.ScriptedAnswer(instance, &answer) ? answer : true;
}

Instance* FindTargetPlayer(Instance& instance, bool skipOwn) {
  TargetingParts& parts = TargetingPartsSlot().Get();
  for (Instance* player : parts.Players()) {
    if (player == nullptr) continue;
    if (parts.IntroNames(*player, instance)) {
      if (!skipOwn) return nullptr;
      continue;
    }
    if (IsPlayerTargetable(instance, player) && parts.InRange(instance, *player)) return player;
  }
  return nullptr;
}

}  // namespace zyn
