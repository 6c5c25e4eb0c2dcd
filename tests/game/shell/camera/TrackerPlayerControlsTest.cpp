#include "game/shell/camera/TrackerPlayerControls.h"

#include <gtest/gtest.h>

#include "engine/instance/Instance.h"
#include "game/shell/loop/GameFlowState.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn::tracker_controls_test {

TEST(TrackerPlayerControlsTest, CameraInputIsBlockedForAPlayerWhileTheWorldIsPausedOrHeldByAMenu) {
  ::test::InstanceWorld world;
  Instance& player = world.Add(71);
  player.flags |= Instance::kPlayerFlag;
  Instance& other = world.Add(72);
  const TrackerPlayerControls playerControls(&player);
  const TrackerPlayerControls otherControls(&other);
  const TrackerPlayerControls unowned(nullptr);
  struct Case {
    uint8_t worldState;
    bool blocked;
  };
  const Case cases[] = {
      {kWorldPlay, false},     {kWorldResumedByScript, false}, {kWorldPausedOrLoading, true},
      {kWorldFrozen, false},   {kWorldHeldByMenu, true},       {kWorldRoundEnded, false},
  };
  GameFlowState& flow = GetGameFlowState();
  const uint8_t saved = flow.worldState;
  for (const Case& c : cases) {
    flow.worldState = c.worldState;
    EXPECT_EQ(playerControls.IsCameraInputBlocked(), c.blocked) << int{c.worldState};
    EXPECT_FALSE(otherControls.IsCameraInputBlocked()) << int{c.worldState};
    EXPECT_FALSE(unowned.IsCameraInputBlocked()) << int{c.worldState};
  }
  flow.worldState = saved;
}

}  // namespace zyn::tracker_controls_test
