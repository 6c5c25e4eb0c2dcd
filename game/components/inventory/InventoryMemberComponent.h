#pragma once
// The carry state of an item a character holds (a weapon, a gear item, a quiver): held in the
// hand, holstered on the body, stowed, or playing an item animation. Each state has a state
// record in the item definition that decides the item's presence (visible, collidable,
// active), its enter and exit events and its animation; entering and leaving states also
// gives and takes the item's capabilities on the holder and keeps the holder's slot
// references.
//
//   zyn::InventoryMemberComponent* member = zyn::FindInventoryMemberComponent(bow);
//   member->SetHolder(hero, /*stowAllowed=*/true);   // Equipped, Holstered or Stowed per definition
//   member->Stow(inventory, /*play=*/true);          // on the body; slot references taken
//   member->OnAnimEvent(inventory, listener);        // Animating, when no higher priority plays

#include <cstdint>

#include "engine/core/events/EventManager.h"
#include "engine/instance/componentcore/SavableComponent.h"

namespace zyn {

class Instance;
class InventoryComponent;
struct ItemDefinition;
struct ItemGripOverrideSet;
struct ItemGripRecord;
struct MemberStateRecord;

/// Carry states. `kStowed` is the state the player's script natives call "held" or "drawn"
/// (their held test reads it); their "put away" leaves an item `kEquipped`.
enum class MemberState : uint32_t {
  kNone = 0,
  kHolstered = 1,
  kEquipped = 2,
  kStowed = 3,
  kAnimating = 4,
};

/// Pending actions, applied by ApplyPendingAction.
inline constexpr uint32_t kPendingNone = 0;
inline constexpr uint32_t kPendingHolster = 1;
inline constexpr uint32_t kPendingEquip = 2;
inline constexpr uint32_t kPendingStow = 3;

/// What the member last set of its item's presence.
struct MemberPresence {
  bool visible = true;
  bool collidable = true;
  bool active = true;
  int32_t animation = -1;  ///< -1 none
};

class InventoryMemberComponent final : public ISavableComponent {
 public:
  /// The item instance and its definition (checked when the object data was loaded); the
  /// member data is the definition's.
  InventoryMemberComponent(Instance* item, const ItemDefinition* itemDefinition);
  /// Destroy.
  ~InventoryMemberComponent() override { Destroy(); }

  /// Leaves the current record (its exit event), applies the new record's presence, enters
  /// it (its enter event) and, with play, starts its animation.
  void SetState(MemberState newState, const MemberStateRecord* record, bool play);
  /// Applies a record's presence to the item (and the weapon's loaded projectile) and gives
  /// or takes the item's capabilities with its active byte. Null record: all on.
  void UpdatePresence(const MemberStateRecord* record);
  /// Gives (on) or takes the definition's capabilities on the holder, once per change.
  void ApplyCapabilities(bool on);
  /// In the hand. In Equipped or Animating only plays a record not yet played.
  void Equip(InventoryComponent* inventory, Instance* source, uint32_t value);
  /// On the body, ready. A stowed item is equipped first.
  void Holster(InventoryComponent* inventory, Instance* source, uint32_t value);
  /// Put away: the item takes its slot references in the inventory and its weapon is stowed.
  void Stow(InventoryComponent* inventory, bool play);
  /// Ties the item to a holder (or, with null, frees it): state by definition, capabilities,
  /// slot loadout value; a freed item goes to None.
  void SetHolder(Instance* newHolder, bool stowAllowed);
  /// Plays the animation-event record of the listener unless a record of higher priority is
  /// current; true when it was played.
  bool OnAnimEvent(InventoryComponent* inventory, const void* listener);
  /// Applies the pending action through the holder's inventory (nothing without one).
  void ApplyPendingAction();
  /// The destructor body: the slot goes with the item when the definition says so, the
  /// holder is dropped and everything cleared.
  void Destroy();
  /// Stores the slot variant (which alternative slot-key list a stow uses).
  void SetSlotVariant(bool variant) { slotVariant = variant ? 1 : 0; }
  /// Marks the record played and starts its animation (none for -1) on the item's layered
  /// animation.
  void PlayRecord(MemberState forState, const MemberStateRecord* record);

  /// Stores the side (0 or 1); whether the item is sided follows the definition's side mode
  /// (always, never, or as the side says).
  void SetSide(uint8_t newSide);
  /// The grip record of the member's side in an override set: null without a set, for an
  /// unsided member, or when the set's flag byte of that side is 0.
  const ItemGripRecord* GetGripRecord(const ItemGripOverrideSet* overrides) const;
  /// The 16-bit attach value of an attach kind (kAttachHolstered or any other): the unsided
  /// value without own attachment; else the grip record's value when the override set gives
  /// one for the member's side, otherwise the definition's value on that side.
  int16_t GetAttachValue(uint32_t kind, const ItemGripOverrideSet* overrides = nullptr) const;
  /// The first word of the member data; 0 without member data.
  uint32_t GetDataWord() const;
  /// The instance the item attaches to: the holder; but an item without own attachment whose
  /// parent is a composite goes to the composite's section of the definition's section index
  /// (null when the composite has no such section).
  Instance* GetAttachTarget() const;
  /// Hangs the item on its attach target (GetAttachTarget) by the attach value of the kind:
  /// a negative value places the definition's own marker on the side's grip segment (0 without
  /// a grip record); a value v of 0 or more places the item's root on the target's model
  /// segment v (the root bone for 0 when the definition allows bones). The item leaves its
  /// present parent first; kind kAttachNone only detaches. Nothing for an item with a portable
  /// component, in a cinematic, without a hierarchy component, or whose definition does not
  /// attach.
  void AttachToHolder(uint32_t kind, const ItemGripOverrideSet* overrides = nullptr);
  /// Clears each carried-object index the definition lists in the inventory when it holds
  /// this item.
  void ClearCarriedSlots(InventoryComponent& inventory) const;

  /// The holder's instance, or null.
  Instance* GetHolderInstance() const;
  /// The record of a state in the definition (null for None and Animating).
  const MemberStateRecord* RecordOf(MemberState which) const;

  Instance* owner = nullptr;  ///< the item instance
  InstanceHandle holder = {};
  const ItemDefinition* definition = nullptr;
  const uint32_t* memberData = nullptr;  ///< the definition's member data words, or null
  MemberState state = MemberState::kNone;
  uint32_t pendingAction = kPendingNone;
  const void* animationListener = nullptr;  ///< the listener of the Animating record in effect
  const MemberStateRecord* currentRecord = nullptr;
  uint8_t slotVariant = 0;
  uint8_t multiSlot = 0;
  uint8_t capabilitiesApplied = 0;
  uint8_t recordPlayed = 0;
  uint8_t side = 0;     ///< 0 or 1
  uint8_t hasSide = 0;  ///< set by SetSide from the definition's side mode
  MemberState committedState = MemberState::kNone;  ///< copied by CommitItemStates
  MemberPresence presence;  ///< what UpdatePresence last applied
};

/// Resets (with resetRecord) and then holsters (holster path with definition byte 496) or
/// equips the item's member; the item's replicated member is told. Nothing without a member.
void ApplyMemberState(Instance& item, InventoryComponent* inventory, Instance* source, uint32_t value,
                      bool holsterPath, bool resetRecord);

/// One member's frame: an item going away is shown without collision; any other member with
/// a current record re-applies it (so a record hiding without ammunition follows the count).
void UpdateInventoryMember(InventoryMemberComponent& member);

/// Every frame: re-applies each member's current record (an item fading out is shown without
/// collision).
void UpdateAllInventoryMembers();

}  // namespace zyn
