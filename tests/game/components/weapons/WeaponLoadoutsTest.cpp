// Loadout selection: by index and by hand, stepping through a hand's usable loadouts, the
// loadout event, the stow, linked weapons in a ring, and the modifiers a loadout brings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "engine/core/symbols/Symbol.h"
#include "engine/core/variables/VariableRef.h"
#include "game/components/weapons/WeaponComponent.h"
#include "tests/game/components/weapons/WeaponFixtures.h"

namespace weapon_test {
namespace loadouts_test {

using zyn::WeaponComponent;

// Drives a weapon's loadout handling through its component and checks the fields, events and log
// entries it leaves behind. A test builds its weapon from Bow() or an altered copy, gives it a
// holder where the behaviour depends on one, makes the call and reads the component back. The
// fixture's parts, players and clock stand in for inventories, section weapons, traits and time,
// so they must be filled before the call that reads them. A holder counts as a player here once it
// is both in the players set and flagged as one. EventCount objects are created just before the
// calls whose events they count.
constexpr const char* kSelectionEvent = "combat_notify_selected_new_weapon_loadout";

// Modifier entries carry floats as raw bits in integer words, so the value is copied bit for bit,
// not converted: 0.5f becomes 0x3F000000, not 0. Copying through memcpy avoids reading a float
// through an integer pointer.
uint32_t FloatWord(float value) {
  uint32_t word = 0;
  std::memcpy(&word, &value, sizeof(word));
  return word;
}

int32_t VariableOf(const Instance& instance, uint16_t symbol) {
  return zyn::VariableRef(instance, zyn::Symbol(symbol)).GetInt();
}

// Adds holders to the weapon world, with or without an inventory, since some selections also write
// to the holder's inventory.
class Loadouts : public WeaponWorld {
 protected:
  Instance& Holder(uint32_t id, bool withInventory) {
    Instance& holder = world.Add(id);
    // Indexing the map is done for its side effect: it creates an empty inventory entry for the
    // holder. Without it the holder has no entry at all, which differs from having an empty one.
    if (withInventory) parts.inventories[&holder];
    return holder;
  }
};

// SelectLoadout refuses an index outside the list even when its second argument is true, while
// SelectLoadoutEntry clamps one that is too high: 5 of 3 entries becomes 2. The kNoLoadout value
// is not clamped but refused, and the selection stays at 2.
TEST_F(Loadouts, IndexFiveOfThreeSelectsTheLastEntryButTheCheckedEntryRefuses) {
  WeaponComponent& bow = MakeWeapon(300, Bow());
  EXPECT_FALSE(bow.SelectLoadout(5, false));
  EXPECT_FALSE(bow.SelectLoadout(-1, true));
  EXPECT_EQ(bow.selectedLoadout, 0);
  EXPECT_TRUE(bow.SelectLoadoutEntry(5, false));
  EXPECT_EQ(bow.selectedLoadout, 2);
  EXPECT_FALSE(bow.SelectLoadoutEntry(zyn::kNoLoadout, true));
  EXPECT_EQ(bow.selectedLoadout, 2);

  // With an empty list there is no last entry to clamp to, so both ways of selecting fail, the
  // selected loadout is null and the word getter answers its sentinel.
  packer::WeaponDataContents bare = Bow();
  bare.loadouts.clear();
  WeaponComponent& empty = MakeWeapon(301, bare);
  EXPECT_FALSE(empty.SelectLoadoutEntry(0, true));
  EXPECT_FALSE(empty.SelectLoadout(0, true));
  EXPECT_EQ(empty.GetSelectedLoadout(), nullptr);
  EXPECT_EQ(empty.GetLoadoutWord(-1, false), zyn::kNoLoadoutWord);
  EXPECT_EQ(bow.GetLoadoutWord(-1, true), zyn::kNoLoadoutWord);
  // Index 3 is one past the last of three loadouts; this getter answers the sentinel instead of
  // clamping.
  EXPECT_EQ(bow.GetLoadoutThirdWord(3), zyn::kNoLoadoutWord);
}

TEST_F(Loadouts, ReselectingTheCurrentLoadoutOnlyStoresItsInventoryValue) {
  WeaponComponent& bow = MakeWeapon(300, Bow());
  Instance& hero = Holder(1, true);
  // kNoLoadout leaves the choice of loadout to the weapon, so the result is read back below rather
  // than assumed.
  bow.TakeIntoHand(&hero, zyn::kNoLoadout);
  const int16_t current = bow.selectedLoadout;
  EventCount heard(kSelectionEvent, hero);
  // A marker value: applying the stat modifiers again would put 1.0 here, as the real change at
  // the end of the test does.
  bow.statMultipliers[0] = 7.0f;
  // Taking the weapon may have logged entries of its own; clearing them lets the whole log be
  // compared with one expected line.
  parts.log.clear();

  EXPECT_TRUE(bow.SelectLoadoutEntry(current, false));
  EXPECT_EQ(heard.count, 0);
  EXPECT_EQ(bow.statMultipliers[0], 7.0f) << "modifiers are not re-applied";
  EXPECT_EQ(parts.log, (std::vector<std::string>{"slot value 0=" + std::to_string(40 + 1 + current)}));

  // Picks an index that differs from the current one, whichever that is, so the full path runs:
  // one event, and the multipliers are computed anew.
  EXPECT_TRUE(bow.SelectLoadoutEntry(current == 0 ? 1 : 0, false));
  EXPECT_EQ(heard.count, 1);
  EXPECT_EQ(bow.statMultipliers[0], 1.0f);
}

// SetHolder alone gives the weapon a holder but leaves its carry state free, and in that state a
// selection changes the index without sending events. Once the state is carried, the same call
// notifies both the holder and the weapon's own instance.
TEST_F(Loadouts, ThrownWeaponChangesLoadoutSilentlyAndADrawnOneTellsHolderThenWeapon) {
  WeaponComponent& knife = MakeWeapon(300, Bow());
  Instance& npc = Holder(2, false);
  knife.SetHolder(&npc);
  ASSERT_EQ(knife.carryState, zyn::kWeaponStateFree);
  EventCount toHolder(kSelectionEvent, npc);
  EventCount toWeapon(kSelectionEvent, *knife.instance);
  EXPECT_TRUE(knife.SelectLoadoutEntry(1, false));
  EXPECT_EQ(knife.selectedLoadout, 1);
  EXPECT_EQ(toHolder.count + toWeapon.count, 0);

  knife.carryState = zyn::kWeaponStateCarried;
  EXPECT_TRUE(knife.SelectLoadoutEntry(0, false));
  EXPECT_EQ(toHolder.count, 1);
  EXPECT_EQ(toWeapon.count, 1);
}

// Runs the stow twice, with keepWhenStowed set and cleared on loadout 1, the one selected at that
// moment. The carry state, the event and the fire time come out the same; the flag decides what
// happens to the loadouts.
TEST_F(Loadouts, StowKeepsBothHandLoadoutsOnlyWhenTheLoadoutSaysSo) {
  for (const uint8_t keep : {uint8_t{1}, uint8_t{0}}) {
    packer::WeaponDataContents data = Bow();
    data.loadouts[1].fields.keepWhenStowed = keep;
    // The ids depend on the flag (301 and 11, then 300 and 10), so the two passes use separate
    // instances in the same world.
    WeaponComponent& bow = MakeWeapon(300 + keep, data);
    Instance& hero = Holder(10 + keep, false);
    bow.TakeIntoHand(&hero, zyn::kNoLoadout);
    bow.SelectLoadoutEntry(1, true);
    // Hand 0 is moved off loadout 0 so that a restart shows: with the flag cleared it goes from 1
    // back to 0, while hand 1 keeps its 2 in both passes.
    bow.handLoadouts[0] = 1;
    bow.handLoadouts[1] = 2;
    EventCount stowed("ObjTrans_39", *bow.instance);
    bow.Stow(false);
    EXPECT_EQ(bow.carryState, zyn::kWeaponStateHolstered);
    EXPECT_EQ(stowed.count, 1);
    EXPECT_EQ(bow.shotTimeCount, 1u) << "one fire time, so the next shot is not delayed";
    EXPECT_EQ(bow.shotTimes[0], clock.now - 500);
    if (keep != 0) {
      EXPECT_EQ(bow.handLoadouts[0], 1);
      EXPECT_EQ(bow.handLoadouts[1], 2);
      EXPECT_EQ(bow.selectedLoadout, 1);
    } else {
      EXPECT_EQ(bow.handLoadouts[0], 0) << "started again from the first usable loadout";
      EXPECT_EQ(bow.handLoadouts[1], 2);
      EXPECT_EQ(bow.selectedLoadout, 0);
    }
  }
}

// Loadouts 0 and 3 serve hand 0, 1 serves hand 1, 2 is never usable; 0 names 1 as partner.
packer::WeaponDataContents FourLoadouts() {
  packer::WeaponDataContents data = Bow();
  data.loadouts = {Loadout(0, 1, 1), Loadout(1, 2, 2), Loadout(0, 3, 3), Loadout(0, 4, 4)};
  data.loadouts[2].fields.usable = 0;
  data.loadouts[0].fields.partnerLoadout = 1;
  return data;
}

// A step looks for the next loadout that is usable and serves the given hand, wrapping at either
// end of the list. From 0 forward, hand 0 passes 1 (the other hand's) and 2 (not usable) and lands
// on 3; from 3 it wraps to 0.
TEST_F(Loadouts, HandsStepForwardAndBackwardOverUsableLoadoutsOfTheirHand) {
  WeaponComponent& weapon = MakeWeapon(300, FourLoadouts());
  // A start of -1 means the hand has no loadout yet: forward then finds the first match and
  // backward the last. Hand 1 has a single match, so stepping from 1 comes back to 1 and still
  // counts as found.
  const struct {
    int16_t start;
    int32_t hand;
    bool forward;
    int16_t expected;
  } cases[] = {
      {-1, 0, true, 0}, {0, 0, true, 3}, {3, 0, true, 0},  {0, 0, false, 3},
      {3, 0, false, 0}, {-1, 1, true, 1}, {1, 1, true, 1}, {-1, 0, false, 3},
  };
  for (const auto& c : cases) {
    // Both hands are cleared for each case, because stepping hand 0 onto loadout 0 also fills hand
    // 1 with the partner, which would otherwise carry over into later cases.
    weapon.handLoadouts[0] = weapon.handLoadouts[1] = zyn::kNoLoadout;
    weapon.handLoadouts[c.hand] = c.start;
    EXPECT_TRUE(c.forward ? weapon.FindNextUsableForHand(c.hand, false) : weapon.FindPreviousUsableForHand(c.hand, false));
    EXPECT_EQ(weapon.handLoadouts[c.hand], c.expected) << c.start << (c.forward ? " forward" : " backward");
  }
  weapon.handLoadouts[0] = weapon.handLoadouts[1] = zyn::kNoLoadout;
  ASSERT_TRUE(weapon.FindNextUsableForHand(0, false));
  EXPECT_EQ(weapon.handLoadouts[0], 0);
  EXPECT_EQ(weapon.handLoadouts[1], 1) << "the partner for the other hand";
  // Hands are numbered 0 and 1; any other number must be refused before it is used as an index
  // into handLoadouts.
  EXPECT_FALSE(weapon.FindNextUsableForHand(2, false));

  packer::WeaponDataContents bare = Bow();
  bare.loadouts.clear();
  WeaponComponent& empty = MakeWeapon(301, bare);
  EXPECT_FALSE(empty.FindNextUsableForHand(0, false)) << "no loadouts: nothing to step through";
  EXPECT_FALSE(empty.FindPreviousUsableForHand(1, true));
}

// The usability test takes two asks besides the index. Without a holder the asks and traits are
// ignored; with a player holder the loadout's matching bytes must be set and its trait must be
// held.
TEST_F(Loadouts, PlayerHoldersNeedTheAsksAndTraitsOfALoadout) {
  packer::WeaponDataContents data = FourLoadouts();
  data.loadouts[3].fields.usableWhenAvailable = 0;
  data.loadouts[3].fields.traitA = 21;
  // The third argument asks for this byte. Loadout 0 has it and passes; loadout 1 lacks it and
  // fails the same question.
  data.loadouts[0].fields.usableThirdCondition = 1;
  WeaponComponent& weapon = MakeWeapon(300, data);
  Instance& hero = Holder(1, false);
  EXPECT_TRUE(weapon.IsLoadoutUsable(3, true, false)) << "no holder: only the usable byte counts";
  EXPECT_FALSE(weapon.IsLoadoutUsable(2, false, false));
  EXPECT_TRUE(weapon.IsLoadoutUsable(9, false, false)) << "clamped to the last";
  // Both steps are needed for the holder to be treated as a player: membership in the players set
  // and the flag on the instance.
  players.players.insert(&hero);
  hero.flags |= Instance::kPlayerFlag;
  weapon.SetHolder(&hero);
  EXPECT_FALSE(weapon.IsLoadoutUsable(3, true, false));
  EXPECT_FALSE(weapon.IsLoadoutUsable(3, false, false)) << "trait 21 missing";
  players.traits.insert(21);
  EXPECT_TRUE(weapon.IsLoadoutUsable(3, false, false));
  EXPECT_TRUE(weapon.IsLoadoutUsable(0, true, true));
  EXPECT_FALSE(weapon.IsLoadoutUsable(1, true, true));
  // Loadout 2 has its usable byte cleared, so a plain selection fails, while passing true skips
  // that test. The index must still be in range.
  EXPECT_FALSE(weapon.SelectLoadout(2, false));
  EXPECT_TRUE(weapon.SelectLoadout(2, true)) << "forced past the usability test";
  EXPECT_EQ(weapon.selectedLoadout, 2);
}

// Selecting a loadout of hand 0 can set hand 1 as well: loadout 3 names loadout 1 for it. The
// selected index stays that of the first hand.
TEST_F(Loadouts, AFirstHandLoadoutMaySelectTheSecondHandsLoadout) {
  packer::WeaponDataContents data = FourLoadouts();
  data.loadouts[3].fields.selectsSecondHand = 1;
  data.loadouts[3].fields.secondHandLoadout = 1;
  WeaponComponent& weapon = MakeWeapon(300, data);
  // Building the weapon may already have given hand 1 a loadout; clearing it means the 1 found
  // later came from this selection.
  weapon.handLoadouts[1] = zyn::kNoLoadout;
  EXPECT_TRUE(weapon.SelectLoadout(3, false));
  EXPECT_EQ(weapon.selectedLoadout, 3);
  EXPECT_EQ(weapon.handLoadouts[0], 3);
  EXPECT_EQ(weapon.handLoadouts[1], 1);
}

// Two weapons whose loadouts link to each other in a ring: A.0 -> B.0 -> A.1 -> B.1 -> A.0.
class LinkedRing : public Loadouts {
 protected:
  // Makes a weapon with two loadouts whose first slot is shared: instead of holding ammunition
  // itself it points to a loadout of the weapon in section 0. The arguments are the linked
  // loadouts for entries 0 and 1.
  static packer::WeaponDataContents Linking(uint16_t first, uint16_t second) {
    packer::WeaponDataContents data = Bow();
    data.loadouts.resize(2);
    for (uint32_t i = 0; i < 2; ++i) {
      zyn::WeaponAmmoSlot& link = data.loadouts[i].ammoSlots[0].fields;
      link.shared = 1;
      link.ammoKey = 0;
      link.sectionIndex = 0;
      link.sectionLoadout = i == 0 ? first : second;
    }
    return data;
  }
  void SetUp() override {
    Loadouts::SetUp();
    a = &MakeWeapon(300, Linking(0, 1));
    b = &MakeWeapon(301, Linking(1, 0));
    // The sections are joined after both weapons exist, because each entry needs the other
    // weapon's instance.
    parts.sections[{a->instance, 0}] = b->instance;
    parts.sections[{b->instance, 0}] = a->instance;
  }
  WeaponComponent* a = nullptr;
  WeaponComponent* b = nullptr;
};

// Setting a hand's loadout also sets it on the linked weapon. From A.0 the walk reaches B.0, whose
// link names A.1; following it would overwrite A's hand 0 with 1, so a weapon already visited is
// left alone and A keeps 0.
TEST_F(LinkedRing, HandLoadoutsFollowTheLinksOnceRoundTheRing) {
  a->SetHandLoadout(0, 0);
  EXPECT_EQ(a->handLoadouts[0], 0);
  EXPECT_EQ(b->handLoadouts[0], 0);
  a->SetHandLoadout(1, 1);
  EXPECT_EQ(a->handLoadouts[1], 1);
  EXPECT_EQ(b->handLoadouts[1], 1) << "A.1 links B.1; B.1 links back to A, which the walk has seen";
}

TEST_F(LinkedRing, ASelectionSelectsEachLinkedWeaponOnce) {
  // Both start at 0, so the change to 1 on each weapon is the work of the selection below.
  a->selectedLoadout = 0;
  b->selectedLoadout = 0;
  EXPECT_TRUE(a->SelectLoadoutEntry(1, true));
  EXPECT_EQ(a->selectedLoadout, 1);
  EXPECT_EQ(b->selectedLoadout, 1) << "A.1 selects B.1, whose link back to A ends the walk";
  EXPECT_TRUE(b->SelectLoadoutEntry(0, true));
  EXPECT_EQ(b->selectedLoadout, 0);
  EXPECT_EQ(a->selectedLoadout, 1) << "B.0 links A.1, selected already";
}

// No slot in the ring has key 9, so the search goes from A to B and back to A, where it must stop
// and fail; without a record of searched weapons it would never end. The output pointer stays null
// on failure.
TEST_F(LinkedRing, SharedSlotSearchEndsAtAWeaponAlreadySearched) {
  const zyn::WeaponAmmoSlot* slot = nullptr;
  EXPECT_FALSE(a->FindAmmoSlot(9, &slot, true));
  EXPECT_EQ(slot, nullptr);
  EXPECT_TRUE(a->FindAmmoSlot(0, &slot, false)) << "not following, a shared slot matches by its key";
  // The result points into the weapon's own loadout data and is not a copy, so it lives as long as
  // that data.
  EXPECT_EQ(slot, &a->GetSelectedLoadout()->ammoSlots[0]);
}

// Key 1 is reached through the gun's shared slot, by way of section 4, in the barrel's selected
// loadout. The slot returned belongs to the barrel, and the barrel remembers the gun that asked.
TEST_F(Loadouts, SharedSlotFoundOnASectionWeaponRecordsItsUser) {
  packer::WeaponDataContents mount = Bow();
  mount.loadouts.resize(1);
  mount.loadouts[0].ammoSlots[0].fields.shared = 1;
  mount.loadouts[0].ammoSlots[0].fields.sectionIndex = 4;
  WeaponComponent& gun = MakeWeapon(300, mount);
  WeaponComponent& barrel = MakeWeapon(301, Bow());
  parts.sections[{gun.instance, 4}] = barrel.instance;
  const zyn::WeaponAmmoSlot* slot = nullptr;
  ASSERT_TRUE(gun.FindAmmoSlot(1, &slot, true));
  EXPECT_EQ(slot, &barrel.data->loadouts[0].ammoSlots[0]);
  EXPECT_EQ(barrel.lastSharedUser, gun.instance);
}

TEST_F(Loadouts, TraitFlagsTimesAndSingleReloadComeFromHeldTraitsAndGoWithThem) {
  packer::WeaponDataContents data = Bow();
  // Entries begin with a modifier kind. Kind 10 carries a frame count and a word, 45 x 1000 / 30
  // giving 1500 ms. Kind 14 looks at the low byte alone, which is why 0x100 is used: the word is
  // not 0 but its low byte is.
  data.traitModifiers = {{5, {{9, 0, 0, 0}, {10, 0, 45, 7}, {13, 0, 0, 0}, {14, 0, 0x100, 0}}}};
  WeaponComponent& bow = MakeWeapon(300, data);
  Instance& hero = Holder(1, false);
  players.players.insert(&hero);
  hero.flags |= Instance::kPlayerFlag;
  players.traits.insert(5);
  bow.TakeIntoHand(&hero, 0);
  // A leftover value, so that clearing the word can be told from never having touched it.
  bow.stickyTraitWord = 3;
  bow.ApplyTraitModifiers();
  EXPECT_TRUE(bow.hitTestTrait);
  EXPECT_EQ(bow.traitTimeMs, 1500u) << "45 frames at 30 a second";
  EXPECT_EQ(bow.traitTimeWord, 7u);
  EXPECT_TRUE(bow.stickyTrait);
  EXPECT_EQ(bow.stickyTraitWord, 0u);
  EXPECT_TRUE(bow.singleReload) << "the value's low byte is 0";
  players.traits.erase(5);
  bow.ApplyTraitModifiers();
  EXPECT_FALSE(bow.hitTestTrait) << "the two flags are reset before the held traits apply";
  EXPECT_FALSE(bow.stickyTrait);
}

// Scaling modifiers work on a variable's value from before the pass, not on each other's results:
// factors 2 and 3 on a base of 10 give 20 and then 30, so the last one stands.
TEST_F(Loadouts, TraitAndLoadoutModifiersScaleFromTheBaseValueAndSetVariables) {
  packer::WeaponDataContents data = Bow();
  data.loadouts[0].animSet = {{0x30, 0, 7}};
  // Kind 3 scales a variable by a float (8 x 0.5 = 4), kind 4 sets one to an integer, and the kind
  // 0 entry has its float in the third field and feeds the stat multipliers.
  data.loadouts[0].modifiers = {{3, 0, 0x25, FloatWord(0.5f)}, {4, 0, 0x26, 5}, {0, 0, FloatWord(1.5f), 0}};
  data.traitModifiers = {{5, {{6, 0, 0x21, FloatWord(2.0f)}, {6, 0, 0x21, FloatWord(3.0f)}, {7, 0, 0x22, 9}}},
                         {6, {{7, 0, 0x23, 1}}}};
  WeaponComponent& bow = MakeWeapon(300, data);
  Instance& hero = Holder(1, false);
  players.players.insert(&hero);
  hero.flags |= Instance::kPlayerFlag;
  players.traits.insert(5);
  bow.TakeIntoHand(&hero, 0);
  // The base values are written after the weapon is taken, so nothing done to these two variables
  // while taking it can affect the results.
  zyn::VariableRef(hero, zyn::Symbol(0x21)).SetInt(10);
  zyn::VariableRef(hero, zyn::Symbol(0x25)).SetInt(8);
  bow.ApplyTraitModifiers();  // once: each application scales what it finds
  EXPECT_EQ(VariableOf(hero, 0x21), 30) << "3 x the base 10, not 3 x 20";
  EXPECT_EQ(VariableOf(hero, 0x22), 9);
  EXPECT_EQ(VariableOf(hero, 0x23), 0) << "trait 6 is not held";
  EXPECT_EQ(VariableOf(hero, 0x25), 4);
  EXPECT_EQ(VariableOf(hero, 0x26), 5);
  EXPECT_EQ(VariableOf(hero, 0x30), 7) << "the loadout's animation set";
  // Stat multipliers are applied by a separate call; the one without a modifier stays at the
  // neutral 1.0.
  bow.ApplyStatModifiers();
  EXPECT_EQ(bow.statMultipliers[0], 1.5f);
  EXPECT_EQ(bow.statMultipliers[1], 1.0f);
}

// A loadout matches when its list contains all the nonzero ids asked for, in any order, and the
// first match wins. Zeros ask for nothing, so an all-zero request finds loadout 0.
TEST_F(Loadouts, LoadoutsAreFoundByRequirementsAndGiveTheirAmmunitionKindAndValue) {
  packer::WeaponDataContents data = Bow();
  data.fields.defaultAmmoKind = 6;
  data.fields.defaultLoadoutValue = 3.9f;
  const uint8_t first[5] = {1, 2, 0, 0, 0};
  const uint8_t second[5] = {2, 4, 5, 0, 0};
  std::copy(first, first + 5, data.loadouts[0].fields.requirements);
  std::copy(second, second + 5, data.loadouts[1].fields.requirements);
  data.loadouts[1].fields.hasAmmoKind = 1;
  data.loadouts[1].fields.ammoKind = 9;
  WeaponComponent& weapon = MakeWeapon(300, data);
  const struct {
    uint8_t asked[5];
    int32_t found;
  } cases[] = {{{2, 0, 0, 0, 0}, 0}, {{5, 4, 0, 0, 0}, 1}, {{0, 0, 0, 0, 0}, 0}, {{1, 5, 0, 0, 0}, -1}};
  for (const auto& c : cases) EXPECT_EQ(weapon.FindLoadoutByRequirements(c.asked), c.found) << int{c.asked[0]};

  EXPECT_EQ(weapon.GetLoadoutAmmoKind(&weapon.data->loadouts[1]), 9);
  EXPECT_EQ(weapon.GetLoadoutAmmoKind(&weapon.data->loadouts[0]), 6) << "no override: the data's kind";
  EXPECT_EQ(weapon.GetLoadoutValue(), 3) << "the data's value, truncated";
  weapon.overrideValue = 1;
  // The override is tied to a loadout index and counts while that index is the selected one.
  weapon.overrideLoadout = weapon.selectedLoadout;
  EXPECT_EQ(weapon.GetLoadoutValue(), 1) << "while the override's loadout is selected";
}

TEST_F(Loadouts, TheAmmunitionTypeRefreshKeepsTheCurrentKeyOrNocksTheLoadoutsFirst) {
  packer::WeaponDataContents data = Bow();
  packer::WeaponAmmoSlotContents second = Loadout(0, 5, 0xA5).ammoSlots[0];
  // Loadout 0 now offers keys 1 and 5, so the refresh can be seen both replacing a key it lacks
  // and keeping one that is not its first.
  data.loadouts[0].ammoSlots.push_back(second);
  WeaponComponent& bow = MakeWeapon(300, data);
  // The hands' loadouts are chosen hand 1 first: the rope arrows stay though loadout 0 is selected.
  ASSERT_EQ(bow.selectedLoadout, 0);
  ASSERT_EQ(bow.ammoKey, 3);
  bow.RefreshAmmoType();
  EXPECT_EQ(bow.ammoKey, 3) << "a free weapon's key is locked";

  Instance& hero = Holder(1, true);
  bow.TakeIntoHand(&hero, zyn::kNoLoadout);
  bow.RefreshAmmoType();
  EXPECT_EQ(bow.ammoKey, 1) << "a key the selected loadout lacks: its first slot";
  EXPECT_EQ(bow.ammoObject, 101u);
  bow.SelectAmmoKey(5, false);
  bow.RefreshAmmoType();
  EXPECT_EQ(bow.ammoKey, 5) << "a key of the selected loadout stays";
  EXPECT_EQ(bow.ammoObject, 105u);
}

TEST_F(Loadouts, AWeaponPutBackToIdleEndsItsBurstResetsItsFireTimesAndReadsItsAmmunitionAgain) {
  WeaponComponent& bow = MakeWeapon(300, Bow());
  Instance& hero = Holder(1, true);
  bow.TakeIntoHand(&hero, zyn::kNoLoadout);
  ASSERT_EQ(bow.ammoKey, 3) << "the rope arrows of hand 1, though loadout 0 is selected";
  // These fields are put out of their idle state first, so the checks after ResetState show that
  // it wrote them.
  bow.burstStart = clock.now;
  bow.spreadOffsets[0] = 0.25f;
  bow.spreadSteps[1] = 0.5f;
  bow.shotTimeCount = 3;
  bow.ResetState();
  EXPECT_EQ(bow.burstStart, 0u);
  EXPECT_FLOAT_EQ(bow.spreadOffsets[0], 0.0f);
  EXPECT_FLOAT_EQ(bow.spreadSteps[1], 0.0f);
  EXPECT_EQ(bow.shotTimeCount, 1u);
  EXPECT_EQ(bow.shotTimes[0], clock.now - 500u) << "one fire time an interval ago: the next shot is not held";
  EXPECT_EQ(bow.ammoKey, 1) << "the selected loadout's ammunition";
}

}  // namespace loadouts_test
}  // namespace weapon_test
