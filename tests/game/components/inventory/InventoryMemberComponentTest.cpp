// The carry states of a held item: the state a holder gives, stowing into slot references,
// animation-event priorities, presence by record (hidden without ammunition until a pickup),
// capabilities given to the holder, pending actions, and the slot list's use modes.
#include "game/components/inventory/InventoryMemberComponent.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/instance/InstanceArray.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/lifecycle/InstanceActivationParts.h"
#include "engine/instance/uber/UberObjectComposite.h"
#include "game/components/inventory/HeldItemDeactivation.h"
#include "game/components/inventory/ItemDefinitionData.h"
#include "tests/game/components/inventory/InventoryFixtures.h"

namespace inventory_test {

using zyn::InventoryComponent;
using zyn::InventoryMemberComponent;
using zyn::InventorySlotItems;
using zyn::MemberState;

using MemberStates = InventoryWorld;

/// The animations played on instances through their animation requests.
class PlayedAnimations final : public zyn::InstanceActivationParts {
 public:
  void StopAnimationGraph(Instance&) override {}
  void TellAnimation(Instance&, const char*) override {}
  void SetFlammableActive(Instance&, bool) override {}
  bool FindCollideFlags(Instance&, uint32_t&) override { return false; }
  void SetCollideFlags(Instance&, uint32_t) override {}
  void SwitchCollision(Instance&, bool) override {}
  void ResetCollideState(Instance&) override {}
  // The one override that records anything; the others do nothing or answer false. The instance
  // and the animation number are kept in the order of playing, so a replay shows as a second
  // entry.
  void PlayLayeredAnimation(Instance& instance, const zyn::AnimPlayRequest& request) override {
    played.push_back({&instance, request.animation});
  }
  void HideDrawable(Instance&) override {}
  bool IsDrawableHidden(Instance&) override { return false; }
  std::vector<std::pair<const Instance*, uint32_t>> played;
};

TEST_F(MemberStates, TakingAnItemGivesTheStateItsDefinitionAsks) {
  struct Case {
    const char* name;
    uint8_t stowWhenTaken;
    uint8_t holsterOnTake;
    bool stowAllowed;
    MemberState expected;
  };
  // Stowing is tried first, then holstering, then the hand. The last case sets both bytes: stowing
  // would win, but the caller does not allow it, so the item falls back to the holster.
  const Case cases[] = {
      {"plain: in the hand", 0, 0, true, MemberState::kEquipped},
      {"holster on take", 0, 1, true, MemberState::kHolstered},
      {"stow when taken", 1, 0, true, MemberState::kStowed},
      {"stow when taken, stowing not allowed", 1, 1, false, MemberState::kHolstered},
  };
  uint32_t id = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One counter serves characters and items, because each needs a unique id of its own: the
    // first case uses 1 and 2, the second 3 and 4.
    InventoryComponent& hero = Character(id++);
    packer::ItemDefinitionContents contents = PlainItem(1);
    contents.fields.stowWhenTaken = c.stowWhenTaken;
    contents.fields.holsterOnTake = c.holsterOnTake;
    // Two keys show that a stowed item takes every reference it lists, while key 0, not listed,
    // stays empty.
    contents.slotKeys = {1, 2};
    Instance& item = Item(id++, 300, Definition(contents));
    ASSERT_TRUE(hero.AddMember(&item, c.stowAllowed));
    InventoryMemberComponent& member = Member(item);
    EXPECT_EQ(member.state, c.expected);
    // State and record must move together. The current record is the one belonging to the new
    // state, and recordPlayed shows that it was applied on joining.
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
  // The item lists key 0, and GetCarriedPortable answers with it while it is stowed there, so that
  // call shows when the reference is taken and given up.
  contents.slotKeys = {0};
  Instance& bow = Item(10, 300, Definition(contents));
  FakeWeapon& weapon = weapons.Make(bow);
  hero.AddItem(&bow, true);
  ASSERT_EQ(Member(bow).state, MemberState::kStowed);
  EXPECT_EQ(weapon.stows, 1u);
  EXPECT_EQ(weapon.animSetRefreshes, 1u) << "a weapon that joins stowed re-applies its animation sets";
  EXPECT_EQ(hero.GetCarriedPortable(), &bow);
  // Leaving the stowed state does two things: the slot reference is cleared and the weapon is told
  // to unstow. The repeated call further down starts from the equipped state, so neither is due
  // and the count stays 1.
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
  // The default list is used for a single-slot item, or when the variant equals byte 348.
  // Otherwise a set variant with byte 349 set takes the second list, and the rest take the first.
  // Variant 1 with bytes 0 and 1 gives key 3; with bytes 0 and 0 it gives key 2.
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
    // Each list holds one key that no other list has, so the key that ends up taken tells which
    // list was chosen.
    contents.slotKeys = {0};
    contents.alternateKeys = {2};
    contents.secondAlternateKeys = {3};
    Instance& item = Item(id++, 300, Definition(contents));
    hero.AddMember(&item, false);
    InventoryMemberComponent& member = Member(item);
    // The writer marks both alternative lists present; the case says which bytes are set.
    const_cast<zyn::ItemDefinition*>(member.definition)->stowed.alternateUnlessVariant = c.unlessVariant;
    const_cast<zyn::ItemDefinition*>(member.definition)->stowed.alternateOnVariant = c.onVariant;
    // The bytes and the member's slot values must be in place before Stow, which reads them to
    // choose the list. Stowing is refused on joining, so no reference is taken too early.
    member.multiSlot = c.multiSlot;
    member.slotVariant = c.variant;
    member.Stow(&hero, true);
    EXPECT_EQ(member.state, MemberState::kStowed);
    // Every key is checked, not just the expected one, so a reference taken from a second list as
    // well would fail.
    for (uint32_t key = 0; key < zyn::kSlotReferenceKeys; ++key)
      EXPECT_EQ(hero.GetCarriedObject(key) == &item, key == c.expectedKey) << key;
  }
}

TEST_F(MemberStates, AnimationEventOfLowerPriorityThanTheCurrentRecordIsRefused) {
  PlayedAnimations animations;
  zyn::ScopedService<zyn::InstanceActivationParts> useAnimations(zyn::InstanceActivationPartsSlot(), animations);
  InventoryComponent& hero = Character(1);
  // Listeners are told apart by address. The numbers they point to play no part; separate
  // allocations simply give three different pointers.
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
  // The listener is a pointer known only at run time, so it is written into the finished
  // definition, before any item is made from it.
  const_cast<zyn::MemberStateRecord&>(definition->animEvents[0]).listener = low.get();
  const_cast<zyn::MemberStateRecord&>(definition->animEvents[1]).listener = high.get();
  Instance& item = Item(10, 300, definition);
  hero.AddMember(&item, true);
  InventoryMemberComponent& member = Member(item);
  ASSERT_EQ(member.state, MemberState::kEquipped);

  // A listener without a record in the definition, or a null one, finds nothing to play and leaves
  // the state as it was.
  EXPECT_FALSE(member.OnAnimEvent(&hero, unknown.get()));
  EXPECT_FALSE(member.OnAnimEvent(&hero, nullptr));
  EXPECT_FALSE(member.OnAnimEvent(&hero, low.get())) << "priority 1 under the equipped record's 3";
  EXPECT_EQ(member.state, MemberState::kEquipped);
  // Priority 5 beats the equipped record's 3. The event's record becomes the current one, so the
  // later tries are measured against 5: high is equal and plays again, low with 1 is refused.
  EXPECT_TRUE(member.OnAnimEvent(&hero, high.get()));
  EXPECT_EQ(member.state, MemberState::kAnimating);
  EXPECT_EQ(member.animationListener, high.get());
  EXPECT_EQ(member.presence.animation, 41);
  using Played = std::pair<const Instance*, uint32_t>;
  EXPECT_EQ(animations.played, (std::vector<Played>{{&item, 41}})) << "the equipped record has none to play";
  EXPECT_TRUE(member.OnAnimEvent(&hero, high.get())) << "an equal priority replays";
  EXPECT_EQ(animations.played.size(), 2u);
  EXPECT_FALSE(member.OnAnimEvent(&hero, low.get()));
  // The animation keeps its hold on the state: a holster request during it does not end
  // kAnimating.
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
  // This flag ties the bow to the holder's count for key 0x51, which is 0 at first, so it starts
  // hidden. The sling leaves it unset and stays visible although the holder has nothing under
  // 0x52.
  fed.fedFromInventory = true;
  FakeWeapon& own = weapons.Make(sling);  // carries its own ammunition
  own.ammoKey = 0x52;
  hero.AddItem(&bow, true);
  hero.AddItem(&sling, true);
  EXPECT_FALSE(Member(bow).presence.visible);
  EXPECT_TRUE(Member(sling).presence.visible);
  // Hiding touches visibility alone; the collision side of the presence is left on.
  EXPECT_TRUE(Member(bow).presence.collidable);

  // Changing the count does not itself touch the item. Presence follows when the frame's update
  // runs over the members, so each change here is followed by one.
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
  // The empty entry sits between two real ones, so the walk must skip it and go on: three entries
  // give two capabilities.
  contents.capabilities = {21, zyn::kNoCapability, 22};
  contents.fields.stowed.active = 0;
  Instance& item = Item(10, 300, Definition(contents));
  hero.AddItem(&item, true);
  EXPECT_TRUE(capabilities->Has(21));
  EXPECT_TRUE(capabilities->Has(22));
  EXPECT_EQ(capabilities->items.Count(), 2u);
  // The stowed record has active set to 0, so changing to it takes back what the equipped record
  // gave. Equipping gives the capabilities again.
  Member(item).Stow(&hero, true);
  EXPECT_EQ(capabilities->items.Count(), 0u) << "an inactive record takes them";
  Member(item).Equip(&hero, nullptr, 0);
  EXPECT_TRUE(capabilities->Has(21));
  // Removal from the slot takes the capabilities back while the item is equipped, without going
  // through the stowed record first, and the member ends in kNone.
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
  // The cases run in turn on one item, each starting from the state the last one left: equipped to
  // stowed, to holstered, and back to equipped.
  for (const auto& c : cases) {
    Member(item).pendingAction = c.action;
    hero.ApplyAllPendingActions();
    EXPECT_EQ(Member(item).state, c.expected) << c.action;
  }
  // This member was never added to an inventory, so there is no holder to act through, and the
  // request must leave its state alone.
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
  // The component is removed directly, as happens when an instance is destroyed, without going
  // through the inventory. With removeSlotOnDestroy set the member itself takes slot 300 away; the
  // rope's definition does not ask for that.
  zyn::RemoveInventoryMemberComponent(flare);
  zyn::RemoveInventoryMemberComponent(rope);
  // The rope is taken apart in steps: component, unique id, then the instance slot. The id is
  // erased while the instance still holds its slot, and after the last step the handle kept by the
  // inventory resolves to nothing.
  zyn::EraseUniqueId(rope);
  zyn::FreeInstanceSlot(rope.handle.slotIndex);  // the rope is gone; its slot keeps a stale handle
  EXPECT_EQ(hero.FindSlot(300), nullptr);
  ASSERT_NE(hero.FindSlot(301), nullptr) << "a slot whose item is gone stays";
  EXPECT_EQ(hero.GetSlotInstance(301), nullptr);
  // A slot that has lost its item answers -1 for the type and null for the instance, so callers
  // must not take an existing slot as proof of an existing item.
  EXPECT_EQ(hero.GetSlotItemType(301), -1);
  hero.CommitItemStates();  // the walk still visits it
  EXPECT_EQ(hero.SlotCount(), 1u);
}

TEST_F(MemberStates, SlotActivationAppliesTheDefaultListenerAndPlaysAnyOther) {
  auto defaultListener = std::make_unique<uint32_t>(1);
  auto aiming = std::make_unique<uint32_t>(2);
  zyn::InventoryData* data = Data(packer::InventoryDataContents{});
  // The inventory data names the default listener, and it is set before the character that uses
  // this data is made. Like the other listeners in these tests it is compared by address.
  data->defaultListener = defaultListener.get();
  InventoryComponent& hero = Character(1, data);
  packer::ItemDefinitionContents contents = PlainItem(1);
  contents.animEvents = {packer::PlainStateRecord()};
  zyn::ItemDefinition* definition = Definition(contents);
  const_cast<zyn::MemberStateRecord&>(definition->animEvents[0]).listener = aiming.get();
  Instance& bow = Item(10, 300, definition);
  hero.AddItem(&bow, true);
  InventorySlotItems& slot = *hero.FindSlot(300);

  EXPECT_TRUE(slot.Activate(hero, aiming.get(), false, false));
  EXPECT_EQ(Member(bow).state, MemberState::kAnimating);
  // The default listener has no record of its own in the definition. It ends the animation: the
  // member goes back to its carry state and its listener becomes null.
  EXPECT_TRUE(slot.Activate(hero, defaultListener.get(), false, false));
  EXPECT_EQ(Member(bow).state, MemberState::kEquipped) << "the default listener re-applies the carry state";
  EXPECT_EQ(Member(bow).animationListener, nullptr);

  // The second item has the same object id and definition, so it joins slot 300 and finds a record
  // for aiming. It goes straight to kAnimating without anyone activating the slot.
  hero.currentListener = aiming.get();  // an item joining now plays the listener's record at once
  Instance& second = Item(11, 300, definition);
  hero.AddItem(&second, true);
  EXPECT_EQ(Member(second).state, MemberState::kAnimating);
  EXPECT_EQ(Member(second).animationListener, aiming.get());
}

TEST_F(MemberStates, PlayerHearsOfItsWeaponSlotStowedAndDrawnOnly) {
  FakeNotices notices;
  FakePlayers players;
  zyn::ScopedService<zyn::InventoryNotices> useNotices(zyn::InventoryNoticesSlot(), notices);
  zyn::ScopedService<zyn::PlayerNeighbour> usePlayers(zyn::PlayerNeighbourSlot(), players);
  InventoryComponent& hero = Character(1);
  InventoryComponent& npc = Character(2);
  // Only the hero counts as a player, and only its bow is a weapon, so of the three slots walked
  // below just one meets both conditions.
  players.players = {hero.owner};
  const zyn::ItemDefinition* bowDefinition = Definition(PlainItem(1));
  Instance& bow = Item(10, 300, bowDefinition);
  Instance& rope = Item(11, 301, Definition(PlainItem(2)));
  Instance& npcBow = Item(12, 300, bowDefinition);
  for (Instance* weapon : {&bow, &npcBow}) weapons.Make(*weapon);
  hero.AddItem(&bow, true);
  hero.AddItem(&rope, true);
  npc.AddItem(&npcBow, true);
  // The log is emptied after the items have been taken, so that only what the stowing and drawing
  // tell is compared.
  notices.told.clear();
  for (InventoryComponent* inventory : {&hero, &npc}) {
    for (auto& node : inventory->slots) {
      // Stowing and then equipping brings the items back to the hand. That gives one notice each
      // way for the hero's bow, and the last check shows the NPC's bow made the same trip in
      // silence.
      node.value.StowAll(*inventory, false, true);
      node.value.EquipAll(*inventory, nullptr, 0, false);
    }
  }
  using N = FakeNotices;
  EXPECT_EQ(notices.told, (std::vector<N::Notice>{{N::kWeaponStowed, 0}, {N::kWeaponDrawn, 0}}))
      << "the rope's slot and the NPC's bow tell no player";
  EXPECT_EQ(Member(npcBow).state, MemberState::kEquipped);
}

// Keeps the owners told that a slot's items went out of use.
class DeactivationLog final : public zyn::HeldItemDeactivation {
 public:
  void ItemsDeactivated(Instance& owner) override { owners.push_back(&owner); }
  std::vector<Instance*> owners;
};

TEST_F(MemberStates, EquippingASlotTellsItsOwnerTheItemsWentOutOfUseStowingDoesNot) {
  DeactivationLog log;
  zyn::ScopedService<zyn::HeldItemDeactivation> useLog(zyn::HeldItemDeactivationSlot(), log);
  InventoryComponent& hero = Character(1);
  Instance& sword = Item(10, 300, Definition(PlainItem(1)));
  hero.AddItem(&sword, true);
  // Cleared so that nothing logged while the sword was taken is counted below.
  log.owners.clear();
  hero.ActivateSlot(300);
  EXPECT_TRUE(log.owners.empty()) << "items coming into use tell nothing";
  // The log gets the owner once for the slot, even though the sword was in use before and is in
  // the hand afterwards. The next call with key 0 adds no entry.
  hero.EquipSlot(300);
  EXPECT_EQ(log.owners, std::vector<Instance*>{hero.owner});
  hero.EquipSlot(0);
  EXPECT_EQ(log.owners.size(), 1u) << "key 0 names no slot";
}

TEST_F(MemberStates, StowingASlotLeavesItemsWhoseHolderLacksTheirTraits) {
  InventoryComponent& hero = Character(1);
  packer::ItemDefinitionContents contents = PlainItem(6);
  const zyn::ItemDefinition* plain = Definition(contents);
  // The trait is added after the first definition was made, so only the second one demands it.
  // Both items keep object id 300 and therefore share one slot.
  contents.stowTraits = {6};  // a trait no one here has gained
  const zyn::ItemDefinition* demanding = Definition(contents);
  Instance& arrow = Item(10, 300, plain);
  Instance& fireArrow = Item(11, 300, demanding);
  hero.AddItem(&arrow, true);
  hero.AddItem(&fireArrow, true);
  ASSERT_EQ(hero.FindSlot(300)->itemCount, 2u);
  // The slot is found by its kind, but the trait test is made for each item: in the same slot one
  // item is stowed and the other stays in the hand.
  hero.StowSlotOfKind(6);
  EXPECT_EQ(Member(arrow).state, MemberState::kStowed);
  EXPECT_EQ(Member(fireArrow).state, MemberState::kEquipped);
  EXPECT_FALSE(hero.FindSlot(300)->AnyWeaponTakesAmmo(0)) << "no weapon here";
}

TEST_F(MemberStates, KindEightItemStowsOrEquipsByMode) {
  // Mode 1 stows, mode 2 switches to the other state and mode 0 equips. Mode 2 appears twice
  // because its result depends on the state before it.
  const struct {
    uint32_t mode;
    MemberState before;
    MemberState after;
  } cases[] = {{1, MemberState::kEquipped, MemberState::kStowed},
               {2, MemberState::kEquipped, MemberState::kStowed},
               {2, MemberState::kStowed, MemberState::kEquipped},
               {0, MemberState::kStowed, MemberState::kEquipped}};
  uint32_t id = 1;
  for (const auto& c : cases) {
    InventoryComponent& hero = Character(id++);
    Instance& lantern = Item(id++, 300, Definition(PlainItem(8)));
    hero.AddItem(&lantern, true);
    // Taking a plain item puts it in the hand, so the cases that start stowed need this extra
    // step; the assertion after it confirms the starting point.
    if (c.before == MemberState::kStowed) Member(lantern).Stow(&hero, true);
    ASSERT_EQ(Member(lantern).state, c.before);
    hero.ApplyKind8Mode(c.mode);
    EXPECT_EQ(Member(lantern).state, c.after) << "mode " << c.mode;
  }
}

// ---- Use modes of a slot ------------------------------------------------------------------

TEST_F(MemberStates, HolsterMessageGoesToEveryWeaponOfTheSlotWithTheCallersMode) {
  InventoryComponent& hero = Character(1);
  const zyn::ItemDefinition* pistol = Definition(PlainItem(3));  // same-object mode 0: one slot
  Instance& left = Item(10, 300, pistol);
  Instance& holster = Item(11, 300, pistol);
  Instance& right = Item(12, 300, pistol);
  weapons.Make(left);
  weapons.Make(right);
  // The plain item is added between the two weapons, so a walk that stopped at the first item
  // without a weapon would leave the right one without its messages.
  for (Instance* item : {&left, &holster, &right}) hero.AddItem(item, true);
  InventorySlotItems& slot = *hero.FindSlot(300);
  ASSERT_EQ(slot.itemCount, 3u);
  slot.SendHolsterMessage(true, false);
  slot.SendHolsterMessage(false, true);
  // The two flags reach each weapon unchanged and in the order of the calls. The two calls use
  // opposite pairs, so swapped arguments would show.
  const std::vector<std::pair<bool, bool>> expected = {{true, false}, {false, true}};
  EXPECT_EQ(weapons.Of(left)->holsterMessages, expected);
  EXPECT_EQ(weapons.Of(right)->holsterMessages, expected);
  EXPECT_EQ(weapons.Of(holster), nullptr) << "a plain item gets nothing";
}

TEST_F(MemberStates, TakingAndDroppingPlayEffectsAndHeldItemsKeepTheirHoldersSpeed) {
  FakeNotices notices;
  zyn::ScopedService<zyn::InventoryNotices> useNotices(zyn::InventoryNoticesSlot(), notices);
  InventoryComponent& hero = Character(1);
  InventoryComponent& npc = Character(2);
  InventoryComponent& player = Character(3);
  zyn::ObjectData playerObject;
  // This inventory's owner is known as a player object by the flag in its object data; no player
  // service is installed in this test. The hero gets normal speed another way, by being in the
  // notices' set.
  playerObject.flagWord = zyn::ObjectData::kPlayerObject;
  player.owner->objectData = &playerObject;
  notices.normalSpeed.insert(hero.owner);  // the hero keeps normal speed while time is slowed

  zyn::ItemDefinition* definition = Definition(PlainItem(1));
  // The effects are only passed on and compared as pointers, so two different addresses inside the
  // definition are enough to tell taking from dropping.
  const void* take = &definition->values[0];
  const void* drop = &definition->values[1];
  definition->takeEffect = take;
  definition->dropEffect = drop;
  Instance& bow = Item(10, 300, definition);
  Instance& knife = Item(11, 301, Definition(PlainItem(2)));  // no effects

  hero.AddItem(&bow, true);
  hero.AddItem(&knife, true);
  using Effect = std::pair<const Instance*, const void*>;
  EXPECT_EQ(notices.effects, (std::vector<Effect>{{&bow, take}}));
  EXPECT_EQ(notices.normalSpeed.count(&bow), 1u);
  EXPECT_EQ(notices.normalSpeed.count(&knife), 1u);

  // Dropping plays the other effect and also takes the bow out of the normal-speed set; otherwise
  // it would keep the hero's speed after leaving him.
  hero.RemoveItem(bow);
  EXPECT_EQ(notices.effects, (std::vector<Effect>{{&bow, take}, {&bow, drop}}));
  EXPECT_EQ(notices.normalSpeed.count(&bow), 0u) << "dropped: out of the set";
  EXPECT_EQ(Member(bow).state, MemberState::kNone);

  // The bow goes through two more holders, and its speed follows whoever holds it: out of the set
  // with the NPC, in again with the player object.
  npc.AddItem(&bow, true);
  EXPECT_EQ(notices.normalSpeed.count(&bow), 0u) << "an ordinary holder: world speed";
  npc.RemoveItem(bow);
  player.AddItem(&bow, true);
  EXPECT_EQ(notices.normalSpeed.count(&bow), 1u) << "a player object's items always keep normal speed";
}

TEST_F(MemberStates, RecordHidingOnThePlayersPropertyHidesAHeldWeaponWhileTheStateSetsIt) {
  FakeNotices notices;
  FakePlayers players;
  zyn::ScopedService<zyn::InventoryNotices> useNotices(zyn::InventoryNoticesSlot(), notices);
  zyn::ScopedService<zyn::PlayerNeighbour> usePlayers(zyn::PlayerNeighbourSlot(), players);
  InventoryComponent& hero = Character(1);
  InventoryComponent& npc = Character(2);
  players.players = {hero.owner};
  packer::ItemDefinitionContents contents = PlainItem(1);
  contents.fields.equipped.hideOnProperty = 1;
  const zyn::ItemDefinition* definition = Definition(contents);
  Instance& bow = Item(10, 300, definition);
  Instance& lantern = Item(11, 301, definition);  // no weapon: the record does not hide it
  Instance& npcBow = Item(12, 300, definition);
  for (Instance* weapon : {&bow, &npcBow}) weapons.Make(*weapon);
  // Set before the items are taken, so the equipped record already hides the bow when it is
  // applied on joining. Hiding needs the record's byte, a weapon and a player as holder; the
  // lantern lacks the second and the NPC's bow the third.
  notices.hidesHeldItems = true;
  hero.AddItem(&bow, true);
  hero.AddItem(&lantern, true);
  npc.AddItem(&npcBow, true);
  EXPECT_FALSE(Member(bow).presence.visible);
  EXPECT_TRUE(Member(lantern).presence.visible);
  EXPECT_TRUE(Member(npcBow).presence.visible) << "only a player's state hides";

  // Changing the state does not touch items already held. The member's update has to run before
  // the bow can be seen again.
  notices.hidesHeldItems = false;
  zyn::UpdateInventoryMember(Member(bow));
  EXPECT_TRUE(Member(bow).presence.visible) << "the frame re-applies the record";
}

TEST(SlotUseModes, PositionsAdmittedAndPublishedByMode) {
  struct Case {
    const char* name;
    uint32_t mode;
    int32_t counted;
    uint32_t usePosition;
    bool admits[3];
    float published;
  };
  // In turn, the position is the use counter modulo the counted items: 5 with 2 items gives
  // position 1, which is also what is published. With nothing counted there is no modulo to take,
  // so no position is admitted and 0 is published. The fixed modes ignore the counter, and an
  // unlisted mode such as 9 admits every position.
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
      // The inventory's own query must give the same answer as the slot's for each position, or
      // callers of the two would disagree about which item is in use.
      EXPECT_EQ(InventoryComponent::IsSlotItemSelected(slot, position), c.admits[position]) << position;
    }
    EXPECT_EQ(slot.PublishedPosition(), c.published);
  }
}

TEST_F(MemberStates, SideModeDecidesWhetherTheItemIsSided) {
  struct Case {
    uint8_t mode;
    uint8_t side;
    uint8_t hasSide;
  };
  // Only kSideAsSet lets the given side decide: side 0 means unsided and side 1 sided. The other
  // two modes fix hasSide whatever side is set.
  const Case cases[] = {
      {zyn::kSideAlways, 0, 1}, {zyn::kSideAlways, 1, 1}, {zyn::kSideNever, 0, 0},
      {zyn::kSideNever, 1, 0},  {zyn::kSideAsSet, 0, 0},  {zyn::kSideAsSet, 1, 1},
  };
  uint32_t id = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << int{c.mode} << " side " << int{c.side});
    packer::ItemDefinitionContents contents = PlainItem(1);
    contents.fields.sideMode = c.mode;
    InventoryMemberComponent& member = Member(Item(id++, 300, Definition(contents)));
    member.SetSide(c.side);
    // The side is stored as given even when the mode says the item is never sided, so side and
    // hasSide have to be read separately.
    EXPECT_EQ(member.side, c.side);
    EXPECT_EQ(member.hasSide, c.hasSide);
  }
}

TEST_F(MemberStates, AttachValueIsUnsidedUnlessTheItemAttachesByItsOwnValues) {
  struct Case {
    bool own;
    uint8_t side;
    uint32_t kind;
    int16_t value;
  };
  // The kind only separates kAttachHolstered from the rest, so 0, 5 and 7 share one value. Without
  // own attachment the side is ignored: side 1 still gives 11 or 12. With it, side 1 picks the
  // second element, -22 or -32.
  const Case cases[] = {
      {false, 1, zyn::kAttachHolstered, 11}, {false, 1, 0, 12}, {false, 0, 5, 12},
      {true, 0, zyn::kAttachHolstered, 21},  {true, 1, zyn::kAttachHolstered, -22},
      {true, 0, 0, 31},                      {true, 1, 7, -32},
  };
  uint32_t id = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "own " << c.own << " side " << int{c.side} << " kind " << c.kind);
    packer::ItemDefinitionContents contents = PlainItem(1);
    contents.fields.ownAttachment = c.own ? 1 : 0;
    contents.fields.attachHolstered = 11;
    contents.fields.attachOther = 12;
    contents.fields.attachHolsteredBySide[0] = 21;
    contents.fields.attachHolsteredBySide[1] = -22;
    contents.fields.attachOtherBySide[0] = 31;
    contents.fields.attachOtherBySide[1] = -32;
    InventoryMemberComponent& member = Member(Item(id++, 300, Definition(contents)));
    member.SetSide(c.side);
    EXPECT_EQ(member.GetAttachValue(c.kind), c.value);
  }
}

TEST_F(MemberStates, GripRecordOfTheSidedMembersSideOverridesItsOwnAttachValue) {
  // Zeroed first, so that just the flag of side 1 is set. The flag byte decides whether a record
  // counts, not whether the record has contents.
  zyn::ItemGripOverrideSet set = {};
  set.hasGrip[1] = 1;
  set.grips[0] = {41, 3};  // present but not flagged: never chosen
  set.grips[1] = {-42, 7};
  struct Case {
    bool own;
    uint8_t mode;
    uint8_t side;
    const zyn::ItemGripOverrideSet* set;
    const zyn::ItemGripRecord* grip;
    int16_t holstered;
  };
  // A grip record is found when there is a set, the member is sided and its side is flagged. Using
  // the record's value needs own attachment too. The third case is unsided but still takes -22 by
  // its stored side; the last finds the record and yet answers with the plain 11.
  const Case cases[] = {
      {true, zyn::kSideAlways, 1, &set, &set.grips[1], -42},
      {true, zyn::kSideAlways, 0, &set, nullptr, 21},  // side 0's flag byte is 0
      {true, zyn::kSideNever, 1, &set, nullptr, -22},   // unsided: no grip record
      {true, zyn::kSideAsSet, 1, &set, &set.grips[1], -42},
      {true, zyn::kSideAlways, 1, nullptr, nullptr, -22},
      {false, zyn::kSideAlways, 1, &set, &set.grips[1], 11},  // without own attachment the set is not read
  };
  uint32_t id = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "own " << c.own << " mode " << int{c.mode} << " side " << int{c.side}
                                    << " set " << (c.set != nullptr));
    packer::ItemDefinitionContents contents = PlainItem(1);
    contents.fields.ownAttachment = c.own ? 1 : 0;
    contents.fields.sideMode = c.mode;
    contents.fields.attachHolstered = 11;
    contents.fields.attachHolsteredBySide[0] = 21;
    contents.fields.attachHolsteredBySide[1] = -22;
    InventoryMemberComponent& member = Member(Item(id++, 300, Definition(contents)));
    member.SetSide(c.side);
    EXPECT_EQ(member.GetGripRecord(c.set), c.grip);
    EXPECT_EQ(member.GetAttachValue(zyn::kAttachHolstered, c.set), c.holstered);
  }
}

TEST_F(MemberStates, DataWordIsTheFirstMemberDataWord) {
  packer::ItemDefinitionContents withData = PlainItem(1);
  // Two words are given so that reading any word but the first would show. A definition without
  // member data answers 0, which a caller cannot tell from a first word of 0.
  withData.memberData = {0xC0FFEE, 9};
  EXPECT_EQ(Member(Item(10, 300, Definition(withData))).GetDataWord(), 0xC0FFEEu);
  EXPECT_EQ(Member(Item(11, 301, Definition(PlainItem(2)))).GetDataWord(), 0u) << "no member data";
}

TEST_F(MemberStates, CarriedSlotsAreClearedOnlyWhereTheyHoldTheItem) {
  InventoryComponent& hero = Character(1);
  packer::ItemDefinitionContents contents = PlainItem(1);
  contents.carriedSlots = {0, 2, 3};
  Instance& crate = Item(10, 300, Definition(contents));
  Instance& other = Item(11, 301, Definition(PlainItem(2)));
  hero.slotReferences[0] = crate.handle;
  hero.slotReferences[1] = crate.handle;  // not listed: kept
  hero.slotReferences[2] = other.handle;  // listed, but another item: kept
  hero.slotReferences[3] = crate.handle;
  // A reference is cleared when its key is listed and it holds this very item. Slot 2 is listed
  // but holds the other item, and the walk must still go on to clear slot 3.
  Member(crate).ClearCarriedSlots(hero);
  EXPECT_FALSE(hero.slotReferences[0].IsSet());
  EXPECT_EQ(hero.slotReferences[1], crate.handle);
  EXPECT_EQ(hero.slotReferences[2], other.handle);
  EXPECT_FALSE(hero.slotReferences[3].IsSet());
}

TEST_F(MemberStates, AttachTargetIsTheHolderOrTheCompositeSectionOfTheDefinition) {
  InventoryComponent& hero = Character(1);
  Instance& crate = Make(5);
  // Allocated without a matching delete here because of that ownership; a delete in this test
  // would free the composite twice.
  auto* composite = new zyn::UberObjectComposite(crate, /*deferBuild=*/true);  // the user data owns it
  Instance& lid = Make(6);
  Instance& base = Make(7);
  composite->sections = {lid.handle, base.handle};
  struct Case {
    const char* name;
    bool own;
    bool onComposite;
    uint16_t section;
    const Instance* target;
  };
  // Section 1 of the two is the base. Section 2 is one past the end and gives null, not the
  // holder, so a caller has to expect no target. Own attachment goes back to the holder even on
  // the composite.
  const Case cases[] = {
      {"loose item", false, false, 1, hero.owner},
      {"on a composite", false, true, 1, &base},
      {"section past the composite's", false, true, 2, nullptr},
      {"own attachment", true, true, 1, hero.owner},
  };
  uint32_t id = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    packer::ItemDefinitionContents contents = PlainItem(1);
    contents.fields.ownAttachment = c.own ? 1 : 0;
    contents.fields.sectionIndex = c.section;
    Instance& item = Item(id++, 300, Definition(contents));
    // The holder is written directly and the item joins no inventory, because the target depends
    // only on the holder, the parent and the definition.
    Member(item).holder = hero.owner->handle;
    item.parent = c.onComposite ? &crate : nullptr;
    EXPECT_EQ(Member(item).GetAttachTarget(), c.target);
    // The parent was set by hand for this check, so it is taken back by hand before the next case.
    item.parent = nullptr;
  }
  composite->sections.clear();  // the sections are the test's, not the composite's to remove
}

/// Items and their holder with hierarchy components, for attaching items to holders.
class MemberAttachment : public InventoryWorld {
 protected:
  void SetUp() override {
    InventoryWorld::SetUp();
    // The table is constructed once the base world is up, and again in TearDown before that world
    // goes, so each test begins and ends with a newly constructed one.
    zyn::HierarchyComponentTable().Construct("HierarchyComponentArray");
  }
  void TearDown() override {
    zyn::HierarchyComponentTable().Construct("HierarchyComponentArray");
    InventoryWorld::TearDown();
  }
  /// A held item that hangs by its own sided values, with a bone marker 4 of its own.
  Instance& HeldItem(uint32_t uniqueId, const packer::ItemDefinitionContents& contents, Instance& holder) {
    Instance& item = Item(uniqueId, 300, Definition(contents));
    // AttachToHolder works on the item's hierarchy links, so the component is made before any test
    // attaches. The holder is set directly and must have a hierarchy component of its own, which
    // the tests create.
    zyn::HierarchyComponent::Create(item);
    Member(item).holder = holder.handle;
    return item;
  }
  static packer::ItemDefinitionContents Attaching() {
    packer::ItemDefinitionContents contents = PlainItem(1);
    contents.fields.attachesToHolder = 1;
    contents.fields.attachment = {zyn::kMarkerReferenceBone, 1, 4};
    return contents;
  }
};

TEST_F(MemberAttachment, NegativeValueUsesTheGripSegmentWithTheOwnMarkerElseTheNegatedValueNamesAModelSegment) {
  Instance& hero = *Character(1).owner;
  zyn::HierarchyComponent::Create(hero);
  zyn::ItemGripOverrideSet set = {};
  set.hasGrip[1] = 1;
  // The first number replaces the item's own attach value and the second is the segment on the
  // holder. Being negative, -5 is what leads to that segment being used.
  set.grips[1] = {-5, 9};
  zyn::ItemGripOverrideSet negativeGrip = set;
  negativeGrip.grips[1] = {-5, -2};
  struct Case {
    const char* name;
    int16_t sideValue;   // the definition's value of other kinds on the member's side
    uint8_t side;
    const zyn::ItemGripOverrideSet* set;
    uint8_t bones;
    uint8_t parentKind;
    int16_t parentSegment;
    int16_t ownSegment;  // a bone of the item; kNoSegment: no own marker, the root bone 0
  };
  // Side 1 starts with value 6, but the grip turns it into -5, so segment 9 applies; a grip
  // segment of -2 means model segment 2. On side 0 no grip is flagged: -3 attaches to segment 0
  // and still uses own marker 4, while 7 is itself the model segment and uses no marker. The bones
  // setting decides whether segment 0 is a bone or a model segment.
  const Case cases[] = {
      {"grip record of the side", 6, 1, &set, 1, zyn::kSegmentBone, 9, 4},
      {"negative grip segment: a model segment", 6, 1, &negativeGrip, 1, zyn::kSegmentModel, 2, 4},
      {"negative value without grip record: segment 0", -3, 0, &set, 1, zyn::kSegmentBone, 0, 4},
      {"negative value without grip record or bones", -3, 0, nullptr, 0, zyn::kSegmentModel, 0, 4},
      {"value 7: model segment 7", 7, 0, &set, 1, zyn::kSegmentModel, 7, zyn::kNoSegment},
      {"value 7 without bones", 7, 0, nullptr, 0, zyn::kSegmentModel, 7, zyn::kNoSegment},
      {"value 0: the root bone", 0, 0, nullptr, 1, zyn::kSegmentBone, 0, zyn::kNoSegment},
      {"value 0 without bones: model segment 0", 0, 0, nullptr, 0, zyn::kSegmentModel, 0, zyn::kNoSegment},
  };
  uint32_t id = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    packer::ItemDefinitionContents contents = Attaching();
    contents.fields.ownAttachment = 1;
    // Only the value of the side under test is written, so a lookup on the wrong side would not
    // find the case's number.
    contents.fields.attachOtherBySide[c.side] = c.sideValue;
    contents.fields.attachment.bonesAllowed = c.bones;
    Instance& item = HeldItem(id++, contents, hero);
    Member(item).SetSide(c.side);
    Member(item).AttachToHolder(1, c.set);
    const zyn::HierarchyComponent& links = *zyn::HierarchyComponent::Of(&item);
    EXPECT_EQ(links.parent, &hero);
    EXPECT_EQ(links.parentSegmentKind, c.parentKind);
    EXPECT_EQ(links.parentSegment, c.parentSegment);
    EXPECT_EQ(links.ownSegmentKind, zyn::kSegmentBone);
    // An item without a marker of its own attaches by its root bone, so bone 0 is expected where
    // the case says kNoSegment.
    EXPECT_EQ(links.ownSegment, c.ownSegment == zyn::kNoSegment ? 0 : c.ownSegment);
  }
}

TEST_F(MemberAttachment, ItemsThatDoNotAttachStayWhereTheyAreAndKindZeroOnlyDetaches) {
  Instance& hero = *Character(1).owner;
  zyn::HierarchyComponent::Create(hero);
  Instance& stand = Make(2);
  zyn::HierarchyComponent::Create(stand);
  struct Case {
    const char* name;
    uint8_t attaches;
    bool portable;
    uint16_t instanceFlags;
    uint32_t kind;
    const Instance* parent;
  };
  // Three outcomes are told apart: the hero means attached, null means detached and left loose,
  // and the stand means the call changed nothing. Apart from the first case, each row changes one
  // condition.
  const Case cases[] = {
      {"attaches", 1, false, 0, 1, &hero},
      {"kind 0: detached only", 1, false, 0, zyn::kAttachNone, nullptr},
      {"definition does not attach", 0, false, 0, 1, &stand},
      {"portable item", 1, true, 0, 1, &stand},
      {"in a cinematic", 1, false, Instance::kInCinematic, 1, &stand},
  };
  uint32_t id = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    packer::ItemDefinitionContents contents = Attaching();
    contents.fields.attachesToHolder = c.attaches;
    contents.fields.attachOther = 3;
    Instance& item = HeldItem(id++, contents, hero);
    if (c.portable) {
      ASSERT_NE(zyn::CreatePortableComponent(item, nullptr), nullptr);
    }
    zyn::HierarchyComponent& links = *zyn::HierarchyComponent::Of(&item);
    // Every item starts on the stand. Without an earlier parent, an item that was left alone could
    // not be told from one that was only detached.
    links.AttachTo(&stand, zyn::kSegmentBone, 1, zyn::kSegmentBone, 0);
    item.flags |= c.instanceFlags;
    Member(item).AttachToHolder(c.kind);
    EXPECT_EQ(links.parent, c.parent);
    // The flag is cleared again once the case is checked, so no item stays marked as in a
    // cinematic. The complement is computed as int, hence the cast back to 16 bits.
    item.flags &= static_cast<uint16_t>(~c.instanceFlags);
  }
}

}  // namespace inventory_test
