#pragma once
// A character's inventory: its carried items in slots (one slot per item object id, each an
// item list of up to 16 items), ammunition counts with a capacity per key, the slot in use and
// the selected one, four slot references (the objects the character holds), and the
// activation listeners. Items are granted by object id (at once when the object is resident,
// else the frame after it has loaded); pick-ups queue notices the HUD shows a frame after the
// pickup UI was asked for. On a networked game a replicated `NetInventory` mirrors it.
//
//   zyn::InventoryComponent* inventory = zyn::CreateInventoryComponent(*hero, data);
//   inventory->AddItem(bow, /*notify=*/true);            // the bow takes its slot, held
//   inventory->GrantItem(quiverId, 1, 0, true);          // now or after the quiver loads
//   inventory->AddAmmo(arrowKey, 6, /*notify=*/true);    // capped at the key's capacity
//   inventory->SelectSlotKey(bowObjectId, false);        // the owner hears MsgSlotSelectionChanged
//   for (auto& node : inventory->slots) ...              // map order: bucket by bucket
//
// Slot walks visit the map's buckets in index order and each chain from its head: that order
// is the slot order every walk, snapshot and selection cycle uses.

#include <cstdint>

#include "engine/core/containers/Array.h"
#include "engine/core/containers/HashTable.h"
#include "engine/core/events/EventManager.h"
#include "engine/instance/componentcore/SavableComponent.h"
#include "game/components/inventory/ClassKitTable.h"
#include "game/components/inventory/InventoryData.h"
#include "game/components/inventory/InventoryGrants.h"
#include "game/components/inventory/InventorySlotItems.h"
#include "game/components/inventory/SavedInventoryData.h"

namespace zyn {

class Instance;
class InventoryMemberComponent;
class UberObjectComposite;
struct ItemDefinition;
struct WeaponLoadout;

/// Buckets the three tables are created with.
inline constexpr uint32_t kInventoryTableBuckets = 12;
/// Capacity of an ammunition key without a capacity entry.
inline constexpr uint16_t kDefaultAmmoCapacity = 100;
/// Start states: which initial fill last ran.
inline constexpr int32_t kStartNone = 0;
inline constexpr int32_t kStartGameModeItems = 1;
inline constexpr int32_t kStartLoadedSave = 2;
/// Objects whose item list CollectItemObjectData fills at most.
inline constexpr uint32_t kCollectedObjectDataCapacity = 256;
/// The name GetItemNameById answers when no item (or no name) is found.
inline constexpr const char* kNoItemName = "No Name";
/// A slot-set index of "not found".
inline constexpr int32_t kAmmoKeyIndexNotFound = 0x7FFFFFFF;

/// Instance messages the inventory sends. The ids are hashes of the messages' names: "added to
/// inventory" and "show item" are both "evObjectEnable" (0x0EA4807A), one message that an item
/// answers by showing itself, whichever side sends it.
inline constexpr uint32_t kMsgAttachToHolder = 0x2B0BCDCC;
inline constexpr uint32_t kMsgAddedToInventory = 0x0EA4807A;
inline constexpr uint32_t kMsgDetachFromHolder = 0x293EC205;
inline constexpr uint32_t kMsgReattach = 0x15EAA0C4;
inline constexpr uint32_t kMsgHideItem = 0x1243E3A8;
inline constexpr uint32_t kMsgShowItem = 0x0EA4807A;
inline constexpr uint32_t kMsgUseItem = 0x16E068D0;

/// Messages to the owner of the selection.
inline constexpr uint32_t kMsgSlotSelectionChanged = 0xB6D2F2BA;
inline constexpr uint32_t kMsgSlotReselected = 0x56305088;
/// Sent to every item a grant births: its clip is filled.
inline constexpr uint32_t kMsgTopUpClip = 0xFBE02CBA;
/// The count ResetAmmoCounts gives a key without a default.
inline constexpr uint16_t kDefaultAmmoCount = 50;

/// A queued pickup notice (the pickup UI shows it a frame after it was asked for).
struct PickupNotice {
  uint32_t ammoKey = 0;
  int16_t amount = 0;
  uint16_t newCount = 0;
  uint8_t full = 0;  ///< the count was at its capacity before the pick-up
};

/// The data of kMsgAttachToHolder and kMsgReattach (a 20-byte query record with the holder
/// held as a real pointer).
struct HolderAttachData {
  uint32_t word = 0;
  InstanceHandle none = {};
  uint16_t bone = 0;
  uint16_t unused = 0;
  Instance* holder = nullptr;
};

/// A grant of items (one object, a count) started by the restore and the grant lists.
struct ItemGrantRequest {
  uint32_t objectId = 0;
  uint32_t count = 1;
  int32_t loadoutValue = 0;
  uint8_t restore = 0;       ///< set when a saved inventory is being restored
  int32_t savedWeaponValue = 0;
  InventoryGrantListener* listener = nullptr;
  uint8_t notify = 0;
};

/// The item-object-data list CollectItemObjectData appends to.
struct CollectedObjectData {
  uint32_t count = 0;
  const void* entries[kCollectedObjectDataCapacity] = {};
};

class InventoryComponent final : public ISavableComponent {
 public:
  using SlotMap = HashMap<uint32_t, InventorySlotItems>;
  using CountMap = HashMap<uint32_t, uint16_t>;

  /// Empty: tables with kInventoryTableBuckets, no owner, no slot keys.
  InventoryComponent();
  /// Reset; the replicated object is deleted when this station masters it.
  ~InventoryComponent() override;

  // ---- Life cycle --------------------------------------------------------------------------

  /// Owner and data set, listeners at the data's default; in a session the replicated object
  /// is created (client) or queued (host); capacity bonuses granted; an offline non-player
  /// takes its starting items.
  void Init(Instance* newOwner, const InventoryData* data);
  /// Creates the replicated `NetInventory` (only when the owner is its own net master).
  void CreateNetObject() override;
  using ISavableComponent::LoadState;
  /// Replaces the contents from a saved record. A record whose counts lie outside it is
  /// refused (logged) and nothing changes; false then.
  bool LoadState(const SavedInventoryRecord& record);
  /// Releases every slot, frees the notices and the counts, forgets owner and data.
  void Reset();

  // ---- Slots --------------------------------------------------------------------------------

  /// The slot of an item object id, or null.
  InventorySlotItems* FindSlot(uint32_t objectId) const;
  /// The slot item list's representative instance of a slot key, or null.
  Instance* GetSlotInstance(uint32_t slotKey) const;
  /// Slots held.
  uint32_t SlotCount() const { return slots.Count(); }

  /// Takes an item (or a composite's sections) into the inventory; returns the item taken (the
  /// composite's primary section), the instance unchanged when it is no item, null for null.
  Instance* AddItem(Instance* item, bool notify);
  /// Joins an item's member to its slot; false when refused (no member, held by another, a
  /// negative item kind, no slot).
  bool AddMember(Instance* item, bool notify);

  /// Sets the item under a reference key (0 to 3; others ignored); the previous item is
  /// holstered or equipped. Returns the old handle ({0, 0} when nothing changed).
  InstanceHandle SetSlotItem(uint32_t referenceKey, InstanceHandle item);
  /// SetSlotItem for every key of the list in order.
  void SetSlotItems(const uint32_t* keys, uint32_t count, InstanceHandle item);
  /// Every slot killed; the replicated list cleared on the master; the map emptied.
  void ReleaseAllSlots();
  /// Removes an item's slot (its items taken out) when the item may be detached.
  void RemoveItem(Instance& item);
  /// Removes a slot, killing its items.
  void RemoveSlot(uint32_t key);
  /// Removes a slot, detaching its items.
  void RemoveSlotItems(uint32_t key);
  /// Removes every slot whose representative is of the kind, releasing with the mode.
  void ReleaseSlotsOfKind(int32_t kind, uint32_t mode);
  /// Stows the items of the slot whose representative is of the kind.
  void StowSlotOfKind(int32_t kind);
  /// The kind-8 item: stowed (mode 1, or mode 2 when not stowed) or equipped.
  void ApplyKind8Mode(uint32_t mode);
  /// Every slot's members apply their pending actions.
  void ApplyAllPendingActions();
  /// Every slot's weapons re-derive both hand loadouts.
  void RefreshSlotLoadouts();
  /// The slot stores the use mode and publishes its position to the owner.
  void SetSlotLoadoutValue(uint32_t key, uint32_t value);
  /// Every weapon re-applies its upgrades and loadout animation sets (a trait changed).
  void RefreshWeaponModifiers();

  // ---- Loadouts of carried weapons (with the weapon's loadout selection) --------------------

  /// Unforced loadout selection on the first item of the kind; false without such a weapon or
  /// when the weapon refuses the index.
  bool SelectLoadoutOfItemType(int32_t itemType, int32_t index);
  /// The same on the representative of the slot under the key.
  bool SelectSlotLoadout(uint32_t slotKey, int32_t index);
  /// Asks the player holder to use the items of the current slot that its use mode admits (a
  /// weapon first takes its hand's loadout; loaded ammunition is used in its place). In turn
  /// (use mode 0) the first use advances the use position and ends the walk. True when any item
  /// was sent the use message.
  bool NotifyEquippedSlotItems(bool secondHand);
  /// The item's proxy leaves its holder's body; then, for an item with a member that is not
  /// locked, the item leaves the replicated list on the replicated master (true); false
  /// otherwise.
  bool DetachItem(Instance& item);
  /// True when every replicated item could be placed (a session only).
  bool SyncFromNetInventory();

  // ---- Ammunition ---------------------------------------------------------------------------

  /// The stored count; 0 when absent.
  uint16_t GetAmmoCount(uint32_t ammoKey) const;
  /// The stored capacity; kDefaultAmmoCapacity when absent.
  uint16_t GetAmmoMax(uint32_t ammoKey) const;
  /// Every stored count to 0 (keys stay).
  void ClearAmmoCounts();

  // ---- Queries ------------------------------------------------------------------------------

  /// The item kind (definition +284) of a slot's first item; -1 when absent or empty.
  int32_t GetSlotItemType(uint32_t slotKey) const;
  /// GetSlotItemType of the selected slot.
  int32_t GetCurrentSlotItemType() const;
  /// The item under the current slot key when it is a weapon; else null.
  Instance* GetEquippedWeapon() const;
  /// The item under the selected slot key when it is a weapon; else null.
  Instance* GetSecondaryWeapon() const;
  /// The item kind of the current slot when it holds a weapon; -1 otherwise.
  int32_t GetEquippedWeaponItemType() const;
  /// True when the selected slot holds an item of the kind.
  bool CurrentSlotHoldsItemType(int32_t itemType) const;
  /// The first item of the kind (slots in map order, items in slot order); null when none.
  Instance* FindItemInstanceOfType(int32_t itemType) const;
  /// The first slot whose first item has the kind, with its map position; null when none.
  InventorySlotItems* FindSlotOfItemType(int32_t itemType, uint32_t* position = nullptr) const;
  /// The first item, among the slots' first items (map order), whose definition has the id;
  /// null when none.
  Instance* FindItemById(int32_t itemId) const;
  /// The first item, among the slots' first items (map order), whose definition names the
  /// quick-select slot (the multiplayer wheel's direction); null when none.
  Instance* FindItemOfQuickSlot(uint32_t slot) const;
  /// The name of FindItemById's item; kNoItemName when there is none or it has no name.
  const char* GetItemNameById(int32_t itemId) const;
  /// The definition flag byte of the first slot item of the kind; 0 when none.
  uint8_t GetSlotOfTypeFlag(int32_t itemType) const;
  /// Entry `index` of the item's definition value table (the fallback entry for an index
  /// outside it); null without member.
  static const int32_t* GetItemDefinitionValue(const Instance* item, int32_t index);
  /// Sends the item kMsgReattach with the owner as target and the definition's equip (or
  /// unequip) animation number; nothing without definition.
  void PlayItemAnimation(Instance* item, bool equip) const;
  /// The selected slot's item when it is a weapon whose definition's flag byte is set; else null.
  Instance* GetCurrentFlaggedItem() const;
  /// The same of the current slot's item.
  Instance* GetEquippedFlaggedItem() const;
  /// True when the first item of the kind is stowed (member state 3).
  bool IsItemOfTypeReady(int32_t itemType) const;
  /// The position of the key in the slot set of the selected item's kind, else in the
  /// default set; kAmmoKeyIndexNotFound otherwise.
  int32_t GetCurrentAmmoKeyIndex(uint32_t ammoKey) const;
  /// The first usable enabled loadout of the item's weapon; -1 without weapon or usable
  /// loadout; 0 for null.
  int16_t GetFirstUsableLoadout(const Instance* weaponItem) const;
  /// True when a usable loadout of the item's weapon lists the ammunition number.
  bool WeaponUsesAmmoNumber(const Instance* weaponItem, uint16_t ammoNumber) const;
  /// True when an item of the kind is stored.
  bool HasItemOfType(int32_t itemType) const;
  /// False for -1; otherwise an item of the kind exists and is a weapon.
  bool HasWeaponItemOfType(int32_t itemType) const;
  /// The current slot's item is a weapon and stowed.
  bool IsEquippedWeaponState3() const;
  /// The selected slot's weapon's ammunition key, else NameHash("Ammo", "").
  uint32_t GetCurrentAmmoKey() const;
  /// The item is carried (member with a holder, object not suspended), has the required name
  /// (when one is given) in its definition's name list, is a weapon, and can shoot: no
  /// inventory-fed ammunition, some of its key held, or a round loaded.
  bool IsWeaponItemUsable(const Instance* item, const uint32_t* requiredName) const;
  /// Null false; a weapon: IsWeaponItemUsable; else whether its object has a slot.
  bool IsInstanceUsable(const Instance* item) const;
  /// Some slot holds a carried weapon that accepts the key.
  bool HasWeaponTakingAmmo(uint32_t ammoKey) const;
  /// Some carried weapon has a loadout using the value.
  bool HasLoadoutForItem(uint32_t value) const;
  /// The selected slot's weapon's value; 0 otherwise.
  int32_t CurrentWeaponValue() const;
  /// The item's weapon can take more ammunition from this inventory.
  bool CanWeaponReload(const Instance* item);
  /// The current weapon's two ammunition values; both 0 otherwise.
  void GetEquippedAmmoValues(int32_t& a, int32_t& b) const;
  /// Whether the item belongs to the active side (definition +496), unless it is the
  /// selected slot's item or of the secondary weapon's linked kind.
  bool IsActiveSideItem(const Instance* item) const;
  /// The current weapon's selected loadout entry; null when out of range.
  const WeaponLoadout* GetEquippedLoadoutEntry() const;
  /// Among usable weapons, the one of the selected item's kind, else the first in map
  /// order; null when none.
  Instance* FindWeaponWithAmmo(const uint32_t* requiredName) const;
  /// The current (or selected) weapon passes CanReload and IsWeaponItemUsable.
  bool CanFireCurrent(bool preferSelected);

  /// The instance behind a slot reference (0-3); null when empty.
  Instance* GetCarriedObject(uint32_t index) const;
  /// The first / second slot reference's instance; null when none.
  Instance* GetCarriedPortable() const { return GetCarriedObject(0); }
  Instance* GetSecondCarriedPortable() const { return GetCarriedObject(1); }
  /// The first slot reference whose member's item kind equals the kind, and its index.
  Instance* FindCarriedItemOfType(int32_t itemType, uint32_t* index) const;
  /// The first slot reference whose object's kind (the family of its tagged object record)
  /// equals the kind, and its index; null when none.
  Instance* FindCarriedObjectOfKind(uint32_t objectKind, uint32_t* index) const;
  /// With a current slot whose item kind is not -1: the holder of the first carried object's
  /// portable when that holder is of object kind 2; else the current slot's item when that
  /// holder exists or the second is not allowed; else the holder of the second carried
  /// object's portable. Null otherwise.
  Instance* GetEquippedHolder(bool allowSecond) const;
  /// The representative of the first slot whose item is of kind 15 becomes the owner's carried
  /// health bag and is used with the argument; the use's answer, 0 when there is none.
  uint32_t UseGearKind15(uint32_t argument);
  /// GetEquippedHolder when it is a weapon, else null.
  Instance* GetEquippedHolderWeapon(bool allowSecond) const;
  /// Whether the first item whose definition's kind-match value (+316) equals the value is of
  /// the caller's object kind; false when there is none.
  bool ItemKindMatches(uint32_t value, uint32_t callerKind) const;
  /// Clears the slot reference when it holds the handle.
  void ReleaseCarried(uint32_t index, InstanceHandle item);
  /// True when the slot reference is empty or holds the handle.
  bool CanCarry(uint32_t index, InstanceHandle item) const;
  /// ReleaseCarried for every listed index.
  void ReleaseCarriedList(const uint32_t* indices, uint32_t count, InstanceHandle item);
  /// The position of the item among the slot's items; -1 when absent or null.
  static int32_t GetItemIndexInSlot(const InventorySlotItems* slot, const Instance* item);
  /// By the slot's use mode: whether `value` is the selected position. In-turn mode with no
  /// counted item selects nothing.
  static bool IsSlotItemSelected(const InventorySlotItems& slot, uint32_t value);
  /// Appends every item's object data (slots in map order), at most the list's capacity.
  void CollectItemObjectData(CollectedObjectData& out) const;

  // ---- Bulk walks ---------------------------------------------------------------------------

  /// Shows every slot's items (marking it shown), or hides those of shown slots.
  void SetSlotsShown(bool show);
  /// Marks (hides) every held item's drawable not yet marked, or shows again every marked one:
  /// the animation's whole-set hide and show.
  void MarkItemSet(bool mark);
  /// Gives every item's render model the value as its model-wide (overlay) value.
  void SetItemsRenderValue(float value);
  /// Sets or clears bit 0x20 of every weapon item's flag byte.
  void SetWeaponsFlag20(bool on);
  /// Runs every weapon item's loadout selection.
  void SelectLoadoutOnAll(int32_t loadout, bool force);
  /// Copies each item's member state into its committed state.
  void CommitItemStates();
  /// Writes the saved form: slots in map order (the first kSavedInventorySlots; more are
  /// reported and left out), the selected key, the ammunition pairs in table order (the
  /// first kSavedInventoryAmmo), the activation listener's word. Words 0-5 are the caller's.
  /// Returns the slots left out.
  uint32_t WriteSnapshot(SavedInventoryRecord& record) const;

  // ---- Counts and capacities ---------------------------------------------------------------

  /// A count with bit 15 set becomes 0; the count is capped at the key's capacity and stored;
  /// every weapon item is told when it ran out (count 0 with notify) and tops up its clip.
  void SetAmmoCount(uint32_t ammoKey, uint16_t count, bool notify);
  /// Stores the count as given.
  void StoreAmmoCount(uint32_t ammoKey, uint16_t count);
  /// Uses up ammunition (a negative amount is ignored): the count never falls below 0; a
  /// player's use is a statistic; at 0 every weapon item is told; the replicated master follows.
  void ConsumeAmmo(uint32_t ammoKey, int32_t amount);
  /// Every count becomes its key's default (kDefaultAmmoCount when the data has none or 0);
  /// every weapon item tops up its clip.
  void ResetAmmoCounts();
  /// Adds ammunition (a negative amount does nothing): the sum is taken in 32 bits and capped
  /// at the capacity; statistics and salvage for a player; the automatic switch to a weapon
  /// taking the key when the selected one can reload but has nothing; the replicated master
  /// follows; with notify a pickup notice is queued.
  void AddAmmo(uint32_t ammoKey, int32_t amount, bool notify, int32_t statistic = 0);
  /// AddAmmo offline, the replicated inventory's request on the host, nothing on a client.
  void RequestAddAmmo(uint32_t ammoKey, int32_t amount, bool notify, int32_t statistic);
  /// Adds to each ammunition record's key what the weapon's clip size asks beyond the count
  /// held (the whole clip size with `full`). False on a replicated copy that is not the master
  /// and for an item without weapon.
  bool FillWeapon(Instance& weaponItem, bool full);

  /// Raises the capacity of each entry's key by its count when its trait is none or held.
  void AddCapacityBonuses(const InventoryGrantEntry* entries, uint32_t count);
  /// Lowers them again; a capacity not above the count is erased (back to the default).
  void RemoveCapacityBonuses(const InventoryGrantEntry* entries, uint32_t count);
  /// The same for the entries of one trait, without the trait test.
  void AddMaximumGrantsOfTrait(const InventoryGrantEntry* entries, uint32_t count, uint16_t trait);
  void RemoveMaximumGrantsOfTrait(const InventoryGrantEntry* entries, uint32_t count, uint16_t trait);
  /// When the owner holds the trait, the data's capacity grants of that trait are added.
  void GrantTraitMaximums(uint16_t trait);
  /// Sums the counts per key of the entries whose trait is none or held and sends each total
  /// to the replicated inventory.
  void SendItemGrants(const InventoryGrantEntry* entries, uint32_t count);

  // ---- Grants --------------------------------------------------------------------------------

  /// Starts a grant: the slot is kept resident; a resident object's items are born now (the
  /// result), any other grant waits for its load (false).
  bool Grant(const ItemGrantRequest& request);
  /// Grant of `count` instances of the object.
  bool GrantItem(uint32_t objectId, int32_t count, int32_t loadoutValue, bool notify);
  /// Grant of one instance for an action-graph node, told the result.
  bool GrantItemForNode(uint32_t objectId, InventoryGrantListener* node);
  /// GrantItem of the named object.
  bool GrantItemByName(const char* objectName, int32_t count, int32_t loadoutValue, bool notify);
  /// Births a grant's items (the host or offline only; a client's grant is refused) and tells
  /// its listener. False when the object is not loaded or the grant was refused.
  bool SpawnGrant(InventoryGrant& grant);
  /// Puts back a restored slot weapon's clip and, for the selected slot, switches to it.
  void RestoreWeaponValue(const InventoryGrant& grant);
  /// Grants the items and ammunition of the list; false for null and on a client.
  bool ApplyStartingItems(const StartingItems* items);
  /// With the game mode giving starting items: the entry of the owner's object applies its
  /// starting items and activation listener. The start state becomes kStartGameModeItems.
  void ApplyGameModeItems(const GameModeItemEntry* entries, uint32_t count);
  /// The class kit of the player's class, then the chosen items (0 takes the kit's default).
  void GrantClassKit(const ClassKitTable* table, uint16_t chosenA, uint16_t chosenB, uint16_t chosenC);

  // ---- Pickup notices ------------------------------------------------------------------------

  /// Appends a notice.
  void QueuePickupNotice(uint32_t ammoKey, int16_t amount, uint16_t newCount, bool full);
  /// The frame's notices: on the master (or unreplicated); with no grant pending, the deferred
  /// object steps and, without a usable selected weapon, the selection of one with ammunition;
  /// queued notices ask for the pickup UI and are shown (and freed) the frame after.
  void ProcessPickupNotices();
  /// The HUD events of one notice (the full pouch, a broken weapon's part, or the pick-up).
  void NotifyPickup(const PickupNotice& notice);
  /// Announces new salvage when the amount rises to the lowest salvage price of an upgrade
  /// the owner could buy for a weapon it holds.
  void CheckNewSalvage(int32_t oldAmount, int32_t newAmount);

  // ---- Selection and equipping ---------------------------------------------------------------

  /// Selects a key (unchecked). With apply now: keys change silently and a player switches
  /// slots; otherwise the announce rule. False only never: the master rule reports success.
  bool SelectSlotKey(uint32_t key, bool applyNow);
  /// SelectSlotKey when the slot exists.
  void SelectSlot(uint32_t key, bool applyNow);
  /// Selects the slot of the first item of the kind; false without such an item.
  bool SelectSlotOfKind(int32_t kind, bool applyNow);
  /// Activates a usable slot's item and announces it.
  void ActivateAndSelectSlot(uint32_t key);
  /// Selects the weapon of quick-select slot 5, else 1, else 3 (multiplayer respawn).
  bool SelectRespawnWeapon();
  /// The next usable weapon after the selected slot, in map order, wrapping once.
  bool SelectNextUsableWeapon(const uint32_t* requiredName);
  /// The previous usable weapon before the selected slot (the selected one is not tested).
  bool SelectPreviousUsableWeapon(const uint32_t* requiredName);
  /// The next slot of an item kind (-1 any); refused while the selection lock is set.
  bool SelectNextOfKind(int32_t kind);
  /// The same for the item definition's type (the id FindItemById looks for).
  bool SelectNextOfDefinitionType(int32_t type);
  /// The next slot of a quick-select value (-1 any).
  bool SelectNextOfQuickSlot(int32_t value);
  /// Sets the current slot key (0 clears) when its item exists and meets its traits.
  void SetCurrentSlot(uint32_t key);
  /// Lets go of the current slot's item before another is equipped: the slot stays in the
  /// inventory as the previous selection, so the next equip switches from it; no slot is current.
  void ReleaseCurrentSlot();
  /// Makes the slot current and switches to it from the last selection; false when its item
  /// is missing or lacks its traits.
  bool EquipSlotKey(uint32_t key, bool targetFlag, bool holsterPath);
  /// EquipSlotKey, and on a replicated inventory the replicated switch.
  void SwitchToSlot(uint32_t key, bool targetFlag, bool holsterPath);
  /// Equips the inventory's item of a type (-1: no slot).
  void RequestEquipItemOfType(int32_t itemType);
  /// Puts the from-slot (and its linked slot) in the hand or holster, then stows or equips the
  /// to-slot and equips its linked slot.
  void SwitchSlots(uint32_t fromKey, uint32_t toKey, bool stowTarget, bool targetFlag, bool holsterPath);
  /// SwitchSlots from the previous selected to the selected key.
  void SwitchToActive(bool stowTarget);
  /// Equips or holsters a slot by whether its item belongs to the active side.
  void EquipSlot(uint32_t key);
  /// EquipSlot of the slot whose representative is of the kind.
  void UseSlotOfType(int32_t kind);
  /// Stows a slot's items.
  void ActivateSlot(uint32_t key);
  /// Stows the current slot's items (the previous selected slot's when none is current); with
  /// `tellMenu` the HUD's current weapon is refreshed.
  void StowCurrent(bool tellMenu);
  /// Activates every slot for a listener and makes it the current one (remembered with
  /// `remember`). Always true.
  bool ActivateSlots(const void* listener, bool remember, bool skipStowed, bool forced);
  /// Back to the data's default listener, syncing member states when it changes.
  void RefreshActivation();
  /// At the end of a cinematic: the default listener, then the previous one.
  void ResetActivation();
  /// Every slot's holster (or draw) message, with the HUD refreshed.
  void SendHolsterToAllSlots(bool holster, bool refreshHud, bool linkedOnly);
  /// The holster (or draw) message of the current (else the selected) slot.
  void RefreshActiveSlot(bool holster, bool refreshHud, bool linkedOnly);

  // ---- Weapon ids (InventoryWeaponIds.cpp) ---------------------------------------------------

  /// Makes the weapon id current: with `remember` the id it replaces is kept as the remembered
  /// one, with `restore` the remembered one is forgotten (it has been selected again). The slot
  /// of the item whose definition has the id is selected and switched to at once; an id no
  /// item has changes only the current id.
  void SelectWeaponId(int32_t id, bool remember, bool restore);
  /// Every slot's item selection (its use position) goes back to the first item.
  void ClearItemSelections();

  /// The owner's instance.
  Instance* owner = nullptr;
  const InventoryData* inventoryData = nullptr;
  int32_t startState = kStartNone;
  uint8_t selectionLock = 0;
  SlotMap slots;          ///< item object id -> item list
  CountMap ammoCounts;    ///< ammunition key -> count
  CountMap capacities;    ///< ammunition key -> maximum
  uint8_t pickupUiRequested = 0;
  Array<PickupNotice> pickupNotices;  ///< oldest first
  uint32_t currentSlotKey = 0;   ///< the slot of the item in use (0 none)
  uint32_t storedSelectionKey = 0;
  uint32_t selectedSlotKey = 0;  ///< the slot chosen for use next (0 none)
  uint32_t previousSelectedSlotKey = 0;
  uint32_t spareWord = 0;
  uint8_t stateFlagByte = 0;  ///< the flag byte the owner's states set and test
  InstanceHandle slotReferences[4] = {};  ///< 0 the first carried object, 1 the second
  const void* currentListener = nullptr;
  const void* rememberedListener = nullptr;
  const void* previousListener = nullptr;
  int32_t currentWeaponId = 0;     ///< the weapon id SelectWeaponId made current (0 none)
  int32_t rememberedWeaponId = 0;  ///< the id a remembering selection replaced (0 none)

 private:
  // Takes a composite's primary section and up to 16 flagged ones.
  Instance* AddComposite(UberObjectComposite& composite, bool notify);
  // True when the inventory is replicated and this station decides for its owner.
  bool ReplicatedMaster() const;
  // True when the handle resolves to a `NetInventory`; otherwise the error is recorded.
  bool FindNetInventory() const;
  // On the replicated master, the item leaves the replicated list.
  void RemoveFromNetInventory(const Instance* item) const;
  // The listener a save names by its word: the data's default or one of the held items'.
  const void* FindListenerByWord(uint32_t word) const;
  // The next slot after the selected one whose item matches the value (-1: any item), unless
  // that item is a corpse; the first slot for any item when none is selected.
  bool SelectNextWhere(int32_t value, bool (*matches)(const Instance* item, int32_t value));
  // The announce rule: on the master (or unreplicated) the selected key changes with
  // MsgSlotSelectionChanged, or MsgSlotReselected when it is the same.
  void AnnounceSelection(uint32_t key);
  // Changes the selected key without a message (master only); true when it changed.
  bool ChangeSelectionSilently(uint32_t key);
  // True when the owner holds the trait (a player through the trait queries, another owner
  // through its capabilities).
  bool OwnerHoldsTrait(uint16_t trait) const;
  // The automatic switch of AddAmmo.
  void SwitchToWeaponTaking(uint32_t ammoKey);
  // Every weapon item told of the count of a key.
  void TellWeapons(bool ranOut, bool topUp);
  // Raises (or lowers) a key's capacity by a count.
  void ChangeCapacity(int32_t key, uint16_t count, bool raise);
};

/// A broken-weapon chain of none.
inline constexpr int32_t kNotBrokenWeapon = -1;
/// The ammunition key "Ammo"/"Salvage".
uint32_t SalvageAmmoKey();
/// The upgrade chain a broken-weapon key stands for ("Ammo"/"BrokenBow" 14, "BrokenShotgun" 0,
/// "BrokenMachinegun" 1, "BrokenPistol" 2); kNotBrokenWeapon for any other key.
int32_t BrokenWeaponChain(uint32_t ammoKey);

/// Once per in-game frame: ProcessPickupNotices on every inventory, in the array's used order.
void UpdateAllInventoryPickupNotices();

/// The item definition of an item instance's member, or null.
const ItemDefinition* ItemDefinitionOf(const Instance* item);
/// The item kind of an item (its definition's +284), -1 without member.
int32_t ItemKindOf(const Instance* item);

}  // namespace zyn
