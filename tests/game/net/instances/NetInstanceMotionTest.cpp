// A replicated instance's motion on its master and its duplicas: the synchronised axes taken
// into the datasets, the rotation's dead band and reset on the dataset, positions that are
// not finite left alone, forced positions and teleports, and the net-sync triggers.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceNetObjects.h"
#include "game/net/instances/InstanceNetCalls.h"
#include "game/net/instances/NetInstance.h"
#include "game/net/instances/ReplicatedInstanceObjects.h"
#include "game/net/objects/NetDebugger.h"
#include "game/net/session/NetManagerBase.h"
#include "net/objects/DOOperations.h"
#include "game/net/instances/RotationEncoding.h"
#include "game/net/objects/NetVector3.h"
#include "tests/game/net/DebugViewManager.h"
#include "tests/game/net/NetInstanceWorld.h"
#include "tests/support/InstanceFixtures.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

zyn::NetVector3 At(float x, float y, float z) {
  zyn::NetVector3 v;
  v.m_x = x;
  v.m_y = y;
  v.m_z = z;
  return v;
}

class NetInstanceMotionTest : public ::testing::Test, public test::NetInstanceWorld {
 protected:
  // The id can be chosen so that one test can make several masters over the same crate.
  // SetGameInstance links directly: the tests of this fixture go through neither Initialize nor
  // BindToInstance, so they need no birth record.
  zyn::NetInstance* BoundMaster(uint32_t objectId = 7) {
    zyn::NetInstance* object = MasterInstance(objectId);
    object->SetGameInstance(&crate);
    return object;
  }
  zyn::NetInstance* BoundDuplica() {
    zyn::NetInstance* object = Duplica();
    object->SetGameInstance(&crate);
    return object;
  }

  test::InstanceWorld instances;
  // A reference into instances, so it must be declared after it: members are initialised in the
  // order of their declaration.
  zyn::Instance& crate = instances.Add(500);
};

TEST_F(NetInstanceMotionTest, TheMasterTakesOnlyTheSynchronisedAxesAndNothingThatIsNotFinite) {
  zyn::NetInstance* object = BoundMaster();
  object->SetSynchronizationFlags(0x03);  // x and y only
  // z is remembered because its flag is off: after Update the dataset must still hold this value
  // and not the crate's 6.
  const float z = object->m_dsPos.m_z;
  crate.position = {4.0f, 5.0f, 6.0f, 0.0f};
  object->Update(1.0f);
  EXPECT_EQ(object->m_dsPos.m_x, 4.0f);
  EXPECT_EQ(object->m_dsPos.m_y, 5.0f);
  EXPECT_EQ(object->m_dsPos.m_z, z);
  // Only x is broken, yet y keeps 5 and does not become 9. The position is refused as a whole, so
  // duplicas never get a mix of old and new axes.
  crate.position = {kNaN, 9.0f, 9.0f, 0.0f};
  object->Update(1.0f);
  // The late step is run as well, so that neither of the two takes the broken position.
  object->LateUpdate();
  EXPECT_EQ(object->m_dsPos.m_x, 4.0f) << "a broken position is not taken";
  EXPECT_EQ(object->m_dsPos.m_y, 5.0f);
  // Without synchronisation and without a forced position nothing is taken.
  object->SetSynchronizationFlags(0x00);
  // This position is finite, so the flags alone keep it out of the dataset.
  crate.position = {1.0f, 1.0f, 1.0f, 0.0f};
  object->Update(1.0f);
  EXPECT_EQ(object->m_dsPos.m_x, 4.0f);
}

TEST_F(NetInstanceMotionTest, TheRotationDatasetKeepsItsDeadBandAndAsksForAStartOrAReset) {
  struct Case {
    float heading;
    int16_t stored;
    uint8_t kind;
  };
  // Headings are stored in thousandths. From a stored 0, a change of 80 stays inside the dead band
  // and is not stored, 90 is beyond it and starts a rotation, and 500 is large enough to ask for a
  // reset.
  const Case cases[] = {{0.080f, 0, 1}, {0.090f, 90, zyn::kRotationStart}, {0.500f, 500, zyn::kRotationReset}};
  uint32_t objectId = 20;
  for (const Case& test : cases) {
    // A new master for each row, because the dead band is measured from the angle already stored
    // and a reused dataset would carry over the last row's.
    zyn::NetInstance* object = BoundMaster(objectId++);
    const uint8_t before = object->m_dsRot.GetExtrapolationState();
    crate.rotation.z = test.heading;
    object->SendState();
    EXPECT_EQ(object->m_dsRot.m_z, test.stored) << test.heading;
    // Inside the dead band the state must stay what it was before SendState, so that row compares
    // with the remembered value.
    EXPECT_EQ(object->m_dsRot.GetExtrapolationState(), test.stored == 0 ? before : test.kind) << test.heading;
    // The minimal rotation has no dead band: it takes the heading in every row, even the 0.080
    // that the rotation dataset passes over.
    EXPECT_FLOAT_EQ(object->m_dsRotMin.m_z, test.heading);
  }
}

TEST_F(NetInstanceMotionTest, AStoredAngleBeyondTheLimitIsWrappedOnTheDataset) {
  zyn::NetInstance* object = BoundMaster();
  object->m_dsRot.m_x = 30000;
  object->SendState();
  // Five full turns of 6282 thousandths, pi being held as 3141, are 31410, and 30000 - 31410 =
  // -1410. The jump is marked as a reset because the stored number changes by far more than the
  // angle does.
  EXPECT_EQ(object->m_dsRot.m_x, -1410);
  EXPECT_EQ(object->m_dsRot.GetExtrapolationState(), zyn::kRotationReset);
}

TEST_F(NetInstanceMotionTest, ADuplicaFollowsTheReceivedPositionAndRotation) {
  zyn::NetInstance* object = BoundDuplica();
  EXPECT_TRUE(object->IsPositionFromNetwork());
  object->m_dsPos.m_x = 1.0f;
  object->m_dsPos.m_y = 2.0f;
  object->m_dsPos.m_z = 3.0f;
  object->m_dsRot.m_z = 1570;
  // Two separate steps: the first moves the instance to the received position and the second
  // applies the rest, here the heading, 1570 thousandths becoming 1.57.
  object->SynchronizeToInstance();
  object->ApplyFromDuplica();
  EXPECT_EQ(crate.position.x, 1.0f);
  EXPECT_EQ(crate.position.z, 3.0f);
  EXPECT_FLOAT_EQ(crate.rotation.z, 1.57f);
  // A received position that is not finite leaves the instance where it is.
  object->m_dsPos.m_y = kNaN;
  // y is now NaN and the crate keeps the 2 it got from the earlier synchronisation.
  object->SynchronizeToInstance();
  EXPECT_EQ(crate.position.y, 2.0f);
}

TEST_F(NetInstanceMotionTest, AForcedTeleportOnADuplicaLeavesNoMotionAndABrokenOneIsRefused) {
  zyn::NetInstance* object = BoundDuplica();
  crate.position = {1.0f, 1.0f, 1.0f, 0.0f};
  // The check comes when the call arrives, so a broken position is not even queued and can't reach
  // the crate at a later synchronisation.
  object->RMC_ForcePosition(At(kNaN, 0.0f, 0.0f), true);
  EXPECT_FALSE(object->IsForcedPositionPending());
  object->RMC_ForcePosition(At(7.0f, 8.0f, 9.0f), true);
  EXPECT_TRUE(object->IsForcedPositionPending()) << "driven from the network: applied at the next synchronisation";
  object->SynchronizeToInstance();
  EXPECT_FALSE(object->IsForcedPositionPending());
  EXPECT_EQ(crate.position.x, 7.0f);
  // The previous position moves along with the current one. Were it left at 1, the jump to 7 would
  // look like a very fast movement to code that takes the difference of the two.
  EXPECT_EQ(crate.previousPosition.x, 7.0f) << "a teleport leaves no motion";
}

TEST_F(NetInstanceMotionTest, AForcedPositionOnTheMasterMovesAtOnceAndIsSentAsAReset) {
  zyn::NetInstance* object = BoundMaster();
  object->SetSynchronizationFlags(0x00);
  // Unlike on a duplica, the crate has moved by the time the call returns. The position still
  // counts as forced until the next Update, which puts it into the dataset and sends it.
  object->RMC_ForcePosition(At(3.0f, 2.0f, 1.0f), false);
  EXPECT_EQ(crate.position.x, 3.0f);
  // Throws away what has been sent so far, so that the check at the end sees only what Update
  // sends.
  TakeUpdates();
  object->Update(1.0f);
  EXPECT_EQ(object->m_dsPos.m_x, 3.0f);
  EXPECT_FALSE(object->IsForcedPositionPending());
  EXPECT_FALSE(TakeUpdates().empty()) << "a forced position is sent even without synchronisation";
}

TEST_F(NetInstanceMotionTest, NetSyncTriggersNeedABoundInstanceAndATargetThatIsAnInstance) {
  zyn::NetInstance* target = MasterInstance(9);
  zyn::NetInstance* object = Duplica();
  // A trigger that can't be used is dropped on arrival and not held back: binding the crate
  // afterwards does not bring this one to life.
  object->RMC_TriggerNetSyncNode(0, 3, target->GetHandle().GetValue());
  EXPECT_EQ(object->GetPendingNetSyncTriggers(), 0u) << "no instance bound";
  object->SetGameInstance(&crate);
  object->RMC_TriggerNetSyncNode(0, 3, 0x12345678);
  EXPECT_EQ(object->GetPendingNetSyncTriggers(), 0u) << "no such target";
  // The target now exists and the object is bound, so both calls are queued. Equal triggers are
  // not merged, hence two.
  object->RMC_TriggerNetSyncNode(0, 3, target->GetHandle().GetValue());
  object->RMC_TriggerNetSyncNode(0, 3, target->GetHandle().GetValue());
  EXPECT_EQ(object->GetPendingNetSyncTriggers(), 2u);
  // The target has no instance: each due trigger is dropped in its frame, one a frame.
  object->PreUpdate();
  // The queue goes from 2 to 1 to 0. A trigger that can't run is taken out and not tried again, so
  // it does not block the one behind it.
  EXPECT_EQ(object->GetPendingNetSyncTriggers(), 1u);
  object->PreUpdate();
  EXPECT_EQ(object->GetPendingNetSyncTriggers(), 0u);
}

}  // namespace

namespace persistent_data_test {

class NetInstancePersistentDataTest : public ::testing::Test, public test::NetInstanceWorld {};

TEST_F(NetInstancePersistentDataTest, ANodeSetTwiceForOneOwnerKeepsOneEntryWithTheNewerValueLast) {
  zyn::NetInstance* object = MasterInstance();
  // Takes away the messages from creating the object, which would otherwise be counted with those
  // of the four changes.
  TakeUpdates();
  EXPECT_TRUE(object->StorePersistentNodeValue(0, 4, 0x01000007, 10));
  EXPECT_TRUE(object->StorePersistentNodeValue(1, 2, 0x01000007, 20));
  EXPECT_TRUE(object->StorePersistentNodeValue(0, 4, 0x01000008, 30));  // another owner's
  // An entry is identified by the first two numbers together with the owner. This matches the
  // first entry, so that one is removed and the new value goes to the end: 10, 20, 30 becomes 20,
  // 30, 11.
  EXPECT_TRUE(object->StorePersistentNodeValue(0, 4, 0x01000007, 11));
  const auto& entries = object->m_dsPersistentDataArray.m_Vec;
  ASSERT_EQ(entries.Size(), 3u);
  EXPECT_EQ(entries[0].value.m_iDataValue, 20);
  EXPECT_EQ(entries[1].value.m_iDataValue, 30);
  EXPECT_EQ(entries[2].value.m_iDataValue, 11) << "the newer value, appended";
  EXPECT_EQ(TakeUpdates().size(), 4u * 2u) << "each change goes out at once to both duplicas";
  // A duplica keeps nothing itself; an owner without a replicated object names no entry.
  zyn::NetInstance* copy = Duplica();
  // The values belong to the master, so the call on a copy reports false.
  EXPECT_FALSE(copy->StorePersistentNodeValue(0, 4, 0x01000007, 1));
  test::InstanceWorld instances;
  zyn::Instance& owner = instances.Add(600);
  // Fails on the first condition, since the new owner's netHandle is still 0. The second try,
  // after it gets a handle, goes further but finds no graph with the node.
  EXPECT_FALSE(object->SetPersistentNodeValue(owner, 0x1234, 5));
  owner.netHandle = object->GetHandle().GetValue();
  EXPECT_FALSE(object->SetPersistentNodeValue(owner, 0x1234, 5)) << "none of its graphs holds the node";
}

TEST_F(NetInstancePersistentDataTest, EntriesWhoseOwnerIsMissingAreSkipped) {
  zyn::NetInstance* copy = Duplica();
  Corvane::DDLClassMetaType<Corvane::NetPersistentNodeData> entry;
  // Two ways of having no owner: a handle that leads to no object, and 0, which is no handle at
  // all.
  entry.value.m_iNetHandle = 0x01000099;  // no such object
  copy->m_dsPersistentDataArray.m_Vec.PushBack(entry);
  entry.value.m_iNetHandle = 0;
  copy->m_dsPersistentDataArray.m_Vec.PushBack(entry);
  copy->ApplyPersistentNodeData();  // nothing to activate, nothing broken
  // Entries that can't be applied are passed over but stay in the array; applying never changes
  // the received data.
  EXPECT_EQ(copy->m_dsPersistentDataArray.m_Vec.Size(), 2u);
}

TEST_F(NetInstancePersistentDataTest, TheInstanceLayerFindsItsReplicatedInstanceAndItsMastersLetGo) {
  zyn::ReplicatedInstanceObjects objects(zyn::InstanceNetObjectsSlot().Get());
  // Puts the replicated objects in the slot for the length of the test. It is declared after
  // objects, so it is destroyed first and the slot does not go on pointing at a dead one.
  zyn::ScopedService<zyn::InstanceNetObjects> use(zyn::InstanceNetObjectsSlot(), objects);
  test::InstanceWorld instances;
  zyn::Instance& lamp = instances.Add(601);
  zyn::NetInstance* master = MasterInstance();
  zyn::NetInstance* copy = Duplica();
  master->SetGameInstance(&lamp);
  // Kept in a local because ReleaseNetObject sets the lamp's handle to 0, and the last check needs
  // the old value.
  const uint32_t handle = master->GetHandle().GetValue();
  lamp.netHandle = handle;
  EXPECT_EQ(lamp.GetNetObject(), master);
  EXPECT_TRUE(lamp.IsNetMaster());
  EXPECT_FALSE(objects.IsMasterCopy(copy->GetHandle().GetValue()));
  EXPECT_EQ(objects.Find(0x01000099), nullptr);
  // Since the master lets go, the object itself is deleted from the session. The master pointer
  // must not be used after this call.
  lamp.ReleaseNetObject();
  EXPECT_EQ(lamp.netHandle, 0u);
  EXPECT_EQ(objects.Find(handle), nullptr) << "the master deleted it from the session";
}

TEST_F(NetInstancePersistentDataTest, TheGraphsCallsGoOutAsTheInstancesRemoteCalls) {
  test::InstanceWorld instances;
  zyn::Instance& rider = instances.Add(602);
  zyn::Instance& platform = instances.Add(603);
  zyn::NetInstance* object = MasterInstance();
  zyn::NetInstance* carrier = MasterInstance(9);
  // SetGameInstance gives the object its instance, but the way back is netHandle, which a test
  // must set itself. The platform gets one on the next line and the rider does not, which the node
  // sync below depends on.
  object->SetGameInstance(&rider);
  platform.netHandle = carrier->GetHandle().GetValue();
  zyn::InstanceNetCalls& calls = zyn::InstanceNetCallsSlot().Get();
  world.outbox.sent.clear();
  calls.BroadcastWarp(*object);
  EXPECT_EQ(world.outbox.Sent("MESSAGE").size(), 2u) << "the forced position, to both other stations";
  world.outbox.sent.clear();
  // Attaching both sends the call and records it on the master: carrier, segment and offset are in
  // its own dataset as soon as the call returns.
  calls.SendPlatformAttach(*object, platform, 2, {1.0f, 2.0f, 3.0f, 0.0f});
  EXPECT_FALSE(world.outbox.Sent("MESSAGE").empty());
  EXPECT_EQ(object->m_dsPlatformInfo.m_PlatformHandle.GetValue(), carrier->GetHandle().GetValue());
  EXPECT_EQ(object->m_dsPlatformInfo.m_Segment, 2);
  EXPECT_EQ(object->m_dsPlatformInfo.m_vOffset.m_z, 3.0f);
  world.outbox.sent.clear();
  // The rider is passed as the owner, and its netHandle was never set, so there is no object to
  // address and nothing is sent.
  calls.RequestNodeSync(*object, 0x1234, rider);
  EXPECT_TRUE(world.outbox.Sent("MESSAGE").empty()) << "the owner has no replicated object: nothing to run it on";
  EXPECT_FALSE(calls.Migrate(*object, rider, [](uint32_t) {}));
}

TEST_F(NetInstancePersistentDataTest, TheDebugViewSaysWhetherUpdatesAreEnabled) {
  test::DebugViewManager manager;
  zyn::NetInstance* object = MasterInstance();
  object->DebugDescribe();
  EXPECT_STREQ(manager.debugger.text.chars, "(Updates Enabled) ()");
}

TEST_F(NetInstancePersistentDataTest, ACopyLeavingTheStoreQueuesItsInstanceForRemovalAndTheMasterKeepsIt) {
  test::InstanceWorld instances;
  zyn::Instance& barrel = instances.Add(604);
  zyn::Instance& kept = instances.Add(605);
  zyn::NetInstance* copy = Duplica();
  copy->SetGameInstance(&barrel);
  Corvane::RemoveFromStoreOperation removal(copy, true, false);
  // The operation is made by hand and only its end is reported, so the reaction is tested without
  // a real removal from the store.
  copy->OnOperationEnd(removal);
  // The instance is only flagged for removal and is not destroyed on the spot, so barrel can still
  // be read here. The copy drops its link at once.
  EXPECT_NE(barrel.flags & zyn::Instance::kQueuedForRemoval, 0);
  EXPECT_EQ(copy->GetGameInstance(), nullptr);
  zyn::NetInstance* master = MasterInstance();
  master->SetGameInstance(&kept);
  Corvane::RemoveFromStoreOperation own(master, true, false);
  master->OnOperationEnd(own);
  // The same operation on a master changes nothing: the instance is its own and outlives the
  // replicated object, and the link stays too.
  EXPECT_EQ(kept.flags & zyn::Instance::kQueuedForRemoval, 0);
  EXPECT_EQ(master->GetGameInstance(), &kept);
}

}  // namespace persistent_data_test
