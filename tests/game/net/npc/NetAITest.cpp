// The replicated NPC: the master's dead bands and frame groups, the duplica's replay of
// transitions and weapons, and the stations' seen reports.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "game/net/npc/NetAI.h"
#include "game/net/npc/NetAINpc.h"
#include "game/net/wire/GeneratedCalls.h"
#include "net/objects/DOOperations.h"
#include "tests/game/net/NetInstanceWorld.h"

namespace net_ai_test {

constexpr uint32_t kAIId = 76;

// What the replicated NPC asked of its NPC, in order.
class RecordingNpc final : public zyn::NetAINpc {
 public:
  // The values are made from the slot number, slot 1 giving weapon 101 and id 11, so a mix-up of
  // slots or of the two fields would show.
  bool ReadWeaponSlot(zyn::Instance&, uint32_t slot, uint32_t* weapon, int8_t* weaponId) override {
    *weapon = 100 + slot;
    *weaponId = static_cast<int8_t>(slot + 10);
    return true;
  }
  uint32_t CurrentWeapon(zyn::Instance&) override { return 7; }
  void SetTargets(zyn::Instance&, zyn::Instance* current, zyn::Instance* best) override {
    this->current = current;
    this->best = best;
  }
  // Bools, ints and floats all go into one list as floats, true being 1.0, so a test can compare
  // the order of calls across the three kinds.
  void SetVariableBool(zyn::Instance&, const char* name, bool value) override { variables.emplace_back(name, value); }
  void SetVariableInt(zyn::Instance&, const char* name, int32_t value) override {
    variables.emplace_back(name, static_cast<float>(value));
  }
  void SetVariableFloat(zyn::Instance&, const char* name, float value) override { variables.emplace_back(name, value); }
  void SetOrientMode(zyn::Instance&, uint32_t mode) override { orientModes.push_back(mode); }
  void TurnTo(zyn::Instance&, float radians) override { turn = radians; }
  void SetJumpTimeInAir(zyn::Instance&, float seconds) override { jump = seconds; }
  // The attempt is recorded before the answer is given, so a slot that fails is still counted in
  // `slotsSet`.
  bool SetWeaponSlot(zyn::Instance&, uint32_t slot, uint32_t weapon, int8_t weaponId) override {
    slotsSet.push_back({slot, weapon, weaponId});
    return slot != failingSlot;
  }
  void SelectWeapon(zyn::Instance&, int32_t weaponId) override { selected.push_back(weaponId); }
  void UseObject(zyn::Instance&, zyn::Instance& object) override { used = &object; }
  void TakeTransition(zyn::Instance&, uint16_t index) override { taken.push_back(index); }
  void SetCoverActive(zyn::Instance&, uint32_t, uint32_t, bool active) override { cover = active; }

  struct Slot {
    uint32_t slot = 0;
    uint32_t weapon = 0;
    int8_t weaponId = 0;
  };
  zyn::Instance* current = nullptr;
  zyn::Instance* best = nullptr;
  std::vector<std::pair<std::string, float>> variables;
  std::vector<uint32_t> orientModes;
  float turn = 0.0f;
  float jump = 0.0f;
  std::vector<Slot> slotsSet;
  // Beyond the three slots in use, so no slot fails until a test picks one.
  uint32_t failingSlot = 99;
  std::vector<int32_t> selected;
  zyn::Instance* used = nullptr;
  std::vector<uint16_t> taken;
  bool cover = false;
};

class NetAITest : public ::testing::Test, public test::NetInstanceWorld {
 protected:
  // The file's declarations start two ids below the class that the tests create, at 74 for 76.
  NetAITest() { InitFileAt(Corvane::GetNetAI_DDLDeclarations(), kAIId - 2); }

  // Masters and duplicas made by these helpers are bound to the same `body` and report to the same
  // `npcSide`. A test that uses both must keep in mind which of them made a recorded call.
  zyn::NetAI* BoundMaster(uint32_t objectId) {
    auto* npc = Master<zyn::NetAI>(kAIId, objectId);
    npc->SetGameInstance(&body);
    return npc;
  }
  /// A duplica in the store that drives `body`.
  zyn::NetAI* DrivenDuplica(uint32_t objectId) {
    auto* npc = StoredDuplica<zyn::NetAI>(kAIId, objectId);
    npc->SetGameInstance(&body);
    return npc;
  }
  /// The duplica received dataset `index` with the values it now holds.
  static void Receive(zyn::NetAI& npc, uint8_t index) {
    // The tests write the dataset's fields directly and then run the hook as if an update from
    // station 2 had just filled them. The index must match the dataset written: 9 bools, 10 move
    // speed, 11 inventory, 12 jump time, 13 nav helper, 14 state control, 15 targeting, 16 turn
    // angle, 17 usable object.
    Corvane::UpdateDataSetOperation update(&npc, objects_test::StationHandle(2), false, index, nullptr);
    npc.DataSetOperationHook(update, Corvane::kHookAfter);
  }

  zyn::Instance body;
  RecordingNpc npcSide;
  // Comes after `npcSide` because it refers to it, and so it is undone first.
  zyn::ScopedService<zyn::NetAINpc> useNpc{zyn::NetAINpcSlot(), npcSide};
};

TEST_F(NetAITest, TurnsAreSentBeyondFiveStepsOrWhenForcedAtOneStep) {
  zyn::NetAI* npc = BoundMaster(3);
  npc->SetTurnAngle(0.1f, false);  // 0 -> 2 steps: within the band
  EXPECT_EQ(npc->m_dsTurnAngle.m_angleStep2Deg, 0);
  npc->SetTurnAngle(0.25f, true);  // 7 steps, forced
  EXPECT_EQ(npc->m_dsTurnAngle.m_angleStep2Deg, 7);
  // Takes away the updates sent so far, so that the checks below see only their own.
  TakeUpdates();

  // A step is 2 degrees and the fraction is cut towards 0: 0.28 rad is 16.04 degrees, or 8 steps,
  // and -0.2 rad is -11.46 degrees, or -5 steps and not -6. Unforced, the difference from the last
  // value sent must be more than 5, so 2 to 7 stays and 2 to 8 goes out.
  struct Case {
    float from;
    float to;
    bool force;
    int8_t expected;
  } const cases[] = {
      {0.1f, 0.25f, false, 2},   // 2 -> 7 steps: five steps, not more
      {0.1f, 0.25f, true, 7},    // forced
      {0.1f, 0.28f, false, 8},   // 2 -> 8: beyond the band
      {0.1f, 0.1f, true, 2},     // forced, no step: nothing
      {0.1f, 0.135f, true, 3},   // forced, one step
      {0.1f, -0.2f, false, -5},  // 2 -> -5 steps
  };
  for (const Case& c : cases) {
    npc->SetTurnAngle(c.from, true);
    // Fixes the starting point at 2 steps whatever the case before it left behind. The updates
    // this caused are then thrown away.
    npc->m_dsTurnAngle.m_angleStep2Deg = 2;
    TakeUpdates();
    npc->SetTurnAngle(c.to, c.force);
    EXPECT_EQ(npc->m_dsTurnAngle.m_angleStep2Deg, c.expected) << c.to << (c.force ? " forced" : "");
    // An expected 2 means that the value did not change, and then nothing may be sent. In the
    // other cases an update must go out.
    EXPECT_EQ(TakeUpdates().empty(), c.expected == 2) << c.to;
  }
}

TEST_F(NetAITest, MoveSpeedsAreSentBeyondFiveOrForcedWhenNotNearlyEqual) {
  zyn::NetAI* npc = BoundMaster(3);
  // From 0 to 4 is within the band of 5, so the value is kept back, while 5.5 is beyond it.
  npc->SetDesiredMoveSpeed(4.0f, false);
  EXPECT_EQ(npc->m_dsDesiredMoveSpeed.m_desiredMoveSpeed, 0.0f);
  npc->SetDesiredMoveSpeed(5.5f, false);
  EXPECT_EQ(npc->m_dsDesiredMoveSpeed.m_desiredMoveSpeed, 5.5f);
  // Forced, but equal to the value already sent, so it adds no update. The 6.0 after it differs by
  // only 0.5 and goes out because it is forced.
  npc->SetDesiredMoveSpeed(5.5f, true);
  npc->SetDesiredMoveSpeed(6.0f, true);
  EXPECT_EQ(npc->m_dsDesiredMoveSpeed.m_desiredMoveSpeed, 6.0f);
  EXPECT_EQ(TakeUpdates().size(), 2u) << "two changes sent";
  // A duplica's setters do nothing.
  zyn::NetAI* copy = DrivenDuplica(4);
  // Both calls are forced and far beyond the bands, so only the object being a duplica can stop
  // them.
  copy->SetDesiredMoveSpeed(50.0f, true);
  copy->SetTurnAngle(1.0f, true);
  EXPECT_EQ(copy->m_dsDesiredMoveSpeed.m_desiredMoveSpeed, 0.0f);
  EXPECT_EQ(copy->m_dsTurnAngle.m_angleStep2Deg, 0);
}

TEST_F(NetAITest, AFramesTransitionsGoOutAsOneGroupAndADuplicaTakesAGroupPerFrame) {
  zyn::NetAI* npc = BoundMaster(3);
  for (uint16_t index : {11, 12, 13}) npc->QueueTransition(index);
  npc->PostUpdate();
  const auto& sent = npc->m_dsStateControl.m_TransitionIndices;
  ASSERT_EQ(sent.Size(), 3u);
  // The entries before the last carry the group flag and the last does not. On the receiving side
  // the flagged run is taken in one step and the unflagged entry in a step of its own.
  EXPECT_EQ(sent[0], 11 | zyn::NetAI::kGroupFlag);
  EXPECT_EQ(sent[1], 12 | zyn::NetAI::kGroupFlag);
  EXPECT_EQ(sent[2], 13);
  // The queue is emptied once it has been sent, so the next frame does not send the same
  // transitions again.
  EXPECT_TRUE(npc->GetTransitions().IsEmpty());

  zyn::NetAI* copy = DrivenDuplica(4);
  // The entries are copied with their flags, exactly as sent, since the duplica needs the flags to
  // find its groups.
  for (uint32_t i = 0; i < sent.Size(); ++i) copy->m_dsStateControl.m_TransitionIndices.PushBack(sent[i]);
  Receive(*copy, 14);
  copy->PreUpdate();
  // The NPC gets the plain indices: the flag is taken off before a transition is applied.
  EXPECT_EQ(npcSide.taken, (std::vector<uint16_t>{11, 12}));
  copy->PreUpdate();
  EXPECT_EQ(npcSide.taken, (std::vector<uint16_t>{11, 12, 13}));
  copy->PreUpdate();
  EXPECT_EQ(npcSide.taken.size(), 3u) << "each applied once";
}

TEST_F(NetAITest, TwentyTransitionsAtOnceLeaveTheSixteenNewest) {
  zyn::NetAI* copy = DrivenDuplica(4);
  // None of the 20 entries carries the flag, so each is a group of its own. With room for 16,
  // entries 1 to 4 are dropped and 5 becomes the oldest.
  for (uint16_t index = 1; index <= 20; ++index) copy->m_dsStateControl.m_TransitionIndices.PushBack(index);
  Receive(*copy, 14);
  ASSERT_EQ(copy->GetTransitions().Count(), zyn::NetAI::kDuplicaQueuedTransitions);
  EXPECT_EQ(copy->GetTransitions().Front(), 5);
  // Unflagged entries: one a frame, oldest first.
  copy->PreUpdate();
  copy->PreUpdate();
  EXPECT_EQ(npcSide.taken, (std::vector<uint16_t>{5, 6}));
}

TEST_F(NetAITest, TheMastersInventoryRefreshesTheThreeSlotsOnlyWhenMarked) {
  zyn::NetAI* npc = BoundMaster(3);
  // Setting up makes the three entries in advance with their slot numbers as indices, so the third
  // holds 2. The NPC's real weapons are read only once the inventory is marked.
  npc->OnSetUp();
  ASSERT_EQ(npc->m_dsInventory.m_EquippedWeapons.Size(), 3u);
  EXPECT_EQ(npc->m_dsInventory.m_EquippedWeapons[2].value.m_WeaponIndex, 2);
  npc->PostUpdate();
  EXPECT_EQ(npc->m_dsInventory.m_EquippedWeapons[1].value.m_hInstance, 0u) << "not marked";
  npc->MarkInventoryChanged();
  npc->PostUpdate();
  // The values are those the recording NPC makes for slot 1, 100 + 1 and 1 + 10, and the state
  // below is the current weapon it reports.
  EXPECT_EQ(npc->m_dsInventory.m_EquippedWeapons[1].value.m_hInstance, 101u);
  EXPECT_EQ(npc->m_dsInventory.m_EquippedWeapons[1].value.m_WeaponIndex, 11);
  EXPECT_EQ(npc->m_dsInventory.m_InventoryState, 7u);
  // The mark is cleared by the refresh, so later frames leave the slots alone until the next
  // change is marked.
  EXPECT_FALSE(npc->IsInventoryChanged());
}

TEST_F(NetAITest, ADuplicaSelectsItsWeaponOnlyOnceAllThreeSlotsAreSet) {
  zyn::NetAI* copy = DrivenDuplica(4);
  auto& slots = copy->m_dsInventory.m_EquippedWeapons;
  slots.Clear();  // a host's list of two slots arrived
  Corvane::NetAI_WeaponSlot slot;
  slot.m_hInstance = 55;
  slot.m_WeaponIndex = 3;
  slots.PushBack(Corvane::DDLClassMetaType<Corvane::NetAI_WeaponSlot>(slot));
  slots.PushBack(Corvane::DDLClassMetaType<Corvane::NetAI_WeaponSlot>(slot));
  copy->m_dsInventory.m_InventoryState = 3;
  Receive(*copy, 11);
  // Applies the two slots that are there but selects nothing. The inventory stays marked as
  // changed, and that mark makes the next PreUpdate try again without a new update arriving.
  copy->PreUpdate();
  EXPECT_EQ(npcSide.slotsSet.size(), 2u) << "only the slots present";
  EXPECT_TRUE(npcSide.selected.empty());
  EXPECT_TRUE(copy->IsInventoryChanged());

  slots.PushBack(Corvane::DDLClassMetaType<Corvane::NetAI_WeaponSlot>(slot));
  // The list is complete now, so only the refused slot can hold the selection back.
  npcSide.failingSlot = 1;
  copy->PreUpdate();
  EXPECT_TRUE(npcSide.selected.empty()) << "a slot the NPC could not set";
  EXPECT_TRUE(copy->IsInventoryChanged());

  npcSide.failingSlot = 99;
  // Forgets the earlier attempts, so the count below belongs to this pass alone and shows that
  // slots which had already been set are set again too.
  npcSide.slotsSet.clear();
  copy->PreUpdate();
  EXPECT_EQ(npcSide.slotsSet.size(), 3u) << "the whole inventory again";
  EXPECT_EQ(npcSide.selected, (std::vector<int32_t>{3}));
  EXPECT_FALSE(copy->IsInventoryChanged());
}

TEST_F(NetAITest, TargetsAndTheUsedObjectTravelAsHandlesOfReplicatedInstances) {
  zyn::NetAI* npc = BoundMaster(3);
  // The link is made in both directions: the replicated object knows its instance, and the
  // instance carries the handle by which the object is found. Setting only one of them would not
  // let the target travel.
  zyn::NetInstance* crate = MasterInstance(9);
  zyn::Instance crateBody;
  crate->SetGameInstance(&crateBody);
  crateBody.netHandle = crate->GetHandle().GetValue();
  zyn::Instance stranger;
  stranger.netHandle = 0x12345678;  // resolves to nothing
  npc->SetCurrentTarget(&crateBody);
  npc->SetBestTarget(&stranger);
  npc->SetUsableObject(&crateBody);
  npc->PostUpdate();
  EXPECT_EQ(npc->m_dsTargeting.m_hCurrTarget.GetValue(), crateBody.netHandle);
  // An instance whose handle finds no replicated object is sent as 0, so the other side gets no
  // target instead of a handle it cannot use.
  EXPECT_EQ(npc->m_dsTargeting.m_hBestTarget.GetValue(), 0u);
  EXPECT_EQ(npc->m_dsUsableObject.m_hUseableObject.GetValue(), crateBody.netHandle);

  zyn::NetAI* copy = DrivenDuplica(4);
  // Copying the three handles stands in for the network. Here they resolve to the same crate on
  // both sides.
  copy->m_dsTargeting.m_hCurrTarget = npc->m_dsTargeting.m_hCurrTarget;
  copy->m_dsTargeting.m_hBestTarget = npc->m_dsTargeting.m_hBestTarget;
  copy->m_dsUsableObject.m_hUseableObject = npc->m_dsUsableObject.m_hUseableObject;
  Receive(*copy, 15);
  EXPECT_EQ(npcSide.current, &crateBody);
  EXPECT_EQ(npcSide.best, nullptr);
  // Targets reach the NPC as soon as they are received, but the used object is only noted by the
  // hook and applied by the next PreUpdate.
  Receive(*copy, 17);
  EXPECT_EQ(npcSide.used, nullptr) << "used in the duplica's step";
  copy->PreUpdate();
  EXPECT_EQ(npcSide.used, &crateBody);
}

TEST_F(NetAITest, ReceivedValuesReachTheDrivenNpc) {
  zyn::NetAI* copy = DrivenDuplica(4);
  copy->m_dsTurnAngle.m_angleStep2Deg = -45;
  Receive(*copy, 16);
  // -45 steps of 2 degrees are -90 degrees, turned into radians by the factor pi / 180, about
  // -1.571.
  EXPECT_FLOAT_EQ(npcSide.turn, -90.0f * 0.017453292f);
  copy->m_dsJumpTotalTimeInAir.m_fJumpTotalTimeInAir = 1.5f;
  Receive(*copy, 12);
  EXPECT_EQ(npcSide.jump, 1.5f);
  copy->m_dsNavHelper.m_OrientMode = 2;
  copy->m_dsNavHelper.m_rangedAttackDir = 3;
  Receive(*copy, 13);
  // The same values arrive a second time. Neither the orient mode nor the attack direction may be
  // set again, and so each appears once in the records.
  Receive(*copy, 13);
  EXPECT_EQ(npcSide.orientModes, (std::vector<uint32_t>{2})) << "only on a change";
  copy->m_dsBools.m_bHeroAttackEnabled = true;
  Receive(*copy, 9);
  copy->m_dsDesiredMoveSpeed.m_desiredMoveSpeed = 3.0f;
  Receive(*copy, 10);
  // The order is that in which the datasets were received: nav helper, bools, move speed.
  const std::vector<std::pair<std::string, float>> expected = {{"npc_ranged_attack_direction", 3.0f},
                                                               {"heroic_attack_active", 1.0f},
                                                               {"npc_desired_move_speed_per_second", 3.0f}};
  EXPECT_EQ(npcSide.variables, expected);
  // The master's own updates are not applied to its NPC.
  zyn::NetAI* npc = BoundMaster(3);
  // The master's own angle is still 0, so applying it would have turned the NPC to 0. The recorded
  // turn must remain the one from the duplica.
  Receive(*npc, 16);
  EXPECT_FLOAT_EQ(npcSide.turn, -90.0f * 0.017453292f);
}

TEST_F(NetAITest, SeenReportsOfAStationThatLeftAreDroppedBeforeTheNextTest) {
  zyn::NetAI* npc = BoundMaster(3);
  Corvane::DuplicatedObject* leaving = world.AddStation(4);
  npc->RMC_SeenOnStation(objects_test::StationHandle(4), true);
  // A report of not being seen is kept as an entry too, so two stations are listed although only
  // station 4 sees the NPC.
  npc->RMC_SeenOnStation(objects_test::StationHandle(2), false);
  npc->RMC_SeenOnStation(objects_test::StationHandle(9), true);  // no such station
  ASSERT_EQ(npc->GetSeenBy().size(), 2u);
  // Station 4 reported first and station 2 second, so the list is sorted on insertion and not kept
  // in order of arrival.
  EXPECT_LT(npc->GetSeenBy()[0].station, npc->GetSeenBy()[1].station) << "kept in handle order";
  EXPECT_TRUE(npc->IsSeenByAnyStation());
  leaving->DeleteMain();
  // Station 4 was the only one that saw the NPC. Asking the question removes its entry, so the
  // size is checked after it and not before.
  EXPECT_FALSE(npc->IsSeenByAnyStation());
  EXPECT_EQ(npc->GetSeenBy().size(), 1u);
  // Station 2 already has an entry from its first report, and the new report changes the answer to
  // true.
  npc->RMC_SeenOnStation(objects_test::StationHandle(2), true);
  EXPECT_TRUE(npc->IsSeenByAnyStation());
}

TEST_F(NetAITest, ADuplicaReportsOnlyChangesOfItsView) {
  zyn::NetAI* copy = DrivenDuplica(4);
  // A duplica starts out as unseen, so this report matches what the host already assumes and costs
  // no message.
  copy->ReportSeen(false);
  EXPECT_TRUE(world.outbox.Sent("MESSAGE").empty()) << "unseen from the start";
  copy->ReportSeen(true);
  // Repeats the report just sent, so the count stays at one message for the one change.
  copy->ReportSeen(true);
  EXPECT_EQ(world.outbox.Sent("MESSAGE").size(), 1u);
}

}  // namespace net_ai_test
