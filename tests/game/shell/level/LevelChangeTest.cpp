// Level change requests and RunLevelChange: what each pending kind tears down and where
// the game goes, and the teardown's order step by step.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/world/GameInformation.h"
#include "game/actiongraph/ActionGraphManager.h"
#include "game/render/GameRender.h"
#include "game/shell/level/LevelChange.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/save/SaveServices.h"
#include "game/shell/save/SaveSystem.h"
#include "game/shell/telemetry/GameMetrics.h"
#include "game/shell/tracker/MainTracker.h"
#include "tests/support/QuietServices.h"
#include "tests/support/RecordingSets.h"

namespace zyn {
namespace {

using ::test::CountOf;
using ::test::TakeCalls;
using Steps = std::vector<std::string>;

// The player list's entry of the saved record: its restore is what kinds 3 and 6 show.
class RecordingPlayerListOwner : public SaveEntryOwner {
 public:
  // The entry is sixteen bytes long, but nothing here fills or reads them; the tests care only
  // that ApplyEntry is called.
  uint32_t GetEntryBytes(uint32_t) override { return 16; }
  // Leaves the buffer as it was handed over. ApplyEntry ignores the bytes too, so no expectation
  // depends on their content.
  void WriteEntry(uint32_t, uint8_t*, uint32_t) override {}
  void ApplyEntry(uint32_t, const uint8_t*, uint32_t) override { ::test::Record("apply player list"); }
};

// SetUp runs once both members are built and TearDown before either is destroyed. The registration
// therefore never outlives the owner it points to.
class LevelChangeTest : public testing::Test {
 protected:
  void SetUp() override { RegisterSaveEntryOwner(kSaveEntryPlayerList, &owner); }
  // The owner is a member of the fixture, so its pointer has to leave the registry before the
  // fixture goes away.
  void TearDown() override { RegisterSaveEntryOwner(kSaveEntryPlayerList, nullptr); }

  ::test::LevelLayers layers;
  RecordingPlayerListOwner owner;
};

// Runs RunLevelChange once per pending kind from the same starting values, so any difference
// between rows comes from the kind alone. A new kind needs a row of its own here.
TEST_F(LevelChangeTest, EachKindTearsDownItsStagesAndGoesOn) {
  struct Case {
    uint8_t kind;
    bool tearsDown;      // steps 1 to 5
    bool resetsProgress; // step 7: unit activation, objectives, camps, player infos
    bool resetsObjects;  // step 8: the world's objects and the global variables
    int compactions;     // step 9
    int32_t state;       // the top-level state afterwards
    uint8_t pending;     // the pending kind afterwards
    bool restores;       // the saved record is applied
  };
  // Two rows differ from a full teardown only in part. ReloadUnit resets the objects but spares
  // the progress of step 7, and it alone goes from a real kind back to none. UnitLoad runs steps 1
  // to 5 and then skips steps 7 to 9, so it expects no compaction.
  const Case cases[] = {
      {kLevelChangeNone, true, true, true, 2, MainTracker::kPlayGame, kLevelChangeNone, false},
      {kLevelChangeRestart, true, true, true, 2, MainTracker::kPlayGame, kLevelChangeRestartFrames, false},
      {kLevelChangeLoad, true, true, true, 2, MainTracker::kLoadLevel, kLevelChangeLoad, false},
      {kLevelChangeReloadUnit, true, false, true, 2, MainTracker::kLoadLevel, kLevelChangeNone, true},
      {kLevelChangeUnitLoad, true, false, false, 0, MainTracker::kLoadLevel, kLevelChangeUnitLoad, false},
      {kLevelChangeInPlace, false, false, false, 0, MainTracker::kPlayGame, kLevelChangeInPlace, false},
      {kLevelChangeRestoreSave, true, true, true, 2, MainTracker::kLoadLevel, kLevelChangeRestoreSave, true},
      {kLevelChangeRestartFrames, false, false, false, 0, MainTracker::kPlayGame, kLevelChangeRestartFrames, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    TakeCheckpoint(false);  // a saved record with a player list to restore
    MainTracker& tracker = GetMainTracker();
    tracker.currentState = MainTracker::kPlayGame;
    GameFlowState& state = GetGameFlowState();
    // Written straight into the state instead of through a request, so the row's kind stands
    // whatever the previous row left pending.
    state.pendingLevelChange = c.kind;
    state.flagsC = kFlagsCReloadUnit;
    GameInformation& info = GetGameInformation();
    // Non-zero marks in two fields of the game information: a cleared position reads 0 and 0
    // afterwards, a kept one still reads 5 and 3.
    info.positionWords[0] = 5;
    info.flagByte = 3;
    ::test::CountingGameRender render;
    ScopedService<GameRender> useRender(GameRenderSlot(), render);
    // Drops what the checkpoint and the set-up logged. The check on the first call below needs a
    // log that starts with RunLevelChange.
    TakeCalls();

    RunLevelChange(tracker, state, true);
    const Steps calls = TakeCalls();
    // The test for an empty log comes first because a kind without a teardown may log nothing, and
    // front() on an empty vector is undefined.
    EXPECT_EQ(!calls.empty() && calls.front() == "clear fades", c.tearsDown);
    EXPECT_EQ(CountOf(calls, "objectives reset"), c.resetsProgress ? 1 : 0);
    EXPECT_EQ(CountOf(calls, "objects"), c.resetsObjects ? 1 : 0);
    EXPECT_EQ(CountOf(calls, "shrink arrays"), c.compactions);
    EXPECT_EQ(CountOf(calls, "apply player list"), c.restores ? 1 : 0);
    EXPECT_EQ(tracker.currentState, c.state);
    EXPECT_EQ(state.pendingLevelChange, c.pending);
    // The render object is new in each row, so this counts one run. The render reset is expected
    // for all eight kinds, including those that tear nothing down.
    EXPECT_EQ(render.levelResets, 1u);
    // Kinds 0, 1, 2 and 4 clear the game information's position; 3, 5, 6 and 7 keep it.
    const bool positionCleared = c.kind <= kLevelChangeLoad || c.kind == kLevelChangeUnitLoad;
    // The comparison above relies on the numeric order of the kinds: none, restart and load must
    // stay the lowest three, or other kinds would be expected to clear the position.
    EXPECT_EQ(info.positionWords[0], positionCleared ? 0u : 5u);
    EXPECT_EQ(info.flagByte, positionCleared ? 0 : 3);
    // Every row starts with the reload flag set, but only the unit reload uses it up; the other
    // kinds must leave it alone.
    EXPECT_EQ((state.flagsC & kFlagsCReloadUnit) == 0, c.kind == kLevelChangeReloadUnit);
    // A full restart leaves this save flag set. The same flag turns a later restart request into
    // an in-place one, as ARestartWithItsCheckpointFlagRunsInPlace shows.
    if (c.kind == kLevelChangeRestart) {
      EXPECT_TRUE(GetSaveFlag64());
    }
    if (c.kind == kLevelChangeRestartFrames) {
      EXPECT_EQ(CountOf(calls, "begin display frame"), 1);  // one plain frame
      EXPECT_EQ(CountOf(calls, "end display frame"), 1);
    }
    if (tracker.currentState == MainTracker::kLoadLevel) tracker.currentState = MainTracker::kPlayGame;
    // Drops this row's saved state, so a restore seen in the next row comes from that row's own
    // checkpoint.
    ResetSavedState(true);
  }
}

// Compares the whole log for equality, so an extra, missing or moved call fails. The kind is none
// because its row in the table above runs every stage. Effects that leave no entry in the log are
// checked afterwards through counters and flags.
TEST_F(LevelChangeTest, TeardownRunsItsStepsInOrder) {
  GameFlowState& state = GetGameFlowState();
  state.pendingLevelChange = kLevelChangeNone;
  // The restart flag and the paused world are set beforehand so that the teardown's clearing of
  // both can be seen at the end.
  state.flagsB = kFlagsBLevelRestart;
  state.worldState = kWorldPausedOrLoading;
  // The send counter is not tied to this test, so the check below compares the difference and not
  // an absolute value.
  const uint32_t usageSends = GameMetrics::UsageSends();
  // A graph manager that does nothing except count DestroyAllGraphs. The count stays out of the
  // call log, so the expected list has no entry for it.
  struct CountingGraphs : ActionGraphManager {
    void Update() override {}
    void ProcessUnitRequests(bool) override {}
    void QueueUnitLoad(uint16_t) override {}
    void QueueUnitUnload(uint16_t) override {}
    void DestroyAllGraphs() override { ++clears; }
    ActionGraphInstance* CreateUnitGraph(const GraphDataRef&, int32_t) override { return nullptr; }
    ActionGraphInstance* CreateGraph(const GraphDataRef&, uint32_t, int32_t, uint32_t) override { return nullptr; }
    void RunGraphOnce(const GraphDataRef&, int32_t, uint32_t) override {}
    void OnInstanceBorn(uint32_t, Instance&) override {}
    void OnInstanceRemoved(uint32_t, Instance&) override {}
    void DestroyGraph(ActionGraphInstance*) override {}
    void DestroyGraphsOfInstance(Instance&) override {}
    void ShiftOrigin(const float*) override {}
    ActionGraphTotals Totals() const override { return {}; }
    void SendInstanceOutput(const Instance*, const char*, const AGValue&) override {}
    void HoldInstanceOutputs(const Instance*) override {}
    uint32_t clears = 0;
  } graphs;
  // Declared after the graph manager and therefore destroyed before it, so the slot's guard ends
  // while the manager still exists.
  ScopedService<ActionGraphManager> useGraphs(ActionGraphManagerSlot(), graphs);

  RunLevelChange(GetMainTracker(), state, true);

  // The pair of calls that closes each compaction. The black frames of step 1 are logged
  // differently, as two begin and end pairs.
  const Steps blackFrames = {"clear black", "stand-alone frames"};
  Steps expected = {
      // 1: fades cleared, two black frames
      "clear fades", "clear black", "begin display frame", "end display frame", "begin display frame", "end display frame",
      // 2: scripts stopped and collected; with the script reset, the level's sounds stop
      "detach script threads", "gc full", "stop level sounds",
      // 3: input, gameplay, world, players, instances, menus, NPCs (the physics world has no reset)
      "gameplay level state", "unit state", "world clock", "player list", "instances", "menu level reset 0",
      "interact", "npc reset",
      // 5: emitters, gameplay, render glue, Flash, the menus' three resets, overrides
      "emitters reset", "gameplay reset", "render glue reset", "flash reset", "menu level reset 1",
      "menu level reset 2", "menu level reset 3", "render overrides reset",
      // 7: unit activation, objectives, camps, player infos
      "unit activation reset", "objectives reset", "camps", "player infos",
      // 8: objects and named values
      "objects", "named values"};
  // Each round expects a single collection, which is what happens when the live count does not
  // move; a count that falls causes more, as CollectionsRunUntilTheObjectCountSettles shows.
  for (int compaction = 0; compaction < 2; ++compaction) {  // 9: memory compacted twice
    expected.push_back("gc full");
    expected.push_back("shrink arrays");
    expected.insert(expected.end(), blackFrames.begin(), blackFrames.end());
  }
  EXPECT_EQ(TakeCalls(), expected);
  EXPECT_EQ(GameMetrics::UsageSends(), usageSends + 1);  // 4: usage telemetry
  EXPECT_EQ(graphs.clears, 1u);
  // The restart request is used up and the world is back in play, although it was paused or
  // loading at the start.
  EXPECT_EQ(state.flagsB & kFlagsBLevelRestart, 0u);
  EXPECT_EQ(state.worldState, kWorldPlay);
}

// With false as the last argument the scripts are still detached and collected, but the level's
// sounds keep playing and a white clear takes the place of their stop.
TEST_F(LevelChangeTest, KeptScriptsClearToWhiteInsteadOfStoppingSounds) {
  GameFlowState& state = GetGameFlowState();
  state.pendingLevelChange = kLevelChangeUnitLoad;
  RunLevelChange(GetMainTracker(), state, false);
  const Steps calls = TakeCalls();
  EXPECT_TRUE(::test::HasInOrder(calls, {"detach script threads", "gc full", "clear white", "gameplay level state"}));
  // The ordered match above tolerates other calls in between, so the absence of the sound stop
  // needs its own count.
  EXPECT_EQ(CountOf(calls, "stop level sounds"), 0);
}

// A compaction repeats its collection until one leaves the live count unchanged, and only then
// shrinks the arrays and shows the black frames.
TEST_F(LevelChangeTest, CollectionsRunUntilTheObjectCountSettles) {
  layers.collector.objects = 30;
  layers.collector.settledAt = 10;  // 30 -> 20 -> 10 -> 10
  CompactGameMemory();
  const Steps calls = TakeCalls();
  // Two collections lower the count and the third finds it still at 10, which ends the loop.
  EXPECT_EQ(CountOf(calls, "gc full"), 3);
  EXPECT_TRUE(::test::HasInOrder(calls, {"gc full", "shrink arrays", "clear black", "stand-alone frames"}));
  EXPECT_EQ(CountOf(calls, "stand-alone frames"), 1);
  EXPECT_EQ(CountOf(calls, "begin display frame"), 0) << "the black frames are the world's four stand-alone frames";
}

TEST_F(LevelChangeTest, ARequestIsRecordedOnceUntilItsLoadStarts) {
  GameFlowState& state = GetGameFlowState();
  RequestLevelLoad("OceanVista", state, kLevelChangeLoad, true);
  // The name is stored in lower case, whatever case the request used.
  EXPECT_STREQ(state.nextLevelName, "oceanvista");
  EXPECT_EQ(state.loadPending, 1);
  EXPECT_EQ(state.pendingLevelChange, kLevelChangeLoad);
  // The sound stop is listed twice because it is expected on both sides of the per-player reset.
  EXPECT_TRUE(::test::HasInOrder(TakeCalls(), {"vision mode reset", "stop level sounds", "reset per-player state",
                                                  "stop level sounds", "sound reset", "release multiplayer data"}));

  // A second request before the first load has started changes nothing.
  RequestLevelLoad("den97", state, kLevelChangeUnitLoad, true);
  // The load flag is still 1, so the whole second request is dropped: its name, its kind and the
  // calls it would have made.
  EXPECT_STREQ(state.nextLevelName, "oceanvista");
  EXPECT_EQ(state.pendingLevelChange, kLevelChangeLoad);
  EXPECT_TRUE(TakeCalls().empty());
}

// The same request is made twice, first without and then with the save flag. Only the flag changes
// the recorded kind from a restart to an in-place change.
TEST_F(LevelChangeTest, ARestartWithItsCheckpointFlagRunsInPlace) {
  StartLevelChange(kLevelChangeRestart, false);
  EXPECT_EQ(GetGameFlowState().pendingLevelChange, kLevelChangeRestart);
  // Without this the second request would be ignored as a repeat, and the kind would stay a
  // restart for the wrong reason.
  GetGameFlowState().loadPending = 0;
  SetSaveFlag64();
  StartLevelChange(kLevelChangeRestart, false);
  EXPECT_EQ(GetGameFlowState().pendingLevelChange, kLevelChangeInPlace);
  EXPECT_EQ(CountOf(TakeCalls(), "sound reset"), 0);  // without the sound reset
}

TEST_F(LevelChangeTest, ALongNameIsCutToTheNextLevelName) {
  // Forty characters more than the buffer's size, in upper case, so that cutting and lowering show
  // in one result.
  const std::string longName(kLevelNameSize + 40, 'U');
  RequestLevelLoad(longName.c_str(), GetGameFlowState(), kLevelChangeLoad, false);
  // One place is left for the terminator, so a buffer of N bytes keeps N - 1 characters. Building
  // a string from the buffer also depends on that terminator being there.
  EXPECT_EQ(std::string(GetGameFlowState().nextLevelName), std::string(kLevelNameSize - 1, 'u'));
}

}  // namespace
}  // namespace zyn
