// The weapon's own animations and the timing fields their event entries reset, the notices
// that go with reloads and ammunition names, and where a linked-only holster message goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "game/components/weapons/WeaponComponent.h"
#include "tests/game/components/weapons/WeaponFixtures.h"

namespace weapon_test {
namespace animations_test {

using zyn::WeaponComponent;
using Log = std::vector<std::string>;

// The item definition is a fixture member handed out by address, so it outlives the weapons made
// from it. A test may edit an entry or clear parts.item after MakeWeapon, and the weapon's next
// call works from the changed definition.
class WeaponAnimations : public WeaponWorld {
 protected:
  void SetUp() override {
    WeaponWorld::SetUp();
    // Entry i plays animation 50 + i with the word 200 + i.
    for (uint32_t i = 0; i < zyn::kWeaponAnimationEntries; ++i)
      item.animations[i] = {static_cast<uint16_t>(200 + i), static_cast<uint16_t>(50 + i)};
    item.animSetIndex = 7;
    item.valueA = -3;
    item.valueB = 12;
    parts.item = &item;
  }
  zyn::ItemDefinition item = {};
};

// Each row presets the timing fields, sends one entry number and compares what is left. Entries 2,
// 3 and 6 clear both event times, 7 stamps the first with the clock, 9 clears the first, and 8
// just plays. Entries 4 and 12 are refused and must leave every field alone, although the item has
// animations for them.
TEST_F(WeaponAnimations, EventEntriesPlayLoopedAndResetTheirTimes) {
  WeaponComponent& bow = MakeWeapon(300, Bow());  // a shot counts as recent for 0.5 s
  struct Case {
    uint32_t entry;
    bool plays;
    uint32_t firstTime;   // the first event time afterwards (the second is set to 77 before)
    uint32_t secondTime;
    uint32_t shotTimes;   // entries left (three before)
  };
  // The clock stands still during the loop, so the value read here is the one entry 7 must store.
  const uint32_t now = clock.now;
  const Case cases[] = {
      {2, true, 0, 0, 1}, {3, true, 0, 0, 0}, {6, true, 0, 0, 0}, {7, true, now, 77, 3},
      {8, true, 66, 77, 3}, {9, true, 0, 77, 3}, {4, false, 66, 77, 3}, {12, false, 66, 77, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    // 66 and 77 are neither 0 nor the clock's time, so an untouched field can be told from a
    // cleared or stamped one.
    bow.eventTimes[0] = 66;
    bow.eventTimes[1] = 77;
    bow.shotTimeCount = 3;
    parts.ended = true;
    // Words start at 200, so a 0 left here proves that nothing was played. Entry 7, for example,
    // must log "loop 57" and leave the word 207.
    bow.lastAnimationWord = 0;
    parts.log.clear();
    bow.PlayEventAnimation(c.entry);
    EXPECT_EQ(parts.log, c.plays ? Log{"loop " + std::to_string(50 + c.entry)} : Log{});
    EXPECT_EQ(bow.lastAnimationWord, c.plays ? 200 + c.entry : 0u);
    EXPECT_EQ(parts.ended, !c.plays) << "a played animation has not ended";
    EXPECT_EQ(bow.eventTimes[0], c.firstTime);
    EXPECT_EQ(bow.eventTimes[1], c.secondTime);
    EXPECT_EQ(bow.shotTimeCount, c.shotTimes);
  }
  // The last row left three shot times in place, and entry 2 replaces them with one. The stored
  // value is the moment the shot stops counting as recent: now plus 0.5 s, that is now + 500 in
  // clock units.
  bow.PlayEventAnimation(2);
  EXPECT_EQ(bow.shotTimes[0], now + 500) << "entering the holster counts one shot as recent";

  // An entry without an animation differs from a refused entry such as 4: nothing plays in either
  // case, but here the shot times are still cleared. The reset therefore must not depend on
  // whether an animation was found.
  item.animations[6].animation = zyn::kNoItemAnimation;
  parts.log.clear();
  bow.shotTimeCount = 3;
  bow.PlayEventAnimation(6);
  EXPECT_TRUE(parts.log.empty()) << "nothing to play";
  EXPECT_EQ(bow.shotTimeCount, 0u) << "the times are reset all the same";
}

// The hold pair follows the second-pair flag when an Update meets two conditions: the weapon is in
// hand and its animation has ended. The three updates fail the first condition, meet both, then
// fail the second.
TEST_F(WeaponAnimations, AnEndedAnimationGivesTheHoldPairBackInHandOnly) {
  WeaponComponent& bow = MakeWeapon(300, Bow());
  EXPECT_EQ(parts.callbacks, std::vector<uint32_t>{300}) << "installed at set-up";
  // The flag asks for entry 1, which the fixture gives animation 51. The pair set up from entry 0
  // has animation 50.
  bow.carryFlags |= zyn::kCarrySecondHoldPair;
  parts.ended = true;
  bow.Update();
  EXPECT_EQ(bow.holdPair.animation, 50) << "free: the pair stays";
  Instance& hero = world.Add(1);
  bow.TakeIntoHand(&hero, zyn::kNoLoadout);
  bow.Update();
  EXPECT_EQ(bow.holdPair.animation, 51) << "carried: the second pair again";
  // With the flag cleared, an Update that refreshed the pair would bring back 50. Staying at 51
  // shows that the running animation holds the refresh off.
  bow.carryFlags &= ~zyn::kCarrySecondHoldPair;
  parts.ended = false;
  bow.Update();
  EXPECT_EQ(bow.holdPair.animation, 51) << "still playing";
}

TEST_F(WeaponAnimations, BaseAnimationAndItemValuesComeFromTheDefinition) {
  WeaponComponent& bow = MakeWeapon(300, Bow());
  zyn::ItemAnimationEntry base = {};
  ASSERT_TRUE(bow.GetBaseAnimation(&base));
  EXPECT_EQ(base.animation, 50);
  // The same flag that picks the hold pair also moves the base animation from entry 0 to entry 1.
  bow.carryFlags |= zyn::kCarrySecondHoldPair;
  ASSERT_TRUE(bow.GetBaseAnimation(&base));
  EXPECT_EQ(base.animation, 51);
  EXPECT_EQ(bow.GetAnimSetIndex(), 7);
  EXPECT_EQ(bow.GetItemValueA(), -3);
  EXPECT_EQ(bow.GetItemValueB(), 12);
  // Without a definition the base animation reports failure and the three values read as 0. The
  // fixture's 7, -3 and 12 are all nonzero, so a stale value would show.
  parts.item = nullptr;
  EXPECT_FALSE(bow.GetBaseAnimation(&base));
  EXPECT_EQ(bow.GetAnimSetIndex(), 0);
  EXPECT_EQ(bow.GetItemValueA(), 0);
  EXPECT_EQ(bow.GetItemValueB(), 0);
}

// One call must send the event, change the carry state, drop the shown arrow and play event entry
// 3. A new weapon is free with the loose flag set, so both carry checks see a real change.
TEST_F(WeaponAnimations, AFinishedReloadCarriesTheWeaponAndRemovesTheShownArrow) {
  WeaponComponent& bow = MakeWeapon(300, Bow());
  EventCount finished("ObjTrans_40", *bow.instance);
  Instance& arrow = world.Add(9);
  bow.shownAmmo = arrow.handle;
  bow.NotifyReloadFinished();
  EXPECT_EQ(finished.count, 1);
  EXPECT_EQ(bow.carryState, zyn::kWeaponStateCarried);
  EXPECT_EQ(bow.carryFlags & zyn::kCarryLoose, 0) << "no longer free";
  EXPECT_FALSE(bow.shownAmmo.IsSet());
  EXPECT_EQ(bow.lastAnimationWord, 203u);
  // The arrow belongs to this test's world, so its removal is taken back here and nothing of it
  // carries over into a later test.
  zyn::ForgetInstanceRemoval(arrow);
}

TEST_F(WeaponAnimations, AnAmmunitionNameOfTheSelectedLoadoutIsAnnounced) {
  WeaponComponent& bow = MakeWeapon(300, Bow());
  EventCount named("ObjTrans_41", *bow.instance);
  // The name that does not match is sent first, so the count of 1 at the end can come from the
  // second call alone. A new weapon has loadout 0 selected.
  bow.NotifyAmmoName(0xA2);
  EXPECT_EQ(named.count, 0) << "fire arrows feed loadout 1, not the selected one";
  bow.NotifyAmmoName(0xA1);
  EXPECT_EQ(named.count, 1);
}

// Where a linked-only draw goes: the weapon at attachment 3, else the one its hand's loadout
// links (hand-entry flag), else itself when its item is holstered on taking.
TEST_F(WeaponAnimations, ALinkedOnlyHolsterMessageFindsItsWeapon) {
  packer::WeaponDataContents mount = Bow();
  mount.loadouts.resize(1);
  // Slot 3 has to exist for the attachment link, so the first slot is copied until there are four.
  // The references below are taken after this call because growing the vector can move its
  // elements.
  mount.loadouts[0].ammoSlots.resize(4, mount.loadouts[0].ammoSlots[0]);
  zyn::WeaponAmmoSlot& handLink = mount.loadouts[0].ammoSlots[0].fields;
  handLink.shared = 1;
  handLink.sectionIndex = 1;
  handLink.sectionLoadout = 0;
  zyn::WeaponAmmoSlot& fourth = mount.loadouts[0].ammoSlots[3].fields;
  // The attachment has key 4 while the turret is put on key 1 further down, so the two links
  // cannot be mistaken for each other by key.
  fourth.ammoKey = 4;
  fourth.shared = 1;
  fourth.sectionIndex = 2;
  WeaponComponent& turret = MakeWeapon(300, mount);
  WeaponComponent& barrel = MakeWeapon(301, Bow());
  WeaponComponent& scope = MakeWeapon(302, Bow());
  // A link's sectionIndex is looked up on the weapon that owns it: section 1 of the turret is the
  // barrel, section 2 the scope.
  parts.sections[{turret.instance, 1}] = barrel.instance;
  parts.sections[{turret.instance, 2}] = scope.instance;
  Instance& gunner = world.Add(5);
  for (WeaponComponent* weapon : {&turret, &barrel, &scope}) weapon->TakeIntoHand(&gunner, zyn::kNoLoadout);
  turret.ammoKey = 1;
  turret.SetSlotLoadout(0, 0);

  struct Case {
    const char* name;
    bool fourthLink;
    uint32_t handEntryFlag;
    uint8_t holsterOnTake;
    const WeaponComponent* drawn;
  };
  // The first row leaves all three ways open, which proves the order. Each later row closes the
  // way taken before it, until no weapon is left to draw.
  const Case cases[] = {
      {"attachment 3", true, 1, 1, &scope},
      {"the hand's linked weapon", false, 1, 1, &barrel},
      {"itself", false, 0, 1, &turret},
      {"nobody", false, 0, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // MakeWeapon packed the contents into a record of its own, so changing mount now would have no
    // effect on the turret. The switch is therefore made in the record the turret reads.
    const_cast<zyn::WeaponAmmoSlot&>(turret.data->loadouts[0].ammoSlots[3]).usesInventory = c.fourthLink ? 1 : 0;
    turret.ammoLinkFlag = c.handEntryFlag;
    item.holsterOnTake = c.holsterOnTake;
    // The weapon that takes the message sets its counter to 0. All three are reset to 5 and
    // checked in each row, so a message that reached two weapons would fail too.
    for (WeaponComponent* weapon : {&turret, &barrel, &scope}) weapon->drawCounter = 5;
    turret.SendHolsterMessage(false, true);
    for (const WeaponComponent* weapon : {&turret, &barrel, &scope})
      EXPECT_EQ(weapon->drawCounter, weapon == c.drawn ? 0u : 5u) << weapon->instance->uniqueId;
  }
}

}  // namespace animations_test
}  // namespace weapon_test
