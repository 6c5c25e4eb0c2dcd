// The NPC setting nodes: a table of nodes with the inputs written in one activation and the
// NPC state they leave, the common NPC rules (id 0 is the graph's owner, a rewritten NPC input
// resolves afresh, an instance without an NPC does nothing), and the corpse manager's modes.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/components/GameplayComponentArrays.h"
#include "game/components/SmallGameplayComponents.h"
#include "game/npc/population/CorpseManager.h"
#include "tests/game/actiongraph/nodes/npc/NpcNodeFixture.h"

namespace nodetest {
namespace npc_setting_nodes {

using zyn::AGValue;

// One row of the table. The signals are written to a node built from the record and the port
// counts, then the predicate is checked on the owner's NPC and the fired outputs are compared. A
// new setting node needs a new row here and no test code of its own.
struct SettingCase {
  const char* name;
  int16_t type;
  Record record;
  uint32_t inputs, outputs;
  std::vector<uint32_t> signals;  ///< written together, in one activation
  // Runs after the activation on an NPC spawned for this row, so a setting left by an earlier row
  // cannot make it pass.
  std::function<bool(const NpcComponent&)> holds;
  // Compared as a whole list with Outputs(), so a missing, an extra or a reordered output fails
  // the row. An empty list does not mean that nothing was set: the repulsion row fires nothing and
  // still expects its values to be stored.
  std::vector<uint32_t> fired;
};

// The NPC id of each record is 0: the graph's owner.
std::vector<SettingCase> Cases() {
  // The first argument of each record call is a byte offset, so U8(8, 0) with Size(9) is a record
  // whose last byte, at 8, is 0. Rows with two signals pin which one wins in a single activation:
  // type 251 ends off for {0, 1} but on for {0, 2}, and output 0 fires once either way.
  return {
      {"aim evasion off", 249, Record().U8(8, 0).Size(9), 3, 1, {0},
       [](const NpcComponent& n) { return !n.awareness.aimEvadeEnabled; }, {0}},
      {"alternative cover searches on", 250, Record().U8(8, 1).Size(9), 3, 1, {0},
       [](const NpcComponent& n) { return n.levelOrders.altCoverSearches; }, {0}},
      {"alternative ranged: on and off together is off", 251, Record().Size(16), 4, 1, {0, 1},
       [](const NpcComponent& n) { return n.levelOrders.altRangedMode == NpcLevelOrders::kAltRangedOff; }, {0}},
      {"alternative ranged: on", 251, Record().Size(16), 4, 1, {0},
       [](const NpcComponent& n) { return n.levelOrders.altRangedMode == NpcLevelOrders::kAltRangedOn; }, {0}},
      {"alternative ranged: on and default together is on", 251, Record().Size(16), 4, 1, {0, 2},
       [](const NpcComponent& n) { return n.levelOrders.altRangedMode == NpcLevelOrders::kAltRangedOn; }, {0}},
      {"assault: mode 1 and off together is off", 240, Record().Size(8), 4, 1, {0, 2},
       [](const NpcComponent& n) { return n.assaultRequest == NpcComponent::kAssaultAsDecided; }, {0}},
      {"assault: mode 2", 240, Record().Size(8), 4, 1, {1},
       [](const NpcComponent& n) { return n.assaultRequest == NpcComponent::kAssaultNever; }, {0}},
      {"hold fire: hold and release together releases", 284, Record().Size(8), 4, 1, {0, 1},
       [](const NpcComponent& n) { return !n.levelOrders.holdFire; }, {0}},
      {"hold fire: hold", 284, Record().Size(8), 4, 1, {0},
       [](const NpcComponent& n) { return n.levelOrders.holdFire; }, {0}},
      {"barks off", 246, Record().Size(4), 4, 3, {2}, [](const NpcComponent& n) { return !n.voiceEnabled; }, {0, 2}},
      {"barks asked", 246, Record().Size(4), 4, 3, {3}, [](const NpcComponent& n) { return n.voiceEnabled; }, {0, 1}},
      {"ambush asked", 266, Record().U8(12, 1), 3, 3, {1}, [](const NpcComponent& n) { return !n.ambushMode; }, {2}},
      {"ambush set", 266, Record().U8(12, 1), 3, 3, {0}, [](const NpcComponent& n) { return n.ambushMode; }, {0}},
      {"ambush set and asked", 266, Record().U8(12, 1), 3, 3, {0, 1}, [](const NpcComponent& n) { return n.ambushMode; },
       {0, 1}},
      {"pause", 261, Record().U8(8, 1).Size(9), 3, 1, {0}, [](const NpcComponent& n) { return n.levelOrders.paused; },
       {0}},
      {"plan layer", 256, Record().I32(8, 3), 2, 1, {1}, [](const NpcComponent& n) { return n.navLayer == 3; }, {0}},
      {"forced style 2 then back to none", 270, Record().F32(44, 0.5f), 11, 1, {2, 0},
       [](const NpcComponent& n) {
         // The record carries the speed 0.5, yet going back to no style must leave 1.0, so a speed
         // left over from the first signal would fail here.
         return n.levelOrders.forcedMovementStyle == 0 && n.levelOrders.forcedMovementSpeed == 1.0f;
       },
       {0}},
      {"forced speed and lock", 270, Record().F32(44, 0.5f), 11, 1, {8, 9},
       [](const NpcComponent& n) { return n.levelOrders.forcedMovementSpeed == 0.5f && n.levelOrders.forcedMovementLock; },
       {0}},
      {"second movement mask flag always fires", 270, Record().F32(44, 0.5f), 11, 1, {5},
       [](const NpcComponent& n) { return !n.levelOrders.movementMaskFlags[1]; }, {0}},
      {"first movement mask flag needs a mover", 270, Record().F32(44, 0.5f), 11, 1, {3},
       [](const NpcComponent& n) { return !n.levelOrders.movementMaskFlags[0]; }, {}},
      {"repulsion needs a mover to fire", 276, Record().F32(12, 1).F32(16, 2).F32(20, 3).Size(57), 6, 1, {0},
       [](const NpcComponent& n) {
         // The record's order is not the stored order: the floats 1, 2 and 3 at offsets 12, 16 and
         // 20 end up in values[0], values[2] and values[1].
         const NpcRepulsion& r = n.levelOrders.repulsion;
         return r.set && r.values[0] == 1 && r.values[1] == 3 && r.values[2] == 2;
       },
       {}},
  };
}

class NpcSettingNodesTest : public NpcNodeTest {};

TEST_F(NpcSettingNodesTest, EachNodeLeavesItsSettingOnTheGraphsOwnNpc) {
  // The increment comes before the use, so the rows own the ids from kOwnerId + 101 upwards, one
  // each.
  uint32_t id = kOwnerId + 100;
  for (const SettingCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    NpcComponent* npc = world.Spawn(++id, {0, 0, 0, 0});  // a fresh NPC owns each graph
    // An assertion that returns is needed because the pointer is dereferenced by the predicate
    // below.
    ASSERT_NE(npc, nullptr);
    // Must be set before Rebuild, so that the new graph belongs to this row's NPC and id 0 in the
    // record resolves to it.
    ownerId = id;
    Rebuild(c.type, c.record, c.inputs, c.outputs);
    Signals(c.signals);
    EXPECT_TRUE(c.holds(*npc));
    EXPECT_EQ(Outputs(), c.fired);
  }
}

// Three nodes that send or store a value, not just a setting, each built in place of the one
// before.
TEST_F(NpcSettingNodesTest, HoldFireSendsTheFlagTheGroupNodeItsIdAndTheSenseNodeStoresItsFloat) {
  Build(284, Record().Size(8), 4, 1);
  // Signals needs no Drain before the outputs are read, whereas the tests that use Signal or Write
  // drain first.
  Signals({0, 1});
  // Asserted rather than expected, since indexing an empty list on the next line would be
  // undefined.
  ASSERT_EQ(On(0).size(), 1u);
  EXPECT_EQ(On(0)[0].AsInt(), 0) << "released wins";

  // The group id 9 comes from offset 4 of the record and must arrive twice: on the NPC and as the
  // value on output 0.
  Rebuild(257, Record().I32(4, 9), 3, 1);
  Signal(0);
  Drain();
  EXPECT_EQ(owner->spawnGroupId, 9);
  ASSERT_EQ(On(0).size(), 1u);
  EXPECT_EQ(On(0)[0].AsInt(), 9);

  Rebuild(277, Record().Size(20), 3, 1);
  // No signal follows: writing the float to input 1 is enough to store it and fire output 0. The
  // value 0.25 has an exact binary form, so plain equality works below.
  Write(1, AGValue::Float(0.25f));
  Drain();
  EXPECT_EQ(owner->levelOrders.senseSetting, 0.25f);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
}

// One node is kept through all three steps, so each new id has to be resolved again by the node
// itself; a cached NPC would fail the second or third step.
TEST_F(NpcSettingNodesTest, TheNpcInputNamesAnotherNpcAndAnInstanceWithoutOneDoesNothing) {
  Build(249, Record().U8(8, 0).Size(9), 3, 1);
  Write(1, AGValue::Unsigned(kOtherId));
  Signal(0);
  Drain();
  EXPECT_TRUE(owner->awareness.aimEvadeEnabled);
  EXPECT_FALSE(other->awareness.aimEvadeEnabled);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));

  Clear();
  // The crate is an instance without an NPC component, so the id resolves and yet there is nothing
  // to set.
  Write(1, AGValue::Unsigned(kCrateId));
  Signal(0);
  Drain();
  EXPECT_TRUE(Outputs().empty()) << "no NPC: nothing fires";

  Clear();
  // The owner's flag was still true after the first step, so finding it false below shows that
  // this signal reached the owner.
  Write(1, AGValue::Unsigned(0));
  Signal(0);
  Drain();
  EXPECT_FALSE(owner->awareness.aimEvadeEnabled) << "0 names the graph's owner again";
}

TEST_F(NpcSettingNodesTest, AMeleeMoveIsSwitchedForThisNpcAloneAndAnIndexBeyondTheKindsMovesDoesNothing) {
  // With a count of 3 the valid indices are 0 to 2; the test uses 2, the last valid one, and later
  // 3, the first one refused.
  world.data.Data().meleeAttack.meleeMoveCount = 3;
  Build(252, Record().U8(8, 0).I32(16, 2), 3, 1);
  Signal(0);
  Drain();
  // One bit per move: switching off move 2 gives 1 << 2, which is 4.
  EXPECT_EQ(owner->attack.disabledMoves, uint64_t{1} << 2);
  EXPECT_EQ(other->attack.disabledMoves, 0u) << "the kind's other NPCs keep the move";
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));

  // The record's byte at offset 8 says off; the written input overrides it and the bit is cleared
  // again.
  Write(2, AGValue::Bool(true));
  Signal(0);
  Drain();
  EXPECT_EQ(owner->attack.disabledMoves, 0u);

  Rebuild(252, Record().U8(8, 0).I32(16, 3), 3, 1);
  Signal(0);
  Drain();
  EXPECT_EQ(owner->attack.disabledMoves, 0u);
  EXPECT_TRUE(Outputs().empty());
}

TEST_F(NpcSettingNodesTest, TheRepulsorDoesNothingOnANetworkClient) {
  // The role is changed without rebuilding the node, which shows that it is looked at on each
  // signal and not once when the node is made.
  station.SetClient();
  Build(276, Record().F32(12, 1).Size(57), 6, 1);
  Signal(0);
  Drain();
  EXPECT_FALSE(owner->levelOrders.repulsion.set);
  station.SetHost();
  Signal(0);
  Drain();
  EXPECT_TRUE(owner->levelOrders.repulsion.set);
  Signal(1);
  Drain();
  EXPECT_FALSE(owner->levelOrders.repulsion.set) << "restored: the mover keeps its own";
}

TEST_F(NpcSettingNodesTest, TheTeamGoesToAnyInstancesTeamComponentAndToAnNpcsAlliance) {
  // The component array has to be constructed before a component can be added to it.
  zyn::TeamComponentArray().Construct("TeamComponentArray");
  zyn::Instance& crate = *zyn::FindInstanceByIntroID(kCrateId);
  zyn::TeamComponent* team = zyn::TeamComponentArray().Add(crate.handle.slotIndex, crate.handle.uniqueId);
  ASSERT_NE(team, nullptr);
  Build(279, Record().U32(4, kCrateId).I32(8, 6), 2, 1);
  Signal(0);
  Drain();
  EXPECT_EQ(team->team, 6);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));

  // Id 0 is the owner, which has an NPC component, so the same node type writes the alliance
  // there.
  Rebuild(279, Record().U32(4, 0).I32(8, 6), 2, 1);
  Signal(0);
  Drain();
  EXPECT_EQ(owner->alliance, 6);
  // The array is reached through a global accessor, so the crate's component would otherwise still
  // be there for later tests.
  zyn::TeamComponentArray().RemoveAll();
}

// CorpseManager::Get() hands out one shared manager, so it is shut down before and after each test
// to keep the handling switch and other state from leaking between them. The reference has a
// default initializer and is therefore bound before the constructor's body uses it, although it is
// declared below.
class CorpseNodesTest : public NpcNodeTest {
 protected:
  CorpseNodesTest() { corpses.Shutdown(); }
  ~CorpseNodesTest() override { corpses.Shutdown(); }
  CorpseManager& corpses = CorpseManager::Get();
};

// The mode is the integer at offset 0: 1 clears groups and 3 is the switch, where input 1 turns
// handling off and input 0 turns it on again.
TEST_F(CorpseNodesTest, ClearingGroupsNeverTouchesTheOwnerAndTheSwitchFiresNothing) {
  Build(242, Record().I32(0, 1).U32(8, 4).Size(24), 2, 1);
  Signals({0});
  EXPECT_FALSE(owner->dead) << "mode 1 leaves the graph's owner alone";
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));

  Rebuild(242, Record().I32(0, 3).Size(24), 2, 1);
  Signals({1});
  EXPECT_FALSE(corpses.handlingEnabled);
  Signals({0});
  EXPECT_TRUE(corpses.handlingEnabled);
  EXPECT_TRUE(Outputs().empty());
}

// Mode 0 takes its NPC from the id at offset 20 and kills it; mode 2 strips the owner of its NPC
// component.
TEST_F(CorpseNodesTest, AddingKillsTheNpcAndStrippingLeavesABareInstance) {
  Build(242, Record().I32(0, 0).U32(8, 4).U32(20, kOtherId).Size(24), 2, 1);
  Signals({0});
  EXPECT_TRUE(other->dead);
  EXPECT_FALSE(owner->dead);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));

  Rebuild(242, Record().I32(0, 2).Size(24), 2, 1);
  // Fetched before the signal, because the component it is read from is gone afterwards.
  zyn::Instance* ownerInstance = owner->instance;
  Signals({0});
  EXPECT_EQ(GetInstanceNpcComponent(ownerInstance), nullptr);
  EXPECT_NE(zyn::FindInstanceByIntroID(kOwnerId), nullptr) << "the instance stays as a corpse";

  // Handling is on at this point, so a client's signal on input 1, which switched it off for the
  // host in the test above, would show as false.
  station.SetClient();
  Rebuild(242, Record().I32(0, 3).Size(24), 2, 1);
  Signals({1});
  EXPECT_TRUE(corpses.handlingEnabled) << "only offline or on the host";
}

}  // namespace npc_setting_nodes
}  // namespace nodetest
