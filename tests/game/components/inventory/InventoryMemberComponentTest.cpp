// The carry states of a held item: the state a holder gives, stowing into slot references,
// animation-event priorities, presence by record (hidden without ammunition until a pickup),
// capabilities given to the holder, pending actions, and the slot list's use modes.
#include "game/components/inventory/InventoryMemberComponent.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/instance/InstanceArray.h"
#include "game/components/inventory/ItemDefinitionData.h"
#include "tests/game/components/inventory/InventoryFixtures.h"

namespace inventory_test {

using zyn::InventoryComponent;
using zyn::InventoryMemberComponent;
using zyn::InventorySlotItems;
using zyn::MemberState;

using MemberStates = InventoryWorld;

TEST_F(MemberStates, TakingAnItemGivesTheStateItsDefinitionAsks) {
  struct Case {
    const char* name;
    uint8_t stowWhenTaken;
    uint8_t holsterOnTake;
    bool stowAllowed;
    MemberState expected;
  };
  const Case cases[] = {
      {"plain: in the hand", 0, 0, true, MemberState::kEquipped},
      {"holster on take", 0, 1, true, MemberState::kHolstered},
      {"stow when taken", 1, 0, true, MemberState::kStowed},
      {"stow when taken, stowing not allowed", 1, 1, false, MemberState::kHolstered},
  };
  uint32_t id = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InventoryComponent& hero = Character(id++);
    packer::ItemDefinitionContents contents = PlainItem(1);
    contents.fields.stowWhenTaken = c.stowWhenTaken;
    contents.fields.holsterOnTake = c.holsterOnTake;
    contents.slotKeys = {1, 2};
    Instance& item = Item(id++, 300, Definition(contents));
    ASSERT_TRUE(hero.AddMember(&item, c.stowAllowed));
    InventoryMemberComponent& member = Member(item);
    EXPECT_EQ(member.state, c.expected);
    EXPECT_EQ(member.currentRecord, member.RecordOf(c.expected));
    EXPECT_EQ(member.recordPlayed, 1);
    const bool stowed = c.expected == MemberState::kStowed;
    EXPECT_EQ(hero.GetCarriedObject(1) == &item, stowed) << "a stowed item takes its slot references";
    EXPECT_EQ(hero.GetCarriedObject(2) == &item, stowed);
    EXPECT_EQ(hero.GetCarriedObject(0), nullptr);
  }
}

TEST_F(MemberStates, EquippingAStowedItemGivesUpItsSlotReferencesAndDrawsItsWeapon) {
  InventoryComponent& hero = Character(1);
  packer::ItemDefinitionContents contents = PlainItem(1);
  contents.fields.stowWhenTaken = 1;
  contents.slotKeys = {0};
  Instance& bow = Item(10, 300, Definition(contents));
  FakeWeapon& weapon = weapons.Make(bow);
  hero.AddItem(&bow, true);
  ASSERT_EQ(Member(bow).state, MemberState::kStowed);
  EXPECT_EQ(weapon.stows, 1u);
  EXPECT_EQ(weapon.animSetRefreshes, 1u) << "a weapon that joins stowed re-applies its animation sets";
  EXPECT_EQ(hero.GetCarriedPortable(), &bow);
  Member(bow).Equip(&hero, nullptr, 0);
  EXPECT_EQ(Member(bow).state, MemberState::kEquipped);
  EXPECT_EQ(weapon.unstows, 1u);
  EXPECT_EQ(hero.GetCarriedPortable(), nullptr);
  Member(bow).Equip(&hero, nullptr, 0);
  EXPECT_EQ(weapon.unstows, 1u) << "equipping in the hand again only plays the record";
}

TEST_F(MemberStates, StowChoosesTheAlternativeSlotKeysByVariant) {
  struct Case {
    const char* name;
    uint8_t multiSlot;
    uint8_t variant;
    uint8_t unlessVariant;  // definition byte 348
    uint8_t onVariant;      // definition byte 349
    uint32_t expectedKey;
  };
  const Case cases[] = {
      {"single-slot: the default list", 0, 1, 0, 1, 0},
      {"multi-slot, variant set, second list allowed", 1, 1, 0, 1, 3},
      {"multi-slot, variant set, no second list: first list", 1, 1, 0, 0, 2},
      {"multi-slot, variant equal to byte 348: the default list", 1, 0, 0, 1, 0},
      {"multi-slot, variant differing from byte 348: first list", 1, 0, 1, 0, 2},
  };
  uint32_t id = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InventoryComponent& hero = Character(id++);
    packer::ItemDefinitionContents contents = PlainItem(1);
    contents.slotKeys = {0};
    contents.alternateKeys = {2};
    contents.secondAlternateKeys = {3};
    Instance& item = Item(id++, 300, Definition(contents));
    hero.AddMember(&item, false);
    InventoryMemberComponent& member = Member(item);
    // The writer marks both alternative lists present; the case says which bytes are set.
    const_cast<zyn::ItemDefinition*>(member.definition)->stowed.alternateUnlessVariant = c.unlessVariant;
    const_cast<zyn::ItemDefinition*>(member.definition)->stowed.alternateOnVariant = c.onVariant;
    member.multiSlot = c.multiSlot;
    member.slotVariant = c.variant;
    member.Stow(&hero, true);
    EXPECT_EQ(member.state, MemberState::kStowed);
    for (uint32_t key = 0; key < zyn::kSlotReferenceKeys; ++key)
      EXPECT_EQ(hero.GetCarriedObject(key) == &item, key == c.expectedKey) << key;
  }
}

TEST_F(MemberStates, AnimationEventOfLowerPriorityThanTheCurrentRecordIsRefused) {
  InventoryComponent& hero = Character(1);
  auto low = std::make_unique<uint32_t>(11);
  auto high = std::make_unique<uint32_t>(12);
  auto unknown = std::make_unique<uint32_t>(13);
  packer::ItemDefinitionContents contents = PlainItem(1);
  zyn::MemberStateRecord event = packer::PlainStateRecord();
  event.priority = 1;
  event.animation = 40;
  contents.animEvents = {event, event};
  contents.animEvents[1].priority = 5;
  contents.animEvents[1].animation = 41;
  contents.fields.equipped.priority = 3;
  zyn::ItemDefinition* definition = Definition(contents);
  const_cast<zyn::MemberStateRecord&>(definition->animEvents[0]).listener = low.get();
  const_cast<zyn::MemberStateRecord&>(definition->animEvents[1]).listener = high.get();
  Instance& item = Item(10, 300, definition);
  hero.AddMember(&item, true);
  InventoryMemberComponent& member = Member(item);
  ASSERT_EQ(member.state, MemberState::kEquipped);

  EXPECT_FALSE(member.OnAnimEvent(&hero, unknown.get()));
  EXPECT_FALSE(member.OnAnimEvent(&hero, nullptr));
  EXPECT_FALSE(member.OnAnimEvent(&hero, low.get())) << "priority 1 under the equipped record's 3";
  EXPECT_EQ(member.state, MemberState::kEquipped);
  EXPECT_TRUE(member.OnAnimEvent(&hero, high.get()));
  EXPECT_EQ(member.state, MemberState::kAnimating);
  EXPECT_EQ(member.animationListener, high.get());
  EXPECT_EQ(member.presence.animation, 41);
  EXPECT_TRUE(member.OnAnimEvent(&hero, high.get())) << "an equal priority replays";
  EXPECT_FALSE(member.OnAnimEvent(&hero, low.get()));
  member.Holster(&hero, nullptr, 0);
  EXPECT_EQ(member.state, MemberState::kAnimating) << "holstering while animating only plays the record";
}

TEST_F(MemberStates, RecordHidingWithoutAmmunitionFollowsTheHoldersCountEachFrame) {
  InventoryComponent& hero = Character(1);
  packer::ItemDefinitionContents contents = PlainItem(1);
  contents.fields.equipped.hideWithoutAmmo = 1;
  Instance& bow = Item(10, 300, Definition(contents));
  Instance& sling = Item(11, 301, Definition(contents));
  FakeWeapon& fed = weapons.Make(bow);
  fed.ammoKey = 0x51;
  fed.fedFromInventory = true;
  FakeWeapon& own = weapons.Make(sling);  // carries its own ammunition
  own.ammoKey = 0x52;
  hero.AddItem(&bow, true);
  hero.AddItem(&sling, true);
  EXPECT_FALSE(Member(bow).presence.visible);
  EXPECT_TRUE(Member(sling).presence.visible);
  EXPECT_TRUE(Member(bow).presence.collidable);

  hero.ammoCounts.FindOrInsert(0x51) = 4;  // a pickup
  zyn::UpdateAllInventoryMembers();
  EXPECT_TRUE(Member(bow).presence.visible);
  hero.ammoCounts.FindOrInsert(0x51) = 0;
  zyn::UpdateAllInventoryMembers();
  EXPECT_FALSE(Member(bow).presence.visible);
}

TEST_F(MemberStates, ActiveRecordsGiveTheHolderTheItemsCapabilitiesUntilDropped) {
  InventoryComponent& hero = Character(1);
  zyn::CapabilitiesComponent* capabilities = zyn::CreateCapabilitiesComponent(*hero.owner, nullptr);
  ASSERT_NE(capabilities, nullptr);
  packer::ItemDefinitionContents contents = PlainItem(1);
  contents.capabilities = {21, zyn::kNoCapability, 22};
  contents.fields.stowed.active = 0;
  Instance& item = Item(10, 300, Definition(contents));
  hero.AddItem(&item, true);
  EXPECT_TRUE(capabilities->Has(21));
  EXPECT_TRUE(capabilities->Has(22));
  EXPECT_EQ(capabilities->items.Count(), 2u);
  Member(item).Stow(&hero, true);
  EXPECT_EQ(capabilities->items.Count(), 0u) << "an inactive record takes them";
  Member(item).Equip(&hero, nullptr, 0);
  EXPECT_TRUE(capabilities->Has(21));
  hero.RemoveSlotItems(300);
  EXPECT_EQ(capabilities->items.Count(), 0u) << "dropped: taken";
  EXPECT_EQ(Member(item).state, MemberState::kNone);
}

TEST_F(MemberStates, PendingActionsApplyThroughTheHoldersInventory) {
  InventoryComponent& hero = Character(1);
  Instance& item = Item(10, 300, Definition(PlainItem(1)));
  InventoryMemberComponent& loose = Member(Item(11, 301, Definition(PlainItem(2))));
  hero.AddItem(&item, true);
  const struct {
    uint32_t action;
    MemberState expected;
  } cases[] = {{zyn::kPendingStow, MemberState::kStowed},
               {zyn::kPendingHolster, MemberState::kHolstered},
               {zyn::kPendingEquip, MemberState::kEquipped}};
  for (const auto& c : cases) {
    Member(item).pendingAction = c.action;
    hero.ApplyAllPendingActions();
    EXPECT_EQ(Member(item).state, c.expected) << c.action;
  }
  loose.pendingAction = zyn::kPendingStow;
  loose.ApplyPendingAction();
  EXPECT_EQ(loose.state, MemberState::kNone) << "without a holder nothing happens";
}

TEST_F(MemberStates, DestroyedMemberTakesItsSlotWhenTheDefinitionSaysSo) {
  InventoryComponent& hero = Character(1);
  packer::ItemDefinitionContents contents = PlainItem(1);
  contents.fields.removeSlotOnDestroy = 1;
  Instance& flare = Item(10, 300, Definition(contents));
  Instance& rope = Item(11, 301, Definition(PlainItem(2)));
  hero.AddItem(&flare, true);
  hero.AddItem(&rope, true);
  zyn::RemoveInventoryMemberComponent(flare);
  zyn::RemoveInventoryMemberComponent(rope);
  zyn::EraseUniqueId(rope);
  zyn::FreeInstanceSlot(rope.handle.slotIndex);  // the rope is gone; its slot keeps a stale handle
  EXPECT_EQ(hero.FindSlot(300), nullptr);
  ASSERT_NE(hero.FindSlot(301), nullptr) << "a slot whose item is gone stays";
  EXPECT_EQ(hero.GetSlotInstance(301), nullptr);
  EXPECT_EQ(hero.GetSlotItemType(301), -1);
  hero.CommitItemStates();  // the walk still visits it
  EXPECT_EQ(hero.SlotCount(), 1u);
}

// ---- Use modes of a slot ------------------------------------------------------------------

TEST(SlotUseModes, PositionsAdmittedAndPublishedByMode) {
  struct Case {
    const char* name;
    uint32_t mode;
    int32_t counted;
    uint32_t usePosition;
    bool admits[3];
    float published;
  };
  const Case cases[] = {
      {"in turn", zyn::kUseInTurn, 2, 5, {false, true, false}, 1.0f},
      {"in turn, nothing counted", zyn::kUseInTurn, 0, 5, {false, false, false}, 0.0f},
      {"none", zyn::kUseNone, 2, 0, {false, false, false}, zyn::kPublishedNone},
      {"first", zyn::kUseFirst, 2, 0, {true, false, false}, zyn::kPublishedFirst},
      {"second", zyn::kUseSecond, 2, 0, {false, true, false}, zyn::kPublishedSecond},
      {"any other: all", 9, 2, 0, {true, true, true}, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InventorySlotItems slot;
    slot.useMode = c.mode;
    slot.countedItems = c.counted;
    slot.usePosition = c.usePosition;
    for (uint32_t position = 0; position < 3; ++position) {
      EXPECT_EQ(slot.AdmitsPosition(position), c.admits[position]) << position;
      EXPECT_EQ(InventoryComponent::IsSlotItemSelected(slot, position), c.admits[position]) << position;
    }
    EXPECT_EQ(slot.PublishedPosition(), c.published);
  }
}

}  // namespace inventory_test
