// The inventory's slots and items: the map order every walk uses, how an item joins (same and
// other objects by their modes, a full slot, a holder already set, a composite's sections),
// slot references, the saved record both ways, and the replicated inventory's rules.
#include "game/components/inventory/InventoryComponent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/anim/graph/components/NamedValueComponent.h"
#include "engine/core/symbols/Symbol.h"
#include "engine/core/variables/VariableSlot.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/uber/UberObjectComposite.h"
#include "game/components/inventory/ItemDefinitionData.h"
#include "tests/game/components/inventory/InventoryFixtures.h"

namespace inventory_test {

using zyn::InventoryComponent;
using zyn::InventorySlotItems;
using zyn::MemberState;

using InventorySlots = InventoryWorld;

// The walk order matters beyond this test: the saved record lists its slots in it. Inserting 40,
// 3, 20, 37 gives 37, 20, 3 from bucket 3, then 40 from bucket 6.
TEST_F(InventorySlots, MapOrderIsBucketByBucketNewestFirstWithinABucket) {
  InventoryComponent& hero = Character(1);
  // The map starts with 17 buckets: 3, 20 and 37 share bucket 3, 40 is in bucket 6.
  const uint32_t objects[] = {40, 3, 20, 37};
  uint32_t id = 100;
  // The item type equals the object id here, so the search for type 3 below has to find object 3,
  // third in the walk and so at position 2.
  for (uint32_t object : objects) hero.AddItem(&Item(id++, object, Definition(PlainItem(static_cast<int32_t>(object)))), true);
  EXPECT_EQ(SlotOrder(hero), (std::vector<uint32_t>{37, 20, 3, 40}));
  // 99 is no valid position, so a search that fails to write it shows.
  uint32_t position = 99;
  ASSERT_NE(hero.FindSlotOfItemType(3, &position), nullptr);
  EXPECT_EQ(position, 2u);
  // The expected order rests on this bucket count; with another one the three keys need not share
  // a bucket.
  EXPECT_EQ(hero.slots.BucketCount(), 17u);
}

// The slot is keyed by the object id, 300, while the item type, 1, comes from the definition. The
// two are easy to mix up: slotType holds the object id and GetSlotItemType returns the item type,
// or -1 for a key without slot.
TEST_F(InventorySlots, TakenItemJoinsItsObjectsSlotHeldByTheOwner) {
  InventoryComponent& hero = Character(1);
  Instance& bow = Item(10, 300, Definition(PlainItem(1)));
  EXPECT_EQ(hero.AddItem(&bow, true), &bow);
  InventorySlotItems* slot = hero.FindSlot(300);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->Representative(), &bow);
  EXPECT_EQ(slot->itemCount, 1u);
  EXPECT_EQ(slot->countedItems, 1);
  EXPECT_EQ(slot->slotType, 300u);
  EXPECT_EQ(Member(bow).GetHolderInstance(), hero.owner);
  EXPECT_EQ(Member(bow).state, MemberState::kEquipped);
  EXPECT_EQ(hero.GetSlotItemType(300), 1);
  EXPECT_EQ(hero.GetSlotItemType(301), -1);
}

TEST_F(InventorySlots, ItemsThatCannotJoinAreRefused) {
  InventoryComponent& hero = Character(1);
  InventoryComponent& rival = Character(2);
  Instance& held = Item(10, 300, Definition(PlainItem(1)));
  // The rival has to hold the item first, since the refusal depends on a holder already being set.
  ASSERT_TRUE(rival.AddMember(&held, true));
  Instance& negative = Item(11, 301, Definition(PlainItem(-1)));
  Instance& plain = Make(12);  // no member at all
  EXPECT_FALSE(hero.AddMember(&held, true)) << "held by another character";
  EXPECT_FALSE(hero.AddMember(&negative, true)) << "negative item kind";
  EXPECT_FALSE(hero.AddMember(&plain, true));
  EXPECT_FALSE(hero.AddMember(nullptr, true));
  // AddItem hands back the instance even when nothing was taken, so its result is no proof that an
  // item joined; AddMember's is.
  EXPECT_EQ(hero.AddItem(&plain, true), &plain) << "a plain instance comes back unchanged";
  EXPECT_EQ(hero.AddItem(nullptr, true), nullptr);
  // A refused item must not leave an empty slot behind.
  EXPECT_EQ(hero.SlotCount(), 0u);
  EXPECT_EQ(Member(held).GetHolderInstance(), rival.owner);
}

// A second item of a kind already held: what the new item's definition says of the old.
struct JoinCase {
  const char* name;
  bool sameObject;
  // Goes into sameObjectMode or otherObjectMode depending on sameObject; the other mode stays 0.
  uint32_t mode;
  uint32_t slotsAfter;
  // Counted in the slot of the second item, which is the first item's slot too when the objects
  // are the same.
  uint32_t itemsInNewSlot;
  bool oldStillHeld;
  // Killed means queued for removal; a detached item loses its holder but not this check.
  bool oldKilled;
};

// Both items share one definition, so they are of one kind even when their objects differ. That is
// what brings otherObjectMode into play: the new item looks for slots of its kind under other
// object ids.
TEST_F(InventorySlots, SecondItemOfAKindFollowsTheDefinitionsModes) {
  const JoinCase cases[] = {
      {"same object, mode 0: both in one slot", true, 0, 1, 2, true, false},
      {"same object, mode 1: the old detached", true, 1, 1, 1, false, false},
      {"same object, mode 2: the old killed", true, 2, 1, 1, false, true},
      {"same object, mode 3: nothing done", true, 3, 1, 1, false, false},
      {"other object, mode 0: both slots kept", false, 0, 2, 1, true, false},
      {"other object, mode 1: the old slot detached", false, 1, 1, 1, false, false},
      {"other object, mode 2: the old slot killed", false, 2, 1, 1, false, true},
  };
  uint32_t id = 1;
  for (const JoinCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts each case without the components of the one before; the unique ids still count on, so
    // none is used twice.
    EmptyArrays();
    InventoryComponent& hero = Character(id++);
    packer::ItemDefinitionContents contents = PlainItem(4);
    contents.fields.sameObjectMode = c.sameObject ? c.mode : 0;
    contents.fields.otherObjectMode = c.sameObject ? 0 : c.mode;
    const zyn::ItemDefinition* definition = Definition(contents);
    Instance& first = Item(id++, 300, definition);
    Instance& second = Item(id++, c.sameObject ? 300 : 301, definition);
    ASSERT_TRUE(hero.AddMember(&first, true));
    ASSERT_TRUE(hero.AddMember(&second, true));
    EXPECT_EQ(hero.SlotCount(), c.slotsAfter);
    const InventorySlotItems* slot = hero.FindSlot(c.sameObject ? 300 : 301);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->itemCount, c.itemsInNewSlot);
    EXPECT_EQ(Member(first).GetHolderInstance() == hero.owner, c.oldStillHeld);
    EXPECT_EQ((first.flags & Instance::kQueuedForRemoval) != 0, c.oldKilled);
    // The second item gets variant 1 when it really shares the slot, and 0 when it stands alone in
    // it.
    EXPECT_EQ(Member(second).slotVariant, c.sameObject && c.mode == 0 ? 1 : 0);
  }
}

// Mode 2 kills the old item of the same object. Here the old item and the new one are the same
// instance, so without a check for that the inventory would kill the item it is taking.
TEST_F(InventorySlots, TakingAHeldItemAgainNeitherKillsNorDuplicatesIt) {
  InventoryComponent& hero = Character(1);
  packer::ItemDefinitionContents contents = PlainItem(4);
  contents.fields.sameObjectMode = 2;
  Instance& knife = Item(10, 300, Definition(contents));
  ASSERT_TRUE(hero.AddMember(&knife, true));
  EXPECT_TRUE(hero.AddMember(&knife, true));
  EXPECT_EQ(knife.flags & Instance::kQueuedForRemoval, 0);
  EXPECT_EQ(hero.FindSlot(300)->itemCount, 1u);
  EXPECT_EQ(hero.GetSlotInstance(300), &knife);
  EXPECT_EQ(Member(knife).GetHolderInstance(), hero.owner);
}

TEST_F(InventorySlots, SeventeenthItemOfASlotIsIgnored) {
  InventoryComponent& hero = Character(1);
  packer::ItemDefinitionContents contents = PlainItem(6);  // same-object mode 0: items pile up
  contents.fields.multiSlotMode = 1;                        // members start single-slot
  const zyn::ItemDefinition* arrow = Definition(contents);
  std::vector<Instance*> arrows;
  // One item more than the capacity of 16: indices 0 to 15 fit and index 16 is left out.
  for (uint32_t i = 0; i < zyn::kSlotItemCapacity + 1; ++i) {
    arrows.push_back(&Item(10 + i, 300, arrow));
    hero.AddItem(arrows.back(), true);
  }
  const InventorySlotItems& slot = *hero.FindSlot(300);
  EXPECT_EQ(slot.itemCount, zyn::kSlotItemCapacity);
  EXPECT_EQ(slot.countedItems, static_cast<int32_t>(zyn::kSlotItemCapacity));
  // The last arrow is not in the slot, and the counts above stayed at 16, so the extra item
  // neither replaced another nor was counted.
  EXPECT_EQ(InventoryComponent::GetItemIndexInSlot(&slot, arrows.back()), -1);
  EXPECT_EQ(InventoryComponent::GetItemIndexInSlot(&slot, arrows[15]), 15);
  EXPECT_EQ(Member(*arrows[0]).multiSlot, 1) << "the representative of a pile is multi-slot";
}

namespace {

// The holder's instance-scope variable of a name; NaN when it has none.
float HolderVariable(const Instance& holder, const char* name) {
  zyn::Symbol symbol;
  zyn::Symbol::FromName(symbol, name, true);
  zyn::NamedValueComponent* values = zyn::FindNamedValueComponent(holder.handle.slotIndex, holder.handle.uniqueId);
  const zyn::VariableSlot* slot = values != nullptr ? values->Table().Find(symbol) : nullptr;
  // NaN compares unequal to everything, so a missing variable fails an EXPECT_EQ instead of
  // passing as 0.
  return slot != nullptr ? slot->GetFloat() : std::nanf("");
}

}  // namespace

TEST_F(InventorySlots, CountedItemsAndTheUsePositionArePublishedToTheHolder) {
  InventoryComponent& hero = Character(1);
  zyn::Symbol counter;
  zyn::Symbol::FromName(counter, "arrow_count", true);
  packer::ItemDefinitionContents contents = PlainItem(6);
  // The definition names the variable by its symbol id; the helper finds it again by the same
  // text.
  contents.fields.countVariable = counter.Id();
  const zyn::ItemDefinition* arrow = Definition(contents);
  hero.AddItem(&Item(10, 300, arrow), true);
  // The value is published on each arrival, so it reads 1 after the first arrow and 3 after the
  // third.
  EXPECT_EQ(HolderVariable(*hero.owner, "arrow_count"), 1.0f);
  hero.AddItem(&Item(11, 300, arrow), true);
  hero.AddItem(&Item(12, 300, arrow), true);
  EXPECT_EQ(HolderVariable(*hero.owner, "arrow_count"), 3.0f);
  InventorySlotItems& slot = *hero.FindSlot(300);
  // Past the number of items on purpose: in turn mode 4 modulo 3 gives 1, so an unreduced position
  // would show as 4.
  slot.usePosition = 4;
  hero.SetSlotLoadoutValue(300, zyn::kUseInTurn);
  EXPECT_EQ(HolderVariable(*hero.owner, "dual_weapon_fire_control"), 1.0f) << "4 modulo 3 counted items";
  // In this mode the fixed value is published and the use position no longer matters.
  hero.SetSlotLoadoutValue(300, zyn::kUseSecond);
  EXPECT_EQ(slot.useMode, zyn::kUseSecond);
  EXPECT_EQ(HolderVariable(*hero.owner, "dual_weapon_fire_control"), zyn::kPublishedSecond);
}

// Sections flagged as attached are collected up to 16, and the unflagged one is the primary that
// takes a slot. The walk goes through the sections in order, so the place of the primary behind
// the flagged ones decides the first result.
TEST_F(InventorySlots, CompositeTakesItsPrimaryAndSixteenFlaggedSections) {
  InventoryComponent& hero = Character(1);
  Instance& crate = Make(5);
  auto* composite = new zyn::UberObjectComposite(crate, /*deferBuild=*/true);  // the user data owns it
  const zyn::ItemDefinition* part = Definition(PlainItem(7));
  const zyn::ItemDefinition* body = Definition(PlainItem(8));
  std::vector<Instance*> flagged;
  for (uint32_t i = 0; i < zyn::kSlotItemCapacity + 1; ++i) {
    // Each section has an object id of its own, so no two of them would share a slot.
    flagged.push_back(&Item(20 + i, 400 + i, part));
    flagged.back()->flags |= Instance::kAttached;  // members the definition does not admit on flagged objects
    composite->sections.push_back(flagged.back()->handle);
  }
  Instance& primary = Item(50, 500, body);
  composite->sections.push_back(primary.handle);
  // The result is then the first flagged section, and no slot is made.
  EXPECT_EQ(hero.AddItem(&crate, true), flagged[0]) << "the seventeenth flagged section ends the walk: no primary";
  EXPECT_EQ(hero.SlotCount(), 0u);

  // Takes out index 16, the seventeenth flagged section, so the walk gets past 16 flagged ones to
  // the primary.
  composite->sections.erase(composite->sections.begin() + zyn::kSlotItemCapacity);
  EXPECT_EQ(hero.AddItem(&crate, true), &primary);
  EXPECT_EQ(Member(primary).GetHolderInstance(), hero.owner);
  // The flagged sections are held by the character as well, although AddItem returns the primary.
  for (uint32_t i = 0; i < zyn::kSlotItemCapacity; ++i) EXPECT_EQ(Member(*flagged[i]).GetHolderInstance(), hero.owner);
  EXPECT_EQ(Member(*flagged[16]).GetHolderInstance(), nullptr);
  composite->sections.clear();  // the sections are the test's, not the composite's to remove
}

TEST_F(InventorySlots, SlotReferencesChangeOnlyForKeysZeroToThree) {
  InventoryComponent& hero = Character(1);
  packer::ItemDefinitionContents holstering = PlainItem(1);
  holstering.fields.holsterOnTake = 1;
  Instance& sword = Item(10, 300, Definition(holstering));
  Instance& torch = Item(11, 301, Definition(PlainItem(2)));
  hero.AddItem(&sword, true);
  hero.AddItem(&torch, true);
  ASSERT_EQ(Member(sword).state, MemberState::kHolstered);

  // An unset handle comes back both for a key out of range and for a key that was empty, so the
  // check of GetCarriedObject is what tells the two calls apart.
  EXPECT_FALSE(hero.SetSlotItem(4, sword.handle).IsSet());
  EXPECT_FALSE(hero.SetSlotItem(0, sword.handle).IsSet());
  EXPECT_EQ(hero.GetCarriedObject(0), &sword);
  EXPECT_FALSE(hero.SetSlotItem(0, sword.handle).IsSet()) << "already held: nothing";
  // A key that is taken accepts the item it already holds and no other.
  EXPECT_FALSE(hero.CanCarry(0, torch.handle));
  EXPECT_TRUE(hero.CanCarry(0, sword.handle));
  // The sword was holstered when taken. Moving it to another state first makes the holstering by
  // the next call visible.
  Member(sword).SetState(MemberState::kStowed, nullptr, false);
  // The return value is the handle that was replaced, so the caller can still deal with the
  // previous item.
  EXPECT_EQ(hero.SetSlotItem(0, torch.handle), sword.handle);
  EXPECT_EQ(Member(sword).state, MemberState::kHolstered) << "the previous item of the active side is holstered";
  uint32_t index = 9;
  EXPECT_EQ(hero.FindCarriedItemOfType(2, &index), &torch);
  EXPECT_EQ(index, 0u);
  // Key 0 holds the torch, key 3 is empty and key 7 is out of range: a list may contain such keys
  // without harm to the one that matches.
  const uint32_t keys[] = {0, 3, 7};
  hero.ReleaseCarriedList(keys, 3, torch.handle);
  EXPECT_EQ(hero.GetCarriedObject(0), nullptr);
}

// Three ways out that differ in what becomes of the item: RemoveSlot kills it, RemoveSlotItems
// detaches the items of a key, and RemoveItem takes out one instance. In all three the slot
// disappears and the item loses its holder.
TEST_F(InventorySlots, ReleasingKillsDetachesOrTakesOutBySlot) {
  InventoryComponent& hero = Character(1);
  Instance& bow = Item(10, 300, Definition(PlainItem(1)));
  Instance& rope = Item(11, 301, Definition(PlainItem(2)));
  Instance& knife = Item(12, 302, Definition(PlainItem(3)));
  for (Instance* item : {&bow, &rope, &knife}) hero.AddItem(item, true);
  hero.RemoveSlot(300);
  hero.RemoveSlotItems(301);
  hero.RemoveItem(knife);
  EXPECT_EQ(hero.SlotCount(), 0u);
  EXPECT_NE(bow.flags & Instance::kQueuedForRemoval, 0) << "a removed slot kills its items";
  EXPECT_EQ(rope.flags & Instance::kQueuedForRemoval, 0);
  EXPECT_EQ(knife.flags & Instance::kQueuedForRemoval, 0);
  for (Instance* item : {&bow, &rope, &knife}) EXPECT_EQ(Member(*item).GetHolderInstance(), nullptr);
  EXPECT_EQ(Member(rope).state, MemberState::kNone);
}

// A key without an entry reads as count 0 and the default capacity. Clearing sets the counts to 0
// without erasing the keys, so a walk over the map still meets them.
TEST_F(InventorySlots, AmmunitionKeysNeverStoredCountZeroOfAHundred) {
  InventoryComponent& hero = Character(1);
  EXPECT_EQ(hero.GetAmmoCount(0x51), 0);
  EXPECT_EQ(hero.GetAmmoMax(0x51), zyn::kDefaultAmmoCapacity);
  hero.ammoCounts.FindOrInsert(0x51) = 7;
  hero.capacities.FindOrInsert(0x51) = 30;
  EXPECT_EQ(hero.GetAmmoCount(0x51), 7);
  EXPECT_EQ(hero.GetAmmoMax(0x51), 30);
  hero.ClearAmmoCounts();
  EXPECT_EQ(hero.GetAmmoCount(0x51), 0);
  EXPECT_EQ(hero.ammoCounts.Count(), 1u) << "the keys stay";
}

TEST_F(InventorySlots, OfflineArrivalsAreAnnouncedAndRefusalsReachThePlayersProfile) {
  FakeNotices notices;
  FakePlayers players;
  zyn::ScopedService<zyn::InventoryNotices> useNotices(zyn::InventoryNoticesSlot(), notices);
  zyn::ScopedService<zyn::PlayerNeighbour> usePlayers(zyn::PlayerNeighbourSlot(), players);
  InventoryComponent& hero = Character(1);
  InventoryComponent& rival = Character(2);
  players.players = {hero.owner};
  Instance& bow = Item(10, 300, Definition(PlainItem(1)));
  Instance& held = Item(11, 301, Definition(PlainItem(5)));
  rival.AddItem(&held, true);
  // Drops what the rival's own pick-up announced, so the list below starts with the player's.
  notices.told.clear();
  hero.AddItem(&bow, true);
  hero.AddItem(&held, true);
  using N = FakeNotices;
  // The number beside each notice is the item type: the bow is 1, and the refused item, still held
  // by the rival, is 5.
  EXPECT_EQ(notices.told, (std::vector<N::Notice>{{N::kItemAdded, 1}, {N::kAmmoDisplay, 1}, {N::kProfile, 5}}));
  notices.told.clear();
  hero.RemoveSlotItems(300);
  EXPECT_EQ(notices.told, (std::vector<N::Notice>{{N::kActiveCleared, 0}})) << "no item in use: the player's active item goes";
}

// ---- The saved record ---------------------------------------------------------------------------

TEST_F(InventorySlots, SnapshotHoldsFiftySlotsAndSixtyFourPairsInTableOrder) {
  InventoryComponent& hero = Character(1);
  const zyn::ItemDefinition* definition = Definition(PlainItem(2));
  // Two slots more than the record holds. They share a kind but not an object, and with
  // other-object mode 0 each keeps its own slot.
  for (uint32_t i = 0; i < zyn::kSavedInventorySlots + 2; ++i) hero.AddItem(&Item(100 + i, 1000 + i, definition), true);
  // Each count is twice its key, so a saved pair that mixes up key and count or takes a
  // neighbour's count shows.
  for (uint32_t key = 1; key <= 70; ++key) hero.ammoCounts.FindOrInsert(key) = static_cast<uint16_t>(key * 2);
  hero.selectedSlotKey = 1003;
  zyn::SavedInventoryRecord record = {};
  // 52 slots minus 50 gives 2. The 6 ammunition pairs past the 64 saved are not part of this
  // number.
  EXPECT_EQ(hero.WriteSnapshot(record), 2u) << "the slots past the record are reported";
  EXPECT_EQ(record.slotCount, zyn::kSavedInventorySlots);
  EXPECT_EQ(record.selectedKey, 1003u);
  const std::vector<uint32_t> order = SlotOrder(hero);
  for (int32_t i = 0; i < zyn::kSavedInventorySlots; ++i) EXPECT_EQ(record.objectIds[i], order[i]) << i;
  ASSERT_EQ(record.ammoCount, zyn::kSavedInventoryAmmo);
  // The order is read from the map itself, since which 64 of the 70 keys are saved depends on its
  // walk and not on their size.
  std::vector<uint32_t> ammoOrder;
  for (const auto& node : hero.ammoCounts) ammoOrder.push_back(node.key);
  for (int32_t i = 0; i < zyn::kSavedInventoryAmmo; ++i) {
    EXPECT_EQ(record.ammo[i].key, ammoOrder[i]);
    EXPECT_EQ(record.ammo[i].count, ammoOrder[i] * 2);
  }
  zyn::SavedInventoryRecord readBack;
  EXPECT_TRUE(zyn::ReadSavedInventory(&record, sizeof record, 1, &readBack)) << "what is written is read back";
}

TEST_F(InventorySlots, SnapshotKeepsTheWeaponsLoadedRoundsUnlessTheDefinitionSaysNotKept) {
  InventoryComponent& hero = Character(1);
  Instance& bow = Item(10, 300, Definition(PlainItem(1)));
  Instance& rope = Item(11, 301, Definition(PlainItem(2)));
  packer::ItemDefinitionContents notKept = PlainItem(3);
  notKept.fields.saveFlags = zyn::kItemNotKept;
  Instance& torch = Item(12, 302, Definition(notKept));
  // Made before the items join, so that the inventory can pass its owner on to the weapon as the
  // holder.
  weapons.Make(bow).loadedCount = 3;
  weapons.Make(torch).loadedCount = 5;
  hero.AddItem(&bow, true);
  hero.AddItem(&rope, true);
  hero.AddItem(&torch, true);
  zyn::SavedInventoryRecord record = {};
  hero.WriteSnapshot(record);
  ASSERT_EQ(record.slotCount, 3);
  for (int32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(testing::Message() << "object " << record.objectIds[i]);
    // The slots come in map order, so the expected value is chosen by object id and not by index.
    // The rope saves 0 because it has no weapon, the torch because its 5 rounds are flagged as not
    // kept.
    EXPECT_EQ(record.weaponValues[i], record.objectIds[i] == 300 ? 3 : 0) << "a weapon not kept saves 0";
  }
  EXPECT_EQ(weapons.Of(bow)->holder, hero.owner) << "the weapon learned its holder";
}

// Both counts have to be checked before anything is written, because they bound the reads from
// fixed arrays. A refused record then leaves selection, counts and start state as they were.
TEST_F(InventorySlots, LoadStateRefusesCountsOutsideTheRecord) {
  struct Case {
    const char* name;
    int32_t slots;
    int32_t ammo;
    bool loads;
  };
  const Case cases[] = {
      {"empty", 0, 0, true},
      {"full", zyn::kSavedInventorySlots, zyn::kSavedInventoryAmmo, true},
      {"negative slots", -1, 0, false},
      {"a slot too many", zyn::kSavedInventorySlots + 1, 0, false},
      {"an ammunition entry too many", 0, zyn::kSavedInventoryAmmo + 1, false},
      {"negative ammunition", 0, -5, false},
  };
  uint32_t id = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InventoryComponent& hero = Character(id++);
    // Values put in beforehand make both outcomes visible: on success 77 moves to the previous
    // selection and the 5 is gone, on refusal both stay.
    hero.selectedSlotKey = 77;
    hero.ammoCounts.FindOrInsert(0x51) = 5;
    zyn::SavedInventoryRecord record = {};
    record.slotCount = c.slots;
    record.ammoCount = c.ammo;
    record.selectedKey = 300;
    EXPECT_EQ(hero.LoadState(record), c.loads);
    EXPECT_EQ(hero.startState, c.loads ? zyn::kStartLoadedSave : zyn::kStartNone);
    EXPECT_EQ(hero.selectedSlotKey, c.loads ? 300u : 77u);
    EXPECT_EQ(hero.previousSelectedSlotKey, c.loads ? 77u : 0u);
    EXPECT_EQ(hero.GetAmmoCount(0x51), c.loads ? 0 : 5) << "a refused record changes nothing";
  }
}

// ---- The replicated inventory ------------------------------------------------------------

class InventoryNet : public InventoryWorld {
 protected:
  // The services are installed on construction, so they are in place before a test creates its
  // first inventory.
  InventoryNet() : useNetwork_(zyn::NetworkNeighbourSlot(), net), useNet_(zyn::NetInventoryNeighbourSlot(), net) {}
  InventoryComponent& Replicated(uint32_t uniqueId) {
    Instance& owner = Make(uniqueId);
    // The owner's handle has to be set before the component is created: creation looks at it to
    // decide whether the inventory is replicated at all.
    owner.netHandle = 0x900 + uniqueId;
    zyn::InventoryComponent* inventory = zyn::CreateInventoryComponent(owner, Data(packer::InventoryDataContents{}));
    return *inventory;
  }
  // Declared before the two scopes that refer to it, so it is built first and destroyed last.
  FakeNet net;

 private:
  zyn::ScopedService<zyn::NetworkNeighbour> useNetwork_;
  zyn::ScopedService<zyn::NetInventoryNeighbour> useNet_;
};

// On the host the replicated object is only queued, so the inventory's handle stays 0 for now. A
// client has its handle straight after creation.
TEST_F(InventoryNet, HostQueuesTheReplicatedObjectAndClientCreatesItAtOnce) {
  net.host = true;
  InventoryComponent& hosted = Replicated(1);
  EXPECT_EQ(net.queued, 1u);
  EXPECT_EQ(hosted.netHandle, 0u);
  net.host = false;
  InventoryComponent& client = Replicated(2);
  EXPECT_EQ(client.netHandle, net.nextId);
  // Such an id cannot be used: the handle stays 0 and the failure is recorded.
  net.nextId = 0x00C00000;  // an id whose serial part is 0
  InventoryComponent& failed = Replicated(3);
  EXPECT_EQ(failed.netHandle, 0u);
  EXPECT_EQ(net.errors, (std::vector<uint32_t>{zyn::kNetErrorEmptyId}));
  InventoryComponent& unreplicated = Character(4);  // its owner has no replicated object
  EXPECT_EQ(unreplicated.netHandle, 0u);
}

// The sync makes the slots match the replicated list: the bow is in both and stays, the rope is
// missing from the list and goes, the knife is new and is taken. An item also counts as listed
// when its parent is.
TEST_F(InventoryNet, SyncKeepsMirroredSlotsDropsOthersAndTakesNewItems) {
  InventoryComponent& hero = Replicated(1);
  Instance& bow = Item(10, 300, Definition(PlainItem(1)));
  Instance& rope = Item(11, 301, Definition(PlainItem(2)));
  Instance& knife = Item(12, 302, Definition(PlainItem(3)));
  Instance& arrow = Item(13, 303, Definition(PlainItem(4)));
  Instance& quiver = Make(14);  // replicated as the arrow's parent
  hero.AddItem(&bow, true);
  hero.AddItem(&rope, true);
  hero.AddItem(&arrow, true);
  arrow.parent = &quiver;
  net.objects[hero.netHandle].items = {&bow, &knife, &quiver};
  EXPECT_TRUE(hero.SyncFromNetInventory());
  // The parent link is removed so that the second list can name the arrow itself.
  arrow.parent = nullptr;
  EXPECT_EQ(hero.GetSlotInstance(303), &arrow) << "mirrored through its parent: kept";
  EXPECT_EQ(hero.SlotCount(), 3u) << "bow, arrow and the knife taken";
  EXPECT_NE(hero.FindSlot(300), nullptr);
  EXPECT_EQ(hero.FindSlot(301), nullptr) << "not mirrored: dropped";
  EXPECT_NE(rope.flags & Instance::kQueuedForRemoval, 0) << "not portable: killed";
  EXPECT_EQ(hero.GetSlotInstance(302), &knife);

  net.objects[hero.netHandle].items = {&bow, &knife, &arrow, nullptr};  // the last one's object is not loaded
  // A listed object that is not loaded makes the result false, yet the slots already matched are
  // kept.
  EXPECT_FALSE(hero.SyncFromNetInventory());
  EXPECT_EQ(hero.SlotCount(), 3u);
}

TEST_F(InventoryNet, ReplicatedObjectOfAnotherClassOrMissingIsRecorded) {
  InventoryComponent& hero = Replicated(1);
  net.objects[hero.netHandle].lookup = zyn::NetObjectLookup::kOtherClass;
  EXPECT_FALSE(hero.SyncFromNetInventory());
  // Releasing looks up the replicated object as well, which is why the wrong class is recorded
  // twice below.
  hero.ReleaseAllSlots();
  net.objects.erase(hero.netHandle);
  EXPECT_FALSE(hero.SyncFromNetInventory());
  EXPECT_EQ(net.errors, (std::vector<uint32_t>{zyn::kNetErrorWrongClass, zyn::kNetErrorWrongClass, zyn::kNetErrorMissing}));
  net.inSession = false;
  EXPECT_FALSE(hero.SyncFromNetInventory());
  EXPECT_EQ(net.errors.size(), 3u) << "offline nothing is synchronised or recorded";
}

TEST_F(InventoryNet, InASessionArrivalsAreNotAnnouncedButSlotCountsAre) {
  FakeNotices notices;
  zyn::ScopedService<zyn::InventoryNotices> useNotices(zyn::InventoryNoticesSlot(), notices);
  InventoryComponent& hero = Replicated(1);
  hero.AddItem(&Item(10, 300, Definition(PlainItem(1))), true);  // the new slot's list is replaced: a count
  // Forgets the notices of the first arrival; the removal and the second arrival below give one
  // slot count each.
  notices.told.clear();
  hero.RemoveSlot(300);
  hero.AddItem(&Item(11, 301, Definition(PlainItem(2))), true);
  const std::vector<FakeNotices::Notice> counts(2, {FakeNotices::kSlotCount, 0});
  EXPECT_EQ(notices.told, counts) << "no item notices in a session";
}

TEST_F(InventoryNet, ReplicatedItemsHearOfTheirHandAndCarryState) {
  InventoryComponent& hero = Replicated(1);
  Instance& spear = Item(10, 300, Definition(PlainItem(1)));
  Instance& torch = Item(11, 301, Definition(PlainItem(2)));
  // The spear gets a handle and the torch does not; apart from object and type they are set up
  // alike, so any difference in messages comes from the handle.
  spear.netHandle = 0x777;
  ASSERT_NE(zyn::CreatePortableComponent(spear, nullptr), nullptr);
  ASSERT_NE(zyn::CreatePortableComponent(torch, nullptr), nullptr);
  hero.AddItem(&spear, true);
  hero.AddItem(&torch, true);
  for (Instance* item : {&spear, &torch}) {
    zyn::ApplyMemberState(*item, &hero, nullptr, 0, false, true);  // reset, then equipped again
  }
  EXPECT_EQ(net.itemMessages, (std::vector<std::pair<const Instance*, uint32_t>>{{&spear, zyn::kMsgDetachFromHolder}}))
      << "only the replicated item's network object hears the equip";
  EXPECT_EQ(net.memberUpdates, (std::vector<const Instance*>{&spear}));
  net.inSession = false;
  zyn::ApplyMemberState(spear, &hero, nullptr, 0, false, true);
  EXPECT_EQ(net.itemMessages.size(), 1u) << "offline nothing goes to the network";
}

// Removing one slot takes its item out of the replicated list, while releasing all slots clears
// that list in a single call.
TEST_F(InventoryNet, MasterClearsTheReplicatedListAndRemovesSlotsFromIt) {
  InventoryComponent& hero = Replicated(1);
  Instance& bow = Item(10, 300, Definition(PlainItem(1)));
  Instance& rope = Item(11, 301, Definition(PlainItem(2)));
  hero.AddItem(&bow, true);
  hero.AddItem(&rope, true);
  hero.RemoveSlot(300);
  // Indexing finds the entry made when the inventory was created, and the reference stays good for
  // the checks after the release.
  FakeNet::Object& object = net.objects[hero.netHandle];
  EXPECT_EQ(object.removed, (std::vector<const Instance*>{&bow}));
  hero.ReleaseAllSlots();
  EXPECT_EQ(object.clears, 1u);
  EXPECT_EQ(hero.SlotCount(), 0u);
  EXPECT_TRUE(net.errors.empty());
}

}  // namespace inventory_test
