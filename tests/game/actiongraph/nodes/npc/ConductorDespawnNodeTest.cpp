// The conductor's despawn node: a group walks out (every group for a negative one), a listed
// point list too long or a point index too wide names no point, and the at-once form removes
// the group's NPCs; each activation sends how many were handled.
#include <gtest/gtest.h>

#include "engine/core/events/ActionGraphValue.h"
#include "game/npc/BattleConductor.h"
#include "tests/game/actiongraph/nodes/npc/NpcNodeFixture.h"

namespace nodetest {
namespace {

constexpr int16_t kDespawnNpcs = 9;
constexpr int32_t kOwnerGroup = 3, kOtherGroup = 5;

class ConductorDespawnNodeTest : public NpcNodeTest {
 protected:
  ConductorDespawnNodeTest() {
    owner->spawnGroupId = kOwnerGroup;
    other->spawnGroupId = kOtherGroup;
  }
  /// The node for `group`, with a point list of the words given (two words an entry) and the
  /// at-once flag.
  void BuildNode(int32_t group, const std::vector<int32_t>& entryWords, bool atOnce) {
    Record record = Record().I32(4, group).U32(8, static_cast<uint32_t>(entryWords.size() / 2)).U8(16, atOnce ? 1 : 0);
    if (!entryWords.empty()) record.Words(12, entryWords);
    ASSERT_NE(Build(kDespawnNpcs, record, 2, 1), nullptr);
  }
  int32_t Fire() {
    Clear();
    Signals({0});
    const std::vector<zyn::AGValue> sent = On(0);
    return sent.empty() ? -1 : sent.back().AsInt();
  }
};

TEST_F(ConductorDespawnNodeTest, TheGroupWalksOutAndANegativeGroupSendsEveryone) {
  // One entry: unit 0 (not loaded), point 70000, wider than the conductor's 16-bit index.
  BuildNode(kOwnerGroup, {0, 70000}, false);
  EXPECT_EQ(Fire(), 1);
  EXPECT_TRUE(owner->despawnRequested);
  EXPECT_FALSE(owner->despawnWaits) << "walking out, not in place";
  EXPECT_EQ(owner->assignedExitIndex, -1) << "no listed point serves";
  EXPECT_FALSE(other->despawnRequested) << "another group";

  Write(1, zyn::AGValue::Int(-1));
  EXPECT_EQ(Fire(), 2);
  EXPECT_TRUE(other->despawnRequested);
}

TEST_F(ConductorDespawnNodeTest, AtOnceTheGroupIsRemovedAndOnlyTheSignalActs) {
  BuildNode(kOtherGroup, {}, true);
  Write(1, zyn::AGValue::Int(kOtherGroup));
  Drain();
  EXPECT_TRUE(Outputs().empty()) << "the group input alone does nothing";
  EXPECT_EQ(Fire(), 1);
  EXPECT_TRUE(other->instance->IsDying()) << "the NPC is on its way out at once";
  EXPECT_FALSE(other->despawnRequested) << "not asked to walk";
  EXPECT_FALSE(owner->instance->IsDying()) << "another group";
}

}  // namespace
}  // namespace nodetest
