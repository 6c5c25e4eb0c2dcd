// The in-game frame's order, step by step, in its normal, paused, held and streaming-only
// variants, with a recording version of every layer it calls and one component in each
// array it walks.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/cinematic/CinematicHandler.h"
#include "engine/instance/Instance.h"
#include "engine/world/markup/MarkupManager.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/shell/frame/GameFrame.h"
#include "game/shell/frame/PauseButtons.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/telemetry/GameMetrics.h"
#include "game/shell/tracker/MainTracker.h"
#include "tests/support/FakeCinematicHandler.h"
#include "tests/support/MarkupFixtures.h"
#include "tests/support/RecordingSets.h"

namespace zyn {
namespace {

using Steps = std::vector<std::string>;
using ::test::TakeCalls;

using ::test::Join;

// RunGameFrame around the world's part.
Steps GameFrame(const Steps& world) {
  // Join strings the lists end to end, so a test states just the world's middle part and the menu
  // input before it and the three closing steps after it are kept in one place. A step added to
  // the shell around the world is entered here, not in each test.
  return Join({{"menu input"}, world, {"pump resources", "release stream slots 0", "unit loader focus"}});
}

// This list serves twice: as item 3 of kGameSystems and as the tail of the display frame's calls.
// A change to the streaming order therefore shows up in the normal frame's tests and in the
// display frame's test together.
const Steps kUpdateStreaming = {"pre stream",     "stream focus 1",         "action graph stream", "player list stream",
                                "unit activation stream", "unit loader timer 4000", "post stream"};

// UpdateGameSystems, item by item.
const Steps kGameSystems = Join({
    {"player info update"},                                                     // 2
    kUpdateStreaming,                                                           // 3
    {"unit activation"},                                                        // 4
    {"unit signal", "cinematic-linked instances"},                              // 6
    {"sound variable 14"},                                                      // 7
    {"AiController"},                                                           // 8
    {"water volumes"},                                                          // 9
    {"view camera 0"},                                                          // 10
    {"Health", "Portable", "Interact", "PhysicsJoint"},                         // 11
    {"Npc", "AiController second", "Squad"},                                    // 12
    {"emitters", "SpatialAwareness", "instance pre-update"},                    // 13
    {"world views before"},                                                     // 14
    {"Weapon pre", "pending removals"},                                         // 15
    {"render update", "render glue"},                                           // 16
    {"Weapon", "Projectile", "Impale"},                                         // 17
    {"phase Animation 0"},                                                      // 19
    {"Proxy", "Ragdoll"},                                                       // 20
    {"multibody begin frame", "multibody phases 2"},                           // 21
    {"menu idle"},                                                              // 22
    {"Bendie", "Flammable", "Sensible", "InventoryMember", "Inventory"},        // 23
    {"HardAccessory", "Capabilities", "Flag", "Consumable", "NetSync"},         // 24
    {"multibody phase", "sound components", "multibody phase", "multibody finish step", "multibody sync"},  // 25
    {"Destructible", "multibody contact step", "Rigidbody", "post-physics"},                              // 26
    {"Weapon post", "Projectile post", "Health second"},                        // 27
    {"phase Multibody_UpdateInstancesFromBodies 16"},                           // 29
    {"commit transforms", "Npc second", "multibody collision layer step", "unit transforms", "commit drawables"},  // 31
    {"animation end of update", "instance cloth", "Cloth"},                     // 32
    {"pending removals"},                                                       // 33
    {"locomotion"},                                                             // 35
    {"action graphs"},                                                          // 36
    {"Npc third", "ai middleware"},                                             // 37
    {"cameras"},                                                                // 38
    {"emitters finish", "frame set-up"},                                        // 39
    {"world views after"},                                                      // 40
    {"listener", "unit visibility", "vision mode"},                             // 41
    {"SurvivalInstinct", "AsymmetricSurvivalInstinct", "AdrenalineMode", "SeeThrough", "DynamicMarkup",
     "instance end"},                                                           // 42
    {"animation late 1", "animation late 2", "cinematic late", "Cloth late"},   // 43
    {"copy frame record", "Animated"},                                          // 44
    {"game rules"},                                                             // 45
    {"last man standing at 4321"},                                              // 46
    {"adaptation"},                                                             // 47
    {"end display frame"},                                                      // 48
    {"corpse sense", "objectives"},                                             // 49
    {"effects end"},                                                            // 51
});

// Starts each test in play with a 33 ms frame, unit time scales and one player, and an empty call
// record. The recorders note each layer call as text, and TakeCalls hands over what was noted
// since it was last called, so a test that runs two frames can check each one separately. Flow
// state, tracker, player list and unit statistics are global and outlive the fixture, which is why
// they are set or reset around each test.
class GameFrameOrderTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetGameFlowState();
    GetMainTracker().Reset();
    GetMainTracker().currentState = MainTracker::kPlayGame;
    ResetControllerPresence();
    GameFlowState& flow = GetGameFlowState();
    // This value comes back as text in the step "last man standing at 4321" of kGameSystems, so
    // changing it here means changing that entry too.
    flow.gameClockMs = 4321;
    // With both scales at 1, one running frame adds exactly 33 to the world clock; the clock
    // checks below rely on that.
    flow.frameMs = 33;
    flow.gameFrameScale = flow.rawFrameScale = 1.0f;
    // The player is built on the fixture's own instance, so the position given to that instance
    // next is the one the view request is expected to carry.
    player = GetPlayerList().Append(new Player(&instance));
    instance.position = {1.0f, 2.0f, 3.0f, 0.0f};
    // Drops whatever the set-up itself recorded; otherwise those calls would stand in front of the
    // frame's first step and break the exact comparisons.
    TakeCalls();
  }
  void TearDown() override {
    GetMainTracker().Reset();
    // Accumulated unit statistics and their countdown are static, so without this a countdown
    // begun in one test could run out during another test's frame.
    GameMetrics::ResetUnitStats();
  }

  ::test::FrameLayers recorders;
  Instance instance;
  Player* player = nullptr;
};

// Compares the whole list, so a missing, additional or moved call fails, not just a wrong one. The
// checks after it cover what the step names cannot show: the clocks and the arguments handed to
// the world recorder.
TEST_F(GameFrameOrderTest, NormalFrameRunsEveryGameSystemInOrder) {
  GameFlowState& flow = GetGameFlowState();
  RunGameFrame(flow);
  EXPECT_EQ(TakeCalls(), GameFrame(kGameSystems));
  // The clock goes from 0 to 33, which is one frame of 33 ms at scale 1.
  EXPECT_EQ(flow.worldClockMs, 33u);
  EXPECT_EQ(flow.frameCounter, 1u);
  EXPECT_EQ(recorders.world.lastFocusCount, 1u);  // the local player's focus point
  // The 3 is the z of the fixture instance's position, which shows that the view request was
  // filled from the player's instance.
  EXPECT_FLOAT_EQ(recorders.world.lastViewRequest.position.z, 3.0f);
  EXPECT_EQ(recorders.world.lastViewRequest.playerCount, 1u);
}

// The recorded text holds the time passed to the step. Offline it is the game clock's 4321, online
// it is 777, so the number alone tells which clock was used.
TEST_F(GameFrameOrderTest, OnlineTheNoticeableActionsRunOnTheSessionClock) {
  recorders.net.SetOnline(true);
  RunGameFrame(GetGameFlowState());
  const Steps calls = TakeCalls();
  // Looks for this one entry anywhere in the list; the order of the other steps in an online frame
  // is not checked here.
  EXPECT_NE(std::find(calls.begin(), calls.end(), "last man standing at 777"), calls.end());
}

// The first view update normally comes ahead of the cameras. An active cinematic moves it behind
// them, while a request from the camera array adds a second one there and leaves the first in
// place. The update after the cameras closes the sequence in all three cases.
TEST_F(GameFrameOrderTest, CinematicsAndTheCameraArrayMoveTheFirstViewUpdate) {
  class ActiveCinematic : public test::FakeCinematicHandler {
   public:
    // Ignores its argument, so the handler counts as active whichever way it is asked.
    bool IsActive(bool) const override { return true; }
  } cinematic;
  struct Case {
    bool cinematicActive;
    bool camerasAskForViews;
    Steps views;  // the view updates and the cameras, steps 14 to 40
  };
  const Case cases[] = {
      {false, false, {"world views before", "cameras", "world views after"}},
      {true, false, {"cameras", "world views before", "world views after"}},
      {false, true, {"world views before", "cameras", "world views before", "world views after"}},
  };
  // Both switches are written in each round, so a case does not inherit the cinematic or the
  // camera request of the one before.
  for (const Case& c : cases) {
    GameFlowState& flow = GetGameFlowState();
    flow.cinematicHandler = c.cinematicActive ? &cinematic : nullptr;
    recorders.cameras.wantsViewsBefore = c.camerasAskForViews;
    // Calls the systems directly instead of through RunGameFrame, as the steps around the world
    // have no part in this order.
    UpdateGameSystems(flow);
    Steps views;
    // rfind with position 0 can match only at the start of the text, which makes it a prefix test.
    // It keeps "world views before" and "world views after", and the comparison adds "cameras";
    // the rest of the frame is left out so that each case stays three or four entries long.
    for (const std::string& call : TakeCalls())
      if (call.rfind("world views", 0) == 0 || call == "cameras") views.push_back(call);
    EXPECT_EQ(views, c.views) << c.cinematicActive << c.camerasAskForViews;
  }
  // The flow state is global and outlives the cinematic, which is a local of this test, so no
  // pointer to it may remain.
  GetGameFlowState().cinematicHandler = nullptr;
}

// Runs the same paused state twice, first offline and then online. Going online puts two steps,
// "network pass" and "pending removals", between the hud check and the instance end, which takes
// the world's part from nine steps to eleven.
TEST_F(GameFrameOrderTest, PausedFrameKeepsMenusCamerasSavesAndViewsAndStopsTheWorldClock) {
  GameFlowState& flow = GetGameFlowState();
  flow.worldState = kWorldPausedOrLoading;
  const Steps paused = {"menu idle",     "hud check 0",   "instance end",  "cameras",          "action graphs",
                        "view camera 0", "effects focus", "render update", "end display frame"};
  RunGameFrame(flow);
  EXPECT_EQ(TakeCalls(), GameFrame(paused));
  // The frame is still 33 ms long, so a clock at 0 means the time was withheld, not that there was
  // none to add.
  EXPECT_EQ(flow.worldClockMs, 0u);

  recorders.net.SetOnline(true);  // online the instances' network pass and removals run too
  RunGameFrame(flow);
  EXPECT_EQ(TakeCalls(), GameFrame({{"menu idle", "hud check 0", "network pass", "pending removals", "instance end",
                                     "cameras", "action graphs", "view camera 0", "effects focus", "render update",
                                     "end display frame"}}));
}

// Unlike a paused frame, a held one has no hud check, instance end or camera step, and it does the
// render update before the view camera instead of after the effects focus.
TEST_F(GameFrameOrderTest, HeldFrameRunsTheMenusEventsViewsAndLevelLogicOnly) {
  GameFlowState& flow = GetGameFlowState();
  flow.worldState = kWorldHeldByMenu;
  RunGameFrame(flow);
  EXPECT_EQ(TakeCalls(), GameFrame({{"menu idle", "render update", "view camera 0", "effects focus", "action graphs",
                                     "end display frame"}}));
  EXPECT_EQ(flow.worldClockMs, 33u);  // only loading and pausing stop the world clock
}

// The flag holds the clock alone. The list must still equal kGameSystems in full, which separates
// this case from pausing, where most of the systems drop out as well.
TEST_F(GameFrameOrderTest, StoppedWorldClockStaysWhileTheFrameRuns) {
  GameFlowState& flow = GetGameFlowState();
  flow.flagsC |= kFlagsCWorldClockStopped;
  RunGameFrame(flow);
  EXPECT_EQ(flow.worldClockMs, 0u);
  EXPECT_EQ(TakeCalls(), GameFrame(kGameSystems));
}

// The list repeats some names on purpose: "pending removals" runs before and after the instance
// end, and the two late animation steps run once before the cinematic's late step and again at the
// very end. Removing a repeat as a duplicate would break the comparison.
TEST_F(GameFrameOrderTest, StreamingOnlyFrameKeepsStreamingAndTheCinematicGoing) {
  GameFlowState& flow = GetGameFlowState();
  flow.flagsA |= kFlagsAStreamingOnly;
  const Steps streaming = {
      "unit loader", "timed unit", "cinematic-linked instances", "sound components", "AiController second",
      "Npc", "Squad", "Weapon", "Projectile", "view camera 0", "instance cloth", "Cloth", "unit transforms",
      "unit visibility", "Flammable", "Flag", "Consumable", "NetSync", "pending removals", "instance animation",
      "multibody finish step", "multibody sync", "instance end", "pending removals", "cameras", "world views before", "world views after",
      "animation late 1", "animation late 2", "cinematic late", "Cloth late", "action graphs", "effects end",
      "animation late 1", "animation late 2"};
  RunGameFrame(flow);
  EXPECT_EQ(TakeCalls(), GameFrame(streaming));
  // A streaming-only frame leaves the world clock where it was, although the world state is still
  // play.
  EXPECT_EQ(flow.worldClockMs, 0u);

  flow.worldState = kWorldPausedOrLoading;  // loading: the unit loader's two steps wait
  RunGameFrame(flow);
  // The streaming-only flag is still set from the first frame. Starting at begin() + 2 leaves out
  // "unit loader" and "timed unit", and the remaining steps must come in the same order as before.
  EXPECT_EQ(TakeCalls(), GameFrame(Steps(streaming.begin() + 2, streaming.end())));
}

// The expected list is not wrapped by GameFrame: a display frame has no menu input, and it pumps
// resources first instead of after the world. Streaming comes last, once the drawing steps are
// done.
TEST_F(GameFrameOrderTest, DisplayFrameDrawsAndStreamsWithoutUpdatingTheWorld) {
  for (bool reset : {false, true}) {
    DrawDisplayFrame(reset);
    Steps expected = {"pump resources", "end display frame", "menu idle", "effects focus", "render update"};
    // Index 2 is the place of "menu idle", so the reset goes directly before it: pump resources,
    // end display frame, menu reset, menu idle.
    if (reset) expected.insert(expected.begin() + 2, "menu reset");
    expected.insert(expected.end(), kUpdateStreaming.begin(), kUpdateStreaming.end());
    EXPECT_EQ(TakeCalls(), expected) << reset;
  }
}

// Runs a normal frame and then a paused one with the same manager. A single volume update in total
// shows that the paused frame leaves markups alone.
TEST_F(GameFrameOrderTest, MarkupManagerUpdatesOncePerNormalFrame) {
  class Markups : public MarkupManager {
   public:
    // This and the other overrides answer false, null or zero, because the test counts volume
    // updates and does not depend on what the queries return.
    bool IsTypeGroupA(const Markup&) override { return false; }
    bool IsTypeGroupB(const Markup&) override { return false; }
    void GetNormal(Vector3*, const Markup&, int32_t) override {}
    Markup* GetHeldMarkupOwner(Instance*) override { return nullptr; }
    int32_t CountSegments(MarkupData&) override { return 0; }
    uint32_t TestBox(const MarkupBounds&, const IntroPlacement&, CollisionBoxHits*, bool, bool) override { return 0; }
    uint32_t GetTypeFlags(uint32_t) override { return 0; }
    uint32_t GetTypeExtraFlags(uint32_t) override { return 0; }
    bool IsSegmentTraversable(const Markup&, int32_t) override { return false; }
  } markups;
  ::test::ListedMarkupVolumes volumes;
  ScopedService<MarkupVolumeIndex> useVolumes(MarkupVolumeIndexSlot(), volumes);
  ASSERT_NE(markups.CreateBoxMarkup({0, 0, 0, 0}, {1, 1, 1, 0}, 0), nullptr);  // the tree has a volume to update
  // The manager in use is remembered and put back after the two frames, since markups is a local
  // and the global pointer must not outlive it.
  MarkupManager* before = GetMarkupManager();
  SetMarkupManager(&markups);
  GameFlowState& flow = GetGameFlowState();
  RunGameFrame(flow);
  flow.worldState = kWorldPausedOrLoading;
  RunGameFrame(flow);
  SetMarkupManager(before);
  EXPECT_EQ(volumes.updates, 1u);
}

// Follows one record through its countdown: 5 after accumulating, then 4, 3, 2 and 1 after four
// updates, and sent during the fifth. A sixth update shows that the sending does not repeat.
TEST_F(GameFrameOrderTest, PendingTelemetryIsSentWhenItsCountdownReachesOne) {
  UnitStatsRecord closed;
  closed.unitId = 12;
  closed.time = 5000;
  GameMetrics::AccumulateUnitStats(closed);  // countdown 5
  GameFlowState& flow = GetGameFlowState();
  // Differs from the record's time of 5000, so the checks can tell the sent record from the fresh
  // one started after it.
  flow.gameMicroseconds = 99;
  for (int frame = 1; frame <= 4; ++frame) {
    UpdateGameSystems(flow);
    // Checked after each of the four updates, so a record sent too early is reported with the
    // frame in which it happened.
    EXPECT_EQ(GameMetrics::GetSentUnitStatsCount(), 0u) << frame;
  }
  EXPECT_EQ(GameMetrics::GetUnitStatsFlushCountdown(), 1);
  UpdateGameSystems(flow);  // a count of 1 sends in this frame
  ASSERT_EQ(GameMetrics::GetSentUnitStatsCount(), 1u);
  EXPECT_EQ(GameMetrics::GetLastSentUnitStats().unitId, 12);
  EXPECT_EQ(GameMetrics::GetLastSentUnitStats().time, 5000u);
  // Once sent, the pending record starts over: unit -1 for none, and the current gameMicroseconds,
  // 99, as its time.
  EXPECT_EQ(GameMetrics::GetPendingUnitStats().unitId, -1);
  EXPECT_EQ(GameMetrics::GetPendingUnitStats().time, 99u);
  UpdateGameSystems(flow);
  EXPECT_EQ(GameMetrics::GetSentUnitStatsCount(), 1u);
}

}  // namespace
}  // namespace zyn
