// Instance lifecycle nodes: waiting until instances are alive (polling, and blocking for a
// bounded number of world steps), destroying (for good through the services), resetting and
// keeping instances alive.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/drawing/InstanceFades.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/objects/ObjectTable.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/support/IndexedUnit.h"
#include "tests/support/InstanceFixtures.h"
#include "tools/packer/units/UnitContentsWriter.h"

namespace nodetest {
namespace {

using zyn::AGValue;

// Shared by both intros of the test unit and by the object record, which the destructor erases
// again.
constexpr uint32_t kTowerObject = 16;
// The unit table outlives the fixture, so this slot is reset both before and after each test.
constexpr int kUnitSlot = 4;

// Tests drive one node through the harness and watch two things: what the node sends, and what it
// asks of the recording `services`, such as world steps, sound pauses and removals. The fixture
// adds a world of instances and, for blocking waits, a loaded unit that lists the awaited ids.
class InstanceLifecycleNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  InstanceLifecycleNodesTest() { zyn::GetStreamUnits()[kUnitSlot] = zyn::StreamUnit{}; }
  ~InstanceLifecycleNodesTest() override {
    zyn::GetStreamUnits()[kUnitSlot] = zyn::StreamUnit{};
    zyn::EraseObjectRecord(kTowerObject);
  }
  // A wait node for the ids; `blocking` blocks the game until they are alive.
  void BuildWait(std::vector<uint32_t> ids, bool blocking) {
    // Layout of the data: the count at 0, the blocking byte at 4 and the ids from 8 on, four bytes
    // apart. Three ids therefore sit at 8, 12 and 16.
    Record record = Record().U32(0, static_cast<uint32_t>(ids.size())).U8(4, blocking ? 1 : 0).Size(8);
    for (size_t i = 0; i < ids.size(); ++i) record.U32(8 + 4 * static_cast<uint32_t>(i), ids[i]);
    // One output more than there are ids: output 0 says that all are alive, output i + 1 that
    // ids[i] is. A failed ASSERT leaves just this helper, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_NE(Build(176, record, 2, static_cast<uint32_t>(ids.size()) + 1), nullptr);
  }
  // Places the tower's unit (ids 3201 and 3202 of the tower object) and makes the object resident.
  void PlaceTowerUnit() {
    // Listing the ids as intros of a loaded unit makes them known without making them alive. A
    // blocking wait goes on stepping in that state, while an id that no loaded unit lists ends it
    // after one step.
    packer::UnitSource source;
    source.unitId = 21;
    source.intros = {{kTowerObject, 3201, -1}, {kTowerObject, 3202, -1}};
    unit_ = std::make_unique<test::IndexedUnit>(source);
    unit_->LoadInto(zyn::GetStreamUnits()[kUnitSlot], 21);
    zyn::CreateObjectRecord(kTowerObject)->state = zyn::kObjectResident;
  }
  std::vector<uint32_t> Ids(uint32_t output) const {
    std::vector<uint32_t> ids;
    for (const AGValue& value : On(output)) ids.push_back(value.words[0]);
    return ids;
  }

  test::InstanceWorld world;
  // Null until PlaceTowerUnit runs. The destructor body empties the table slot before this member
  // is freed.
  std::unique_ptr<test::IndexedUnit> unit_;
};

TEST_F(InstanceLifecycleNodesTest, APollingWaitReportsEachInstanceOnceThenAllAlive) {
  // 3102 is left out in the middle, so the outputs 1 and 3 show that numbers follow the place in
  // the list and not the order of birth.
  world.Add(3101);
  world.Add(3103);
  ASSERT_NO_FATAL_FAILURE(BuildWait({3101, 3102, 3103}, false));
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1, 3})) << "the two alive at once, not yet all";
  Frames(2);
  EXPECT_EQ(sent.size(), 2u);
  world.Add(3102);
  Frame();
  Frames(2);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1, 3, 2, 0})) << "the third, then all alive, once";
  EXPECT_EQ(Ids(2), (std::vector<uint32_t>{3102}));
}

TEST_F(InstanceLifecycleNodesTest, ABlockingWaitStepsTheWorldUntilItsInstancesAreBorn) {
  PlaceTowerUnit();
  services.worldStepLimit = 100;
  // The step is already counted when this hook runs: 3201 is born during the third step and 3202
  // during the fourth, so the wait ends with exactly four entries.
  services.onWorldStep = [this] {
    if (services.worldSteps.size() == 3) world.Add(3201);
    if (services.worldSteps.size() == 4) world.Add(3202);
  };
  ASSERT_NO_FATAL_FAILURE(BuildWait({3201, 3202}, true));
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(services.worldSteps, (std::vector<bool>{false, true, true, true}))
      << "one plain step, then held steps until both live";
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1, 2, 0}));
  // The sound is paused once for the whole wait and resumed at its end, not once per step.
  EXPECT_EQ(services.soundPauses, (std::vector<bool>{true, false}));
  EXPECT_EQ(services.pendingReleases, 1);
}

TEST_F(InstanceLifecycleNodesTest, ABlockingWaitThatCannotEndFallsBackToPolling) {
  struct Case {
    const char* what;
    bool unit;
    size_t stepLimit;
    size_t stepsTaken;
  };
  // In the first case the intro is unknown, so the node gives up after its first step. In the
  // second the limit of 20 is used up. In the third a limit of 0 still leaves one recorded step,
  // the one that was refused.
  const Case cases[] = {
      {"an intro not in any loaded unit", false, 100, 1},
      {"intros never born: the steps run out", true, 20, 20},
      {"the shell stops stepping", true, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The unit is placed for the second case and reused by the third.
    if (c.unit && unit_ == nullptr) PlaceTowerUnit();
    // Rebuild replaces the node but not the services, so the steps of the case before have to be
    // cleared by hand.
    services.worldSteps.clear();
    services.worldStepLimit = c.stepLimit;
    Rebuild(176, Record().U32(0, 1).U8(4, 1).U32(8, c.unit ? 3201 : 3999), 2, 2);
    Write(0, AGValue::Signal());
    Drain();
    EXPECT_EQ(services.worldSteps.size(), c.stepsTaken);
    EXPECT_TRUE(sent.empty());
    EXPECT_NE(Node().stateFlags & zyn::ActionGraphNode::kUpdating, 0) << "polling instead";
  }
}

TEST_F(InstanceLifecycleNodesTest, DestroyRemovesForGoodThroughTheServicesAndSkipsAConnectedZero) {
  // A bystander: the list of destroyed ids must hold 3302 and not this one.
  world.Add(3301);
  zyn::Instance& shed = world.Add(3302);
  Build(109, Record().U8(1, 1).U32(4, 3302), 2, 1);
  Write(1, AGValue::Signal());
  Drain();
  EXPECT_EQ(services.destroyedForGood, (std::vector<uint32_t>{3302}));
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));

  // Input 0 is connected (the feeder): an id of 0 there names nothing, and nothing fires.
  Rebuild(109, Record().U32(4, 0), 2, 1);
  Write(1, AGValue::Signal());
  Drain();
  EXPECT_TRUE(sent.empty());
  (void)shed;
}

TEST_F(InstanceLifecycleNodesTest, KeepAliveHoldsAndReleasesTheObject) {
  zyn::Instance& crate = world.Add(3401);
  Build(144, Record().U32(0, 3401), 3, 1);
  Write(0, AGValue::Signal());
  Drain();
  // Input 0 sets the hold and input 1 clears it; both confirm on output 0, so the flag has to be
  // read to tell them apart.
  EXPECT_NE(zyn::GetObjectComponent(&crate)->stateFlags & zyn::ObjectComponent::kHeld, 0u);
  Write(1, AGValue::Signal());
  Drain();
  EXPECT_EQ(zyn::GetObjectComponent(&crate)->stateFlags & zyn::ObjectComponent::kHeld, 0u);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 0}));
}

// Every fade started, as "out:<id>:<seconds>" or "in:<id>:<seconds>".
class RecordedFades final : public zyn::InstanceFades {
 public:
  // The fades are just noted and the instance is left as it is, so any delay seen in the tests is
  // timed by the node itself.
  void FadeOut(zyn::Instance& instance, float seconds) override { Note("out", instance, seconds); }
  void FadeIn(zyn::Instance& instance, float seconds) override { Note("in", instance, seconds); }
  std::vector<std::string> started;

 private:
  void Note(const char* kind, const zyn::Instance& instance, float seconds) {
    // std::to_string writes a float with six decimals, so 2 seconds appear as "2.000000" in the
    // expected strings.
    started.push_back(std::string(kind) + ":" + std::to_string(instance.uniqueId) + ":" + std::to_string(seconds));
  }
};

TEST_F(InstanceLifecycleNodesTest, AFadeReportsWhenTheFadeOutTimeHasPassedWhicheverFadeRuns) {
  RecordedFades fades;
  // Declared after `fades`, so the service is taken out of its slot before the object behind it is
  // destroyed.
  zyn::ScopedService<zyn::InstanceFades> use(zyn::InstanceFadesSlot(), fades);
  world.Add(3301);
  // Fade-out 0.5 s, fade-in 2 s; 0.5 s is fifteen frames at scale 1.
  ASSERT_NE(Build(112, Record().U32(0, 3301).F32(4, 0.5f).F32(8, 2.0f), 5, 2), nullptr);
  // Input 4 starts the fade-in and output 0 confirms it at once. Output 1 follows after the
  // fade-out's 0.5 s: it is silent at frame 15 and there by frame 17, whereas the fade-in's own 2
  // s would take 60 frames.
  Write(4, AGValue::Signal());
  Drain();
  EXPECT_EQ(fades.started, (std::vector<std::string>{"in:3301:2.000000"}));
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
  Frames(15);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0})) << "not yet past the fade-out time";
  Frames(2);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 1}));
  Frames(3);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 1})) << "once per fade";
  Clear();
  Write(2, AGValue::Signal());
  Drain();
  Frames(17);
  // Clear empties the log of outputs but not this list, so the latest entry is the one to compare.
  EXPECT_EQ(fades.started.back(), "out:3301:0.500000");
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 1}));
}

TEST_F(InstanceLifecycleNodesTest, AFadeOfNoInstanceStartsNothing) {
  RecordedFades fades;
  zyn::ScopedService<zyn::InstanceFades> use(zyn::InstanceFadesSlot(), fades);
  ASSERT_NE(Build(112, Record().U32(0, 3399).F32(4, 0.5f).F32(8, 2.0f), 5, 2), nullptr);
  Write(2, AGValue::Signal());
  Drain();
  // Longer than the fifteen frames of the fade-out time, so a late signal on output 1 would have
  // shown up.
  Frames(20);
  EXPECT_TRUE(fades.started.empty());
  EXPECT_TRUE(sent.empty());
}

}  // namespace
}  // namespace nodetest
