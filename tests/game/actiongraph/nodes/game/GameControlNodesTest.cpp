/*
 * Builds game-control nodes from hand-packed records, drives them with input writes and frames,
 * and checks both what they send and what the fake services were told. The fixture adds nothing of
 * its own: the graph, the list of sent values and the services come from NodeHarness and last for
 * a whole test. A test that loops over cases therefore destroys the graph and clears the sent
 * values before the next build. Service values are set before the build or the frames that read
 * them. Nodes that work by frame run from the graph's update list, and some tests check that a
 * finished node has left it.
 */
#include <gtest/gtest.h>

#include "game/actiongraph/BenchmarkControl.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"

namespace nodetest {
namespace {

using zyn::AGValue;

class GameControlNodesTest : public ::testing::Test, public NodeHarness {};

TEST_F(GameControlNodesTest, StartFiresOnceAtTheFirstUpdateUnlessDisabled) {
  // The first two fields are the record's bytes 0 and 1. mainUnit is what the services answer, and
  // the last two fields are the expected results.
  struct Case {
    uint8_t waitForMainUnit;
    uint8_t disabled;
    int32_t mainUnit;
    size_t fired;
    bool leftTheList;
  };
  const Case cases[] = {
      {0, 0, 7, 1, true},   // fires at once
      {0, 1, 7, 0, true},   // disabled: nothing, but it still leaves
      {1, 0, 0, 1, true},   // the graph's unit (0) holds the origin
      {1, 0, 7, 0, false},  // another unit holds it: waits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.waitForMainUnit) << int(c.disabled) << c.mainUnit);
    services.mainUnit = c.mainUnit;
    ASSERT_NE(Build(325, Record().U8(0, c.waitForMainUnit).U8(1, c.disabled), 1, 1), nullptr);
    EXPECT_TRUE(sent.empty()) << "nothing before the first update";
    // One frame is enough to fire; the other two would reveal a second firing.
    Frames(3);
    EXPECT_EQ(On(0).size(), c.fired);
    EXPECT_EQ(graph->updateList.count == 0, c.leftTheList);
    runtime.DestroyGraph(graph);
    graph = nullptr;
    Clear();
  }
}

TEST_F(GameControlNodesTest, PacedFrameTriggerTicksOncePerThirtyHertzFrame) {
  // A scale of 1 is one thirtieth of a second. A paced node adds the scale at each update and
  // ticks when the sum reaches 1, so six updates of 0.5 give three ticks.
  struct Case {
    float scale;
    uint8_t paced;
    int frames;
    size_t ticks;
  };
  const Case cases[] = {
      {0.5f, 1, 6, 3},   // 60 Hz: every second update
      {1.5f, 1, 4, 4},   // 20 Hz: every update, no remainder kept
      {0.5f, 0, 4, 4},   // unpaced: every update
      {0.4f, 1, 5, 2},   // 0.4, 0.8, 1.2 (keeps 0.2), 0.6, 1.0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    services.scale = c.scale;
    ASSERT_NE(Build(309, Record().U8(0, 1).U8(1, c.paced).U8(2, 0), 2, 1), nullptr);
    Frames(c.frames);
    EXPECT_EQ(On(0).size(), c.ticks);
    runtime.DestroyGraph(graph);
    graph = nullptr;
    Clear();
  }
}

TEST_F(GameControlNodesTest, FrameTriggerEnablesOnAnyWriteAndStopsWhenDisabled) {
  ASSERT_NE(Build(309, Record().U8(0, 0).U8(1, 0).U8(2, 1), 2, 1), nullptr);
  Frames(2);
  EXPECT_TRUE(sent.empty()) << "starts disabled";
  Write(0, AGValue::Bool(false));  // false still enables, and ticks when enabled
  Drain();
  EXPECT_EQ(On(0).size(), 1u);
  // One tick came from the enabling write itself, and each of these two frames adds one, which
  // makes three.
  Frames(2);
  EXPECT_EQ(On(0).size(), 3u);
  Write(1, AGValue::Signal());
  Drain();
  Frames(2);
  EXPECT_EQ(On(0).size(), 3u);
  // Disabling takes the node off the update list; it does not stay there idle.
  EXPECT_EQ(graph->updateList.count, 0u);
}

// 0x12345678 is 305419896 as a whole and its low half 0x5678 is 22136, so the value shows which
// part was sent. Type 9 sends nothing, neither at the start nor on the signal.
TEST_F(GameControlNodesTest, EnumValueSendsItsWordOrTheLowHalfForTypeSeven) {
  struct Case {
    uint32_t valueType;
    std::vector<uint32_t> expected;
  };
  const Case cases[] = {{7, {22136}}, {5, {305419896}}, {8, {305419896}}, {9, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.valueType);
    ASSERT_NE(Build(308, Record().U32(0, c.valueType).U32(4, 0x12345678).U8(8, 1), 1, 1), nullptr);
    Write(0, AGValue::Signal());
    Drain();
    std::vector<uint32_t> values;
    for (const AGValue& v : On(0)) values.push_back(v.words[0]);
    std::vector<uint32_t> twice = c.expected;  // once at start, once on the signal
    twice.insert(twice.end(), c.expected.begin(), c.expected.end());
    EXPECT_EQ(values, twice);
    runtime.DestroyGraph(graph);
    graph = nullptr;
    Clear();
  }
}

// The record names chapter 4, the same one the services report while replaying, so both questions
// are answered with 1. The chapter is reported as reached once.
TEST_F(GameControlNodesTest, ChapterReplayAnswersInInputOrder) {
  services.replaying = true;
  services.chapter = 4;
  ASSERT_NE(Build(304, Record().I32(0, 4), 3, 3), nullptr);
  for (uint32_t i = 0; i < 3; ++i) Write(i, AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 1, 2}));
  EXPECT_EQ(On(0)[0].words[0], 1u);
  EXPECT_EQ(On(1)[0].words[0], 1u);
  EXPECT_EQ(services.chaptersReached, (std::vector<int32_t>{4}));
}

TEST_F(GameControlNodesTest, GameControlsReachTheServices) {
  ASSERT_NE(Build(532, Record().U8(0, 3), 2, 1), nullptr);
  Write(0, AGValue::Signal());
  Drain();
  Write(1, AGValue::Signal());
  Drain();
  // Input 0 passes on the record's 3 and input 1 is noted as -4, the bitwise complement of 3.
  // Output 0 then tells the new state, 1 and after that 0.
  EXPECT_EQ(services.freezes, (std::vector<int32_t>{3, -4}));
  ASSERT_EQ(On(0).size(), 2u);
  EXPECT_EQ(On(0)[0].words[0], 1u);
  EXPECT_EQ(On(0)[1].words[0], 0u);
  runtime.DestroyGraph(graph);
  Clear();

  ASSERT_NE(Build(319, Record().U8(0, 1).U16(2, 0x1234), 1, 1), nullptr);
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(services.relocations, (std::vector<int32_t>{0x1234}));
  EXPECT_EQ(On(0).size(), 1u);
  runtime.DestroyGraph(graph);
  Clear();

  ASSERT_NE(Build(328, Record().U8(1, 2), 1, 1), nullptr);
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(services.checkpoints, (std::vector<uint8_t>{2}));
  EXPECT_TRUE(sent.empty()) << "stored follows one frame later";
  // Two frames, although the answer is due after one, so a repeated answer would be caught.
  Frames(2);
  EXPECT_EQ(On(0).size(), 1u);
}

TEST_F(GameControlNodesTest, BenchmarkNodeStartsMeasuringAndStartsTheNextRun) {
  struct CountingBenchmark final : zyn::BenchmarkControl {
    // No measurement is running, so input 0 has one to start. Each counter may move only for its
    // own input.
    bool IsMeasuring() override { return false; }
    void StartMeasuring() override { ++starts; }
    void StartNextRun() override { ++nextRuns; }
    int starts = 0;
    int nextRuns = 0;
  } benchmark;
  zyn::ScopedService<zyn::BenchmarkControl> use(zyn::BenchmarkControlSlot(), benchmark);
  ASSERT_NE(Build(567, Record(), 2, 0), nullptr);
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(benchmark.starts, 1);
  EXPECT_EQ(benchmark.nextRuns, 0);
  Write(1, AGValue::Signal());
  Drain();
  EXPECT_EQ(benchmark.nextRuns, 1);
}

TEST_F(GameControlNodesTest, RestoreFiresOnlyForARestoredGraph) {
  for (bool restored : {false, true}) {
    ASSERT_NE(Build(320, Record().U8(0, 0), 1, 1), nullptr);
    if (restored) graph->flags |= zyn::ActionGraphInstance::kRestored;
    // Both cases go onto the update list, so the kRestored flag alone decides whether the node
    // fires. The flag has to be set before the first frame runs.
    Node().StartUpdates();  // the restoring code puts it on the list
    Frames(2);
    EXPECT_EQ(On(0).size(), restored ? 1u : 0u);
    runtime.DestroyGraph(graph);
    graph = nullptr;
    Clear();
  }
}

// This fixture has no instance world, so neither id finds an instance, whether it comes from the
// record or from an input.
TEST_F(GameControlNodesTest, LoadoutQueryWithoutItsInstancesSendsNothing) {
  ASSERT_NE(Build(199, Record().U32(0, 41).U32(4, 42), 3, 1), nullptr);
  Write(2, AGValue::Unsigned(42));  // no such owner
  Write(1, AGValue::Unsigned(41));  // no such item
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_TRUE(sent.empty());
}

}  // namespace
}  // namespace nodetest
