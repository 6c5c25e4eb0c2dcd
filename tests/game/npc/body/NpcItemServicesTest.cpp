// What level logic and the shared melee sets learn of an NPC's items: its two hand slots,
// the weapon it is told to take, its current and default weapon, and what it holds.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/instance/Instance.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcComponentArray.h"
#include "game/npc/locomotion/NpcMotionState.h"
#include "game/npc/body/NpcItemServices.h"
#include "game/npc/conductor/ConductorMeleeAnswers.h"
#include "game/npc/senses/SenseSystem.h"
#include "game/player/services/objects/MeleeNpcs.h"
#include "game/player/services/objects/NpcItemSlots.h"
#include "game/player/services/objects/SharedSetNpcs.h"
#include "tests/game/npc/NpcWorld.h"

namespace test {
namespace {

// Asks about NPCs through the interfaces that level logic, the shared sets and the melee code use,
// and checks the answers against the NpcComponent behind the instance. A crate without such a
// component is passed as a counterexample: queries answer null, zero or false for it, and commands
// leave it as it was. Changes made through one interface land in the component, so they can be
// read back there or through another call. The last test runs the NPC update itself, because the
// default weapon is taken there.
TEST(NpcItemServicesTest, HandSlotsAndWeaponsAnswerForNpcsOnly) {
  NpcWorld world;
  NpcComponent* npc = world.Spawn(10, {});
  ASSERT_NE(npc, nullptr);
  zyn::Instance& crate = world.AddInstance(20, {});
  zyn::Instance& bow = world.AddInstance(21, {});
  zyn::Instance& shield = world.AddInstance(22, {});
  npc->SetItemSlot(0, &bow);
  npc->SetItemSlot(1, &shield);
  // Slot 2 is filled on purpose, so the null answer for it below means that the slot is withheld
  // and not that it is empty.
  npc->SetItemSlot(2, &crate);

  zyn::NpcItemSlots& slots = NpcItemSlotAnswers();
  EXPECT_TRUE(slots.HasItemSlots(*npc->instance));
  EXPECT_FALSE(slots.HasItemSlots(crate));
  EXPECT_EQ(slots.GetItemInstance(*npc->instance, 1), &shield);
  EXPECT_EQ(slots.GetItemInstance(*npc->instance, 2), nullptr) << "the holster slot is no hand";
  EXPECT_EQ(slots.GetItemInstance(*npc->instance, -1), nullptr);
  EXPECT_EQ(slots.GetItemInstance(crate, 0), nullptr);
  // The three weapon calls build on each other: 5 is selected here, 3 replaces it through the
  // shared sets, and restoring the default leads to 7.
  slots.SelectWeapon(*npc->instance, 5, true);
  EXPECT_EQ(slots.LastSelectedWeapon(*npc->instance), 5u);

  zyn::SharedSetNpcs& shared = NpcSharedSetAnswers();
  shared.SelectWeapon(*npc->instance, 3);
  EXPECT_EQ(shared.CurrentWeaponId(*npc->instance), 3);
  shared.RestoreDefaultWeapon(*npc->instance);
  EXPECT_EQ(shared.CurrentWeaponId(*npc->instance), 7) << "the definition's default weapon";
  EXPECT_EQ(shared.CurrentWeaponId(crate), 0);

  zyn::MeleeNpcs& melee = ConductorMeleeAnswers();
  EXPECT_EQ(melee.WeaponInstance(*npc->instance, 0), &bow);
  // Index 7 lies outside the slots and must answer null rather than read past them.
  EXPECT_EQ(melee.WeaponInstance(*npc->instance, 7), nullptr);
  EXPECT_EQ(melee.WeaponInstance(crate, 0), nullptr);
  EXPECT_EQ(melee.HeldInstance(*npc->instance), nullptr) << "nothing carried";
  // A held object needs both the handle and the attached flag; the handle alone still answers
  // null.
  npc->carriedObject = crate.handle;
  EXPECT_EQ(melee.HeldInstance(*npc->instance), nullptr) << "carried but not hanging from it";
  npc->carriesAttached = true;
  EXPECT_EQ(melee.HeldInstance(*npc->instance), &crate);
}

TEST(NpcItemServicesTest, TheSharedSetsLearnTheNpcsMemoryVictimAndFacingAndMoveItsBody) {
  NpcWorld world;
  NpcComponent* npc = world.Spawn(10, {0, 0, 0, 0});
  ASSERT_NE(npc, nullptr);
  zyn::Instance& hunter = world.AddInstance(20, {100, 0, 0, 0});
  zyn::Instance& crate = world.AddInstance(21, {});
  zyn::SharedSetNpcs& shared = NpcSharedSetAnswers();

  uint32_t seenMs = 1;
  EXPECT_FALSE(shared.SenseEntryTime(*npc->instance, hunter, &seenMs)) << "never seen";
  ASSERT_NE(npc->senses.Sense(&hunter, SenSys::kSenseSeen, 5.0f, nullptr, 0, false, true, 0), nullptr);
  // The clock moves on after the sighting, so the expected now - 700 shows that the entry time is
  // a point in time and not an age.
  world.clock.now += 700;
  ASSERT_TRUE(shared.SenseEntryTime(*npc->instance, hunter, &seenMs));
  EXPECT_EQ(seenMs, world.clock.now - 700) << "when it last saw her";
  EXPECT_FALSE(shared.SenseEntryTime(crate, hunter, &seenMs)) << "no NPC";

  EXPECT_EQ(shared.ExtraInstance(*npc->instance), nullptr);
  // Stored as a handle, which the query has to resolve back to the instance.
  npc->meleeHits.lastVictim = hunter.handle;
  EXPECT_EQ(shared.ExtraInstance(*npc->instance), &hunter) << "the last blow's victim";
  EXPECT_EQ(shared.ExtraInstance(crate), nullptr);

  // Compared with the NPC's own method and not a fixed angle, so the test checks the forwarding
  // and leaves the angle convention open.
  EXPECT_EQ(shared.FacingAngleTo(*npc->instance, hunter.position), npc->GetFacingAngleTo(hunter.position));
  EXPECT_EQ(shared.FacingAngleTo(crate, hunter.position), 0.0f);

  // The NPC starts at z 0 and is placed at -40 directly, without an update in between.
  shared.RequestMoveTo(*npc->instance, {0, 0, -40, 0}, 11);
  EXPECT_EQ(npc->instance->position.z, -40.0f) << "placed on the ground below";
  shared.RequestMoveTo(crate, {0, 0, -40, 0}, 11);
  EXPECT_EQ(crate.position.z, 0.0f) << "only an NPC's body";
}

TEST(NpcItemServicesTest, TheSetsReleaseTheMoverHoldAndSwitchTheNpcByItsActiveBitOnly) {
  NpcWorld world;
  NpcComponent* npc = world.Spawn(10, {});
  ASSERT_NE(npc, nullptr);
  zyn::Instance& crate = world.AddInstance(20, {});
  zyn::SharedSetNpcs& shared = NpcSharedSetAnswers();

  npc->locomotion.motion.SetMoverHold(true);
  // The crate has no mover hold; the call must simply return and leave the real release to the
  // next line.
  shared.ReleaseMovementHold(crate, 100, "probe");
  shared.ReleaseMovementHold(*npc->instance, 100, "probe");
  EXPECT_EQ(npc->locomotion.motion.flightFlags & NpcMotionState::kHoldWanted, 0) << "the hold is let go";
  // Releasing twice is allowed, so a caller need not know whether the hold is still there.
  shared.ReleaseMovementHold(*npc->instance, 200, "probe");
  EXPECT_EQ(npc->locomotion.motion.flightFlags & NpcMotionState::kHoldWanted, 0) << "nothing held: nothing changes";

  // Bits of the component's flag byte as the sets pass them; of these two, only the active bit is
  // obeyed.
  constexpr uint8_t kActiveBit = 0x20, kDeadBit = 0x01;
  shared.SetComponentFlag(*npc->instance, kActiveBit, false);
  EXPECT_FALSE(npc->active);
  EXPECT_FALSE(npc->dead) << "switched off, not killed";
  // The instance must not be queued for removal, since the bit is turned on again just below.
  EXPECT_EQ(npc->instance->flags & zyn::Instance::kQueuedForRemoval, 0);
  shared.SetComponentFlag(*npc->instance, kActiveBit, true);
  EXPECT_TRUE(npc->active);
  // The request is dropped without effect, so a set cannot kill an NPC by writing this bit.
  shared.SetComponentFlag(*npc->instance, kDeadBit, true);
  EXPECT_FALSE(npc->dead) << "death takes its own step";
  // A crate has no such bit, and the NPC in the same world must not be switched in its place.
  shared.SetComponentFlag(crate, kActiveBit, false);
  EXPECT_TRUE(npc->active);
}

// When an NPC first shows it takes its definition's default weapon, unless the weapon was
// kept or chosen for it by the level before; the choice is forgotten once it shows.
TEST(NpcItemServicesTest, AnNpcTakesItsDefaultWeaponWhenItFirstShowsUnlessKeptOrChosen) {
  constexpr int32_t kOtherWeapon = 3, kDefaultWeapon = 7;
  enum class Before { kNothing, kKept, kChosen };
  const struct {
    Before before;
    int32_t shownWith;
  } cases[] = {{Before::kNothing, kDefaultWeapon}, {Before::kKept, kOtherWeapon}, {Before::kChosen, kOtherWeapon}};
  // A new world for each case, because an NPC first shows only once.
  for (const auto& c : cases) {
    NpcWorld world;
    NpcComponent* npc = world.Spawn(10, {});
    ASSERT_NE(npc, nullptr);
    // Every case starts with weapon 3, so ending on 7 proves the default was taken and ending on 3
    // that it was held back.
    npc->SelectWeapon(kOtherWeapon);
    if (c.before == Before::kKept) npc->keepWeapon = true;
    if (c.before == Before::kChosen) NpcItemSlotAnswers().SelectWeapon(*npc->instance, kOtherWeapon, false);
    // Set by hand to let the update treat the NPC as shown; the check on revealed confirms that it
    // did.
    npc->instance->flags |= zyn::Instance::kTransformRebuilt;
    UpdateAllNpcs(1.0f / 30.0f);
    ASSERT_TRUE(npc->revealed);
    EXPECT_EQ(npc->weaponIds[NpcComponent::kCurrentWeaponEntry], c.shownWith) << static_cast<int>(c.before);
    EXPECT_FALSE(npc->weaponChosen);
    // With 3 selected again, a second update that still applied the default would turn it back
    // into 7.
    npc->SelectWeapon(kOtherWeapon);
    UpdateAllNpcs(1.0f / 30.0f);
    EXPECT_EQ(npc->weaponIds[NpcComponent::kCurrentWeaponEntry], kOtherWeapon) << "only when it first shows";
  }
}

}  // namespace
}  // namespace test
