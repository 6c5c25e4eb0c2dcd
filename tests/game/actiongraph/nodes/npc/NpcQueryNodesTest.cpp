// The NPC query and status nodes: awareness by sense memory, guarding, the target with and
// without its fall-back, the weapon, the alliance checks in their order, and the status
// reports passed on one a frame in their fixed order.

#include <gtest/gtest.h>

#include <vector>

#include "game/npc/NpcSmallQueries.h"
#include "game/player/senses/SenseWorld.h"
#include "tests/game/actiongraph/nodes/npc/NpcNodeFixture.h"

namespace nodetest {
namespace npc_query_nodes {

using zyn::AGValue;

// Checks nodes that answer a question about an NPC and nodes that pass its reports on. The
// answering nodes are signalled and drained, and On(n) then gives the values sent through output
// n. The reporting nodes are fed by status or notification events and need frames to pass before
// their outputs fire. Outputs collect until Clear or Rebuild, so a later expectation includes the
// earlier firings.
class NpcQueryNodesTest : public NpcNodeTest {};

TEST_F(NpcQueryNodesTest, AwarenessComesFromTheSenseMemoryAndAnUnsetInstanceIsNone) {
  owner->RememberInstance(other->instance, 10.0f);
  Build(259, Record().U32(4, kOtherId).I32(8, 0), 3, 3);
  Signal(0);
  Drain();
  // Output 0 carries the answer as a value and fires first; then output 1 fires for aware or
  // output 2 for unaware.
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 1}));
  EXPECT_EQ(On(0)[0].AsInt(), 1);

  // The crate resolves but was never remembered, while 0 names no instance. Both end at output 2.
  for (uint32_t unaware : {kCrateId, 0u}) {
    Clear();
    Write(2, AGValue::Unsigned(unaware));
    Signal(0);
    Drain();
    EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 2})) << unaware;
  }
}

TEST_F(NpcQueryNodesTest, GuardingAndTheWeaponAreAnswered) {
  Build(260, Record().Size(4), 2, 1);
  // This is the same flag that the guard mode node's release must bring down.
  owner->coverCheckActive = true;
  Signal(0);
  Drain();
  ASSERT_EQ(On(0).size(), 1u);
  EXPECT_EQ(On(0)[0].AsInt(), 1);

  Rebuild(255, Record().Size(4), 2, 2);
  Signal(0);
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1})) << "no weapon";
}

TEST_F(NpcQueryNodesTest, TheTargetIsTheAttackTargetElseWithTheFallBackTheCurrentOne) {
  Build(254, Record().U8(4, 0), 2, 2);
  Signal(0);
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1})) << "no target at all: only false";
  EXPECT_EQ(On(1)[0].AsInt(), 0);

  // Only the current target is set, not an attack target, so the fall-back byte alone decides
  // between the two results that follow.
  owner->target = other->instance->handle;
  Clear();
  Signal(0);
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1})) << "without the fall-back the current target is not asked";

  Rebuild(254, Record().U8(4, 1), 2, 2);
  Signal(0);
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 1}));
  EXPECT_EQ(On(0)[0].AsInt(), static_cast<int32_t>(kOtherId));

  // The target and the fall-back are still there, so the silence comes from the dead flag alone;
  // not even the false output fires.
  owner->dead = true;
  Clear();
  Signal(0);
  Drain();
  EXPECT_TRUE(Outputs().empty()) << "a dying NPC answers nothing";
}

TEST_F(NpcQueryNodesTest, TheTeamCheckSendsEachAskedRelationInOrder) {
  other->alliance = test::NpcWorld::kHostileAlliance;
  zyn::SenseWorld& world = zyn::GetSenseWorld();
  const bool friendly = world.AreAlliancesFriendly(owner->alliance, other->alliance);
  const bool hostile = world.AreAlliancesHostile(owner->alliance, other->alliance);
  struct Asked {
    std::vector<uint32_t> inputs;
    bool last;  ///< the value the output holds after the activation
  };
  // Inputs 0, 1 and 2 ask for friendly, neither and hostile. The last row writes 2 before 0 and
  // still expects the hostile answer last, so the order of writing must not matter.
  const Asked asked[] = {{{0}, friendly}, {{1}, !friendly && !hostile}, {{2}, hostile}, {{2, 0}, hostile}};
  Build(282, Record().U32(4, kOwnerId).U32(8, kOtherId), 5, 1);
  for (const Asked& a : asked) {
    Clear();
    Signals(a.inputs);
    ASSERT_FALSE(On(0).empty());
    EXPECT_EQ(On(0).back().AsInt(), a.last ? 1 : 0) << a.inputs.size() << " asked; the hostile test answers last";
  }

  // B does not resolve: the data's alliance stands in for it.
  Rebuild(282, Record().U32(4, kOwnerId).U32(8, 9999).I32(12, owner->alliance), 5, 1);
  // With the owner's own alliance standing in for B, the check compares that alliance with itself.
  Signals({0});
  EXPECT_EQ(On(0).back().AsInt(), world.AreAlliancesFriendly(owner->alliance, owner->alliance) ? 1 : 0);
}

TEST_F(NpcQueryNodesTest, StatusReportsGoOutOneAFrameInTheirOrder) {
  Build(281, Record().F32(8, 0.5f), 2, 8);
  SendNpcStatus(owner->instance, 2, nullptr);
  SendNpcStatus(owner->instance, 3, nullptr);
  SendNpcStatus(other->instance, 1, nullptr);  // another NPC's
  Frame();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{3})) << "the component going first";
  Frame();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{3, 1}));
  // Both reports have gone out, so a third frame must add nothing; a report is passed on once.
  Frame();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{3, 1}));

  Clear();
  SendNpcStatus(owner->instance, 6, nullptr);
  SendNpcStatus(owner->instance, 11, nullptr);
  SendNpcStatus(owner->instance, 5, nullptr);  // not passed on
  Frames(3);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 6}));
  EXPECT_EQ(On(0)[0].AsInt(), static_cast<int32_t>(kOwnerId));
}

TEST_F(NpcQueryNodesTest, IncapacitationNoticesArePassedOnForTheNodesNpc) {
  Build(258, Record().Size(8), 3, 2);
  // Three notices are sent but only two concern the owner, so two outputs fire and the third frame
  // stays empty.
  SendNpcNotification(owner->instance, kNpcNoteRecovered, nullptr);
  SendNpcNotification(owner->instance, kNpcNoteIncapacitated, nullptr);
  SendNpcNotification(other->instance, kNpcNoteIncapacitated, nullptr);
  Frames(3);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 1}));

  Clear();
  // The owner was only reported incapacitated, never made so. The recovery therefore changes
  // nothing, and the two frames give a late report time to show.
  Signal(2);
  Drain();
  Frames(2);
  EXPECT_TRUE(Outputs().empty()) << "recovering a standing NPC reports nothing";
}

}  // namespace npc_query_nodes
}  // namespace nodetest
