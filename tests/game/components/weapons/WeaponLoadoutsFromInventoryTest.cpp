// Loadout selections and uses that the inventory starts on its carried weapons: selecting by
// item kind and by slot, and the walk over the current slot that asks the player to use the
// items its use mode admits (in turn, all, none), with the second hand and loaded ammunition.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/anim/graph/components/NamedValueComponent.h"
#include "engine/core/symbols/Symbol.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/inventory/InventoryMemberComponent.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/components/weapons/WeaponComponentArray.h"
#include "tests/game/components/inventory/InventoryFixtures.h"
#include "tests/game/components/weapons/WeaponFixtures.h"

namespace weapon_test {
namespace from_inventory_test {

using zyn::InventoryComponent;
using zyn::WeaponComponent;

// Runs the inventory's own calls on carried bows and checks which weapon is selected, asked to be
// used or drawn. The fixture installs the real weapon access over the inventory world, while fake
// players decide who counts as a player and fake notices record each instance that is asked.
// ArmPlayer puts two bows in one slot, makes it current and keeps a pointer to it, so a test can
// set the use mode and read the use position directly. Most of the tests then call
// NotifyEquippedSlotItems, which walks that slot, filters by mode and hand, and reports whether a
// request was made.
constexpr uint32_t kBowObject = 300;
constexpr int32_t kBowKind = 1;

// Reads a named variable from the holder's value component. A missing component or variable gives
// NaN, which equals nothing, so an EXPECT_EQ on the result fails instead of matching some default
// by chance.
float HolderVariable(const Instance& holder, const char* name) {
  zyn::Symbol symbol;
  zyn::Symbol::FromName(symbol, name, true);
  zyn::NamedValueComponent* values = zyn::FindNamedValueComponent(holder.handle.slotIndex, holder.handle.uniqueId);
  const zyn::VariableSlot* slot = values != nullptr ? values->Table().Find(symbol) : nullptr;
  return slot != nullptr ? slot->GetFloat() : std::nanf("");
}

class LoadoutsFromInventory : public inventory_test::InventoryWorld {
 protected:
  void SetUp() override {
    // The base fixture is set up first because its scoped fake access has to be in place before
    // the weapon's access is installed over it.
    InventoryWorld::SetUp();
    zyn::InitEventSystem();
    zyn::WeaponComponentArray().Construct("WeaponComponentArray");
    zyn::InstallWeaponItemAccess();  // the fixture's scoped fake is put back at its end
  }
  void TearDown() override {
    zyn::WeaponComponentArray().Construct("WeaponComponentArray");
    InventoryWorld::TearDown();
    zyn::GetEventManager()->ProcessQueued();
  }

  /// A bow item (same-object mode 0: a second bow joins the same slot) with its weapon.
  WeaponComponent& Bow(uint32_t uniqueId) {
    // The definition is built once and shared, so all bows of a test have the same object, kind
    // and definition and end up in one slot.
    if (bowDefinition_ == nullptr) bowDefinition_ = Definition(inventory_test::PlainItem(kBowKind));
    Instance& item = Item(uniqueId, kBowObject, bowDefinition_);
    packer::ByteLayout layout;
    packer::AppendWeaponData(layout, weapon_test::Bow());
    placedData_.push_back(std::make_unique<::test::PlacedLayout>(layout));
    WeaponComponent* weapon = zyn::CreateWeaponComponent(item.handle.slotIndex, item.handle.uniqueId,
                                                         placedData_.back()->As<zyn::WeaponData>(0));
    EXPECT_NE(weapon, nullptr);
    return *weapon;
  }
  /// A player with two bows in the current slot.
  void ArmPlayer() {
    hero = &Character(1);
    // The player check goes by the owning instance, not by the inventory component.
    players.players = {hero->owner};
    first = &Bow(10);
    second = &Bow(11);
    hero->AddItem(first->instance, true);
    hero->AddItem(second->instance, true);
    // The slot key is the object id of its items, so the bows' slot becomes current by writing 300
    // here.
    hero->currentSlotKey = kBowObject;
    slot = hero->FindSlot(kBowObject);
    ASSERT_NE(slot, nullptr);
    ASSERT_EQ(slot->itemCount, 2u);
    ASSERT_EQ(slot->countedItems, 2);
  }

  inventory_test::FakePlayers players;
  zyn::ScopedService<zyn::PlayerNeighbour> usePlayers{zyn::PlayerNeighbourSlot(), players};
  inventory_test::FakeNotices notices;
  zyn::ScopedService<zyn::InventoryNotices> useNotices{zyn::InventoryNoticesSlot(), notices};
  InventoryComponent* hero = nullptr;
  WeaponComponent* first = nullptr;
  WeaponComponent* second = nullptr;
  zyn::InventorySlotItems* slot = nullptr;

 private:
  const zyn::ItemDefinition* bowDefinition_ = nullptr;
  std::vector<std::unique_ptr<::test::PlacedLayout>> placedData_;
};

// Both calls act on one weapon only, so the second bow stays at loadout 0 although it shares the
// slot. The rope gives slot 301 an item without a weapon, which separates that refusal from the
// one for a missing slot.
TEST_F(LoadoutsFromInventory, SelectionByKindOrSlotIsTheCheckedUnforcedOne) {
  ArmPlayer();
  Instance& rope = Item(12, 301, Definition(inventory_test::PlainItem(2)));
  hero->AddItem(&rope, true);

  EXPECT_TRUE(hero->SelectSlotLoadout(kBowObject, 1));
  EXPECT_EQ(first->selectedLoadout, 1) << "the slot's representative";
  EXPECT_EQ(second->selectedLoadout, 0);
  EXPECT_TRUE(hero->SelectLoadoutOfItemType(kBowKind, 0));
  EXPECT_EQ(first->selectedLoadout, 0) << "the first item of the kind";
  EXPECT_FALSE(hero->SelectLoadoutOfItemType(kBowKind, 5)) << "out of range: refused, not clamped";
  EXPECT_EQ(first->selectedLoadout, 0);
  EXPECT_FALSE(hero->SelectSlotLoadout(301, 0)) << "no weapon in the slot";
  EXPECT_FALSE(hero->SelectSlotLoadout(999, 0)) << "no slot";
  EXPECT_FALSE(hero->SelectLoadoutOfItemType(7, 0)) << "no item of the kind";
}

// The use position keeps counting and is reduced only when an item is picked. With two counted
// items, positions 0, 1 and 2 pick the first, second and first bow; the stored position is then 3,
// and 3 modulo 2 publishes 1.
TEST_F(LoadoutsFromInventory, InTurnUseAsksForOneItemAndAdvancesThePublishedPosition) {
  ArmPlayer();
  slot->useMode = zyn::kUseInTurn;
  EXPECT_TRUE(hero->NotifyEquippedSlotItems(false));
  EXPECT_TRUE(hero->NotifyEquippedSlotItems(false));
  EXPECT_TRUE(hero->NotifyEquippedSlotItems(false));
  EXPECT_EQ(notices.prepared, (std::vector<const Instance*>{first->instance, second->instance, first->instance}));
  EXPECT_EQ(slot->usePosition, 3u);
  EXPECT_EQ(HolderVariable(*hero->owner, "dual_weapon_fire_control"), 1.0f) << "3 modulo 2 counted items";

  notices.prepare = false;  // the player makes no request: nothing sent, the turn stays
  EXPECT_FALSE(hero->NotifyEquippedSlotItems(false));
  EXPECT_EQ(slot->usePosition, 3u);
}

// Mode 9 admits both bows. The return value is true exactly when at least one item was asked, so
// the none mode and the holder who is no player both give false.
TEST_F(LoadoutsFromInventory, UseModesAdmitTheirItemsAndOnlyAPlayerIsAsked) {
  struct Case {
    const char* name;
    uint32_t mode;
    bool player;
    std::vector<int> asked;  ///< 0 the first bow, 1 the second
  };
  const Case cases[] = {
      {"all", 9, true, {0, 1}},
      {"first", zyn::kUseFirst, true, {0}},
      {"second", zyn::kUseSecond, true, {1}},
      {"none", zyn::kUseNone, true, {}},
      {"all, but the holder is no player", 9, false, {}},
  };
  ArmPlayer();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The set is emptied for each case, since the last one needs the same holder not to be a
    // player.
    players.players = {};
    if (c.player) players.players = {hero->owner};
    slot->useMode = c.mode;
    notices.prepared.clear();
    EXPECT_EQ(hero->NotifyEquippedSlotItems(false), !c.asked.empty());
    std::vector<const Instance*> expected;
    for (int which : c.asked) expected.push_back(which == 0 ? first->instance : second->instance);
    EXPECT_EQ(notices.prepared, expected);
    EXPECT_EQ(slot->usePosition, 0u) << "only the in-turn mode advances";
  }
  // No slot has key 0, so the walk ends before any mode is looked at.
  hero->currentSlotKey = 0;
  EXPECT_FALSE(hero->NotifyEquippedSlotItems(false)) << "no current slot";
}

// Mode 9 would admit both bows, so leaving out the first is due to its missing hand-1 loadout
// alone. The second bow goes from loadout 0 to 2 as part of the call.
TEST_F(LoadoutsFromInventory, SecondHandSkipsAWeaponWithoutOneAndSelectsItOtherwise) {
  ArmPlayer();
  slot->useMode = 9;
  ASSERT_EQ(second->handLoadouts[1], 2) << "the bow's rope arrows are its hand-1 loadout";
  first->handLoadouts[1] = zyn::kNoLoadout;
  EXPECT_TRUE(hero->NotifyEquippedSlotItems(true));
  EXPECT_EQ(notices.prepared, (std::vector<const Instance*>{second->instance}));
  EXPECT_EQ(second->selectedLoadout, 2) << "the second hand's loadout is selected before the use";
  EXPECT_EQ(first->selectedLoadout, 0);
}

TEST_F(LoadoutsFromInventory, TheInstanceLoadedForTheKindIsUsedInPlaceOfItsWeaponButANockedArrowIsNot) {
  ArmPlayer();
  slot->useMode = zyn::kUseFirst;
  // An arrow nocked on the string is the bow's to fire: the bow is asked.
  Instance& arrow = Make(20);
  // A loaded projectile alone does not redirect the use; compare the shared section set up further
  // down, which does.
  first->loadedProjectile = arrow.handle;
  EXPECT_TRUE(hero->NotifyEquippedSlotItems(false));
  EXPECT_EQ(notices.prepared, (std::vector<const Instance*>{first->instance}));
  // The shared section its current kind's link names stands in for it.
  RecordingWeaponParts parts;
  // Installed only for the second half, so the nocked arrow above is judged with the parts that
  // were in place before.
  zyn::ScopedService<zyn::WeaponParts> useParts{zyn::WeaponPartsSlot(), parts};
  auto* link = const_cast<zyn::WeaponAmmoSlot*>(&first->GetSelectedLoadout()->ammoSlots[0]);
  link->shared = 1;
  link->sectionIndex = 1;
  // The link counts only while the weapon's current ammunition key matches it, so the key is
  // copied from the link.
  first->ammoKey = link->ammoKey;
  Instance& launcher = Make(21);
  parts.sections[{first->instance, 1}] = &launcher;
  notices.prepared.clear();
  EXPECT_TRUE(hero->NotifyEquippedSlotItems(false));
  EXPECT_EQ(notices.prepared, (std::vector<const Instance*>{&launcher}));
}

// The slot holds three items, but positions are given only to those that count: the first bow gets
// 0, the locked one gets none and the last gets 1. The second-item mode therefore reaches the
// third item.
TEST_F(LoadoutsFromInventory, ALockedItemNeitherCountsNorTakesAPosition) {
  hero = &Character(1);
  players.players = {hero->owner};
  first = &Bow(10);
  hero->AddItem(first->instance, true);
  WeaponComponent& locked = Bow(11);
  // The flag is set before AddItem, so the bow is already locked when the slot takes it in.
  locked.instance->flags |= Instance::kAttached;  // flagged, and the definition does not admit it
  second = &Bow(12);
  hero->AddItem(locked.instance, true);
  hero->AddItem(second->instance, true);
  hero->currentSlotKey = kBowObject;
  slot = hero->FindSlot(kBowObject);
  ASSERT_EQ(slot->itemCount, 3u);
  slot->useMode = zyn::kUseSecond;
  EXPECT_TRUE(hero->NotifyEquippedSlotItems(false));
  EXPECT_EQ(notices.prepared, (std::vector<const Instance*>{second->instance})) << "position 1 is the third item";
}

// A refresh repairs the loadouts remembered per hand and leaves the selection alone. Only
// kNoLoadout counts as having none, so -5 stays. Index 7 is read as the last of three entries,
// loadout 2, which is for hand 1, so hand 0 gets 0 instead.
TEST_F(LoadoutsFromInventory, SlotRefreshMendsOnlyHandsWithoutLoadoutOrOnTheOtherHand) {
  struct Case {
    const char* name;
    int16_t hand0, hand1;
    int16_t expected0, expected1;
  };
  // Loadouts 0 and 1 are for hand 0, loadout 2 for hand 1.
  const Case cases[] = {
      {"none on either hand", zyn::kNoLoadout, zyn::kNoLoadout, 0, 2},
      {"both on the other hand", 2, 0, 0, 2},
      {"both on their own hand", 1, 2, 1, 2},
      {"another negative value stays", -5, 2, -5, 2},
      {"an index past the end is its last entry's: the other hand", 7, 2, 0, 2},
  };
  ArmPlayer();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    first->handLoadouts[0] = c.hand0;
    first->handLoadouts[1] = c.hand1;
    // Set to 1, a value that no repaired hand receives, so a refresh that also selected a loadout
    // would show.
    first->selectedLoadout = 1;
    hero->RefreshSlotLoadouts();
    EXPECT_EQ(first->handLoadouts[0], c.expected0);
    EXPECT_EQ(first->handLoadouts[1], c.expected1);
    EXPECT_EQ(first->selectedLoadout, 1) << "nothing is selected";
  }
}

TEST_F(LoadoutsFromInventory, EquippingAStowedBowDrawsItsWeapon) {
  ArmPlayer();
  zyn::InventoryMemberComponent& member = Member(*first->instance);
  member.Stow(hero, true);
  ASSERT_EQ(first->carryState, zyn::kWeaponStateHolstered);
  // The counter is created after the stow, so it sees only what equipping sends.
  EventCount drawn("ObjTrans_40", *first->instance);
  // Cleared so that the single entry found afterwards must come from Equip.
  first->shotTimeCount = 0;
  member.Equip(hero, nullptr, 0);
  EXPECT_EQ(member.state, zyn::MemberState::kEquipped);
  EXPECT_EQ(first->carryState, zyn::kWeaponStateCarried);
  EXPECT_EQ(drawn.count, 1);
  EXPECT_EQ(first->shotTimeCount, 1u) << "fire times reset: one entry, so the next shot is not delayed";
}

}  // namespace from_inventory_test
}  // namespace weapon_test
