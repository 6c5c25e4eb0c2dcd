// A weapon around its holder: taking, attaching, releasing and dropping, and the holder-side
// messages by carry state.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/math/Vector.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "game/components/weapons/MountedWeaponSeats.h"
#include "game/components/weapons/WeaponComponent.h"
#include "tests/game/components/weapons/WeaponFixtures.h"

namespace weapon_test {
namespace holders_test {

using zyn::WeaponComponent;
using Log = std::vector<std::string>;

using Holders = WeaponWorld;

// The hero has no entry in parts.inventories, so no ammunition lines may appear and the whole log
// can be compared: detached first, then attached to the hand bone, then taken out of the
// simulation.
TEST_F(Holders, TakeWithoutInventoryAttachesAtTheMembersHandBone) {
  WeaponComponent& bow = MakeWeapon(300, Bow());
  Instance& hero = world.Add(1);
  parts.bone.hand = 31;
  parts.bone.holster = 32;
  const zyn::WeaponTakeRequest take = {{}, zyn::kNoLoadout, &hero};
  bow.DispatchMessage(zyn::kMsgWeaponTake, &take);
  EXPECT_EQ(bow.carryState, zyn::kWeaponStateCarried);
  EXPECT_EQ(bow.GetHolder(), &hero);
  EXPECT_EQ(bow.carryFlags & zyn::kCarryLoose, 0);
  EXPECT_EQ(parts.log, (Log{"detach", "attach 1 bone 31", "out of simulation"}));

  // An NPC's loadout word names the bone; a member that does not use the hand holsters.
  struct Case {
    bool npc;
    bool useHand;
    int32_t holster;
    const char* attached;
  };
  // Every request names 6, but only the NPC uses it as a bone, ahead of hand 31 and holster 32.
  // The others do not use the hand, so they get the holster bone; when that is 0, the weapon goes
  // to bone 0 without the offset.
  const Case cases[] = {{true, true, 32, "attach 2 bone 6"}, {false, false, 32, "attach 3 bone 32"},
                        {false, false, 0, "attach 4 bone 0 no offset"}};
  uint32_t id = 2;
  for (const Case& c : cases) {
    // The bow is not released between cases, so each take is also a change of holder.
    Instance& other = world.Add(id++);
    if (c.npc) other.flags |= Instance::kNpcFlag;
    parts.bone.useHand = c.useHand;
    parts.bone.holster = c.holster;
    parts.log.clear();
    const zyn::WeaponTakeRequest request = {{}, 6, &other};
    bow.DispatchMessage(zyn::kMsgWeaponTake, &request);
    // Index 0 is the detach, so the attachment is entry 1. Clearing the log before each request
    // keeps that position fixed.
    EXPECT_EQ(parts.log.at(1), c.attached);
  }
}

// A whole clip is added instead of a top-up to the clip size: the hero holds 2 rounds, fewer than
// the 6 of a clip, and ends with 2 + 6 = 8.
TEST_F(Holders, TakeIntoAnInventoryShortOfAClipAddsAClipFirst) {
  packer::WeaponDataContents rifle = Bow();
  rifle.fields.magazineCapacity = 6;
  rifle.fields.initialShots = 6;
  WeaponComponent& gun = MakeWeapon(300, rifle);
  Instance& hero = world.Add(1);
  parts.inventories[&hero][1] = 2;
  // The rounds counted and added on the take are those of the gun's current key, so the test fixes
  // it to 1 first.
  gun.SelectAmmoKey(1, true);
  ASSERT_EQ(gun.ammoKey, 1);
  gun.AttachOnTake(&hero, zyn::kNoLoadout);
  EXPECT_EQ(parts.inventories[&hero][1], 8);
  // Counting single entries leaves room for the other lines a take writes, such as the attachment.
  EXPECT_EQ(std::count(parts.log.begin(), parts.log.end(), "fill from 1"), 1)
      << "the inventory fills the weapon it now holds";
  EXPECT_EQ(std::count(parts.log.begin(), parts.log.end(), "add ammo 1+6"), 1);
  gun.AttachOnTake(&hero, zyn::kNoLoadout);
  EXPECT_EQ(parts.inventories[&hero][1], 8) << "enough rounds: nothing added";
  EXPECT_EQ(gun.clipSize, 6);
  // gun.data points into the bytes kept by the fixture, so lowering the capacity there changes
  // what the next take reads: the clip of 6 is cut to 4.
  const_cast<zyn::WeaponData*>(gun.data)->magazineCapacity = 4;
  gun.AttachOnTake(&hero, zyn::kNoLoadout);
  EXPECT_EQ(gun.clipSize, 4) << "no more than the magazine holds";
}

// A drop has two stages: EnterFreeState changes the state and leaves a request with the speed
// limits, then Update carries it out, raises the events and clears the request.
TEST_F(Holders, DropTellsWeaponAndLoadedProjectileAndEndsWithoutLimits) {
  WeaponComponent& bow = MakeWeapon(300, Bow());
  Instance& hero = world.Add(1);
  Instance& arrow = world.Add(2);
  bow.TakeIntoHand(&hero, zyn::kNoLoadout);
  bow.loadedProjectile = arrow.handle;
  parts.bone.dropValue = 3;
  EventCount weaponDropped("ObjTrans_43", *bow.instance);
  EventCount arrowDropped("ObjTrans_43", arrow);
  bow.EnterFreeState(8.0f, 2.0f);
  EXPECT_EQ(bow.carryState, zyn::kWeaponStateFree);
  EXPECT_NE(bow.carryFlags & zyn::kCarryDropRequested, 0);
  EXPECT_EQ(weaponDropped.count, 0) << "the drop waits for the update";
  // From here the log holds only what Update does. The 8 and 2 passed above return in the drop
  // line, and the 3 comes from the bone's dropValue.
  parts.log.clear();
  bow.Update();
  EXPECT_EQ(weaponDropped.count, 1);
  EXPECT_EQ(arrowDropped.count, 1);
  const std::string shooter = "shooter of 2 " + std::to_string(hero.handle.uniqueId);
  EXPECT_EQ(parts.log, (Log{shooter, "detach", "drop 8 2 value 3"})) << "the arrow was the hero's";
  // Both limits go back to -1, so the speeds of this drop do not carry over into a later one.
  EXPECT_EQ(bow.dropSpeedLimits[0], -1.0f);
  EXPECT_EQ(bow.dropSpeedLimits[1], -1.0f);
  EXPECT_EQ(bow.GetHolder(), nullptr);
  // The hero moves from holder to previousHolder, so the weapon still knows who had it last.
  EXPECT_EQ(bow.previousHolder, hero.handle);
  EXPECT_EQ(bow.carryFlags & zyn::kCarryDropRequested, 0);
}

TEST_F(Holders, TheThreeHandlesResolveToLiveInstancesOnly) {
  WeaponComponent& bow = MakeWeapon(300, Bow());
  Instance& hero = world.Add(1);
  Instance& arrow = world.Add(2);
  EXPECT_EQ(bow.GetHolder(), nullptr);
  EXPECT_EQ(bow.GetPreviousHolder(), nullptr);
  EXPECT_EQ(bow.GetLoadedProjectile(), nullptr);
  bow.holder = hero.handle;
  bow.previousHolder = arrow.handle;
  bow.loadedProjectile = arrow.handle;
  EXPECT_EQ(bow.GetHolder(), &hero);
  EXPECT_EQ(bow.GetPreviousHolder(), &arrow);
  EXPECT_EQ(bow.GetLoadedProjectile(), &arrow);
  // Same slot, other unique id: a slot match alone must not be enough, or a handle could resolve
  // to an instance that later took over the slot.
  bow.loadedProjectile = {arrow.handle.slotIndex, arrow.handle.uniqueId + 1};
  EXPECT_EQ(bow.GetLoadedProjectile(), nullptr) << "a stale handle";
}

TEST_F(Holders, MessagesAreHandledByCarryStateAndNotAtAllInStateZero) {
  WeaponComponent& bow = MakeWeapon(300, Bow());
  const zyn::Vector3 velocity = {30.0f, 0.0f, 60.0f, 0.0f};
  bow.DispatchMessage(zyn::kMsgWeaponVelocity, &velocity);
  ASSERT_EQ(parts.velocity.size(), 3u);
  // The components arrive divided by 30: 30 becomes 1 and 60 becomes 2. The bow has no holder yet,
  // so this is the free state's handling.
  EXPECT_FLOAT_EQ(parts.velocity[0], 1.0f);
  EXPECT_FLOAT_EQ(parts.velocity[1], 0.0f);
  EXPECT_FLOAT_EQ(parts.velocity[2], 2.0f);

  // The handlers are called directly here, past the choice by state in DispatchMessage; the result
  // tells whether the message was handled.
  EXPECT_FALSE(bow.HandleFreeMessage(zyn::kMsgWeaponDraw, nullptr)) << "a carried-only message";
  EXPECT_TRUE(bow.HandleCarriedMessage(zyn::kMsgWeaponSecondHoldPair, nullptr));
  EXPECT_NE(bow.carryFlags & zyn::kCarrySecondHoldPair, 0);
  EXPECT_TRUE(bow.HandleCarriedMessage(zyn::kMsgWeaponFirstHoldPair, nullptr));
  EXPECT_EQ(bow.carryFlags & zyn::kCarrySecondHoldPair, 0);

  bow.carryState = 0;
  // The flags are compared with this copy, so a bit that either message changed in state zero
  // would show.
  const uint16_t flags = bow.carryFlags;
  bow.DispatchMessage(zyn::kMsgWeaponRelease, nullptr);
  bow.DispatchMessage(zyn::kMsgWeaponVelocity, &velocity);
  EXPECT_EQ(bow.carryFlags, flags);
  EXPECT_EQ(bow.carryState, 0);

  Instance& hero = world.Add(1);
  bow.TakeIntoHand(&hero, zyn::kNoLoadout);
  // Nonzero values go in first, so the zeros after the draw message prove a reset.
  bow.drawCounter = 4;
  bow.shotTimeCount = 2;
  bow.drawTime = 9;
  bow.DispatchMessage(zyn::kMsgWeaponDraw, nullptr);
  EXPECT_EQ(bow.drawTime, 0u);
  EXPECT_EQ(bow.drawCounter, 0u);
  EXPECT_EQ(bow.shotTimeCount, 0u);
  bow.DispatchMessage(zyn::kMsgWeaponBowDraw, nullptr);
  // The bow draw stamps the current clock reading, unlike the plain draw message above, which sets
  // the time to 0.
  EXPECT_EQ(bow.drawTime, clock.now);
  bow.DispatchMessage(zyn::kMsgWeaponFree, nullptr);
  EXPECT_EQ(bow.carryState, zyn::kWeaponStateFree);
  EXPECT_NE(bow.carryFlags & zyn::kCarryLoose, 0);
  EXPECT_EQ(bow.carryFlags & zyn::kCarryDropRequested, 0) << "freed, not dropped";
}

TEST_F(Holders, ReleaseAndTakeCarryTheLinkedSectionWeaponsAlong) {
  packer::WeaponDataContents mount = Bow();
  mount.loadouts.resize(1);
  // The link must be set up before MakeWeapon, which copies the contents into bytes. It points at
  // section 1 and names loadout 2, the last of the barrel's three.
  zyn::WeaponAmmoSlot& link = mount.loadouts[0].ammoSlots[0].fields;
  link.shared = 1;
  link.ammoKey = 0;
  link.sectionIndex = 1;
  link.sectionLoadout = 2;
  WeaponComponent& turret = MakeWeapon(300, mount);
  WeaponComponent& barrel = MakeWeapon(301, Bow());
  parts.sections[{turret.instance, 1}] = barrel.instance;
  parts.sections[{barrel.instance, 0}] = turret.instance;  // a link back is not followed twice
  Instance& gunner = world.Add(5);
  turret.TakeIntoHand(&gunner, zyn::kNoLoadout);
  EXPECT_EQ(barrel.carryState, zyn::kWeaponStateCarried);
  EXPECT_EQ(barrel.GetHolder(), &gunner);
  // The turret was taken with no loadout named, so the 2 comes from the link's sectionLoadout.
  EXPECT_EQ(barrel.selectedLoadout, 2);
  // Only the turret is released; the barrel becomes free by way of the link.
  turret.ReleaseFromHolder();
  EXPECT_EQ(barrel.carryState, zyn::kWeaponStateFree);
  EXPECT_EQ(barrel.GetHolder(), nullptr);
  EXPECT_EQ(turret.GetHolder(), nullptr);
}

TEST_F(Holders, ALoadedProjectileReplacesTheOldOneUnlessASpawnWasPending) {
  WeaponComponent& bow = MakeWeapon(300, Bow());
  Instance& first = world.Add(2);
  Instance& second = world.Add(3);
  Instance& late = world.Add(4);
  bow.LoadProjectile(&first);
  EXPECT_EQ(bow.loadedProjectile, first.handle);
  // The weapon, id 300, is the parent in this line; the arrow hangs from its bone 0.
  EXPECT_EQ(parts.log, (Log{"attach 300 bone 0", "out of simulation"}));
  bow.LoadProjectile(&second);
  EXPECT_EQ(bow.loadedProjectile, second.handle);
  EXPECT_NE(first.flags & Instance::kQueuedForRemoval, 0) << "the old arrow is removed";

  // With a spawn pending, the arriving projectile uses up that count (1 to 0) and goes to the
  // muzzle, leaving the loaded one in place.
  bow.pendingSpawns = 1;
  parts.log.clear();
  bow.LoadProjectile(&late);
  EXPECT_EQ(parts.log, (Log{"at muzzle 4"}));
  EXPECT_EQ(bow.pendingSpawns, 0);
  EXPECT_EQ(bow.loadedProjectile, second.handle) << "a relaunched projectile is not loaded";

  // The flag separates letting go from removing: the handle is cleared, yet the arrow is not
  // queued for removal as the first one was.
  bow.carryFlags |= zyn::kCarryKeepLoadedProjectile;
  bow.DropLoadedProjectile();
  EXPECT_FALSE(bow.loadedProjectile.IsSet());
  EXPECT_EQ(second.flags & Instance::kQueuedForRemoval, 0) << "a kept projectile stays";
  // The first arrow is still queued for removal, but these instances belong to world, so the queue
  // has to forget them before the fixture is destroyed.
  for (Instance* instance : {&first, &second}) zyn::ForgetInstanceRemoval(*instance);
}

TEST_F(Holders, AMountedSeatTakesOnlyItsListedUsersIntoTheWeaponsHands) {
  WeaponComponent& turret = MakeWeapon(300, Bow());
  Instance& gunner = world.Add(5);
  Instance& guard = world.Add(6);
  guard.flags |= Instance::kNpcFlag;
  Instance& stranger = world.Add(7);
  // The second record is left as constructed, so seat 1 exists but does not list the gunner.
  zyn::MountedWeaponSeat records[2];
  records[0].users[0] = gunner.handle;
  // A user's place in this list is also the index into occupied: gunner 0, guard 1.
  records[0].users[1] = guard.handle;
  records[0].userCount = 2;
  records[0].loadout = 1;
  records[0].npcFlag = 1;
  // The seats work on these records through the pointer, so occupancy can be read back from the
  // array below. The 2 is the number of records, which makes 0 and 1 the valid seats.
  zyn::MountedWeaponSeats seats{&turret, records, 2};

  EXPECT_FALSE(seats.Occupy(2, gunner)) << "no third seat";
  EXPECT_FALSE(seats.Occupy(1, gunner)) << "not listed for seat 1";
  EXPECT_FALSE(seats.Occupy(0, stranger));
  EXPECT_EQ(turret.carryState, zyn::kWeaponStateFree);

  EXPECT_TRUE(seats.Occupy(0, gunner));
  EXPECT_EQ(records[0].occupied[0], 1);
  EXPECT_EQ(turret.GetHolder(), &gunner);
  EXPECT_EQ(turret.carryState, zyn::kWeaponStateCarried);
  EXPECT_EQ(turret.selectedLoadout, 1);
  parts.log.clear();
  EXPECT_TRUE(seats.Occupy(0, guard));
  EXPECT_EQ(records[0].occupied[1], 1);
  // The seat's npcFlag takes effect for the guard, who has the NPC flag, as the last line of that
  // take; clearing the log first keeps the gunner's lines out.
  EXPECT_EQ(parts.log.back(), "npc seat flag 6 on");
}

}  // namespace holders_test
}  // namespace weapon_test
