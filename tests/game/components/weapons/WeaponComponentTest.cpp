// A weapon's set-up, its array and per-frame update, jamming and heat.
#include "game/components/weapons/WeaponComponent.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/variables/VariableRef.h"
#include "engine/instance/GameInstanceUtilities.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/componentcore/ComponentArrayBase.h"
#include "engine/instance/events/DefaultDispatchers.h"
#include "tests/game/components/weapons/WeaponFixtures.h"

namespace weapon_test {
namespace component_test {

using zyn::WeaponComponent;

using WeaponSetUp = WeaponWorld;

// The limits get two different values so that swapped fields would show. The clock is not
// advanced, so selectionTime must equal the time of creation.
TEST_F(WeaponSetUp, NewWeaponStartsFreeWithItsDataValues) {
  packer::WeaponDataContents bow = Bow();
  bow.fields.limitA = 12;
  bow.fields.limitB = 13;
  const WeaponComponent& weapon = MakeWeapon(300, bow);
  EXPECT_EQ(weapon.carryState, zyn::kWeaponStateFree);
  EXPECT_EQ(weapon.carryFlags, zyn::kCarryLoose);
  EXPECT_EQ(weapon.handLoadouts[0], zyn::kNoLoadout);
  EXPECT_EQ(weapon.handLoadouts[1], zyn::kNoLoadout);
  EXPECT_EQ(weapon.selectedLoadout, 0);
  EXPECT_EQ(weapon.heat, 0.0f);
  for (const float factor : weapon.statMultipliers) EXPECT_EQ(factor, 1.0f);
  EXPECT_EQ(weapon.dropSpeedLimits[0], -1.0f);
  EXPECT_EQ(weapon.dropSpeedLimits[1], -1.0f);
  EXPECT_EQ(weapon.loadedShots, 1);
  EXPECT_EQ(weapon.reloadValue, 3);
  EXPECT_EQ(weapon.limits[0], 12u);
  EXPECT_EQ(weapon.limits[1], 13u);
  EXPECT_EQ(weapon.gripSegments[0], 10);  // the segments of ids 100 and 101
  EXPECT_EQ(weapon.gripSegments[1], 11);
  EXPECT_EQ(weapon.aimStep[0], zyn::kWeaponAimStep);
  EXPECT_EQ(weapon.selectionTime, clock.now);
  // The low ammunition value is published as a variable on the instance, so it is read back
  // through VariableRef and not from the component.
  EXPECT_EQ(zyn::VariableRef::MakeInstanceVariable(*weapon.instance, "low_ammo").GetInt(), 4);
  EXPECT_NE(zyn::GetObjectComponent(weapon.instance)->stateFlags & 0x8000, 0u) << "marked a weapon";
}

// Fills the array to its capacity of 200, shows that one more is refused, then frees one slot and
// repeats the same request with success.
TEST_F(WeaponSetUp, ArrayRefusesTheTwoHundredAndFirstAndRemovalForgetsAnNpcHolder) {
  // Ids from 1000 up stay clear of the extra weapon's 999 and the NPC's 77.
  for (uint32_t i = 0; i < zyn::kWeaponComponentCapacity; ++i) MakeWeapon(1000 + i, Bow());
  packer::ByteLayout layout;
  packer::AppendWeaponData(layout, Bow());
  const ::test::PlacedLayout data(layout);
  Instance& extra = world.Add(999);
  // The instance and its record are both valid here, so the full array is what causes the refusal.
  EXPECT_EQ(zyn::CreateWeaponComponent(extra.handle.slotIndex, extra.handle.uniqueId, data.As<zyn::WeaponData>(0)),
            nullptr);
  EXPECT_EQ(zyn::CreateWeaponComponent(extra.handle.slotIndex, extra.handle.uniqueId, nullptr), nullptr);

  Instance& npc = world.Add(77);
  npc.flags |= Instance::kNpcFlag;
  WeaponComponent& carried = *zyn::WeaponComponentArray().FindUnchecked(zyn::WeaponComponentArray().FirstUsedSlot());
  carried.SetHolder(&npc);
  // The handle is copied before the removal because the component it is read from is gone
  // afterwards.
  const zyn::InstanceHandle handle = carried.instance->handle;
  zyn::RemoveWeaponComponent(handle.slotIndex, handle.uniqueId);
  EXPECT_EQ(zyn::FindWeaponComponent(zyn::GetInstance(handle)), nullptr);
  EXPECT_EQ(parts.log.back(), "forget 77");
  // The same arguments that were refused above now succeed, so the refusal left nothing behind on
  // the instance that would block a second try.
  EXPECT_NE(zyn::CreateWeaponComponent(extra.handle.slotIndex, extra.handle.uniqueId, data.As<zyn::WeaponData>(0)),
            nullptr);
}

TEST_F(WeaponSetUp, FramePassUpdatesEveryWeaponAndRunsARequestedDrop) {
  WeaponComponent& a = MakeWeapon(300, Bow());
  WeaponComponent& b = MakeWeapon(301, Bow());
  // One weapon carries the frame flag and the other a requested drop. After the pass both bits
  // must be clear on both weapons and the updated bit set.
  a.carryFlags |= zyn::kCarryFrameFlag;
  b.EnterFreeState(4.0f, 2.0f);
  zyn::UpdateAllWeapons();
  for (const WeaponComponent* weapon : {&a, &b}) {
    EXPECT_NE(weapon->carryFlags & zyn::kCarryUpdated, 0);
    EXPECT_EQ(weapon->carryFlags & (zyn::kCarryFrameFlag | zyn::kCarryDropRequested), 0);
  }
  // The whole log is compared: the weapon is detached before it is dropped, the drop carries the 4
  // and 2 given to EnterFreeState, and the first weapon adds no line.
  EXPECT_EQ(parts.log, (std::vector<std::string>{"detach", "drop 4 2 value -1"}));
}

TEST_F(WeaponSetUp, InstanceLayerReachesWeaponsThroughTheNamedArrayAndTheMessageRoutine) {
  WeaponComponent& bow = MakeWeapon(300, Bow());
  // The registry is emptied first so that the weapon array is the one array updated, and again
  // afterwards so that later tests do not find it registered.
  zyn::ClearComponentArrays();
  zyn::RegisterComponentArray(zyn::WeaponComponentArray());
  zyn::UpdateGameComponents();
  zyn::ClearComponentArrays();
  EXPECT_NE(bow.carryFlags & zyn::kCarryUpdated, 0) << "the game components' update walks the weapons";

  zyn::InstallWeaponRoutines();
  // The message goes to the instance and reaches the weapon through the routine installed just
  // above. It leaves a drop request, which a later update pass carries out.
  zyn::DefaultMessageDispatcher(bow.instance, zyn::kMsgWeaponRelease, nullptr);
  EXPECT_NE(bow.carryFlags & zyn::kCarryDropRequested, 0);
}

// Jamming: armed by the first shot, no jam before the interval, then every shot rolls.
TEST_F(WeaponSetUp, JamNeverBeforeTheIntervalThenEveryShotRollsUntilOneJams) {
  packer::WeaponDataContents rifle = Bow();
  rifle.fields.jamEnabled = 1;
  rifle.fields.jamInterval = 2.0f;
  rifle.fields.jamThreshold = 2.0f;  // no roll in [0, 1) lies above it
  WeaponComponent& weapon = MakeWeapon(300, rifle);
  Instance& holder = world.Add(50);
  weapon.SetHolder(&holder);
  EventCount jams("evWeapon_Jam", holder);

  // The check time is still 0, so this first check arms it without a roll: 2.0 s becomes clock +
  // 2000.
  EXPECT_FALSE(weapon.CheckJam());
  EXPECT_EQ(weapon.nextJamCheck, clock.now + 2000);
  // The clock now equals the armed time exactly. The comparison is strict, so rolls start one unit
  // later.
  clock.now += 2000;
  EXPECT_FALSE(weapon.CheckJam()) << "not past the armed time yet";
  clock.now += 1;
  EXPECT_FALSE(weapon.CheckJam());
  EXPECT_FALSE(weapon.CheckJam());
  // The clock started at 5000 and now reads 7001. The armed time is still 7000, so each further
  // shot rolls as well.
  EXPECT_EQ(weapon.nextJamCheck, 5000u + 2000) << "a failed roll does not re-arm";

  // The threshold is changed in the record itself, and the next check uses it. The jam re-arms the
  // check for 7001 + 2000 = 9001, which is why the following call returns false.
  const_cast<zyn::WeaponData*>(weapon.data)->jamThreshold = -1.0f;  // every roll lies above it
  EXPECT_TRUE(weapon.CheckJam());
  EXPECT_EQ(weapon.nextJamCheck, clock.now + 2000);
  EXPECT_EQ(jams.count, 1);
  EXPECT_FALSE(weapon.CheckJam()) << "re-armed";

  // The clock moves to 12001, past the armed 9001, and each roll would exceed -1, so the cleared
  // enable field is what prevents the jam.
  const_cast<zyn::WeaponData*>(weapon.data)->jamEnabled = 0;
  clock.now += 5000;
  EXPECT_FALSE(weapon.CheckJam());

  // An interval beyond the clock's range waits as long as the clock can count.
  const_cast<zyn::WeaponData*>(weapon.data)->jamEnabled = 1;
  // Converted to milliseconds this is 1e28, far beyond 32 bits, and converting such a float to an
  // integer is undefined in C++. The wait is capped at 0x7FFFFFFF, about 24.8 days. The check time
  // is set to 0 below so that the next call arms it again.
  const_cast<zyn::WeaponData*>(weapon.data)->jamInterval = 1e25f;
  weapon.nextJamCheck = 0;
  EXPECT_FALSE(weapon.CheckJam());
  EXPECT_EQ(weapon.nextJamCheck, clock.now + 0x7FFFFFFFu);
}

// Heat is kept within 0 to 100. The overheat mark has a small tolerance below 100: 99.9995 sets
// it, 99.99 does not.
TEST_F(WeaponSetUp, HeatClampsAndMarksFullAsOverheated) {
  WeaponComponent& weapon = MakeWeapon(300, Bow());
  const struct {
    float set;
    float heat;
    bool overheated;
  } cases[] = {{150.0f, 100.0f, true}, {99.9995f, 99.9995f, true}, {99.99f, 99.99f, false}, {-3.0f, 0.0f, false}};
  for (const auto& c : cases) {
    // Clearing the flags for each row makes sure that a mark seen afterwards was set by this row's
    // SetHeat.
    weapon.shownFlags = 0;
    weapon.SetHeat(c.set);
    EXPECT_EQ(weapon.heat, c.heat) << c.set;
    EXPECT_EQ((weapon.shownFlags & zyn::kWeaponOverheated) != 0, c.overheated) << c.set;
  }
}

TEST_F(WeaponSetUp, HeatCoolsInSecondStepsByHolderAndClearsTheOverheat) {
  packer::WeaponDataContents gun = Bow();
  gun.fields.heatEnabled = 1;
  // The losses apply per step of 1000 clock units, and the two differ so that the result shows
  // which one was taken.
  gun.fields.heatLossHeld = 30.0f;
  gun.fields.heatLossOther = 10.0f;
  gun.fields.heatClear = 50.0f;
  WeaponComponent& weapon = MakeWeapon(300, gun);
  Instance& hero = world.Add(1);
  // The larger loss needs a player as holder, so the hero is entered in the player list before
  // taking the weapon.
  players.players.insert(&hero);

  weapon.SetHeat(0.0005f);
  weapon.UpdateHeat();
  EXPECT_EQ(weapon.heat, 0.0005f) << "within 0.001 of cold: no further cooling";
  // A cold weapon does not even arm the cooling timer. The next real heating therefore starts with
  // a full step.
  EXPECT_EQ(weapon.nextCoolDown, 0u);

  weapon.SetHeat(100.0f);
  ASSERT_TRUE(weapon.IsOverheatBlocking());
  weapon.UpdateHeat();  // arms the first step
  EXPECT_EQ(weapon.heat, 100.0f);
  clock.now += 1000;
  weapon.UpdateHeat();
  EXPECT_EQ(weapon.heat, 90.0f) << "not held: the other loss";
  EXPECT_TRUE(weapon.IsOverheatBlocking()) << "above the clearing heat";

  // From 90 the held loss gives 60, then 30. The overheat mark set at 100 survives the 90 and is
  // gone at 30, below the clearing heat of 50.
  weapon.TakeIntoHand(&hero, zyn::kNoLoadout);
  clock.now += 1000;
  weapon.UpdateHeat();
  EXPECT_EQ(weapon.heat, 60.0f) << "held by a player in hand";
  clock.now += 1000;
  weapon.UpdateHeat();
  EXPECT_EQ(weapon.heat, 30.0f);
  EXPECT_FALSE(weapon.IsOverheatBlocking());
  // A full step has passed when the next update runs, so the lock is what keeps the heat at 30.
  weapon.heatLock = true;
  clock.now += 1000;
  weapon.UpdateHeat();
  EXPECT_EQ(weapon.heat, 30.0f) << "locked heat does not cool";
}

}  // namespace component_test
}  // namespace weapon_test
