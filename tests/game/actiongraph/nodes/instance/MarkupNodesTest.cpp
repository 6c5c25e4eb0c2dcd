// Markup nodes: touches by the player and by others reported with the toucher's id (filtered
// by the node's markup id), switching every markup reported, a named markup that does not
// exist reported by nothing, and a dynamic markup's events counted only for its own instance.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/script/natives/world/MarkupTouches.h"
#include "game/components/DynamicMarkupComponent.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/support/InstanceFixtures.h"

namespace nodetest {
namespace markup_nodes {

using zyn::AGValue;

constexpr uint32_t kLedgeId = 150;
constexpr uint32_t kHeroId = 151;

class MarkupNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  // The event system is set up before any test builds a node that listens to it.
  MarkupNodesTest() {
    zyn::InitEventSystem();
    ledge = &world.Add(kLedgeId);
    hero = &world.Add(kHeroId);
  }
  // Members of this class, the world among them, are destroyed before the NodeHarness base. The
  // graph is therefore destroyed here, while its instances still exist.
  ~MarkupNodesTest() override {
    if (graph != nullptr) runtime.DestroyGraph(graph);
    graph = nullptr;
  }
  // Sending leaves the event to the next event system update, so the update and then a Drain must
  // follow before outputs can be checked.
  void Touch(const char* event, uint32_t markupId, bool began) {
    const zyn::MarkupTouchPayload payload = {hero, markupId, static_cast<uint8_t>(began ? 1 : 0)};
    zyn::GetEventManager()->SendByName(event, ledge, sizeof payload, &payload, 0);
    zyn::UpdateEventSystem(0.0f, 0.0f);
    Drain();
  }

  test::InstanceWorld world;
  zyn::Instance* ledge = nullptr;
  zyn::Instance* hero = nullptr;
};

TEST_F(MarkupNodesTest, TouchesAreReportedWithTheTouchersIdForTheNodesMarkup) {
  ASSERT_NE(Build(292, Record().U32(0, kLedgeId).I32(4, 7), 3, 7), nullptr);
  Touch("MarkupTouched", 7, true);
  Touch("MarkupTouchedByOther", 7, false);
  Touch("MarkupTouched", 8, true);
  // The first touch gives 2 (the id) and 3, the other character's ended touch gives 2 and 6, and
  // the touch of markup 8 gives nothing because the node asks for 7.
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{2, 3, 2, 6}));
  EXPECT_EQ(On(2)[0].words[0], kHeroId);
}

TEST_F(MarkupNodesTest, SwitchingEveryMarkupReportsAndAMissingNamedOneDoesNot) {
  // Markup id 0 stands for every markup of the object.
  ASSERT_NE(Build(292, Record().U32(0, kLedgeId).I32(4, 0), 3, 7), nullptr);
  Write(1, AGValue::Signal());
  Write(2, AGValue::Signal());
  Drain();
  Write(2, AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 1})) << "enable takes precedence over disable";
  // The ledge has no markup 9, so there is nothing to switch and no report.
  Rebuild(292, Record().U32(0, kLedgeId).I32(4, 9), 3, 7);
  Write(1, AGValue::Signal());
  Drain();
  EXPECT_TRUE(Outputs().empty());
}

TEST_F(MarkupNodesTest, ADynamicMarkupsEventsCountOnlyForTheNodesInstance) {
  ASSERT_NE(Build(107, Record().U32(0, kLedgeId).Size(16), 4, 4), nullptr);
  using zyn::DynamicMarkupEvent;
  struct Event {
    zyn::Instance* owner;
    zyn::Instance* player;
    DynamicMarkupEvent state;
  };
  // Making the markup gives 0 with no player. Taking it gives 1 (the player's id) and 2, and
  // leaving it gives 1 and 3. The third event names the hero as owner and is ignored.
  for (const Event& e : {Event{ledge, nullptr, DynamicMarkupEvent::kMade}, Event{ledge, hero, DynamicMarkupEvent::kPlayerTook},
                         Event{hero, hero, DynamicMarkupEvent::kPlayerLeft}, Event{ledge, hero, DynamicMarkupEvent::kPlayerLeft}}) {
    const zyn::DynamicMarkupEventPayload payload = {e.owner, e.player, e.state};
    // Sent to no instance, so the node can tell its own markup only by the owner in the payload.
    zyn::GetEventManager()->SendByName("DynamicMarkupComponentEvent", nullptr, sizeof payload, &payload, 0);
    zyn::UpdateEventSystem(0.0f, 0.0f);
    Drain();
  }
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 1, 2, 1, 3}));
  ASSERT_FALSE(On(1).empty());
  EXPECT_EQ(On(1)[0].words[0], kHeroId);
}

}  // namespace markup_nodes
}  // namespace nodetest
