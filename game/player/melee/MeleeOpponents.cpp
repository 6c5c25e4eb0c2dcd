/*
 * Picks a character's opponent and decides whether a seize may start, with separate branches for
 * players and NPCs. Players are answered from their senses and state-control entries, NPCs from
 * the MeleeNpcs service and their first state control. GetMeleeCounterpart falls back on
 * GetSeizeTargetCandidate, and IsSeizeTarget on IsSeizable for characters other than players.
 * CanSeizeNow uses neither the candidate nor IsSeizable: it looks up the target itself and applies
 * the stricter AllowsSeize.
 */
#include "game/player/melee/MeleeOpponents.h"

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "game/player/Player.h"
#include "game/player/melee/GroundWalk.h"
#include "game/player/melee/MeleeCharacters.h"
#include "game/player/melee/seize/SeizeSession.h"
#include "game/player/senses/PlayerSenses.h"
#include "game/player/services/objects/MeleeNpcs.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace {

/// The sense whose target a player fights.
constexpr uint32_t kTargetSense = 1;
/// The least health of a character that can still be seized.
constexpr int32_t kLeastLiveHealth = 1;

Instance* SenseTarget(Player& player) {
  return player.senses != nullptr ? GetInstance(player.senses->GetTargetHandle(kTargetSense)) : nullptr;
}

/// A player's bool entry from her first controller that holds it.
bool PlayerEntry(const Player& player, int16_t entry, bool* out) {
  return player.GetStateControlBool(entry, out, Player::kMergedController);
}

/// An NPC's bool entry on its state control.
bool NpcEntry(Instance& npc, int16_t entry, bool* out) {
  const StateControl* control = GetMeleeNpcs().StateControlOf(npc, 0);
  uint8_t value = 0;
  // `out` is written only on success, so a caller's default outlives a missing control or entry.
  if (control == nullptr || !control->GetPropertyBool(entry, &value)) return false;
  *out = value != 0;
  return true;
}

/// The character's entry 652 exists and reads true.
bool AllowsSeize(Instance* character) {
  // A missing entry refuses here, while IsSeizable lets it pass.
  bool value = false;
  if (Player* player = MeleePlayerOf(character)) return PlayerEntry(*player, kEntrySeizable, &value) && value;
  return MeleeNpcOf(character) != nullptr && NpcEntry(*character, kEntrySeizable, &value) && value;
}

}  // namespace

Instance* GetMeleeTargetPoint(Instance* character, Vector3* point) {
  Instance* target = nullptr;
  if (Player* player = MeleePlayerOf(character)) {
    target = SenseTarget(*player);
  } else if (MeleeNpcOf(character) != nullptr) {
    target = GetMeleeNpcs().AttackTarget(*character);
    if (target == nullptr) target = GetMeleeNpcs().Target(*character);
  }
  *point = target != nullptr ? target->position : Vector3{};
  return target;
}

Instance* GetSeizeTargetCandidate(Instance* character) {
  if (Player* player = MeleePlayerOf(character)) {
    bool byAttacker = false;
    if (PlayerEntry(*player, kEntryAttackerAsCandidate, &byAttacker) && byAttacker) {
      // With entry 662 set the last attacker is the final answer: the sense target is not tried
      // even when this gives null.
      return GetInstance(player->attackers.LastAttacker());
    }
    return SenseTarget(*player);
  }
  if (MeleeNpcOf(character) == nullptr) return nullptr;
  MeleeNpcs& npcs = GetMeleeNpcs();
  Instance* attackTarget = npcs.AttackTarget(*character);
  if (attackTarget == nullptr) return npcs.Target(*character);
  // An NPC that already holds an instance passes over an attack target without a seize participant
  // and takes its plain target instead, which may be null.
  if (npcs.HeldInstance(*character) != nullptr && GetSeizeParticipant(attackTarget) == nullptr) {
    return npcs.Target(*character);
  }
  return attackTarget;
}

Instance* GetMeleeCounterpart(Instance* character) {
  const StateControl* first = GetCharacterStateControl(character, 0);
  if (first == nullptr) return nullptr;
  uint8_t byElement = 0;
  // Element 0 counts as an element; a negative index leads to the candidate below. Once the test
  // passes, the linked instance is returned as it is, with no fallback.
  if (first->GetPropertyBool(kEntryElementCounterpart, &byElement) && byElement != 0 && first->currentElement >= 0) {
    return GetFamilyElementInstance(character, first->currentElement);
  }
  return GetSeizeTargetCandidate(character);
}

bool IsSeizable(Instance* character) {
  if (!IsMeleeCharacter(character) || GetSeizeParticipant(character) == nullptr) return false;
  // A character without a health component passes this test; with one, health 1 passes and 0
  // refuses.
  if (const HealthComponent* health = FindHealthComponent(character);
      health != nullptr && health->currentHealth < kLeastLiveHealth) {
    return false;
  }
  bool value = true;
  // Only an entry that exists and reads false refuses, so a character without entry 652 stays
  // seizable.
  if (Player* player = MeleePlayerOf(character)) return !PlayerEntry(*player, kEntrySeizable, &value) || value;
  return !NpcEntry(*character, kEntrySeizable, &value) || value;
}

bool IsSeizeTarget(Instance* character) {
  if (Player* player = MeleePlayerOf(character)) {
    bool value = false;
    return player->GetStateControlBool(kEntrySeizeTarget, &value, kSeizeTargetController) && value;
  }
  return IsSeizable(character);
}

bool IsSeizeStruggling(Instance* character) {
  const SeizeSession* session = GetSeizeSession(character);
  return session != nullptr && session->state == SeizeState::kStruggle;
}

bool CanSeizeNow(Instance* owner) {
  bool maySeize = false;
  if (Player* player = MeleePlayerOf(owner)) {
    if (!PlayerEntry(*player, kEntryMaySeize, &maySeize) || !maySeize) return false;
    Instance* target = SenseTarget(*player);
    if (target == nullptr || !IsMeleeCharacter(target) || !AllowsSeize(target)) return false;
    // The approach is tested only for a player owner; the NPC branch below does without it.
    return HasClearApproach(owner, target);
  }
  if (MeleeNpcOf(owner) == nullptr) return false;
  if (!NpcEntry(*owner, kEntryMaySeize, &maySeize) || !maySeize) return false;
  Instance* target = GetMeleeNpcs().Target(*owner);
  // An NPC without a target may seize on entry 651 alone, whereas a player without one is refused
  // above.
  if (target == nullptr) return true;
  if (MeleeNpcOf(target) != nullptr) return AllowsSeize(target);
  if (MeleePlayerOf(target) != nullptr) {
    // A player target must also be in no seize yet, and another player must be free; for an NPC
    // target entry 652 is enough.
    return AllowsSeize(target) && !IsSeizeInProgress(target) && IsAnyOtherPlayerFree(target);
  }
  return false;
}

}  // namespace zyn
