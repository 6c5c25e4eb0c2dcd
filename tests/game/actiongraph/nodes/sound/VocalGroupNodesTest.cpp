// The bark switches and the bark group event: the vocal culling node's four kinds set and
// clear a team's cull priority, a team's switch, the limit over the groups and one group's
// switch, and say nothing for a team or group that is not there; the group event node names
// the speaker of a bark of its group while it listens.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "game/sound/BarkComponent.h"
#include "game/sound/BarkGroups.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/support/InstanceFixtures.h"

namespace nodetest {
namespace vocal_group_nodes {

using zyn::AGValue;

constexpr int16_t kCulling = 397;
constexpr int16_t kGroupEvent = 396;
constexpr uint32_t kSurvivor = 4;  // a team value
constexpr uint32_t kSpeaker = 700;

class VocalGroupNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  VocalGroupNodesTest() {
    zyn::InitEventSystem();
    zyn::GetBarkGroupRegistry().Setup(groups.data(), static_cast<uint32_t>(groups.size()));
    zyn::ResetBarkSystem();
  }
  ~VocalGroupNodesTest() override {
    if (graph != nullptr) runtime.DestroyGraph(graph);
    graph = nullptr;
    zyn::GetBarkGroupRegistry().Setup(nullptr, 0);
    zyn::ResetBarkSystem();
  }
  static Record Culling(uint32_t kind, uint32_t value, uint32_t team, int16_t group) {
    return Record().U32(0, kind).U32(4, value).U32(8, team).Put<int16_t>(12, group);
  }
  void Act(uint32_t input) {
    Write(input, AGValue::Signal());
    Drain();
  }
  void Bark(uint8_t group) {
    zyn::BarkGroupPlayPayload payload{};
    payload.group = group;
    payload.speaker = speaker.handle;
    zyn::GetEventManager()->Broadcast(zyn::kBarkGroupPlayBarkEvent, nullptr, sizeof payload, &payload, 0);
    Drain();
  }

  std::vector<zyn::BarkGroupDef> groups = {{2, 0.0f, 0, {}, 0.0f}, {1, 0.0f, 0, {}, 0.0f}};
  ::test::InstanceWorld world;
  zyn::Instance& speaker = world.Add(kSpeaker);
};

TEST_F(VocalGroupNodesTest, EachCullingKindSetsAndClearsItsSwitch) {
  zyn::BarkSystem& barks = zyn::GetBarkSystem();
  zyn::BarkGroupRegistry& registry = zyn::GetBarkGroupRegistry();
  struct Case {
    uint32_t kind;
    uint32_t inputs;
    std::function<bool()> isSet;
    std::function<bool()> isClear;
  };
  const Case cases[] = {
      {0, 4, [&] { return barks.teamCullPriority[kSurvivor] == 50; },
       [&] { return barks.teamCullPriority[kSurvivor] == 0x7FFFFFFFu; }},
      {1, 3, [&] { return !barks.teamEnabled[kSurvivor]; }, [&] { return barks.teamEnabled[kSurvivor]; }},
      {2, 3, [&] { return registry.priorityLimit == 50; }, [&] { return registry.priorityLimit == 0xFFFFFFFFu; }},
      {3, 2, [&] { return registry.Group(1)->enabled; }, [&] { return !registry.Group(1)->enabled; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // Kind 0 takes the priority on input 2 and the team on input 3; kinds 1 and 2 their one
    // value on input 2.
    const uint32_t value = c.kind == 1 ? kSurvivor : 50;
    Rebuild(kCulling, Culling(c.kind, value, kSurvivor, 1), c.inputs, 1);
    Act(1);
    EXPECT_TRUE(c.isClear());
    Act(0);
    EXPECT_TRUE(c.isSet());
    Write(0, AGValue::Signal());
    Act(1);
    EXPECT_TRUE(c.isClear()) << "a clear wins over a set";
    EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 0, 0}));
  }
}

TEST_F(VocalGroupNodesTest, ATeamOrGroupThatIsNotThereChangesNothingAndSaysNothing) {
  ASSERT_NE(Build(kCulling, Culling(0, 50, zyn::kBarkTeams, 1), 4, 1), nullptr);
  Act(0);
  Rebuild(kCulling, Culling(1, zyn::kBarkTeams, 0, 1), 3, 1);
  Act(0);
  Rebuild(kCulling, Culling(3, 0, 0, -1), 2, 1);
  Act(1);
  Rebuild(kCulling, Culling(3, 0, 0, 2), 2, 1);
  Act(1);
  EXPECT_TRUE(Outputs().empty());
  EXPECT_TRUE(zyn::GetBarkGroupRegistry().Group(0)->enabled);
  EXPECT_TRUE(zyn::GetBarkGroupRegistry().Group(1)->enabled);
}

TEST_F(VocalGroupNodesTest, TheGroupEventNamesTheSpeakerOfABarkOfItsGroupWhileItListens) {
  ASSERT_NE(Build(kGroupEvent, Record().U8(0, 1).U16(2, 1), 1, 1), nullptr);
  Bark(0);
  EXPECT_TRUE(Outputs().empty()) << "another group";
  Bark(1);
  ASSERT_EQ(On(0).size(), 1u);
  EXPECT_EQ(On(0)[0].AsInt(), static_cast<int32_t>(kSpeaker));
  Write(0, AGValue::Bool(false));
  Drain();
  Bark(1);
  EXPECT_EQ(On(0).size(), 1u) << "not while it does not listen";
}

}  // namespace vocal_group_nodes
}  // namespace nodetest
