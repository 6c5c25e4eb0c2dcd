// Pickup notices: queued by ammunition pick-ups, shown through the HUD's pickup events the frame
// after the pickup UI was asked for; a broken weapon's part has its own progress events, and new
// salvage is announced when it reaches the price of an upgrade the owner could buy.
#include <string>
#include <utility>

#include "engine/core/events/ActionGraphValue.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "game/components/Traits.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/inventory/InventoryItems.h"
#include "game/components/neighbours/InventoryGameServices.h"
#include "game/components/neighbours/NetInventoryNeighbour.h"

namespace zyn {

namespace pickup_notices {

constexpr const char* kNoUpgradeName = "Error finding upgrade name";
// The weapon item types the salvage test looks at, and the progression weapon kinds standing
// for them in the same order.
constexpr int32_t kSalvageItemTypes[] = {14, 0, 1, 2, 3};
// The kind minus this constant is the index into kSalvageItemTypes: kind 4 gives index 0, item
// type 14, and kind 8 gives index 4, item type 3.
constexpr int32_t kFirstSalvageWeaponKind = 4;
constexpr int32_t kSalvageItemClass = 4;
constexpr uint32_t kSalvageTypeCount = sizeof kSalvageItemTypes / sizeof kSalvageItemTypes[0];

// Sends a named event with an action-graph payload to the owner; the payload's text goes with it.
void Send(Instance* owner, const char* name, AGValue value) {
  if (EventManager* events = GetEventManager()) events->SendByName(name, owner, sizeof value, &value, 0);
  // Released even when there is no event manager, because the caller has already built the value.
  value.Release();
}

void SendText(Instance* owner, const char* name, const char* text) { Send(owner, name, AGValue::String(text)); }
void SendNumber(Instance* owner, const char* name, int32_t number) { Send(owner, name, AGValue::Int(number)); }

}  // namespace pickup_notices

void InventoryComponent::QueuePickupNotice(uint32_t ammoKey, int16_t amount, uint16_t newCount, bool full) {
  pickupNotices.PushBack(PickupNotice{ammoKey, amount, newCount, static_cast<uint8_t>(full ? 1 : 0)});
}

// Runs once per frame as a two-step exchange: the first frame with queued notices asks for the
// pickup UI and returns, the next one sends the notices and drops the request.
void InventoryComponent::ProcessPickupNotices() {
  // In a session only the master copy goes on; on the others the notices stay queued.
  if (netHandle != 0 && !GetNetInventoryNeighbour().IsMaster(netHandle)) return;
  // While item grants are pending, neither the deferred steps nor the automatic weapon choice
  // runs, but notices are still handled below.
  if (PendingInventoryGrantCount() == 0) {
    GetInventoryGameServices().RunDeferredObjectSteps();
    const Instance* selected = GetSecondaryWeapon();
    // GetSecondaryWeapon is also null when the selected slot holds something that is not a weapon,
    // so such a selection is replaced too once a usable weapon is found.
    if (selected == nullptr || (selected->flags & Instance::kCorpse) != 0) {
      if (const Instance* usable = FindWeaponWithAmmo(nullptr)) SelectSlotKey(ObjectIdOf(*usable), true);
    }
  }
  if (pickupUiRequested == 0) {
    if (pickupNotices.IsEmpty()) return;
    if (EventManager* events = GetEventManager()) events->SendWithoutPayloadByName("uiplus_pickup_load_ui", owner, 0);
    pickupUiRequested = 1;
    return;
  }
  // Shown oldest first; a notice queued while showing waits for the next frame's request.
  const Array<PickupNotice> shown = std::move(pickupNotices);
  for (const PickupNotice& notice : shown) NotifyPickup(notice);
  pickupUiRequested = 0;
}

// Sends one of three exclusive forms: a full notice, the progress of a broken weapon's part, or an
// ordinary pick-up with type, amount and count.
void InventoryComponent::NotifyPickup(const PickupNotice& notice) {
  using pickup_notices::SendNumber;
  using pickup_notices::SendText;
  InventoryGameServices& game = GetInventoryGameServices();
  const char* shortName = game.PickupName(notice.ammoKey);
  const std::string name = shortName != nullptr ? shortName : "";
  if (notice.full != 0) {
    SendText(owner, "uiplus_pickup_ammo_full", (name + "_full").c_str());
    return;
  }
  const int32_t chain = BrokenWeaponChain(notice.ammoKey);
  if (chain != kNotBrokenWeapon) {
    const auto chainKind = static_cast<uint32_t>(chain);
    SendNumber(owner, "uiplus_broken_weapon_count", notice.newCount);
    // The name asked for is one level above the owner's: at chain level 2 it is the name of level
    // 3.
    const char* upgrade = game.UpgradeName(chainKind, GetUpgradeChainLevel(chainKind, owner) + 1);
    SendText(owner, "uiplus_broken_weapon_name", upgrade != nullptr ? upgrade : pickup_notices::kNoUpgradeName);
    SendText(owner, "uiplus_broken_weapon_part_name", "Found");
    const uint16_t next = GetNextUpgradeInChain(owner, chainKind);
    // With no further upgrade in the chain the total is sent as 0.
    const int32_t parts = next != kNoTraitItem ? game.UpgradePartsNeeded(next) : 0;
    SendNumber(owner, "uiplus_broken_weapon_total", parts);
    SendText(owner, "uiplus_broken_weapon_found", name.c_str());
    // Equality keeps the notice to the pick-up that reaches the total: with 3 parts needed it goes
    // out at count 3 and not again at 4. The test of next stops the total of 0 from matching a
    // count of 0.
    if (next != kNoTraitItem && notice.newCount == parts) SendText(owner, "uiplus_notify", name.c_str());
    return;
  }
  SendText(owner, "uiplus_pickup_type", name.c_str());
  SendNumber(owner, "uiplus_pickup_count", notice.amount);
  SendNumber(owner, "uiplus_pickup_max_count", notice.newCount);
  // The event without a payload goes last, after the type and both numbers have been sent.
  if (EventManager* events = GetEventManager()) events->SendWithoutPayloadByName("uiplus_pickup", owner, 0);
}

// Finds the lowest price among the upgrades the owner could buy now and announces it only when the
// amount crosses that price. With a lowest price of 100, going from 80 to 120 notifies; going from
// 120 to 150 does not.
void InventoryComponent::CheckNewSalvage(int32_t oldAmount, int32_t newAmount) {
  using pickup_notices::kSalvageItemTypes;
  bool held[pickup_notices::kSalvageTypeCount] = {};
  for (uint32_t i = 0; i < pickup_notices::kSalvageTypeCount; ++i) {
    // Only the first item found of a type is looked at, and one that is going away counts as not
    // held.
    const Instance* item = FindItemInstanceOfType(kSalvageItemTypes[i]);
    held[i] = item != nullptr && (item->flags & Instance::kCorpse) == 0;
  }
  InventoryGameServices& game = GetInventoryGameServices();
  int32_t lowest = 0;
  ProgressionItemFacts facts;
  // Without an owner the loop does not start, since the requirement test below dereferences it;
  // lowest then stays 0 and nothing is sent.
  for (uint32_t i = 0; owner != nullptr && i < game.ProgressionItemCount(); ++i) {
    if (!game.ProgressionItemAt(i, facts) || facts.itemClass != pickup_notices::kSalvageItemClass) continue;
    const int32_t type = facts.weaponKind - pickup_notices::kFirstSalvageWeaponKind;
    // The negative case is tested before the cast, which would turn it into a large index.
    if (type < 0 || static_cast<uint32_t>(type) >= pickup_notices::kSalvageTypeCount || !held[type]) continue;
    if (CharacterHasTrait(owner, facts.item) || !game.MeetsPurchaseRequirements(*owner, facts.item)) continue;
    // A lowest of 0 means none found yet, so items with a price of 0 or less are left out.
    if (facts.salvagePrice > 0 && (lowest == 0 || facts.salvagePrice < lowest)) lowest = facts.salvagePrice;
  }
  if (lowest > 0 && oldAmount < lowest && lowest <= newAmount) pickup_notices::SendText(owner, "uiplus_notify", "new_salvage");
}

void UpdateAllInventoryPickupNotices() {
  InventoryComponentStore& inventories = InventoryComponentArray();
  for (uint16_t slot = inventories.FirstUsedSlot(); slot != kNoLink; slot = inventories.NextUsedSlot(slot))
    inventories.FindUnchecked(slot)->ProcessPickupNotices();
}

}  // namespace zyn
