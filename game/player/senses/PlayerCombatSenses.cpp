/*
 * Answers the combat object's questions from the lists in player.senses and passes its commands on
 * to them. Calls that name a sense go through List first; when it gives null, questions answer
 * null or false and commands do nothing. No state is kept here, so what one call changes, such as
 * a lock or a dropped target, reaches the next only through the senses object.
 */
#include "game/player/senses/PlayerCombatSenses.h"

#include "engine/core/math/Truncate.h"
#include "engine/core/variables/GameValues.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/player/Player.h"
#include "game/player/senses/PlayerSenses.h"

namespace zyn {

namespace player_combat_senses {
// The combat object's candidate test counts downed players as targets.
constexpr bool kDownedCount = true;
}  // namespace player_combat_senses

using player_combat_senses::kDownedCount;

// A non-null result also proves that player.senses is set and the index is in range, which is why
// callers use both without testing again. The index is unsigned, so a -1 converted to it is
// refused as too large.
SenseTargetList* PlayerCombatSenses::List(Player& player, uint32_t sense) {
  if (player.senses == nullptr || sense >= kSenseCount) return nullptr;
  return &player.senses->List(sense);
}

int32_t PlayerCombatSenses::TargetingOption() { return TruncateSaturated(GetGameValue(kTargetingModeValue)); }

void PlayerCombatSenses::Refresh(Player& player, uint32_t sense) {
  if (SenseTargetList* list = List(player, sense)) list->Refresh(player.senses->OwnerInstance());
}

// The list serves only as the check here; it also makes the cast to a signed index harmless.
Instance* PlayerCombatSenses::CurrentTarget(Player& player, uint32_t sense) {
  return List(player, sense) != nullptr ? player.senses->GetSenseTarget(static_cast<int32_t>(sense)) : nullptr;
}

Instance* PlayerCombatSenses::Candidate(Player& player, uint32_t sense) {
  if (List(player, sense) == nullptr) return nullptr;
  const InstanceHandle candidate = player.senses->GetCandidateHandle(sense);
  return candidate.IsSet() ? GetInstance(candidate) : nullptr;
}

// Reads the flag as the list last left it; nothing about the target is tested anew.
bool PlayerCombatSenses::CurrentTargetValid(Player& player, uint32_t sense) {
  const SenseTargetList* list = List(player, sense);
  return list != nullptr && (list->flags & SenseTargetList::kCurrentValid) != 0;
}

bool PlayerCombatSenses::CurrentTargetResting(Player& player, uint32_t sense) {
  const SenseTargetList* list = List(player, sense);
  return list != nullptr && (list->flags & SenseTargetList::kCurrentInRest) != 0;
}

void PlayerCombatSenses::DropTarget(Player& player, uint32_t sense) {
  if (SenseTargetList* list = List(player, sense)) list->DropCurrent();
}

void PlayerCombatSenses::UseDefinition(Player& player, uint32_t sense, int32_t) {
  if (SenseTargetList* list = List(player, sense)) list->SetDefinition(player.senses->Definition(sense));
}

bool PlayerCombatSenses::IsLocked(Player& player, uint32_t sense) {
  const SenseTargetList* list = List(player, sense);
  return list != nullptr && (list->flags & SenseTargetList::kLocked) != 0;
}

void PlayerCombatSenses::Unlock(Player& player, uint32_t sense) {
  if (SenseTargetList* list = List(player, sense)) list->Unlock();
}

void PlayerCombatSenses::LockBest(Player& player, uint32_t sense) {
  if (List(player, sense) != nullptr) player.senses->LockBest(sense);
}

// Finds the list's own entry for the target by handle, since the list locks on entries, not
// instances. The first match wins: later bands are still visited, but their loops end at once
// because held is set.
void PlayerCombatSenses::LockOn(Player& player, uint32_t sense, Instance& target) {
  SenseTargetList* list = List(player, sense);
  if (list == nullptr) return;
  const SenseTargetEntry* held = nullptr;
  list->ForEachList([&](SenseTargetBand& band) {
    for (SenseTargetNode* node = band.first; node != nullptr && held == nullptr; node = node->next)
      if (node->entry.handle == target.handle) held = &node->entry;
  });
  // An entry of none of the lists makes LockOn drop the current target, as a stale one would.
  const SenseTargetEntry missing{};
  list->LockOn(player.senses->OwnerInstance(), held != nullptr ? held : &missing, false);
}

// The handle is compared first, so the validity test runs only on the target's entries. Unlike the
// search in LockOn, a match that fails does not end it: another entry with the same handle may
// still pass.
bool PlayerCombatSenses::PassesCandidateTest(Player& player, uint32_t sense, Instance& target) {
  SenseTargetList* list = List(player, sense);
  if (list == nullptr) return false;
  bool passes = false;
  list->ForEachList([&](SenseTargetBand& band) {
    for (SenseTargetNode* node = band.first; node != nullptr && !passes; node = node->next)
      passes = node->entry.handle == target.handle && list->IsCandidateValid(node->entry, kDownedCount);
  });
  return passes;
}

// Names no sense, so it tests player.senses itself instead of going through List.
void PlayerCombatSenses::SetTargetEnabled(Player& player, Instance& target, bool enabled) {
  if (player.senses != nullptr) player.senses->ReclassifyAll(enabled, &target, -1);
}

void PlayerCombatSenses::AddInstance(Player& player, Instance& instance) {
  if (player.senses != nullptr) player.senses->OnInstanceAdded(&instance);
}

}  // namespace zyn
