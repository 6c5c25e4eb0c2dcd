// Slot selection and equipping: the announce rule, selection applied at once, cycling through
// usable weapons, kinds and quick-select slots in map order, the selection lock, required
// traits, the holster path, and the activation listeners.
#include <gtest/gtest.h>

#include <vector>

#include "engine/instance/componentcore/InstanceComponents.h"
#include "tests/game/components/inventory/InventoryFixtures.h"

namespace inventory_test {

using zyn::InventoryComponent;
using zyn::MemberState;

namespace selection_test {

std::vector<uint32_t> g_messages;  // the selection messages the owner received

void Capture(Instance*, uint32_t id, const void*) {
  // Other messages to the owner are dropped, so a test can compare the whole list with the
  // selection messages it expects.
  if (id == zyn::kMsgSlotSelectionChanged || id == zyn::kMsgSlotReselected) g_messages.push_back(id);
}

constexpr uint32_t kChanged = zyn::kMsgSlotSelectionChanged;
constexpr uint32_t kReselected = zyn::kMsgSlotReselected;

}  // namespace selection_test

class InventorySelection : public InventoryWorld {
 protected:
  void SetUp() override {
    InventoryWorld::SetUp();
    // The list is global and would otherwise carry messages over from an earlier test.
    selection_test::g_messages.clear();
  }
  /// A character whose selection messages are captured.
  InventoryComponent& Hero(uint32_t uniqueId) {
    InventoryComponent& hero = Character(uniqueId);
    zyn::GetObjectComponent(hero.owner)->handlers.message = selection_test::Capture;
    return hero;
  }
  /// Items of objects 300, 301, 302 (kinds 1, 2, 3; quick-select slots 1, 3, 5) taken in; the
  /// keys in map order.
  std::vector<uint32_t> ThreeItems(InventoryComponent& hero) {
    for (uint32_t i = 0; i < 3; ++i) {
      packer::ItemDefinitionContents contents = PlainItem(static_cast<int32_t>(i + 1));
      // The quick-select slot is kept in kindMatchValue. For i = 2 this gives kind 3, object 302
      // and quick-select slot 5, so the three numbers never coincide by position and a mix-up
      // shows.
      contents.fields.kindMatchValue = 1 + 2 * i;
      // The items are stored by i, not by map order, and the ids 10 to 12 are fixed, so a test can
      // call this for one character only.
      items[i] = &Item(10 + i, 300 + i, Definition(contents));
      hero.AddItem(items[i], true);
    }
    return SlotOrder(hero);
  }
  /// The item is a weapon that shoots (or not).
  void Usable(const Instance& item, bool usable) {
    FakeWeapon& weapon = weapons.Make(item);
    // The weapon is fed from the inventory and these tests hold no ammunition, so the loaded round
    // alone decides whether it can shoot.
    weapon.fedFromInventory = true;
    weapon.loadedRound = usable;
  }

  Instance* items[3] = {};
};

TEST_F(InventorySelection, SelectingAnnouncesAChangeOrAReselection) {
  InventoryComponent& hero = Hero(1);
  // The hero carries nothing, so SelectSlotKey accepts a key that has no slot. SelectSlot at the
  // end of this test does look for the slot and leaves the selection alone without one.
  hero.SelectSlotKey(300, false);
  EXPECT_EQ(hero.selectedSlotKey, 300u);
  EXPECT_EQ(hero.previousSelectedSlotKey, 0u);
  hero.SelectSlotKey(301, false);
  EXPECT_EQ(hero.previousSelectedSlotKey, 300u);
  hero.SelectSlotKey(301, false);
  EXPECT_EQ(hero.previousSelectedSlotKey, 300u) << "a reselection leaves the previous key";
  using selection_test::kChanged;
  EXPECT_EQ(selection_test::g_messages, (std::vector<uint32_t>{kChanged, kChanged, selection_test::kReselected}));

  selection_test::g_messages.clear();
  // The second argument applies the selection at once: the keys move as before, with 301 becoming
  // the previous one, but no message goes to the owner.
  EXPECT_TRUE(hero.SelectSlotKey(302, true));
  EXPECT_EQ(hero.selectedSlotKey, 302u);
  EXPECT_EQ(hero.previousSelectedSlotKey, 301u);
  EXPECT_TRUE(selection_test::g_messages.empty()) << "applied at once: silent";
  hero.SelectSlot(999, false);
  EXPECT_EQ(hero.selectedSlotKey, 302u) << "SelectSlot needs the slot";
}

TEST_F(InventorySelection, SelectionAppliedAtOnceSwitchesTheSlotsOfAPlayerObjectOnly) {
  zyn::ObjectData playerObject;
  playerObject.flagWord = zyn::ObjectData::kPlayerObject;
  for (const bool player : {true, false}) {
    SCOPED_TRACE(player ? "a player object" : "another owner");
    InventoryComponent& hero = Hero(player ? 1 : 2);
    // The owner's own object data is kept and put back at the end of the pass, because
    // playerObject is a local of this test.
    const zyn::ObjectData* own = hero.owner->objectData;
    if (player) hero.owner->objectData = &playerObject;
    Instance& bow = Item(player ? 10 : 11, 300, Definition(PlainItem(1)));
    hero.AddItem(&bow, true);
    // The bow is stowed first so that a switch can be seen: for the player object it ends
    // equipped, for the other owner it stays stowed although the selection changed as well.
    Member(bow).Stow(&hero, false);
    ASSERT_EQ(Member(bow).state, MemberState::kStowed);
    hero.SelectSlotKey(300, true);
    EXPECT_EQ(hero.selectedSlotKey, 300u);
    EXPECT_EQ(Member(bow).state, player ? MemberState::kEquipped : MemberState::kStowed);
    hero.owner->objectData = own;
  }
  EXPECT_TRUE(selection_test::g_messages.empty());
}

TEST_F(InventorySelection, NextAndPreviousUsableWeaponWalkTheMapOrderWrapping) {
  InventoryComponent& hero = Hero(1);
  const std::vector<uint32_t> order = ThreeItems(hero);
  for (Instance* item : items) Usable(*item, false);
  const auto itemOf = [&](uint32_t key) { return hero.GetSlotInstance(key); };
  // Only the middle position can shoot. The next search goes all the way round and tests the
  // selected slot last, so it selects it again; the previous search stops before the selected slot
  // and finds nothing.
  Usable(*itemOf(order[1]), true);
  EXPECT_TRUE(hero.SelectNextUsableWeapon(nullptr)) << "none selected: from the first";
  EXPECT_EQ(hero.selectedSlotKey, order[1]);
  EXPECT_TRUE(hero.SelectNextUsableWeapon(nullptr)) << "the only usable one is selected again";
  EXPECT_EQ(selection_test::g_messages.back(), selection_test::kReselected);
  EXPECT_FALSE(hero.SelectPreviousUsableWeapon(nullptr)) << "the selected one is not tested";

  Usable(*itemOf(order[2]), true);
  // Position 0 still cannot shoot, so both walks have to pass over it: backwards from 1 through 0
  // to 2, then forwards from 2 through 0 to 1.
  EXPECT_TRUE(hero.SelectPreviousUsableWeapon(nullptr)) << "backwards from 1 wraps to 2";
  EXPECT_EQ(hero.selectedSlotKey, order[2]);
  EXPECT_TRUE(hero.SelectNextUsableWeapon(nullptr)) << "forwards from 2 wraps to 1";
  EXPECT_EQ(hero.selectedSlotKey, order[1]);

  InventoryComponent& empty = Hero(2);
  EXPECT_FALSE(empty.SelectNextUsableWeapon(nullptr));
  EXPECT_FALSE(empty.SelectPreviousUsableWeapon(nullptr));
}

TEST_F(InventorySelection, NextOfKindHonoursTheLockQuickSlotDoesNot) {
  InventoryComponent& hero = Hero(1);
  const std::vector<uint32_t> order = ThreeItems(hero);
  // Minus one accepts any kind, so repeated calls step through the slots in map order. A real kind
  // goes to the next slot of that kind wherever it lies.
  EXPECT_TRUE(hero.SelectNextOfKind(-1));
  EXPECT_EQ(hero.selectedSlotKey, order[0]) << "none selected, any kind: the first slot";
  EXPECT_TRUE(hero.SelectNextOfKind(-1));
  EXPECT_EQ(hero.selectedSlotKey, order[1]);
  EXPECT_TRUE(hero.SelectNextOfKind(3));
  EXPECT_EQ(hero.selectedSlotKey, 302u);
  EXPECT_FALSE(hero.SelectNextOfKind(9)) << "no slot of the kind";

  hero.selectionLock = 1;
  EXPECT_FALSE(hero.SelectNextOfKind(1));
  EXPECT_EQ(hero.selectedSlotKey, 302u);
  EXPECT_TRUE(hero.SelectNextOfQuickSlot(1)) << "the quick slot ignores the lock";
  EXPECT_EQ(hero.selectedSlotKey, 300u);
  hero.selectionLock = 0;

  // The flagged item is the one of kind 2 and quick-select slot 3, so both selectors aim at the
  // same slot 301 and differ only in whether they test the flag.
  items[1]->flags |= Instance::kCorpse;
  EXPECT_FALSE(hero.SelectNextOfKind(2)) << "a matched item flagged 0x4000";
  EXPECT_TRUE(hero.SelectNextOfQuickSlot(3)) << "not tested for the quick slot";
  EXPECT_EQ(hero.selectedSlotKey, 301u);
  items[1]->flags &= static_cast<uint16_t>(~Instance::kCorpse);

  EXPECT_TRUE(hero.SelectRespawnWeapon());
  EXPECT_EQ(hero.selectedSlotKey, 302u) << "quick-select slot 5 first";
  // The count covers the whole test, so just one of all the selections made above asked for a
  // refresh of the current weapon.
  EXPECT_EQ(game.currentWeaponRefreshes, 1u);
}

TEST_F(InventorySelection, EquippingNeedsTheRequiredTraitsAndTypeThreeWithoutSelectionTakesNoHolsterPath) {
  InventoryComponent& hero = Hero(1);
  packer::ItemDefinitionContents locked = PlainItem(5);
  // The definition demands trait 70, which this hero was never given. Both EquipSlotKey and
  // SetCurrentSlot must therefore leave the current slot at 0.
  locked.stowTraits = {70};
  Instance& gated = Item(20, 310, Definition(locked));
  hero.AddItem(&gated, true);
  hero.currentSlotKey = 0;
  EXPECT_FALSE(hero.EquipSlotKey(310, true, true));
  EXPECT_EQ(hero.currentSlotKey, 0u) << "a required trait missing changes nothing";
  hero.SetCurrentSlot(310);
  EXPECT_EQ(hero.currentSlotKey, 0u);

  struct Case {
    const char* name;
    int32_t type;
    uint32_t previousSelected;
    MemberState fromState;
  };
  const Case cases[] = {
      {"type 3, no earlier selection: equipped", 3, 0, MemberState::kEquipped},
      {"type 3 after a selection: holstered", 3, 312, MemberState::kHolstered},
      {"another type: holstered", 4, 0, MemberState::kHolstered},
  };
  uint32_t id = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InventoryComponent& other = Hero(id);
    packer::ItemDefinitionContents fromContents = PlainItem(2);
    fromContents.fields.holsterOnTake = 1;
    Instance& from = Item(id + 1, 311, Definition(fromContents));
    Instance& to = Item(id + 2, 312, Definition(PlainItem(3)));
    Instance& four = Item(id + 3, 313, Definition(PlainItem(4)));
    other.AddItem(&from, true);
    other.AddItem(&to, true);
    other.AddItem(&four, true);
    other.currentSlotKey = 311;
    other.previousSelectedSlotKey = c.previousSelected;
    // A nonzero entry works only as a switch. It empties the current slot and makes 311, the slot
    // of the from item, the previous selection; the 312 of the table is overwritten and not used
    // further.
    if (c.previousSelected != 0) other.currentSlotKey = 0, other.previousSelectedSlotKey = 311;
    // The from item starts out equipped, so kEquipped in the first case means that it was left
    // alone and kHolstered that it went through the holster path.
    Member(from).Equip(&other, nullptr, 0);
    other.RequestEquipItemOfType(c.type);
    EXPECT_EQ(Member(from).state, c.fromState);
    EXPECT_EQ(other.currentSlotKey, c.type == 3 ? 312u : 313u);
    EXPECT_EQ(Member(c.type == 3 ? to : four).state, MemberState::kStowed) << "the target is stowed";
    // Each pass uses four ids, one for the character and three for its items.
    id += 4;
  }
}

TEST_F(InventorySelection, ActivationListenersAreRememberedAndResetToTheDefault) {
  InventoryComponent& hero = Hero(1);
  ThreeItems(hero);
  // The listeners are only compared by address, so plain variables will do.
  const int listenerA = 0;
  const int listenerB = 0;
  EXPECT_TRUE(hero.ActivateSlots(&listenerA, false, false, false));
  EXPECT_EQ(hero.currentListener, &listenerA);
  EXPECT_EQ(hero.rememberedListener, nullptr);
  // The second argument also stores the listener in rememberedListener; the call before it passed
  // false and left that null.
  hero.ActivateSlots(&listenerB, true, false, false);
  EXPECT_EQ(hero.rememberedListener, &listenerB);
  EXPECT_EQ(game.activationNotices, 0u) << "offline the HUD is not told";
  hero.previousListener = &listenerA;
  // The previous listener is used up by the reset: it becomes the current one and its own field is
  // cleared, so a second reset could not return to it.
  hero.ResetActivation();
  EXPECT_EQ(hero.currentListener, &listenerA) << "no default: the previous listener";
  EXPECT_EQ(hero.previousListener, nullptr);
}

TEST_F(InventorySelection, WeaponIdSelectsItsItemsSlotRemembersAndClearsItemSelections) {
  InventoryComponent& hero = Hero(5);
  packer::ItemDefinitionContents contents = PlainItem(4);
  contents.fields.itemId = 77;
  Instance& bow = Item(20, 310, Definition(contents));
  hero.AddItem(&bow, true);
  hero.SelectWeaponId(12, false, false);
  EXPECT_EQ(hero.currentWeaponId, 12);
  EXPECT_EQ(hero.selectedSlotKey, 0u) << "no item has id 12: only the id changes";
  // The id is replaced and the old one, 12, is kept because the second argument is true. An item
  // with id 77 is carried, so this time the slot selection follows, to 310.
  hero.SelectWeaponId(77, true, false);
  EXPECT_EQ(hero.currentWeaponId, 77);
  EXPECT_EQ(hero.rememberedWeaponId, 12) << "remembering keeps the id it replaced";
  EXPECT_EQ(hero.selectedSlotKey, 310u) << "the slot of the item with the id is selected";
  // The third argument marks a return to an earlier id, which empties the remembered one.
  hero.SelectWeaponId(12, false, true);
  EXPECT_EQ(hero.currentWeaponId, 12);
  EXPECT_EQ(hero.rememberedWeaponId, 0) << "restored: forgotten";

  // A nonzero position is planted first, so the zero afterwards must come from the clearing.
  hero.FindSlot(310)->usePosition = 3;
  hero.ClearItemSelections();
  EXPECT_EQ(hero.FindSlot(310)->usePosition, 0u);
}

}  // namespace inventory_test
