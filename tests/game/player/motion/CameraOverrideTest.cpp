// Her camera frame: taken from her camera settings while no override runs; an override ends
// once its measure passes its limit, or, in mode 3, once the stick comes to rest.
#include <gtest/gtest.h>

#include <memory>

#include "game/player/services/camera/PlayerCameraFrames.h"
#include "game/player/stick/PlayerStickInput.h"
#include "tests/game/player/motion/MotionFixtures.h"

namespace test_player {
namespace camera_override_test {

// The settings kept for her key: a frame standing at (1, 2, 3), heading 0.5.
class KeptSettings final : public zyn::PlayerCameraFrames {
 public:
  bool ViewAxis(zyn::Instance&, zyn::Vector3*) override { return false; }
  bool IsCinematicCamera(zyn::Instance&) override { return false; }
  // The second and fourth rows hold values an identity matrix would not have, so the checks of -1
  // and 2 show that the frame really was taken from here.
  void StoredSettings(zyn::Instance&, zyn::Matrix* frame, float* heading) override {
    *frame = {{{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {1, 2, 3, 1}}};
    *heading = 0.5f;
  }
};

class CameraOverrideTest : public ::testing::Test {
 protected:
  CameraOverrideTest() {
    player.stickInput = std::make_unique<zyn::PlayerStickInput>(rig.hero, 0);
    // Mode 3 compares the stick's magnitude with this dead zone to tell whether it is at rest.
    player.stickInput->frameDesc.deadZone = 0.2f;
  }
  MotionRig rig;
  zyn::Player& player = *rig.player;
  KeptSettings settings;
  // Refers to settings, which must therefore be declared first.
  zyn::ScopedService<zyn::PlayerCameraFrames> useSettings{zyn::PlayerCameraFramesSlot(), settings};
};

TEST_F(CameraOverrideTest, WithoutAnOverrideTheFrameFollowsHerCameraSettings) {
  player.UpdateCameraOverride();
  EXPECT_EQ(player.cameraFrame.m[3][1], 2.0f);
  EXPECT_EQ(player.cameraFrame.m[1][0], -1.0f);
  EXPECT_EQ(player.cameraFrameHeading, 0.5f);

  // While an override runs the frame is held.
  player.cameraFrame.m[3][1] = 9.0f;
  // The 9 differs from the 2 in the settings, so taking the frame from them during an override
  // would be noticed.
  player.cameraOverrideActive = 1;
  player.cameraOverrideMode = 2;
  // Mode 2 measures time, and a limit this high keeps the override from ending within the test.
  player.cameraOverrideLimit = 1e9f;
  player.UpdateCameraOverride();
  EXPECT_EQ(player.cameraFrame.m[3][1], 9.0f);
  EXPECT_EQ(player.cameraOverrideActive, 1);
}

TEST_F(CameraOverrideTest, EachModeEndsTheOverrideOnceItsMeasurePassesTheLimit) {
  struct Case {
    const char* what;
    int32_t mode;
    float stickX, stickY, movement, magnitude;
    uint32_t clock;
    uint8_t stillActive;
  };
  // Start values (0.1, 0.2), limit 0.5; the clock started at 1000 ms.
  const Case cases[] = {
      {"stick within 0.5", 0, 0.4f, 0.5f, 0, 1, 1000, 1},
      {"stick past 0.5", 0, 0.5f, 0.6f, 0, 1, 1000, 0},
      {"slow stick", 1, 0, 0, -0.5f, 1, 1000, 1},
      {"fast stick", 1, 0, 0, -0.6f, 1, 1000, 0},
      {"clock at the limit", 2, 0, 0, 0, 1, 1000, 1},
      {"clock past the limit", 2, 0, 0, 0, 1, 1001, 0},
      {"stick held", 3, 0, 0, 0, 0.2f, 1000, 1},
      {"stick at rest", 3, 0, 0, 0, 0.1f, 1000, 0},
      {"another mode", 4, 9, 9, 9, 0, 9000, 1},
  };
  for (const Case& c : cases) {
    // An earlier case may have ended the override, so it is started anew each time.
    player.cameraOverrideActive = 1;
    player.cameraOverrideMode = c.mode;
    player.cameraOverrideLimit = 0.5f;
    // Mode 2 uses the first start value as a time: 1000 - 999.5 is exactly the limit of 0.5 and
    // keeps the override, while 1001 gives 1.5 and ends it. Mode 0 uses both as a stick position:
    // (0.4, 0.5) is about 0.42 away from (0.1, 0.2) and (0.5, 0.6) about 0.57, so the
    // straight-line distance counts, not the 0.4 on each axis.
    player.cameraOverrideStart[0] = c.mode == 2 ? 999.5f : 0.1f;
    player.cameraOverrideStart[1] = 0.2f;
    zyn::StickRecord& stick = *player.stickInput->current;
    stick.x = c.stickX;
    stick.y = c.stickY;
    // The sign is ignored: -0.5 equals the limit and keeps the override, -0.6 ends it.
    stick.movement = c.movement;
    // A magnitude equal to the dead zone of 0.2 still counts as held; 0.1 is at rest.
    stick.magnitude = c.magnitude;
    rig.clock.now = c.clock;
    player.UpdateCameraOverride();
    EXPECT_EQ(player.cameraOverrideActive, c.stillActive) << c.what;
  }
}

TEST_F(CameraOverrideTest, WithoutAStickOnlyTheClockCanEndIt) {
  player.stickInput.reset();
  player.cameraOverrideActive = 1;
  player.cameraOverrideLimit = 0.0f;
  // These modes read the stick, so without one they leave the override running even with a limit
  // of 0.
  for (int32_t mode : {0, 1, 3}) {
    player.cameraOverrideMode = mode;
    player.UpdateCameraOverride();
    EXPECT_EQ(player.cameraOverrideActive, 1) << mode;
  }
  player.cameraOverrideMode = 2;
  // Measured from 0, the clock's time is past the limit of 0, and mode 2 ends the override without
  // needing a stick.
  player.cameraOverrideStart[0] = 0.0f;
  player.UpdateCameraOverride();
  EXPECT_EQ(player.cameraOverrideActive, 0);
}

}  // namespace camera_override_test
}  // namespace test_player
