// The replicated health, destructible and flammable components: damage always sent and
// healing in fiftieths, armour changes recorded only when they change, one destruction, and a
// burn transition asked of the master by a client and sent back by the master.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/net/components/NetDestructibleComponent.h"
#include "game/net/components/NetDestructibleNetwork.h"
#include "game/net/components/NetFlammableComponent.h"
#include "game/net/components/NetHealthComponent.h"
#include "game/net/components/NetHealthReplication.h"
#include "net/kit/errors/ResultCodes.h"
#include "tests/game/net/GeneratedClassWorld.h"
#include "tests/net/objects/ObjectWorld.h"
#include "tests/support/InstanceFixtures.h"

namespace component_twins_test {

// Class ids that the fixture and the tests must agree on. The fixture registers the generated
// declarations from these numbers, and the tests then create masters and duplicas by class id
// through the inherited world, whose outbox records what would be sent. Each test changes a
// component, then checks both its stored state and the outbox or the update request flag.
constexpr uint32_t kRootId = 39;
constexpr uint32_t kComponentId = 70;
constexpr uint32_t kHealthId = 71;
constexpr uint32_t kDestructibleId = 72;
constexpr uint32_t kFlammableId = 73;

class NetHealthDestructionBurningTest : public ::testing::Test, public test::GeneratedClassWorld {
 protected:
  // The component declarations start one below kComponentId, so changing that constant moves the
  // start with it; the health, destructible and flammable ids have to stay in step with it.
  NetHealthDestructionBurningTest() {
    InitFileAt(Corvane::GetNetObject_DDLDeclarations(), kRootId);
    InitFileAt(Corvane::GetNetComponentBase_DDLDeclarations(), kComponentId - 1);
  }
  // Returns the updates sent since the last call. It empties the whole outbox, not just the
  // updates, so recorded "MESSAGE" entries are lost too and have to be checked before calling it.
  std::vector<objects_test::SentMessage> TakeUpdates() {
    std::vector<objects_test::SentMessage> updates = world.outbox.Sent("UPDATE");
    world.outbox.sent.clear();
    return updates;
  }
};

TEST_F(NetHealthDestructionBurningTest, DamageIsAlwaysSentAndHealingOnlyInFiftiethsOfTheMaximum) {
  auto* health = Master<zyn::NetHealthComponent>(kHealthId, 5);
  health->m_Data.m_HitPoints = 100;
  struct Case {
    int32_t value;
    int32_t maximum;
    bool requested;
  };
  // The rows form a chain: each starts from the value the row before stored, the first from 100.
  // Reordering them changes the expected results. For healing, compare value * 50 / maximum
  // rounded down: 99 of 200 gives 24 and 101 gives 25, so it is sent; 103 still gives 25; 104
  // gives 26.
  const Case cases[] = {
      {99, 100, true},    // any damage
      {99, 100, false},   // no change
      {101, 200, true},   // healing into the next fiftieth (24 to 25)
      {103, 200, false},  // less than a fiftieth more (still 25)
      {104, 200, true},   // the next fiftieth is reached (26)
      {105, 0, true},     // no usable maximum: every change goes out
      {106, -5, true},
  };
  for (const Case& test : cases) {
    // The request flag stays set until cleared, so without this a row expecting false would see
    // the request of an earlier row.
    health->m_Data.ClearUpdateRequest();
    health->SetHealth(test.value, test.maximum);
    EXPECT_EQ(health->m_Data.m_HitPoints, test.value) << "stored in every case";
    EXPECT_EQ(health->m_Data.IsUpdateRequested(), test.requested) << test.value << " of " << test.maximum;
  }
  // Empties the outbox so that the check below counts only what PostUpdate sends.
  TakeUpdates();
  health->SetHealth(50, 100);
  health->PostUpdate();
  EXPECT_FALSE(TakeUpdates().empty()) << "the master frame sends the requested update";
  // SetHealth only marks the change and PostUpdate sends it, using up the request, so a second
  // frame without a change has nothing to send.
  health->PostUpdate();
  EXPECT_TRUE(TakeUpdates().empty()) << "nothing more was requested";
}

TEST_F(NetHealthDestructionBurningTest, ArmourChangesAreRecordedOnlyWhenTheyChangeSomething) {
  auto* health = Master<zyn::NetHealthComponent>(kHealthId, 6);
  health->AddArmorState(true, 40);
  EXPECT_TRUE(health->m_dsArmor.IsUpdateRequested());
  // Adding the state raised the request itself; it is cleared so that the three calls without
  // effect below can be shown to leave it down.
  health->m_dsArmor.ClearUpdateRequest();
  EXPECT_FALSE(health->SetArmorValue(0, 40)) << "its current value";
  EXPECT_FALSE(health->SetArmorFlag(0, true));
  // Only index 0 exists after the single AddArmorState, so index 3 is out of range and returns
  // false.
  EXPECT_FALSE(health->SetArmorValue(3, 10)) << "no such state";
  EXPECT_FALSE(health->m_dsArmor.IsUpdateRequested());
  EXPECT_TRUE(health->SetArmorValue(0, 25));
  EXPECT_TRUE(health->SetArmorFlag(0, false));
  EXPECT_TRUE(health->m_dsArmor.IsUpdateRequested());
  EXPECT_EQ(health->m_dsArmor.m_ArmorVec[0].value.m_HitPoints, 25);
  EXPECT_FALSE(health->m_dsArmor.m_ArmorVec[0].value.m_enabled);
  // A duplica changes nothing itself.
  auto* copy = Duplica<zyn::NetHealthComponent>(kHealthId, 16);
  // The duplica's hit points stay at their initial 0 and its armour list stays empty, because both
  // calls are dropped.
  copy->SetHealth(1, 100);
  copy->AddArmorState(true, 1);
  EXPECT_EQ(copy->m_Data.m_HitPoints, 0);
  EXPECT_EQ(copy->m_dsArmor.m_ArmorVec.Size(), 0u);
}

TEST_F(NetHealthDestructionBurningTest, ASecondDestructionIsNotReplicated) {
  auto* destructible = Master<zyn::NetDestructibleComponent>(kDestructibleId, 7);
  // The argument is the children value, not whether to destroy. SetDestroyed(false) below is
  // therefore a second destruction attempt, and it returns false because the object is already
  // destroyed. No PostUpdate is needed for the update to go out.
  EXPECT_TRUE(destructible->SetDestroyed(true));
  EXPECT_EQ(TakeUpdates().size(), 1u) << "sent at once to the duplica";
  EXPECT_FALSE(destructible->SetDestroyed(false));
  EXPECT_TRUE(destructible->mDestructibleState.mbDestroyedChildren) << "the first one's children value stays";
  EXPECT_TRUE(TakeUpdates().empty());
  auto* copy = Duplica<zyn::NetDestructibleComponent>(kDestructibleId, 17);
  EXPECT_FALSE(copy->SetDestroyed(true)) << "only the master destroys";
}

TEST_F(NetHealthDestructionBurningTest, AClientsTransitionGoesToTheMasterAndComesBackAsAnUpdate) {
  auto* client = StoredDuplica<zyn::NetFlammableComponent>(kFlammableId, 18);
  client->RequestStateTransition(1, 2);
  EXPECT_EQ(world.outbox.Sent("MESSAGE").size(), 1u) << "a call to the master";
  EXPECT_FALSE(client->HasTransition()) << "the client does not set it itself";

  auto* master = Master<zyn::NetFlammableComponent>(kFlammableId, 8);
  // The call is delivered by hand to a separate master object. Its payload is one byte per
  // argument in order: 0x01 is the state burned from, 0x02 the transition.
  EXPECT_EQ(Dispatch(*master, u"RMC_RequestStateTransition", {0x01, 0x02}), Corvane::kOutcomeCallSuccess);
  EXPECT_EQ(master->mFlammableData.mFromBurnState, 1);
  EXPECT_EQ(master->mFlammableData.mBurnStateTransition, 2);
  EXPECT_FALSE(TakeUpdates().empty()) << "the changed transition is sent";
  // Only the transition value decides whether an update goes out. Here it stays 2 while the from
  // state goes from 1 to 3, so the new from state is stored without being sent.
  master->RequestStateTransition(3, 2);
  EXPECT_TRUE(TakeUpdates().empty()) << "the same transition is not sent again";
  EXPECT_EQ(master->mFlammableData.mFromBurnState, 3);
}

TEST_F(NetHealthDestructionBurningTest, AComponentsDuplicateStartsFromItsStateAndTakesItsChanges) {
  zyn::NetHealthReplication replication(zyn::HealthReplicationSlot().Get());
  const zyn::NetHealthCell cells[] = {{1, 30}, {0, 10}};
  // The last value is the number of entries in cells and must match the array. The second cell
  // starts disabled, which lets the later SendCellActive show a change.
  zyn::NetHealthStart start = {80, 5000, 250, 0, cells, 2};
  const uint32_t handle = replication.CreateDuplicate(start);
  ASSERT_NE(handle & zyn::HealthReplication::kObjectIdMask, 0u);
  zyn::NetHealthComponent* twin = zyn::NetHealthReplication::Resolve(handle);
  ASSERT_NE(twin, nullptr);
  EXPECT_EQ(twin->m_Data.m_HitPoints, 80);
  EXPECT_EQ(twin->m_Data.m_VulnerableTime, 5000u);
  ASSERT_EQ(twin->m_dsArmor.m_ArmorVec.Size(), 2u);
  EXPECT_FALSE(twin->m_dsArmor.m_ArmorVec[1].value.m_enabled);
  replication.SendHealth(handle, 70);  // no owner here: no maximum, the change is requested
  EXPECT_EQ(twin->m_Data.m_HitPoints, 70);
  EXPECT_TRUE(twin->m_Data.IsUpdateRequested());
  replication.SendCellActive(handle, 1, true);
  // Cell 7 is outside the two cells, so the call is ignored and the twin stays usable for the
  // checks that follow.
  replication.SendCellValue(handle, 7, 1);  // no such cell
  EXPECT_TRUE(twin->m_dsArmor.m_ArmorVec[1].value.m_enabled);
  replication.SendTimer(handle, 9000, 100);
  EXPECT_EQ(twin->m_Data.m_VulnerableDuration, 100u);
  replication.SendHealth(0x01000099, 1);  // names nothing: ignored
  EXPECT_EQ(zyn::NetHealthReplication::Resolve(0x01000099), nullptr);
  twin->DeleteMain();
}

TEST_F(NetHealthDestructionBurningTest, ADestructiblesTwinIsCreatedForItsOwnerAndBreaksOnce) {
  zyn::NetDestructibleNetwork network(zyn::DestructibleNetworkSlot().Get());
  test::InstanceWorld instances;
  zyn::Instance& crate = instances.Add(700);
  // Must be set before CreateNetObject, which takes the twin's owner handle from the instance.
  crate.netHandle = 0x01000042;
  const uint32_t handle = network.CreateNetObject(crate);
  zyn::NetDestructibleComponent* twin = zyn::NetDestructibleNetwork::Resolve(handle);
  ASSERT_NE(twin, nullptr);
  EXPECT_EQ(twin->m_ComponentOwner.m_Handle.GetValue(), 0x01000042u);
  EXPECT_TRUE(network.IsFreeMaster(handle));
  network.RequestBreak(handle, true);
  // Passes a different children value on purpose: if the second break were applied,
  // mbDestroyedChildren would turn false.
  network.RequestBreak(handle, false);
  EXPECT_TRUE(twin->mDestructibleState.mbDestroyed);
  EXPECT_TRUE(twin->mDestructibleState.mbDestroyedChildren) << "the second break is not replicated";
  // A handle that names no object gives false rather than failing.
  EXPECT_FALSE(network.IsFreeMaster(0x01000099));
  twin->DeleteMain();
}

}  // namespace component_twins_test
