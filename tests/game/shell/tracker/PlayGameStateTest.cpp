// Leaving a game from PlayGame: the collectible the light rig is showing belongs to that game,
// so the rig lets it go and fades out before the front end comes back.

#include <gtest/gtest.h>

#include "engine/instance/Instance.h"
#include "game/net/session/NetManagerBase.h"
#include "game/render/screen/DynamicLightRig.h"
#include "game/shell/shell/PCGameShell.h"
#include "game/shell/tracker/MainTracker.h"
#include "game/shell/tracker/MainTrackerStates.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/QuietServices.h"
#include "tests/support/RecordingSets.h"

namespace zyn {
namespace {

class PlayGameStateTest : public testing::Test {
 protected:
  void SetUp() override {
    SetPCGameShell(&shell);
    GetMainTracker().Reset();
  }
  void TearDown() override {
    DynamicLightRig::Get().DetachCurrent();
    GetMainTracker().Reset();
    SetPCGameShell(nullptr);
  }

  ::test::LoopLayers layers;
  ::test::QuietNetManager net;
  ::test::ScopedNetManager useNet{net};
  ::test::RecordingPlatform platform;
  PCGameShell shell{&platform};
  ::test::InstanceWorld world;
};

TEST_F(PlayGameStateTest, LeavingTheGameDetachesTheInspectedCollectible) {
  Instance& item = world.Add(701);
  DynamicLightRig& rig = DynamicLightRig::Get();
  rig.Attach(item);
  rig.SetEnabled(true);
  MainTracker& tracker = GetMainTracker();
  tracker.currentState = MainTracker::kPlayGame;
  tracker.leaveRequested = 1;
  tracker.GetState(MainTracker::kPlayGame)->Update();
  EXPECT_EQ(tracker.currentState, MainTracker::kMainMenu);
  EXPECT_EQ(rig.GetAttached(), nullptr);
  EXPECT_FALSE(rig.IsEnabled());
}

}  // namespace
}  // namespace zyn
