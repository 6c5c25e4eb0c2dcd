/*
 * Builds real inventory and member components on packed definitions and replaces the services
 * around them with scripted fakes. A test sets the public fields of a fake, runs the inventory
 * code, then reads the counters and vectors in which the fake logged its calls. InventoryWorld
 * installs the weapon and game fakes for its whole lifetime; the network, player and notice fakes
 * are not part of it, so a test that needs them creates and installs them. The component arrays
 * are shared by the whole process, so the fixture rebuilds them before and after each test.
 * Definitions, blocks and object data stay owned by the fixture, because the components are handed
 * plain pointers to them.
 */
#pragma once
// A small world of characters and carried items for the inventory's tests: item definitions
// packed by the packer's writer and placed low, object data per item object, empty inventory
// arrays, and fakes of the weapon questions, the replicated inventory and the player code.
//
//   InventoryWorld world;                                  // a test fixture
//   zyn::InventoryComponent& hero = world.Character(1);
//   zyn::Instance& bow = world.Item(10, /*objectId=*/300, world.Definition(Bow()));
//   hero.AddItem(&bow, true);

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/graph/components/NamedValueComponent.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "engine/instance/components/PortableComponent.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "game/components/GameplayComponentArrays.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/ItemWeaponAccess.h"
#include "game/components/neighbours/InventoryGameServices.h"
#include "game/components/neighbours/InventoryNotices.h"
#include "game/components/neighbours/NetInventoryNeighbour.h"
#include "game/components/neighbours/NetworkNeighbour.h"
#include "game/components/neighbours/PlayerNeighbour.h"
#include "game/components/weapons/WeaponShotParams.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/items/InventoryDataWriter.h"
#include "tools/packer/objects/items/ItemDefinitionWriter.h"

namespace inventory_test {

using zyn::Instance;

/// A weapon as the fake answers for one item.
struct FakeWeapon {
  // The one key AcceptsAmmo() compares with. It is independent of ammoRecords and loadoutKeys, so
  // a test that needs them to agree sets each.
  uint32_t ammoKey = 0;
  bool fedFromInventory = false;
  bool loadedRound = false;
  // Not owned, and not tied to selectedLoadout: selecting another loadout leaves this pointer as
  // the test set it.
  const zyn::WeaponLoadout* selected = nullptr;
  int32_t loadedCount = 0;
  uint32_t stows = 0;
  uint32_t unstows = 0;
  uint32_t animSetRefreshes = 0;
  Instance* holder = nullptr;
  std::vector<uint32_t> ammoRecords;      ///< the keys of its ammunition records
  int32_t clipSize = 0;
  std::vector<uint32_t> loadoutKeys;      ///< loadout i takes key loadoutKeys[i]
  // May be shorter than loadoutKeys; a loadout without an entry here counts as unusable.
  std::vector<bool> loadoutUsable;        ///< loadout i is usable
  int32_t selectedLoadout = 0;
  bool canReload = true;
  uint32_t ranOut = 0;
  uint32_t topUps = 0;
  std::vector<std::pair<bool, bool>> holsterMessages;  ///< {holster, linked only}
};

/// Items listed are weapons with the given answers; any other item is plain.
class FakeWeapons final : public zyn::ItemWeaponAccess {
 public:
  // Turns the item into a weapon, or returns the weapon it already is with its values kept. The
  // reference stays valid while further weapons are added, since map nodes do not move.
  FakeWeapon& Make(const Instance& item) { return weapons_[&item]; }
  FakeWeapon* Of(const Instance& item) {
    // Uses find() and not the index operator, so that merely asking about a plain item does not
    // make it a weapon.
    auto found = weapons_.find(&item);
    return found != weapons_.end() ? &found->second : nullptr;
  }

  bool HasWeapon(const Instance& item) override { return Of(item) != nullptr; }
  // Like the other answers that read the fake weapon, this follows Of() directly, so the item must
  // have been passed to Make() first. HasWeapon() is how the calling code tells the two kinds
  // apart.
  uint32_t AmmoKey(const Instance& item) override { return Of(item)->ammoKey; }
  bool FedFromInventory(const Instance& item) override { return Of(item)->fedFromInventory; }
  bool HasLoadedRound(const Instance& item) override { return Of(item)->loadedRound; }
  bool AcceptsAmmo(const Instance& item, uint32_t key) override { return Of(item)->ammoKey == key; }
  // A fixed answer that ignores loadoutKeys; LoadoutUsesAmmo() is the question the scripted
  // loadouts answer.
  bool HasLoadoutUsing(const Instance&, uint32_t) override { return false; }
  bool UsesAmmoNumber(const Instance&, uint16_t) override { return false; }
  int16_t FirstUsableLoadout(const Instance&) override { return 0; }
  const zyn::WeaponLoadout* SelectedLoadout(const Instance& item) override { return Of(item)->selected; }
  int32_t WeaponValue(const Instance&) override { return 0; }
  void AmmoValues(const Instance&, int32_t& a, int32_t& b) override { a = b = 0; }
  int32_t LoadedCount(const Instance& item) override { return Of(item)->loadedCount; }
  Instance* LoadedProjectile(const Instance&) override { return nullptr; }
  bool CanReload(const Instance& item, zyn::InventoryComponent&) override { return Of(item)->canReload; }
  uint32_t AmmoRecordCount(const Instance& item) override { return static_cast<uint32_t>(Of(item)->ammoRecords.size()); }
  // at() throws for an index past the records, so a loop that runs beyond AmmoRecordCount() fails
  // the test instead of reading stray memory.
  uint32_t AmmoRecordKey(const Instance& item, uint32_t i) override { return Of(item)->ammoRecords.at(i); }
  int32_t ClipSize(const Instance& item) override { return Of(item)->clipSize; }
  // The number of loadouts comes from the keys alone; the usable flags do not add any.
  uint32_t LoadoutCount(const Instance& item) override { return static_cast<uint32_t>(Of(item)->loadoutKeys.size()); }
  int32_t SelectedLoadoutIndex(const Instance& item) override { return Of(item)->selectedLoadout; }
  bool LoadoutUsesAmmo(const Instance& item, uint32_t key, int32_t index) override {
    const FakeWeapon& weapon = *Of(item);
    // An index outside the list gives false. With keys {0x51, 0x52}, index 1 matches 0x52, while
    // -1 and 2 match nothing.
    return index >= 0 && static_cast<size_t>(index) < weapon.loadoutKeys.size() && weapon.loadoutKeys[index] == key;
  }
  bool IsLoadoutUsable(const Instance& item, int32_t index) override {
    const FakeWeapon& weapon = *Of(item);
    return index >= 0 && static_cast<size_t>(index) < weapon.loadoutUsable.size() && weapon.loadoutUsable[index];
  }
  // Stored as given, without a limit from clipSize, so a test sees the exact number the inventory
  // asked for.
  void SetLoadedCount(Instance& item, int32_t count) override { Of(item)->loadedCount = count; }
  void AmmunitionRanOut(Instance& item) override { ++Of(item)->ranOut; }
  // Just counted: loadedCount does not change, and a test that needs a filled clip sets it by
  // hand.
  void TopUpClip(Instance& item) override { ++Of(item)->topUps; }
  void SetHolder(Instance& item, Instance* holder) override { Of(item)->holder = holder; }
  // The flag is not recorded, so a test can tell how often an item was stowed but not with which
  // flag.
  void Stow(Instance& item, bool) override { ++Of(item)->stows; }
  void Unstow(Instance& item) override { ++Of(item)->unstows; }
  void ClearBurst(Instance&) override {}
  void ApplyLoadoutAnimSets(Instance& item) override { ++Of(item)->animSetRefreshes; }
  void ApplyHolderUpgrades(Instance&) override {}
  void ResetHandLoadouts(Instance&) override {}
  // Read back by SelectedLoadoutIndex(), so code that selects and then asks sees its own choice.
  // The index is not checked against loadoutKeys.
  void SelectLoadout(Instance& item, int32_t loadout, bool) override { Of(item)->selectedLoadout = loadout; }
  void SetFlag20(Instance&, bool) override {}
  void SendHolsterMessage(Instance& item, bool holster, bool linkedOnly) override {
    Of(item)->holsterMessages.push_back({holster, linkedOnly});
  }

 private:
  // Keyed by the item's address, so two items of the same object are separate weapons.
  std::map<const Instance*, FakeWeapon> weapons_;
};

/// A session with a scripted replicated inventory: objects by handle, their item lists, and
/// the error codes recorded.
class FakeNet final : public zyn::NetworkNeighbour, public zyn::NetInventoryNeighbour {
 public:
  struct Object {
    // A new object is found and mastered here; a test changes these two fields to script the other
    // answers.
    zyn::NetObjectLookup lookup = zyn::NetObjectLookup::kFound;
    bool master = true;
    std::vector<Instance*> items;
    // Clear() raises this and leaves items as they are, so the list can still be inspected
    // afterwards.
    uint32_t clears = 0;
    std::vector<const Instance*> removed;
  };

  bool inSession = true;
  bool host = false;
  // Not advanced by a creation: a second one returns the same handle unless the test changes this.
  // Set to 0, it scripts a failed creation.
  uint32_t nextId = 0x00400001;  ///< ids handed out by CreateNetInventory
  uint32_t queued = 0;
  std::map<uint32_t, Object> objects;
  std::vector<uint32_t> errors;

  bool InSession() override { return inSession; }
  bool IsOwnedHere(const Instance&) override { return true; }
  bool IsHost() override { return host; }
  void QueueInstanceCallback(Instance&, zyn::ISavableComponent&) override { ++queued; }

  uint32_t CreateNetInventory(uint32_t) override {
    const uint32_t id = nextId;
    // The index operator adds a default object, or keeps one the test has already scripted under
    // this id. For 0 nothing is added, so the failed handle stays missing.
    if (id != 0) objects[id];
    return id;
  }
  zyn::NetObjectLookup Lookup(uint32_t handle) override {
    auto found = objects.find(handle);
    // An unknown handle is missing; a known one answers with whatever state the test gave it.
    return found != objects.end() ? found->second.lookup : zyn::NetObjectLookup::kMissing;
  }
  // count() comes first, because indexing an unknown handle would add an object and Lookup() would
  // then find it.
  bool IsMaster(uint32_t handle) override { return objects.count(handle) != 0 && objects[handle].master; }
  // Indexing adds an empty object for an unknown handle, so Lookup() belongs before this call.
  uint32_t ItemCount(uint32_t handle) override { return static_cast<uint32_t>(objects[handle].items.size()); }
  Instance* Item(uint32_t handle, uint32_t index, uint8_t& notify) override {
    // Every item is reported with the notify flag set; there is no way to script a silent one.
    notify = 1;
    // The index is not checked and must be below ItemCount().
    return objects[handle].items[index];
  }
  // The removal is logged and the item stays in items, so a later ItemCount() is unchanged.
  void RemoveItem(uint32_t handle, const Instance& item) override { objects[handle].removed.push_back(&item); }
  void Clear(uint32_t handle) override { ++objects[handle].clears; }
  // The logs kept in the object go with it: read clears and removed before the deletion.
  // Afterwards Lookup() answers that the handle is missing.
  void Delete(uint32_t handle) override { objects.erase(handle); }
  void SignalErrorCode(uint32_t code) override { errors.push_back(code); }
  void SendItemMessage(const Instance& item, uint32_t messageId, uintptr_t) override {
    itemMessages.push_back({&item, messageId});
  }
  void UpdateMember(const Instance& item) override { memberUpdates.push_back(&item); }
  // Key and amount are logged while the handle is dropped, so with several inventories the log
  // does not tell which one asked.
  void RequestAddAmmo(uint32_t, uint32_t key, int32_t amount, bool) override { ammoRequests.push_back({key, amount}); }
  void AmmoChanged(uint32_t, uint32_t key) override { ammoChanges.push_back(key); }
  void SendItemGrant(uint32_t, int32_t key, int32_t total) override { itemGrants.push_back({key, total}); }
  // Unlike the requests around it, this changes the replicated list itself: the item then shows up
  // in ItemCount() and Item().
  void ItemAdded(uint32_t handle, Instance& item, bool) override { objects[handle].items.push_back(&item); }
  void SwitchToSlot(uint32_t, uint32_t key) override { switches.push_back(key); }

  std::vector<std::pair<const Instance*, uint32_t>> itemMessages;
  std::vector<const Instance*> memberUpdates;
  std::vector<std::pair<uint32_t, int32_t>> ammoRequests;
  std::vector<uint32_t> ammoChanges;
  std::vector<std::pair<int32_t, int32_t>> itemGrants;
  std::vector<uint32_t> switches;
};

/// Characters listed are players.
class FakePlayers final : public zyn::PlayerNeighbour {
 public:
  std::vector<const Instance*> players;
  // There is no local player even when players is filled; IsPlayer() and PlayerCount() are what
  // the list drives.
  Instance* LocalPlayer() override { return nullptr; }
  bool IsPlayer(const Instance& instance) override {
    // Compared by address, so the very instance must be listed, not another one with the same id.
    for (const Instance* player : players) {
      if (player == &instance) return true;
    }
    return false;
  }
  uint32_t PlayerCount() override { return static_cast<uint32_t>(players.size()); }
  bool ProgressionItemClass(uint32_t, int32_t&) override { return false; }
  uint32_t UpgradeChainCount(uint32_t) override { return 0; }
  uint16_t UpgradeChainItem(uint32_t, uint32_t) override { return kNoItem; }
  bool PlayerHasGainedTrait(const Instance&, uint32_t) override { return false; }
  zyn::PlayerInteractState* InteractStateOf(const Instance&) override { return nullptr; }
  void InteractProfileRemoved(Instance&, const void*) override {}
};

/// What the inventory told the HUD and the player, as {what, kind} pairs.
class FakeNotices final : public zyn::InventoryNotices {
 public:
  enum What { kItemAdded, kAmmoDisplay, kSlotCount, kProfile, kActiveCleared, kWeaponStowed, kWeaponDrawn };
  struct Notice {
    What what;
    int32_t kind;
    // Lets a test compare the whole log with an expected list of pairs in one expectation.
    friend bool operator==(const Notice&, const Notice&) = default;
  };
  // One list for all kinds of notice, so the order between, say, an added item and a changed slot
  // count can be checked too.
  std::vector<Notice> told;
  void ItemAdded(Instance&, int32_t kind) override { told.push_back({kItemAdded, kind}); }
  void AmmoDisplayChanged(Instance&, int32_t kind) override { told.push_back({kAmmoDisplay, kind}); }
  // Notices that carry no kind are stored with 0, and an expected pair has to use 0 as well.
  void SlotCountChanged(Instance&) override { told.push_back({kSlotCount, 0}); }
  void ProfileItemSeen(Instance&, int32_t kind, uint32_t) override { told.push_back({kProfile, kind}); }
  void ActiveItemCleared(Instance&) override { told.push_back({kActiveCleared, 0}); }
  void PlayerWeaponStowed(Instance&) override { told.push_back({kWeaponStowed, 0}); }
  void PlayerWeaponDrawn(Instance&) override { told.push_back({kWeaponDrawn, 0}); }
  /// Prepares a request (marking it with the item's unique id in its index) while `prepare`.
  bool PrepareUseRequest(Instance&, Instance& item, zyn::WeaponShotParams& request) override {
    // A refusal leaves the request untouched and logs nothing, so prepared lists the successful
    // requests alone.
    if (!prepare) return false;
    // The mark lets a test see which item a request came from after it has been passed on: the
    // item with unique id 10 yields index 10.
    request.index = static_cast<int32_t>(item.uniqueId);
    prepared.push_back(&item);
    return true;
  }
  bool HidesHeldItems(Instance&) override { return hidesHeldItems; }
  void PlayItemEffect(Instance& item, const void* effect) override { effects.push_back({&item, effect}); }
  // Answers from the set that SetKeepsNormalSpeed() edits, so this pair acts as real state and not
  // as a log.
  bool KeepsNormalSpeed(const Instance& instance) override { return normalSpeed.count(&instance) != 0; }
  void SetKeepsNormalSpeed(Instance& item, bool keep) override {
    if (keep) {
      // Setting it twice has the same effect as once, and clearing an item that was never set does
      // nothing.
      normalSpeed.insert(&item);
    } else {
      normalSpeed.erase(&item);
    }
  }
  uint32_t UseCarriedHealthBag(Instance&, Instance& item, uint32_t argument) override {
    // The use is logged and reported as 1 each time; a refused bag cannot be scripted here.
    healthBags.push_back({&item, argument});
    return 1;
  }
  bool prepare = true;
  std::vector<const Instance*> prepared;
  std::vector<std::pair<const Instance*, uint32_t>> healthBags;
  bool hidesHeldItems = false;
  std::vector<std::pair<const Instance*, const void*>> effects;
  std::set<const Instance*> normalSpeed;
};

/// The player, progression, HUD and game-mode answers the counts, grants, notices and
/// selection ask for, scripted; what they were told is recorded.
class FakeGame final : public zyn::InventoryGameServices {
 public:
  void RecordPickup(Instance&, uint32_t key, int32_t amount, int32_t) override { pickups.push_back({key, amount}); }
  void RecordAmmoUsed(Instance&, uint32_t key, int32_t amount) override { used.push_back({key, amount}); }
  // Adds up across calls, so a test sees the total and not the single amounts.
  void AddSalvageFound(Instance&, int32_t amount) override { salvageFound += amount; }
  uint32_t ProgressionItemCount() override { return static_cast<uint32_t>(items.size()); }
  bool ProgressionItemAt(uint32_t index, zyn::ProgressionItemFacts& out) override {
    // Past the end the answer is false and out keeps its old contents.
    if (index >= items.size()) return false;
    out = items[index];
    return true;
  }
  // Items pass unless listed, so a test names just the ones that are to be refused.
  bool MeetsPurchaseRequirements(const Instance&, uint32_t item) override { return unaffordable.count(item) == 0; }
  // Looks before indexing, so asking about an item without an entry returns 0 and does not add one
  // to the map.
  int32_t UpgradePartsNeeded(uint32_t item) override { return parts.count(item) != 0 ? parts[item] : 0; }
  const char* UpgradeName(uint32_t chain, int32_t position) override {
    // Stored even when the answer is null; a later question overwrites it, so this holds the last
    // one asked.
    upgradeNameAsked = {chain, position};
    return upgradeName;
  }
  void RunDeferredObjectSteps() override { ++deferredSteps; }
  // Null for a key without a name. The pointer refers to the string in names, so it holds only
  // while that entry is not changed or erased.
  const char* PickupName(uint32_t key) override { return names.count(key) != 0 ? names[key].c_str() : nullptr; }
  void NotifyActivation(Instance&) override { ++activationNotices; }
  void RefreshCurrentWeapon(Instance&) override { ++currentWeaponRefreshes; }
  void RefreshWeaponInfo(Instance&) override {}
  void RefreshAmmoDisplay(Instance&, int32_t) override {}
  void RefreshSlotWeaponDisplay(Instance&, Instance*) override {}
  int32_t GameMode() override { return gameMode; }
  bool GameModeGivesStartingItems() override { return modeGivesItems; }
  bool PlayerClass(const Instance&, int32_t& classId) override {
    // Written even when hasClass is false; the returned flag tells whether the value counts.
    classId = playerClass;
    return hasClass;
  }
  zyn::NetPlayerStanding PlayerStanding(const Instance&) override { return standing; }
  void SendTraitChange(const Instance&, uint32_t trait, bool gain) override { relayed.push_back({trait, gain}); }

  std::vector<std::pair<uint32_t, int32_t>> pickups;
  std::vector<std::pair<uint32_t, int32_t>> used;
  int32_t salvageFound = 0;
  std::vector<zyn::ProgressionItemFacts> items;
  std::set<uint32_t> unaffordable;
  std::map<uint32_t, int32_t> parts;
  const char* upgradeName = nullptr;
  std::pair<uint32_t, int32_t> upgradeNameAsked = {0, 0};
  uint32_t deferredSteps = 0;
  std::map<uint32_t, std::string> names;
  uint32_t activationNotices = 0;
  uint32_t currentWeaponRefreshes = 0;
  int32_t gameMode = 0;
  // Starting items are given unless a test turns this off.
  bool modeGivesItems = true;
  bool hasClass = false;
  int32_t playerClass = 0;
  zyn::NetPlayerStanding standing = zyn::NetPlayerStanding::kNone;
  std::vector<std::pair<uint32_t, bool>> relayed;
};

/// An item definition with plain (visible, collidable, active) state records.
inline packer::ItemDefinitionContents PlainItem(int32_t kind) {
  packer::ItemDefinitionContents item;
  // Just the kind and the state records are set. Lists and the other fields keep the defaults, so
  // a test adds what it needs to the returned contents before passing them to Definition().
  item.fields.itemKind = kind;
  item.fields.stowed = packer::PlainStateRecord();
  item.fields.equipped = packer::PlainStateRecord();
  item.fields.holstered = packer::PlainStateRecord();
  return item;
}

class InventoryWorld : public ::testing::Test {
 protected:
  // The fakes are in place before SetUp() runs, so components created anywhere in a test already
  // reach them.
  InventoryWorld() : useWeapons_(zyn::ItemWeaponAccessSlot(), weapons), useGame_(zyn::InventoryGameServicesSlot(), game) {}
  void SetUp() override { EmptyArrays(); }
  void TearDown() override {
    // The arrays are emptied first, while the instances and the placed data their components refer
    // to still exist; the base members are destroyed only after this function.
    EmptyArrays();
    for (Instance* instance : made_) zyn::ForgetInstanceRemoval(*instance);
  }
  static void EmptyArrays() {
    // The accessors return arrays that outlive the fixture. Without rebuilding them, components of
    // one test would still be there in the next, attached to instances that are gone.
    zyn::InventoryComponentArray().Construct("InventoryComponentArray");
    zyn::InventoryMemberComponentArray().Construct("InventoryMemberComponentArray");
    zyn::CapabilitiesComponentArray().Construct("CapabilitiesComponentArray");
    zyn::PortableComponentArray().Construct("PortableComponentArray");
    zyn::ResetNamedValueComponents();
  }

  /// A placed copy of a definition (kept for the test).
  zyn::ItemDefinition* Definition(const packer::ItemDefinitionContents& contents) {
    packer::ByteLayout layout;
    packer::AppendItemDefinition(layout, contents);
    // Held through a unique_ptr, so the layout stays where it is when the vector grows and
    // definitions returned earlier remain valid.
    placed_.push_back(std::make_unique<::test::PlacedLayout>(layout));
    return placed_.back()->As<zyn::ItemDefinition>(0);
  }
  /// A placed inventory block.
  zyn::InventoryData* Data(const packer::InventoryDataContents& contents) {
    packer::ByteLayout layout;
    packer::AppendInventoryData(layout, contents);
    // Kept in the same list as the definitions and for as long, since an inventory component reads
    // its block through the pointer returned here.
    placed_.push_back(std::make_unique<::test::PlacedLayout>(layout));
    return placed_.back()->As<zyn::InventoryData>(0);
  }
  /// Object data of an item object (its id and type the same number).
  const zyn::ObjectData* Object(uint32_t objectId) {
    // Created at the first request and shared afterwards: two items made with object id 300 point
    // to the same object data, so an edit to it shows in both.
    auto& object = objects_[objectId];
    if (object == nullptr) {
      object = std::make_unique<zyn::ObjectData>();
      object->objectId = objectId;
      // The type has 16 bits, so the two numbers agree for ids up to 65535; 0x10001 would give
      // type 1.
      object->objectType = static_cast<uint16_t>(objectId);
    }
    return object.get();
  }
  Instance& Make(uint32_t uniqueId) {
    Instance& instance = world.Add(uniqueId);
    // Remembered for TearDown(), which visits each instance made through the fixture. One added
    // directly to world is not visited.
    made_.push_back(&instance);
    return instance;
  }
  /// A character with an inventory of the data (an empty block when none is given).
  zyn::InventoryComponent& Character(uint32_t uniqueId, const zyn::InventoryData* data = nullptr) {
    Instance& owner = Make(uniqueId);
    // All characters share object id 1, so an item should use another id if it must differ from
    // its owner.
    owner.objectData = Object(1);
    zyn::InventoryComponent* inventory =
        zyn::CreateInventoryComponent(owner, data != nullptr ? data : Data(packer::InventoryDataContents{}));
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns a reference.
    EXPECT_NE(inventory, nullptr);
    return *inventory;
  }
  /// An item of an object with a member of the definition.
  Instance& Item(uint32_t uniqueId, uint32_t objectId, const zyn::ItemDefinition* definition) {
    Instance& item = Make(uniqueId);
    item.objectData = Object(objectId);
    // The item is in no inventory yet; a test hands it over with AddItem().
    EXPECT_NE(zyn::CreateInventoryMemberComponent(item, definition), nullptr);
    return item;
  }
  static zyn::InventoryMemberComponent& Member(const Instance& item) {
    // Follows the lookup directly, so the item must have a member component, as those from Item()
    // do.
    return *zyn::FindInventoryMemberComponent(&item);
  }
  /// The object ids of the slots in map order.
  static std::vector<uint32_t> SlotOrder(const zyn::InventoryComponent& inventory) {
    std::vector<uint32_t> keys;
    // This is the order of the slot map's own iteration, which need not be the order in which the
    // items were added.
    for (const auto& node : inventory.slots) keys.push_back(node.key);
    return keys;
  }

  ::test::InstanceWorld world;
  FakeWeapons weapons;
  FakeGame game;

 private:
  // Declared after weapons and game on purpose of order: members are built top down and destroyed
  // bottom up, so the services let go of the fakes before the fakes are destroyed. Moving these
  // two lines above them would break that.
  zyn::ScopedService<zyn::ItemWeaponAccess> useWeapons_;
  zyn::ScopedService<zyn::InventoryGameServices> useGame_;
  std::vector<std::unique_ptr<::test::PlacedLayout>> placed_;
  std::map<uint32_t, std::unique_ptr<zyn::ObjectData>> objects_;
  // Not owned: the instances belong to world, which is declared first and so outlives this list.
  std::vector<Instance*> made_;
};

}  // namespace inventory_test
