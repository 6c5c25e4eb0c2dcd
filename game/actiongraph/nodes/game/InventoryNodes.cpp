// The inventory node: twenty operations on a character's inventory, or on an NPC's two hand
// slots, chosen by the operation word of its data. The ports follow the operation.
//
//   351 AGInventoryNode
//
// Operation 6 asks the inventory for an item and waits: the inventory's pending grant names the
// node as its listener and answers later with reason 7 (the item arrived) or 8 (refused).

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/InstanceArray.h"
#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/inventory/InventoryItems.h"
#include "game/components/inventory/InventoryNodeOperations.h"
#include "game/components/neighbours/InventoryGameServices.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/player/services/objects/NpcItemSlots.h"

namespace zyn::nodes {

/// Operations (the data's word +4).
namespace InventoryOp {
// These numbers are stored in graph data and compared directly with its operation word, so
// renumbering one changes what existing graphs do. A new operation needs a case in OnInventory,
// one in OnNpc if NPCs are to support it, and a port count in OutputsOf when two outputs don't
// fit.
inline constexpr uint32_t kSlotItem = 0;
inline constexpr uint32_t kReadyProjectile = 1;
inline constexpr uint32_t kCarriedPortable = 2;
inline constexpr uint32_t kHeldObject = 3;
inline constexpr uint32_t kFindItem = 4;
inline constexpr uint32_t kUseType = 5;
inline constexpr uint32_t kWatchItem = 6;
inline constexpr uint32_t kSelectItemOfType = 7;
inline constexpr uint32_t kEquipType = 8;
inline constexpr uint32_t kSecondaryWeapon = 9;
inline constexpr uint32_t kCycleSlots = 10;
inline constexpr uint32_t kSelectProjectile = 11;
// Operations 12 and 13 do no work on an inventory and just fire output 0, so the graph flow
// continues; on an NPC they fire nothing.
inline constexpr uint32_t kNothing12 = 12;
inline constexpr uint32_t kNothing13 = 13;
inline constexpr uint32_t kGiveItem = 14;
inline constexpr uint32_t kLastGiven = 15;
inline constexpr uint32_t kDropAll = 16;
inline constexpr uint32_t kRefreshAll = 17;
inline constexpr uint32_t kFindWeaponSlot = 18;
inline constexpr uint32_t kResetSlots = 19;
}  // namespace InventoryOp

/// The watch's answers: the item arrived (argument: the item instance, or null) or the grant
/// was refused; the same numbers as the grant's result codes.
inline constexpr uint32_t kActivateItemArrived = kGrantDone;
inline constexpr uint32_t kActivateItemRefused = kGrantRefused;
// OnGrantResult passes the grant's code to Activate unchanged as the reason, so these numbers have
// to match the grant's own codes and stay distinct from the graph's other activation reasons.
static_assert(kActivateItemArrived == 7 && kActivateItemRefused == 8);

/// The HUD event a weapon selection by type plays.
inline constexpr const char* kWeaponSelectSoundEvent = "uiplus_HUD_weapon_select_play_sound";

// Runs one fixed operation each time input 0 is written. The holder is resolved at that moment,
// and its inventory component is preferred over NPC hand slots. Most operations finish inside
// Activate; operation 6 leaves the node registered as a grant listener, so its result comes back
// later through OnGrantResult and Answer.
class AGInventoryNode final : public ActionGraphNode, public InventoryGrantListener {
 public:
  // The last byte read is the flag at +49, hence 50 bytes. Bytes 8 to 11, 25 to 27 and 38 to 39
  // are not read here.
  static constexpr uint32_t kDataBytes = 50;
  // Marks that no item type is given. The find operations then search by itemKey_ instead, and
  // operation 5 reselects what is equipped.
  static constexpr int32_t kNoItemType = -1;

  // The base class is constructed before op_, so the port counts are worked out from the data word
  // itself rather than from the member.
  AGInventoryNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, InputsOf(Read<uint32_t>(data, 4)), OutputsOf(Read<uint32_t>(data, 4))),
        itemKey_(Read<uint32_t>(data, 0)),
        op_(Read<uint32_t>(data, 4)),
        projectileIndex_(Read<int32_t>(data, 20)),
        useEquippedWeapon_(Flag(data, 24)),
        itemType_(Read<int32_t>(data, 28)),
        defaultItem_(Read<uint32_t>(data, 32)),
        dropFirst_(data[36]),
        refreshAfter_(data[37]),
        slotKey_(Read<uint32_t>(data, 40)),
        equipAfterWatch_(Flag(data, 44)),
        giveOption_(data[45]),
        equipOption_(data[46]),
        refreshHud_(Flag(data, 47)),
        giveThird_(data[48]),
        npcFlag_(Flag(data, 49)) {
    BindSignalInput(0);
    BindUnsignedInput(1, &holder_.introId, Read<uint32_t>(data, 12));
    // Input 2 exists just for operation 14, matching InputsOf; binding it for another operation
    // would go past the two inputs that node has.
    if (op_ == InventoryOp::kGiveItem) BindUnsignedInput(2, &item_, Read<uint32_t>(data, 16));
  }
  // A pending grant can still hold this node as its listener, so it is withdrawn before the memory
  // goes. The cast matters because the listener base can lie at a different address from the node
  // itself, and the address given here must be the listener's.
  ~AGInventoryNode() override { InventoryNodeRegistry::ForgetObject(static_cast<InventoryGrantListener*>(this)); }

  void Activate(uint32_t reason, uintptr_t argument) override {
    // Grant answers are handled before the written inputs are looked at, since they carry no input
    // write and the argument is an instance pointer for these two reasons.
    if (reason == kActivateItemArrived || reason == kActivateItemRefused) {
      Answer(reason, reinterpret_cast<const Instance*>(argument));
      return;
    }
    // A new holder id makes the cached handle stale. It is cleared even when input 0 was not
    // written, so the next trigger resolves the new id.
    if (Written(*this, 1)) holder_.cached = {0, 0};
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    Instance* holder = Resolve(*this, holder_);
    if (holder == nullptr) return;
    if (InventoryComponent* inventory = FindInventoryComponent(holder)) {
      OnInventory(*holder, *inventory);
    } else if (GetNpcItemSlots().HasItemSlots(*holder)) {
      // A holder with neither an inventory nor item slots leaves all outputs silent.
      OnNpc(*holder);
    }
  }

  /// The inventory's answer to the watch.
  void OnGrantResult(uint32_t code, Instance* lastItem) override { Activate(code, reinterpret_cast<uintptr_t>(lastItem)); }

 private:
  static uint32_t InputsOf(uint32_t op) { return op == InventoryOp::kGiveItem ? 3 : 2; }
  // Each count must cover the highest output index its operation sends. Operation 6 uses outputs 0
  // to 3, so it has 4; the find operations use 0 for the id and 1 for nothing found, so they take
  // the default of 2.
  static uint32_t OutputsOf(uint32_t op) {
    switch (op) {
      case InventoryOp::kUseType:
      case InventoryOp::kEquipType:
      case InventoryOp::kNothing12:
      case InventoryOp::kNothing13:
      case InventoryOp::kGiveItem:
      case InventoryOp::kLastGiven: return 1;
      case InventoryOp::kWatchItem: return 4;
      case InventoryOp::kSelectProjectile:
      case InventoryOp::kDropAll:
      case InventoryOp::kRefreshAll: return 3;
      default: return 2;
    }
  }

  // Output 0 with the instance's intro id, or output 1 when there is none.
  void SendFound(const Instance* found) {
    if (found != nullptr) SendUnsigned(*this, 0, found->uniqueId);
    else Signal(*this, 1);
  }

  // The item slot of a slot key: keys 0 and 2 the first hand, 1 and 3 the second.
  static int32_t HandOfSlotKey(uint32_t key) { return key < 4 ? static_cast<int32_t>(key & 1) : -1; }

  // Handles three of the operations; the others return without firing an output.
  void OnNpc(Instance& npc) {
    NpcItemSlots& npcs = GetNpcItemSlots();
    switch (op_) {
      case InventoryOp::kSlotItem: {
        const int32_t hand = HandOfSlotKey(slotKey_);
        // Key 3 gives hand 1 and key 2 gives hand 0, while key 4 gives -1, which skips the lookup
        // and fires output 1.
        SendFound(hand >= 0 ? npcs.GetItemInstance(npc, hand) : nullptr);
        return;
      }
      case InventoryOp::kFindItem: {
        const Instance* found = nullptr;
        // The loop stops at the first match, so the first hand wins when both hold a fitting item.
        for (int32_t hand = 0; hand < kNpcHandSlots && found == nullptr; ++hand) {
          const Instance* item = npcs.GetItemInstance(npc, hand);
          if (item == nullptr) continue;
          // With no type set, itemKey_ is compared with the item's object id; the inventory
          // version of this operation passes the same word as a slot key.
          const bool match = itemType_ == kNoItemType ? ObjectIdOf(*item) == itemKey_ : ItemKindOf(item) == itemType_;
          if (match) found = item;
        }
        SendFound(found);
        return;
      }
      case InventoryOp::kGiveItem: {
        const uint32_t item = ItemToGive();
        if (item == 0) return;
        npcs.SelectWeapon(npc, item, npcFlag_);
        Signal(*this, 0);
        return;
      }
      default: return;
    }
  }

  void OnInventory(Instance& holder, InventoryComponent& inventory) {
    InventoryNodeOperations& more = GetInventoryNodeOperations();
    switch (op_) {
      case InventoryOp::kSlotItem: SendFound(inventory.GetCarriedObject(slotKey_)); return;
      case InventoryOp::kReadyProjectile: {
        const WeaponComponent* weapon = FindWeaponComponent(inventory.GetSlotInstance(inventory.currentSlotKey));
        // Without a weapon in the current slot neither output fires; output 1 is for a weapon
        // whose projectile handle yields no instance.
        if (weapon != nullptr) SendFound(GetInstance(weapon->loadedProjectile));
        return;
      }
      case InventoryOp::kCarriedPortable: SendFound(inventory.GetCarriedPortable()); return;
      case InventoryOp::kHeldObject: SendFound(more.GetHeldObject(inventory)); return;
      case InventoryOp::kFindItem:
        SendFound(itemType_ == kNoItemType ? inventory.GetSlotInstance(itemKey_) : inventory.FindItemInstanceOfType(itemType_));
        return;
      case InventoryOp::kFindWeaponSlot:
        SendFound(itemType_ == kNoItemType ? more.FindWeaponSlotByObject(inventory, itemKey_)
                                           : more.FindWeaponSlotByKind(inventory, itemType_));
        return;
      case InventoryOp::kUseType:
        if (itemType_ == kNoItemType) more.ReselectEquipped(inventory);
        else inventory.UseSlotOfType(itemType_);
        Signal(*this, 0);
        return;
      case InventoryOp::kWatchItem:
        // Places the request and names this node as listener; the outputs are sent from Answer,
        // not from here.
        inventory.GrantItemForNode(itemKey_, this);
        // These steps follow the request directly and do not wait for its answer. EquipSlot comes
        // last, so the requested key is applied after the type and default selections.
        if (equipAfterWatch_) {
          more.EquipType(inventory, itemType_, 0);
          inventory.UseSlotOfType(inventory.GetSlotItemType(inventory.currentSlotKey));
          more.SelectDefaultSlot(inventory, 0);
          inventory.EquipSlot(itemKey_);
        }
        return;
      case InventoryOp::kSelectItemOfType: {
        Instance* item = inventory.FindItemInstanceOfType(itemType_);
        if (item != nullptr) more.SelectMember(inventory, *item);
        SendFound(item);
        return;
      }
      case InventoryOp::kEquipType: EquipType(holder, inventory); return;
      case InventoryOp::kSecondaryWeapon:
        // Sends nothing, not even output 1, unless a type is set and the current slot holds that
        // type.
        if (itemType_ != kNoItemType && inventory.GetCurrentSlotItemType() == itemType_)
          SendFound(inventory.GetSecondaryWeapon());
        return;
      case InventoryOp::kSelectProjectile: {
        // The branch for the whole inventory yields no result, so this stays true there and output
        // 1 fires. A false from SelectWeaponProjectile fires output 2 instead; output 0 carries
        // the same result as a bool.
        bool result = true;
        if (useEquippedWeapon_) {
          if (WeaponComponent* weapon = FindWeaponComponent(inventory.GetEquippedWeapon()))
            result = more.SelectWeaponProjectile(*weapon, projectileIndex_, true);
        } else {
          more.SelectProjectile(inventory, projectileIndex_, true);
        }
        Signal(*this, result ? 1 : 2);
        SendBool(*this, 0, result);
        return;
      }
      case InventoryOp::kNothing12:
      case InventoryOp::kNothing13: Signal(*this, 0); return;
      case InventoryOp::kGiveItem: {
        const uint32_t item = ItemToGive();
        // Checked before the drop, so an item id of 0 leaves the inventory as it was and fires
        // nothing.
        if (item == 0) return;
        // Dropping has to come before giving, or the new item would be dropped along with the old
        // ones.
        if (dropFirst_ != 0) more.DropAll(inventory);
        more.GiveItem(inventory, item, giveOption_, refreshAfter_, giveThird_);
        if (refreshAfter_ != 0) more.RefreshAll(inventory);
        Signal(*this, 0);
        return;
      }
      case InventoryOp::kLastGiven: SendUnsigned(*this, 0, more.LastGivenItem(inventory)); return;
      // These fire output 0 as a signal whatever kind it has.
      case InventoryOp::kCycleSlots: more.CycleSlots(inventory, 1, 1, 0); break;
      case InventoryOp::kDropAll: more.DropAll(inventory); break;
      case InventoryOp::kRefreshAll: more.RefreshAll(inventory); break;
      case InventoryOp::kResetSlots: more.ResetSlots(inventory, 1, 0, 0); break;
      default: return;
    }
    Signal(*this, 0);
  }

  // Operation 8: keeps the current slot when the type is held, and equips the type when the
  // current slot holds another; a player's HUD follows a selected loadout.
  void EquipType(Instance& holder, InventoryComponent& inventory) {
    InventoryNodeOperations& more = GetInventoryNodeOperations();
    if (inventory.HasItemOfType(itemType_)) more.KeepCurrentSlotKey(inventory);
    if (inventory.GetCurrentSlotItemType() != itemType_) {
      more.EquipType(inventory, itemType_, equipOption_);
      // Read after the equip, so the HUD test looks at the secondary weapon as the new selection
      // leaves it.
      const WeaponComponent* second = FindWeaponComponent(inventory.GetSecondaryWeapon());
      if (refreshHud_ && IsPlayerInstance(&holder) && second != nullptr && second->selectedLoadout != kNoLoadout) {
        GetInventoryGameServices().RefreshCurrentWeapon(holder);
        GetEventManager()->SendByName(kWeaponSelectSoundEvent, &holder, 0, nullptr, 0);
      }
    }
    // Fires even when the type was already current and nothing was equipped.
    Signal(*this, 0);
  }

  // Operation 14's item: input 2 when a source feeds it, else the data's default.
  uint32_t ItemToGive() const { return inputs[2].IsConnected() ? item_ : defaultItem_; }

  // The watch's answer: an arrived item on output 3, then output 1 and true; a refusal on
  // output 2 and false.
  void Answer(uint32_t reason, const Instance* item) {
    if (reason == kActivateItemArrived) {
      // The id goes out before the signal on output 1. An arrival with a null item skips output 3
      // but still counts as success.
      if (item != nullptr) SendUnsigned(*this, 3, item->uniqueId);
      Signal(*this, 1);
      SendBool(*this, 0, true);
    } else {
      Signal(*this, 2);
      SendBool(*this, 0, false);
    }
  }

  AGInstanceRef holder_;
  uint32_t item_ = 0;
  // Its meaning depends on the operation: a slot key for inventory lookups and EquipSlot, an
  // object id when matching an NPC's items.
  uint32_t itemKey_;
  uint32_t op_;
  int32_t projectileIndex_;
  bool useEquippedWeapon_;
  int32_t itemType_;
  uint32_t defaultItem_;
  uint8_t dropFirst_;
  uint8_t refreshAfter_;
  uint32_t slotKey_;
  bool equipAfterWatch_;
  uint8_t giveOption_;
  uint8_t equipOption_;
  bool refreshHud_;
  uint8_t giveThird_;
  bool npcFlag_;
};

namespace {

// The array exists for its initialiser: Add runs during static initialisation, and the node type
// is tied to 351 before graphs need it.
const int32_t kInventoryRegistered[] = {
    Add<AGInventoryNode>(351),
};

}  // namespace

}  // namespace zyn::nodes
