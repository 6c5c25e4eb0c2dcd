// The unit markup node on a packed unit's markup records: switching the markup of its id
// (nothing for an id with no markup), and touches of unit markups heard from no instance in
// particular, filtered by the node's id (every touch for id 0). The unit zipline node on the
// unit's zipline: held off from the game clock offline and from the session's time online,
// freed again, and nothing for a markup of another type or none.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/statics/Service.h"
#include "engine/script/natives/world/MarkupTouches.h"
#include "engine/world/markup/Markup.h"
#include "engine/world/markup/MarkupManager.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/net/session/NetManagerBase.h"
#include "tests/engine/world/markup/MarkupDoubles.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/QuietServices.h"
#include "tests/support/SettableShell.h"
#include "tests/support/LightUnits.h"

namespace nodetest {
namespace zipline_nodes {

using zyn::AGValue;

constexpr int16_t kLedge = 7;
constexpr uint32_t kClimberId = 160;

// Markup 7 has type 1 and markup 8 type 7. The zipline node acts on 8 and refuses 7, so the type
// is what decides.
packer::UnitSource LedgeUnit() {
  packer::UnitSource source;
  source.unitId = 10;
  source.markups = {{.markupId = kLedge, .type = 1, .points = {{0, 0, 1}, {2, 0, 1}}},
                    {.markupId = kLedge + 1, .type = 7, .points = {{0, 0, 4}, {9, 0, 1}}}};
  return source;
}

// Keeps the event system, the markup manager and the unit's markups ready before a test builds its
// graph, since the nodes look markups up and listen for touch events.
class ZiplineNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  ZiplineNodesTest() {
    zyn::InitEventSystem();
    zyn::SetMarkupManager(&markups);
    markups.CreateUnitMarkups(unit.Unit(), 0);
    climber = &world.Add(kClimberId);
  }
  ~ZiplineNodesTest() override {
    // The graph goes first, while the manager is still installed and the markups still exist. The
    // pointer is cleared so that nothing later takes the graph for a live one.
    if (graph != nullptr) runtime.DestroyGraph(graph);
    graph = nullptr;
    markups.DestroyUnitMarkups(unit.Unit(), 0, true);
    zyn::SetMarkupManager(nullptr);
  }
  // Sends the event to no instance, then updates the event system so that it is delivered, and
  // drains the graph so that the node's outputs are recorded. Without the last two steps the test
  // could check too early.
  void Touch(const char* event, uint32_t markupId, bool began) {
    const zyn::MarkupTouchPayload payload = {climber, markupId, static_cast<uint8_t>(began ? 1 : 0)};
    zyn::GetEventManager()->SendByName(event, nullptr, sizeof payload, &payload, 0);
    zyn::UpdateEventSystem(0.0f, 0.0f);
    Drain();
  }
  bool LedgeEnabled() const { return (markups.FindMarkup(kLedge, 0)->flags & zyn::Markup::kDisabled) == 0; }

  // Declared before the manager, and therefore destroyed after it.
  test::LoadedLightUnit unit{0, LedgeUnit()};
  zyn::MarkupTestManager markups;
  test::InstanceWorld world;
  zyn::Instance* climber = nullptr;
};

TEST_F(ZiplineNodesTest, TheMarkupOfTheIdIsSwitchedWithTheEnableWinning) {
  ASSERT_NE(markups.FindMarkup(kLedge, 0), nullptr);
  ASSERT_NE(Build(293, Record().I32(4, kLedge).U8(8, 0), 2, 7), nullptr);
  Write(1, AGValue::Signal());
  Drain();
  EXPECT_FALSE(LedgeEnabled());
  // Both inputs wait for the same drain. The enable wins and only output 0 is sent, so the second
  // disable leaves no trace in the outputs.
  Write(0, AGValue::Signal());
  Write(1, AGValue::Signal());
  Drain();
  EXPECT_TRUE(LedgeEnabled());
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1, 0}));
  Rebuild(293, Record().I32(4, 99).U8(8, 0), 2, 7);
  Write(1, AGValue::Signal());
  Drain();
  // An id without a markup gets no output either, so a graph cannot take the switch for done.
  EXPECT_TRUE(Outputs().empty());
}

TEST_F(ZiplineNodesTest, TouchesOfUnitMarkupsAreFilteredByTheNodesId) {
  ASSERT_NE(Build(293, Record().I32(4, kLedge).U8(8, 0), 2, 7), nullptr);
  Touch("MarkupTouched_unit", kLedge, true);
  // A touch by another that ends gives outputs 2 and 6, where the climber's own touch that begins
  // gives 2 and 3.
  Touch("MarkupTouchedByOther_unit", kLedge, false);
  // Markup 8 is dropped by the id filter, and the event below is not heard because its name lacks
  // the unit suffix.
  Touch("MarkupTouched_unit", kLedge + 1, true);
  Touch("MarkupTouched", kLedge, true);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{2, 3, 2, 6}));
  // Output 2 comes before the kind of touch and carries the id of the instance that touched.
  EXPECT_EQ(On(2)[0].words[0], kClimberId);

  Rebuild(293, Record().I32(4, 0).U8(8, 0), 2, 7);
  Touch("MarkupTouched_unit", kLedge + 1, false);
  Touch("MarkupTouchedByOther_unit", kLedge, true);
  // With these two touches the four kinds are covered: 3 and 4 for a touch that begins and ends, 5
  // and 6 for the same by another.
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{2, 4, 2, 5})) << "id 0 hears every unit markup";
}

// A network game whose session clock stands at a time past the 32-bit range.
class SessionAt final : public test::QuietNetManager {
 public:
  // This is 2 to the power of 32. Cut to 32 bits it would be 0, and the expected deadline would
  // shrink to 2500.
  uint64_t GetSessionTime() const override { return 0x100000000ull; }

 protected:
  bool IsComLayerActive() const override { return true; }
};

TEST_F(ZiplineNodesTest, AZiplineIsHeldOffForItsSecondsFromNowAndFreedAgain) {
  test::SettableShell shell(5000);
  zyn::ScopedService<zyn::ShellNeighbour> useShell(zyn::ShellNeighbourSlot(), shell);
  zyn::Markup* zipline = markups.FindMarkup(kLedge + 1, 0);
  ASSERT_NE(zipline, nullptr);
  ASSERT_NE(Build(294, Record().I32(4, kLedge + 1).F32(8, 2.5f), 2, 1), nullptr);
  auto act = [this](uint32_t input) {
    Write(input, AGValue::Signal());
    Drain();
  };
  act(1);
  // 5000 ms on the clock plus 2.5 s times 1000 makes 7500.
  EXPECT_EQ(zipline->disabledUntilMs, 7500u) << "the game clock plus 2.5 s offline";
  {
    // The inner scope ends the session again, so the cases after it run on the shell's clock.
    SessionAt session;
    ::test::ScopedNetManager useSession{session};
    act(1);
    EXPECT_EQ(zipline->disabledUntilMs, 0x100000000ull + 2500u) << "the session's time online";
  }
  act(0);
  EXPECT_EQ(zipline->disabledUntilMs, 0u);
  // Holding off and freeing answer on the same output, once for each of the three signals.
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 0, 0}));
  // 5000 ms less 9000 ms is 4000 below zero, which must end at 0. Wrapped round as an unsigned
  // number it would hold the zipline off practically for ever.
  Rebuild(294, Record().I32(4, kLedge + 1).F32(8, -9.0f), 2, 1);
  act(1);
  EXPECT_EQ(zipline->disabledUntilMs, 0u) << "a time before the clock's start frees it";
  for (int32_t id : {int32_t{kLedge}, 99}) {
    SCOPED_TRACE(id);
    Rebuild(294, Record().I32(4, id).F32(8, 2.5f), 2, 1);
    act(1);
    EXPECT_TRUE(Outputs().empty()) << "not a zipline, or no markup";
  }
  // The refused attempt on markup 7 must not have written a deadline to it.
  EXPECT_EQ(markups.FindMarkup(kLedge, 0)->disabledUntilMs, 0u);
}

}  // namespace zipline_nodes
}  // namespace nodetest
