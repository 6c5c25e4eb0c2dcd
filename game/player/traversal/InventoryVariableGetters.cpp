/*
 * Answers yes-or-no animation variables about what the player is holding. The getter resolves the
 * player from the variable context, matches the context's symbol against a table of interned names
 * and passes the matching index to one switch that reads the inventory. The torch variables share
 * a single item lookup and then test the item's inventory-member state, its fire state or both. A
 * null context, a missing player or inventory, or an unknown name gives 0.
 */
#include "game/player/traversal/InventoryVariableGetters.h"

#include <cstddef>

#include "engine/core/symbols/Symbol.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/FlammableComponent.h"
#include "engine/instance/components/FlammableComponentArray.h"
#include "engine/instance/components/PortableComponent.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/inventory/InventoryMemberComponent.h"
#include "game/player/Player.h"
#include "game/player/statecontrol/PlayerAnimationVariables.h"

namespace zyn {

namespace inventory_variable_getters {

/// The item type of torches, and the inventory-member state of one in her hand.
constexpr int32_t kTorchItemType = 8;
constexpr uint32_t kTorchInHandState = 3;
/// Her held-item slots of each hand.
constexpr uint32_t kRightHandSlots[2] = {0, 2};
constexpr uint32_t kLeftHandSlots[2] = {1, 3};

// These values index both kNames and the symbol cache, so their order must match the strings
// below. kNameCount sizes both arrays and must stay last.
enum Name : uint32_t {
  kNamePortable, kNameOffhandPortable, kNameRangedWeapon, kNameRightHand, kNameLeftHand, kNameTorch, kNameLitTorch,
  kNameDryTorch, kNameCount
};
constexpr const char* kNames[kNameCount] = {
    "player_inventory_isholdingportable",     "player_inventory_isholdingoffhandportable",
    "player_inventory_isholdingrangedweapon", "player_inventory_hasiteminrighthand",
    "player_inventory_hasiteminlefthand",     "player_inventory_isholdingtorch",
    "player_inventory_isholdinglittorch",     "player_inventory_isholdingdrytorch"};

// Interned once and kept for the program's life.
const Symbol& Named(Name n) {
  static Symbol symbols[kNameCount];
  // An id of 0 marks a slot that is not interned yet, so the name is looked up on first use and
  // the cached symbol serves later calls.
  if (symbols[n].Id() == 0) Symbol::FromName(symbols[n], kNames[n], true);
  return symbols[n];
}

// A held-item slot of the hand holds an item with an inventory-member or portable component.
bool HandHolds(const InventoryComponent& inventory, const uint32_t (&slots)[2]) {
  // An item with neither component does not end the search; the hand's second slot is still tried.
  for (const uint32_t slot : slots) {
    const Instance* item = GetInstance(inventory.slotReferences[slot]);
    if (item != nullptr && (FindInventoryMemberComponent(item) != nullptr || FindPortableComponent(item) != nullptr))
      return true;
  }
  return false;
}

bool TorchInHand(const Instance* torch) {
  const InventoryMemberComponent* member = torch != nullptr ? FindInventoryMemberComponent(torch) : nullptr;
  return member != nullptr && static_cast<uint32_t>(member->state) == kTorchInHandState;
}

const FlammableState* TorchFire(const Instance* torch) {
  const FlammableComponent* fire = torch != nullptr ? FindFlammableComponent(torch) : nullptr;
  return fire != nullptr ? fire->fireState.get() : nullptr;
}

bool Answer(const Player& player, const InventoryComponent& inventory, Name name) {
  const Instance* torch = nullptr;
  // Only the torch cases read this pointer, so the other names skip the inventory search and leave
  // it null.
  if (name == kNameTorch || name == kNameLitTorch || name == kNameDryTorch)
    torch = inventory.FindItemInstanceOfType(kTorchItemType);
  switch (name) {
    case kNamePortable: return player.GetCarriedPortable() != nullptr;
    case kNameOffhandPortable: return player.GetSecondCarriedPortable() != nullptr;
    case kNameRangedWeapon: return inventory.GetEquippedFlaggedItem() != nullptr;
    case kNameRightHand: return HandHolds(inventory, kRightHandSlots);
    case kNameLeftHand: return HandHolds(inventory, kLeftHandSlots);
    case kNameTorch: return TorchInHand(torch);
    case kNameLitTorch: return FlammableState::IsActive(TorchFire(torch));
    case kNameDryTorch: {
      // Wet: a fire that may not start.
      const FlammableState* fire = TorchFire(torch);
      // All three must hold: a torch that is not in her hand, or one without a fire state, does
      // not count as dry.
      return TorchInHand(torch) && fire != nullptr && !fire->FireBlocked();
    }
    case kNameCount: break;
  }
  return false;
}

}  // namespace inventory_variable_getters

uint32_t InventoryFlagGetter(void* data) {
  using namespace inventory_variable_getters;
  const auto* context = static_cast<const PlayerVariableContext*>(data);
  const Player* player = context != nullptr ? Player::Of(context->instance) : nullptr;
  if (player == nullptr || player->inventory == nullptr) return 0;
  // The position in the table is the answer's enum value, so a new variable needs an enumerator, a
  // string and a case in Answer.
  for (uint32_t n = 0; n < kNameCount; ++n) {
    if (context->symbol == Named(static_cast<Name>(n)).Id())
      return Answer(*player, *player->inventory, static_cast<Name>(n)) ? 1 : 0;
  }
  return 0;
}

}  // namespace zyn
