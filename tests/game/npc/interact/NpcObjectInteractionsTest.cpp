/*
 * Exercises how an NPC finds, reserves, holds and ends interactions with world objects, both those
 * with an interact component and those that answer through the family service. Doors made by the
 * fixture share one static block of three entries, and two NPCs at the origin compete for their
 * user slots. A reservation shows up in the door's slots and in the NPC's own list of used
 * objects, so the tests check both sides after adding, displacing and releasing. Fakes for the
 * family, the network and the transforms give fixed answers or record the calls, and cooldowns are
 * passed by moving the world clock by hand.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/InstanceArray.h"
#include "game/components/interact/InteractComponent.h"
#include "game/components/projectiles/ProjectileComponentArray.h"
#include "game/components/projectiles/ProjectileData.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/interact/NpcFamilyInteractions.h"
#include "game/npc/targeting/NpcTargetEntries.h"
#include "game/physics/families/projectiles/ProjectileComponent.h"
#include "tests/game/npc/NpcStepFakes.h"
#include "tests/game/npc/NpcWorld.h"
#include "tests/support/InstanceFrameFakes.h"

namespace {

// A door's interactions: a follow entry (20, flag 0x40), an attack entry (21) and a turret (2).
zyn::InteractionRecord gDoorRecords[3];
// Doors refer to this block and its records and do not copy them: FindInteraction is expected to
// return the address of gDoorRecords[0] itself. A change to a record therefore reaches every door
// built on the block.
zyn::InteractBlock gDoorBlock;

// Rewrites all the static data from scratch for each test, because one test edits the first
// record. The order of the ids matters: interaction id 0 means the first entry, here 20, and entry
// indexes such as SetInteractionEnabled(1, ...) mean 21.
void MakeDoorBlock() {
  const uint32_t ids[] = {20, 21, 2};
  for (uint32_t i = 0; i < 3; ++i) {
    gDoorRecords[i] = {};
    gDoorRecords[i].id = ids[i];
  }
  gDoorRecords[0].flags = 0x40;
  gDoorBlock = {};
  gDoorBlock.interactionCount = 3;
  gDoorBlock.interactions = gDoorRecords;
}

// The family answers of objects without an interact component, as asked.
class RecordingFamily final : public NpcFamilyInteractions {
 public:
  const zyn::InteractionRecord* FindEntry(zyn::Instance&, int32_t, int32_t) override { return nullptr; }
  // The 7 here and the 3 of UserCount differ from what a door or a missing entry gives (0x40 and 1
  // for flags), so a test can tell that the family was the one asked.
  uint8_t Flag(zyn::Instance&, int32_t, int32_t) override { return 7; }
  bool IsUser(zyn::Instance&, int32_t, int32_t, const zyn::Instance&) override { return false; }
  uint32_t UserCount(zyn::Instance&, int32_t, int32_t, bool) override { return 3; }
  int32_t SlotOf(zyn::Instance&, int32_t, int32_t, const zyn::Instance&) override { return -1; }
  bool CanUse(zyn::Instance&, int32_t, int32_t, bool primary, const zyn::Instance&) override {
    primaries.push_back(primary);
    return true;
  }
  // Echoes the request: a reservation succeeds and a release answers false, the same results a
  // door's component gives.
  bool Reserve(bool reserve, zyn::Instance&, int32_t, int32_t, int32_t, zyn::Instance&) override { return reserve; }
  void Notify(zyn::Instance&, zyn::Instance*, int32_t code) override { codes.push_back(code); }
  void SetCooldown(zyn::Instance&, float) override {}
  std::vector<bool> primaries;
  std::vector<int32_t> codes;
};

class NpcObjectInteractionsTest : public ::testing::Test {
 protected:
  NpcObjectInteractionsTest() {
    zyn::InteractComponentArray().Construct("InteractComponentArray");
    MakeDoorBlock();
  }
  // The component array is global, so it is emptied after each test; this body runs before the
  // world member is destroyed.
  ~NpcObjectInteractionsTest() override { zyn::InteractComponentArray().Reset(); }
  // Spawning is done here and not in the constructor because the ASSERT macros return from the
  // function, which a constructor does not allow. A failed spawn also keeps the test body from
  // running on null NPCs.
  void SetUp() override {
    npc = world.Spawn(10, {0, 0, 0, 0});
    other = world.Spawn(11, {0, 0, 0, 0});
    ASSERT_NE(npc, nullptr);
    ASSERT_NE(other, nullptr);
  }
  zyn::Instance& Door(uint32_t id) {
    zyn::Instance& door = world.AddInstance(id, {100, 0, 0, 0});
    EXPECT_NE(zyn::CreateInteractComponent(door, &gDoorBlock), nullptr);
    return door;
  }
  // Dereferences the lookup directly, so the object must have an interact component; a crate made
  // with AddInstance alone has none.
  zyn::InteractComponent& Of(zyn::Instance& door) { return *zyn::FindInteractComponent(&door); }

  test::NpcWorld world;
  RecordingFamily family;
  // Declared after the fake it installs, so it is destroyed first and the service slot does not
  // outlive its fake. The network pair below follows the same order, and the log precedes the
  // network that is built on it.
  zyn::ScopedService<NpcFamilyInteractions> useFamily{NpcFamilyInteractionsSlot(), family};
  test::StepLog log;
  test::StationNetwork network{log};
  zyn::ScopedService<NpcNetwork> useNetwork{NpcNetworkSlot(), network};
  NpcComponent* npc = nullptr;
  NpcComponent* other = nullptr;
};

TEST_F(NpcObjectInteractionsTest, EntriesAreFoundByIdAndNullObjectsGiveTheNeutralAnswers) {
  zyn::Instance& door = Door(40);
  EXPECT_EQ(npc->FindInteraction(&door, 0), &gDoorRecords[0]) << "0: the first entry";
  EXPECT_EQ(npc->FindInteraction(&door, 21), &gDoorRecords[1]);
  EXPECT_EQ(npc->FindInteraction(&door, 22), nullptr);
  EXPECT_EQ(npc->InteractionFlag(&door, 20), 0x40);
  EXPECT_EQ(npc->InteractionFlag(&door, 22), 1) << "no entry";
  EXPECT_EQ(npc->InteractionFlag(nullptr, 20), 1);
  EXPECT_EQ(npc->FindInteraction(nullptr, 20), nullptr);
  EXPECT_FALSE(npc->IsInteractionUser(nullptr, 20));
  // Slot 0 is a real slot, so "none" has to be -1.
  EXPECT_EQ(npc->InteractionSlotOf(nullptr, 20), -1);
  EXPECT_FALSE(npc->ReserveInteraction(true, nullptr, 20, -1));

  zyn::Instance& crate = world.AddInstance(41, {0, 0, 0, 0});
  EXPECT_EQ(npc->InteractionFlag(&crate, 20), 7) << "an object without a component asks its family";
  EXPECT_EQ(npc->InteractionUserCount(&crate, 20, false), 3u);
  // The code passes through to the family unchanged; kInteractionAborted arrives as 27.
  npc->NotifyInteraction(&crate, npc->instance, NpcComponent::kInteractionAborted);
  EXPECT_EQ(family.codes, (std::vector<int32_t>{27}));
}

TEST_F(NpcObjectInteractionsTest, AReservationTakesAUserSlotByKeyAndItsReleaseGivesItBack) {
  zyn::Instance& door = Door(40);
  // The last argument is a key, not a slot index: key 5 lands in user slot 0, the first one free,
  // and key 6 from the other NPC in slot 1.
  EXPECT_TRUE(npc->ReserveInteraction(true, &door, 21, 5));
  EXPECT_TRUE(npc->IsInteractionUser(&door, 21));
  EXPECT_TRUE(npc->HoldsInteraction(&door, 21));
  EXPECT_EQ(npc->InteractionSlotOf(&door, 21), 0);
  EXPECT_FALSE(other->ReserveInteraction(true, &door, 21, 5)) << "the keyed slot is the first NPC's";
  EXPECT_TRUE(other->ReserveInteraction(true, &door, 21, 6));
  EXPECT_EQ(other->InteractionSlotOf(&door, 21), 1);
  EXPECT_EQ(npc->InteractionUserCount(&door, 21, false), 2u);
  EXPECT_EQ(npc->InteractionUserCount(&door, 21, true), 0u) << "none marked active";
  // The first index is the entry (1 is id 21), the second the user slot. Marking one of the two
  // users active makes the active count 1 while the full count stays 2.
  Of(door).slots[1][0].flag = 1;
  EXPECT_EQ(npc->InteractionUserCount(&door, 21, true), 1u);

  // Set by hand so that the release below has something to clear.
  npc->usedObjects.interactionBusy = true;
  // A release answers false even when it works; its effect is read from the two checks that
  // follow.
  EXPECT_FALSE(npc->ReserveInteraction(false, &door, 21, 5));
  EXPECT_FALSE(npc->IsInteractionUser(&door, 21));
  EXPECT_FALSE(npc->usedObjects.interactionBusy);

  Of(door).SetInteractionEnabled(1, false);
  // The first NPC gave up its slot above, so it counts as new here, while the other still holds
  // key 6 and may ask for it again.
  EXPECT_FALSE(npc->ReserveInteraction(true, &door, 21, 5)) << "a disabled entry takes no new user";
  EXPECT_TRUE(other->ReserveInteraction(true, &door, 21, 6)) << "its user keeps it";
  Of(door).SetInteractionEnabled(1, true);

  npc->SetInteractionCooldown(&door, 2.0f);
  EXPECT_FALSE(npc->CanUseInteraction(&door, 20, -1)) << "the first entry cools down";
  // The clock counts milliseconds and the cooldown was given in seconds: 2.0 is over once exactly
  // 2000 have passed.
  world.clock.now += 2000;
  EXPECT_TRUE(npc->CanUseInteraction(&door, 20, -1));
}

TEST_F(NpcObjectInteractionsTest, TheNearestSlotIsTheOneTheNpcHoldsElseTheNearestFreeOneInRange) {
  test::FakeTransformParts transforms;
  zyn::ScopedService<zyn::InstanceTransformParts> useTransforms{zyn::InstanceTransformPartsSlot(), transforms};
  const auto at = [](float x) {
    zyn::Matrix m;
    m.SetIdentity();
    m.SetTranslation({x, 0, 0, 1});
    return m;
  };
  // The NPC stands at the origin, so these x values are its distances to keys 3, 4 and 5.
  transforms.keySegments = {{3, at(900)}, {4, at(200)}, {5, at(150)}};
  zyn::Instance& door = Door(40);
  const int32_t keys[] = {3, 4, 5};
  NpcComponent::InteractionSlotPlace place;
  // The result is an index into keys, not a key: 2 means key 5 at 150, the closest within 500. Key
  // 3 at 900 is out of range.
  EXPECT_EQ(npc->NearestInteractionSlot(&door, 21, 500.0f, 3, keys, &place), 2);
  EXPECT_FLOAT_EQ(place.position.x, 150.0f);
  EXPECT_FLOAT_EQ(place.ahead.y, -300.0f) << "300 along the slot's -Y axis";
  ASSERT_TRUE(other->ReserveInteraction(true, &door, 21, 5));
  // With key 5 taken, key 4 at 200 is next, index 1. The place output may be null when just the
  // index is wanted.
  EXPECT_EQ(npc->NearestInteractionSlot(&door, 21, 500.0f, 3, keys, nullptr), 1) << "another's slot is skipped";
  EXPECT_EQ(npc->NearestInteractionSlot(&door, 21, 100.0f, 3, keys, nullptr), -1) << "none in range";
  // Key 3 is 900 away, so finding it again with a range of 100 shows that a held slot is returned
  // before any distance is tested.
  ASSERT_TRUE(npc->ReserveInteraction(true, &door, 21, 3));
  EXPECT_EQ(npc->NearestInteractionSlot(&door, 21, 100.0f, 3, keys, &place), 0) << "its own, whatever the range";
  EXPECT_EQ(place.slot, 0);
}

TEST_F(NpcObjectInteractionsTest, NotifyingSendsTheTransitionFromTheObject) {
  zyn::Instance& door = Door(40);
  // The counters have to exist before the notifications are sent. Each outcome has its own
  // message, and a count of exactly 1 also shows that neither triggers the other's.
  test::MessageCounter held("ObjTrans_25", door);
  test::MessageCounter done("ObjTrans_28", door);
  npc->NotifyInteraction(&door, npc->instance, NpcComponent::kInteractionHeld);
  npc->NotifyInteraction(&door, npc->instance, NpcComponent::kInteractionCompleted);
  EXPECT_EQ(held.count, 1);
  EXPECT_EQ(done.count, 1);
}

TEST_F(NpcObjectInteractionsTest, TheListHoldsFourObjectsAndTheFifthReleasesTheFourth) {
  zyn::Instance* doors[5];
  for (uint32_t i = 0; i < 5; ++i) doors[i] = &Door(40 + i);
  // After the id come primary, reserved, slot, number of uses, keep busy and in front. A slot of
  // -1 leaves the choice open, and -1 uses means no limit.
  for (uint32_t i = 0; i < 4; ++i) ASSERT_TRUE(npc->AddUsedObject(doors[i], 21, false, true, -1, -1, false, false));
  EXPECT_EQ(npc->usedObjects.count, 4u);
  EXPECT_EQ(npc->usedObjects.entries[3].flags & NpcUsedObject::kReserved, NpcUsedObject::kReserved);
  // The list is full, so the last entry gives way and the new one takes index 3; the first three
  // stay where they are. The displaced door loses its user slot too, or it would stay occupied by
  // an NPC that no longer lists it.
  ASSERT_TRUE(npc->AddUsedObject(doors[4], 0, true, true, -1, -1, true, false));
  EXPECT_EQ(npc->usedObjects.count, 4u);
  EXPECT_EQ(npc->UsedObjectIndex(doors[3]), -1);
  EXPECT_FALSE(npc->IsInteractionUser(doors[3], 21)) << "its reservation is released";
  const NpcUsedObject& last = npc->usedObjects.entries[3];
  EXPECT_EQ(last.object, doors[4]->handle);
  EXPECT_EQ(last.interactionId, 20) << "id 0: the object's first entry";
  EXPECT_EQ(last.flags, NpcUsedObject::kPrimary | NpcUsedObject::kReserved | NpcUsedObject::kKeepBusy);

  // This door is already listed at index 2. Adding it again moves it instead of duplicating it:
  // the order 0, 1, 2, 4 becomes 2, 0, 1, 4, and its slot is now the 1 passed here.
  ASSERT_TRUE(npc->AddUsedObject(doors[2], 21, true, false, 1, -1, false, true));
  EXPECT_EQ(npc->UsedObjectIndex(doors[2]), 0) << "in front";
  EXPECT_EQ(npc->UsedObjectIndex(doors[0]), 1);
  EXPECT_EQ(npc->UsedObjectIndex(doors[1]), 2);
  EXPECT_EQ(npc->FirstUsedObject(), doors[2]);
  EXPECT_EQ(npc->InteractionSlotOf(doors[2], 21), 1) << "its own entry's slot";

  EXPECT_TRUE(network.sharedUsedObjects.empty()) << "offline nothing is announced";
  // Mastering the NPC is what turns announcing on. The door added next is already in the list, so
  // a repeated add is announced as well.
  network.masters = true;
  ASSERT_TRUE(npc->AddUsedObject(doors[0], 21, false, false, -1, -1, false, false));
  EXPECT_EQ(network.sharedUsedObjects, (std::vector<zyn::Instance*>{doors[0]})) << "the master announces it";

  // Without a component the entry is looked up through the family, whose FindEntry answers null.
  // Id 20 is refused for that; id 21 is accepted on such objects in the tests below.
  zyn::Instance& plain = world.AddInstance(60, {0, 0, 0, 0});
  EXPECT_FALSE(npc->AddUsedObject(&plain, 20, false, false, -1, -1, false, false))
      << "a follow use needs its entry";
}

TEST_F(NpcObjectInteractionsTest, AReservedUseWithoutASlotTakesTheNearestWithinThePrimaryOrTheEntrysRange) {
  test::FakeTransformParts transforms;
  zyn::ScopedService<zyn::InstanceTransformParts> useTransforms{zyn::InstanceTransformPartsSlot(), transforms};
  const auto at = [](float x) {
    zyn::Matrix m;
    m.SetIdentity();
    m.SetTranslation({x, 0, 0, 1});
    return m;
  };
  transforms.keySegments = {{3, at(900)}, {4, at(300)}, {5, at(250)}};
  // Static because the global record keeps a pointer to the array, and the doors still refer to
  // that record after the test body has ended.
  static const int32_t keys[] = {3, 4, 5};
  // The distances are 900, 300 and 250. A range of 400 admits 250, index 2; a range of 100 admits
  // none, yet the use is still added, with slot -1; the primary use ignores the 100 and takes
  // index 2 again.
  const struct {
    float entryRange;
    bool primary;
    int32_t slot;
    const char* why;
  } cases[] = {
      {400.0f, false, 2, "the nearest slot within the entry's range"},
      {100.0f, false, -1, "none within the entry's range: no slot"},
      {100.0f, true, 2, "a primary use searches as far as it must"},
  };
  // Each case gets a fresh door, so no earlier reservation affects the search, and three doors
  // stay below the list's limit of four.
  uint32_t id = 40;
  for (const auto& c : cases) {
    NpcInteractionEntry place;
    // The record is edited as another type by copying its bytes out and back, which avoids reading
    // one type through a pointer to the other.
    std::memcpy(&place, &gDoorRecords[0], sizeof place);
    place.aimPartCount = 3;
    place.aimParts = keys;
    // The field is an integer that holds the bits of a float. 400.0f has to go in as 0x43C80000; a
    // plain conversion would store the integer 400, which reads back as a float close to zero.
    place.value36 = std::bit_cast<int32_t>(c.entryRange);
    std::memcpy(&gDoorRecords[0], &place, sizeof place);
    zyn::Instance& door = Door(id++);
    ASSERT_TRUE(npc->AddUsedObject(&door, 20, c.primary, true, -1, -1, false, false)) << c.why;
    EXPECT_EQ(npc->usedObjects.entries[npc->UsedObjectIndex(&door)].slot, c.slot) << c.why;
  }
}

TEST_F(NpcObjectInteractionsTest, EntriesOfGoneObjectsDropOutAndUsesCountToTheLimit) {
  zyn::Instance& a = *zyn::AllocateInstance();  // no components: its slot can be freed
  zyn::Instance& b = Door(41);
  ASSERT_TRUE(npc->AddUsedObject(&a, 21, false, false, -1, -1, false, false));
  ASSERT_TRUE(npc->AddUsedObject(&b, 21, false, false, -1, 2, false, false));
  EXPECT_FALSE(npc->CountUse(&a)) << "an unlimited use is never used up";
  EXPECT_FALSE(npc->CountUse(&a));
  // CountUse answers whether the limit is reached: with a limit of 2 the first call gives false
  // and the second true. A null object counts as used up.
  EXPECT_FALSE(npc->CountUse(&b));
  EXPECT_TRUE(npc->CountUse(&b)) << "the second of two uses";
  EXPECT_TRUE(npc->CountUse(nullptr));

  // Copied before the slot is freed, because a is a reference into that slot and its handle cannot
  // be relied on afterwards.
  const zyn::InstanceHandle gone = a.handle;
  zyn::FreeInstanceSlot(a.handle.slotIndex);
  // The freed object stood at index 0, so the door moves up from 1 to 0. Indexes into the list
  // must not be kept across such a change.
  EXPECT_EQ(npc->UsedObjectIndex(&b), 0) << "the gone object's entry dropped out";
  EXPECT_EQ(npc->usedObjects.count, 1u);
  EXPECT_NE(npc->usedObjects.entries[0].object, gone);

  npc->usedObjects.entries[0].flags |= NpcUsedObject::kInUse;
  // While the object is in use this just marks the entry; the release itself has to wait.
  npc->ReleaseUsedObjectLater(&b);
  EXPECT_EQ(npc->usedObjects.entries[0].flags & NpcUsedObject::kReleasePending, NpcUsedObject::kReleasePending);
  // The entry survives this call and loses its in-use flag, which is why the same
  // ReleaseUsedObjectLater call below empties the list at once.
  npc->RemoveUsedObject(&b, true);
  EXPECT_EQ(npc->usedObjects.entries[0].flags & NpcUsedObject::kInUse, 0) << "kept, no longer in use";
  npc->ReleaseUsedObjectLater(&b);
  EXPECT_EQ(npc->usedObjects.count, 0u) << "not in use: released at once";
}

TEST_F(NpcObjectInteractionsTest, AFamilysUseTestHearsWhetherTheObjectIsThePrimaryUse) {
  zyn::Instance& crate = world.AddInstance(41, {0, 0, 0, 0});
  ASSERT_TRUE(npc->AddUsedObject(&crate, 21, true, false, -1, -1, false, false));
  EXPECT_TRUE(npc->CanUseInteraction(&crate, 21, -1));
  // Clearing the flags turns the same listed object into a non-primary use, the one difference
  // between the two questions.
  npc->usedObjects.entries[0].flags = 0;
  EXPECT_TRUE(npc->CanUseInteraction(&crate, 21, -1));
  // Exactly two answers were recorded, so AddUsedObject did not consult CanUse for its unreserved
  // use.
  EXPECT_EQ(family.primaries, (std::vector<bool>{true, false})) << "an unreserved use asks nothing";
}

TEST_F(NpcObjectInteractionsTest, AnEndedUseTimesOutTheNpcsRopeProjectileOnly) {
  zyn::ProjectileComponentArray().Construct("ProjectileComponentArray");
  zyn::ProjectileData rope = {};
  // The rope response sits at index 2, not first, so recognising a rope means looking through the
  // responses and not at the first alone.
  rope.responses[2] = zyn::ProjectileResponse::kRope;
  zyn::ProjectileData arrow = {};
  arrow.responses[0] = zyn::ProjectileResponse::kStick;
  zyn::Instance& door = Door(40);
  zyn::Instance& crate = world.AddInstance(41, {0, 0, 0, 0});
  zyn::Instance& shot = world.AddInstance(50, {0, 0, 0, 0});
  zyn::ProjectileComponent* projectile = zyn::ProjectileComponentArray().Add(shot.handle.slotIndex, shot.handle.uniqueId);
  ASSERT_NE(projectile, nullptr);
  test::MessageCounter timeout("projectileForcedTimeout", shot);

  npc->NotifyInteraction(&door, npc->instance, NpcComponent::kInteractionCompleted);
  EXPECT_EQ(timeout.count, 0) << "no live projectile";
  npc->liveProjectile = shot.handle;
  projectile->data = &rope;
  npc->NotifyInteraction(&door, npc->instance, NpcComponent::kInteractionHeld);
  EXPECT_EQ(timeout.count, 0) << "a held use keeps the rope";
  // One ending goes through the door's component and the next through the family, and each adds
  // one timeout.
  npc->NotifyInteraction(&door, npc->instance, NpcComponent::kInteractionAborted);
  npc->NotifyInteraction(&crate, npc->instance, NpcComponent::kInteractionCompleted);
  EXPECT_EQ(timeout.count, 2) << "aborted and completed, with or without an interact component";
  projectile->data = &arrow;
  npc->NotifyInteraction(&door, npc->instance, NpcComponent::kInteractionCompleted);
  // A projectile without data is not a rope either; the call has to cope with null.
  projectile->data = nullptr;
  npc->ForceProjectileTimeout();
  EXPECT_EQ(timeout.count, 2) << "only a rope projectile is timed out";
  // The rope data is put back first, so the missing component is the one thing that can stop the
  // timeout. The write must precede RemoveAll, after which this pointer is no longer valid.
  projectile->data = &rope;
  zyn::ProjectileComponentArray().RemoveAll();
  npc->ForceProjectileTimeout();
  EXPECT_EQ(timeout.count, 2) << "an instance without its projectile component";
}

}  // namespace
