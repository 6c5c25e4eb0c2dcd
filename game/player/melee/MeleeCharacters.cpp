/*
 * Answers questions about a melee character by first asking whether the instance is a player and
 * then whether it is an NPC. MeleePlayerOf and MeleeNpcOf make that choice for the other queries,
 * which then read the player's own objects or the NPC services. Nothing is cached here, so a
 * caller gets the state of the moment. Because the player test comes first, an instance that
 * passed both would be treated as a player.
 */
#include "game/player/melee/MeleeCharacters.h"

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/player/Player.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/services/network/MeleeNetwork.h"
#include "game/player/services/objects/MeleeNpcs.h"
#include "game/player/services/objects/NpcItemSlots.h"
#include "game/player/services/world/PlayerGroundProbes.h"
#include "game/player/services/network/PlayerNetwork.h"
#include "game/player/services/input/StateControlOwner.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace {
/// The NPC's item slot that holds its melee item.
constexpr int32_t kMeleeItemSlot = 0;
}  // namespace

Player* MeleePlayerOf(const Instance* character) { return character != nullptr ? Player::Of(character) : nullptr; }

NpcMeleeState* MeleeNpcOf(Instance* character) {
  // The flag test keeps other instances from reaching the NPC lookup, whose reference parameter
  // also needs the null test before it.
  if (character == nullptr || (character->flags & Instance::kNpcFlag) == 0) return nullptr;
  return GetMeleeNpcs().MeleeState(*character);
}

bool IsMeleeCharacter(Instance* instance) { return MeleePlayerOf(instance) != nullptr || MeleeNpcOf(instance) != nullptr; }

StateControl* GetCharacterStateControl(Instance* character, uint32_t index) {
  if (MeleePlayerOf(character) != nullptr) return GetStateControlOwner().Controller(*character, index);
  if (MeleeNpcOf(character) != nullptr) return GetMeleeNpcs().StateControlOf(*character, index);
  return nullptr;
}

// The return value says whether there was a state control to read, not whether the entry was
// found. With no entry and `defaultTrue` false, `out` is left alone, so a caller must set it
// beforehand.
bool ReadCharacterStateBool(Instance* character, int16_t entry, uint8_t* out, bool defaultTrue) {
  if (const Player* player = MeleePlayerOf(character)) {
    // Controller 0 only has to exist here; the value itself is read through the merged controller.
    // This return leaves `out` untouched, unlike the one for a non-character.
    if (GetStateControlOwner().Controller(*character, 0) == nullptr) return false;
    bool value = false;
    if (player->GetStateControlBool(entry, &value, Player::kMergedController)) {
      *out = value ? 1 : 0;
    } else if (defaultTrue) {
      *out = 1;
    }
    return true;
  }
  if (MeleeNpcOf(character) != nullptr) {
    const StateControl* control = GetMeleeNpcs().StateControlOf(*character, 0);
    if (control == nullptr) return false;
    if (!control->GetPropertyBool(entry, out) && defaultTrue) *out = 1;
    return true;
  }
  *out = 0;
  return false;
}

Instance* GetMeleeTarget(Instance* character) {
  if (Player* player = MeleePlayerOf(character)) {
    // Only the station that decides for this player, or an offline game, reads the combat senses;
    // elsewhere the replicated target stands in for them.
    if (GetPlayerNetwork().IsOffline() || character->IsNetMaster()) {
      return player->combat != nullptr ? player->combat->GetSenseTarget(PlayerCombat::kMeleeSense) : nullptr;
    }
    return GetMeleeNetwork().ReplicatedTarget(*character);
  }
  if (MeleeNpcOf(character) == nullptr) return nullptr;
  MeleeNpcs& npcs = GetMeleeNpcs();
  Instance* target = npcs.Target(*character);
  // The attack target is asked for only when the NPC has no ordinary target.
  return target != nullptr ? target : npcs.AttackTarget(*character);
}

Instance* GetMeleeItem(Instance* character) {
  if (const Player* player = MeleePlayerOf(character)) {
    const InventoryComponent* inventory = player->inventory;
    return inventory != nullptr ? inventory->GetSlotInstance(inventory->currentSlotKey) : nullptr;
  }
  return MeleeNpcOf(character) != nullptr ? GetNpcItemSlots().GetItemInstance(*character, kMeleeItemSlot) : nullptr;
}

// Compares squares, which saves a root, and counts the boundary as within. For a = (0, 0, 5), b =
// (3, 4, 0) and distance 5, the horizontal test gives 25 <= 25 and passes, while the full test
// gives 50 and fails.
bool IsWithinDistance(const Vector3& a, bool horizontal, const Vector3& b, float distance) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  const float dz = horizontal ? 0.0f : a.z - b.z;
  return dx * dx + dy * dy + dz * dz <= distance * distance;
}

Instance* GetLastMeleeVictim(Instance* character) {
  if (const Player* player = MeleePlayerOf(character)) {
    // The hit memory's Clear leaves the last hit in place, so this can name a victim of an earlier
    // attack.
    return GetInstance(player->melee.hitMemory.LastHit());
  }
  return MeleeNpcOf(character) != nullptr ? GetMeleeNpcs().LastVictim(*character) : nullptr;
}

Instance* GetFamilyElementInstance(Instance* character, int32_t index) {
  PlayerProbeResult element;
  // The character test must stay first: it rejects null before `*character` is formed for the
  // refresh.
  if (!IsMeleeCharacter(character) || !GetPlayerGroundProbes().RefreshElement(*character, index, false, &element)) {
    return nullptr;
  }
  return element.kind == PlayerProbeResult::kInstancePart ? GetInstance(element.hitInstance) : nullptr;
}

}  // namespace zyn
