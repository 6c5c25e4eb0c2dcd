#include "game/shell/camera/GameCameraClocks.h"

#include <gtest/gtest.h>

#include "engine/camera/CameraHostServices.h"
#include "engine/camera/components/PlayerControls.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/shell/input/InputMode.h"
#include "game/shell/loop/GameFlowState.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn::game_camera_clocks_test {

// Controls whose look stick (0) and move stick (1) sit at fixed magnitudes.
class StickControls final : public PlayerControls {
 public:
  float ActionValue(int32_t) const override { return 0.0f; }
  Vector3 ActionVector(int32_t) const override { return {}; }
  float StickMagnitude(int32_t stick) const override { return stick == 1 ? 0.625f : 0.25f; }
  uint8_t ActivityFlags() const override { return 0; }
  bool IsCameraInputBlocked() const override { return false; }
  void SetPad(int32_t, bool) override {}
  int32_t Pad() const override { return 0; }
  void Update() override {}
  bool IsButtonPressed(int32_t) const override { return false; }
  bool IsButtonHeld(int32_t) const override { return false; }
  float Axis(int32_t) const override { return 0.0f; }
};

void DeleteControls(PlayerControls* controls) { delete controls; }

// The camera's steps and clocks are the game flow's: the time-scaled and the measured frame
// step, the world clock that stops with the world and the total clock that always runs.
TEST(GameCameraClocksTest, StepsAndClocksAreTheGameFlowsAndTheInputModeIsTheShells) {
  GameFlowState& flow = GetGameFlowState();
  const GameFlowState saved = flow;
  flow.gameFrameScale = 0.5f;
  flow.rawFrameScale = 1.25f;
  flow.worldClockMs = 4000;
  flow.totalClockMs = 9000;
  CameraShellServices& clocks = GameCameraClocks();
  EXPECT_EQ(clocks.GameFrameStep(), 0.5f);
  EXPECT_EQ(clocks.RealFrameStep(), 1.25f);
  EXPECT_EQ(clocks.GameTimeMs(), 4000u);
  EXPECT_EQ(clocks.FrameTimeMs(), 9000u);
  flow = saved;

  const InputModeFlags mode = GetInputMode();
  SwitchToPadMode();
  EXPECT_FALSE(clocks.IsKeyboardMouseActive());
  SwitchToKeyboardMouseMode();
  EXPECT_TRUE(clocks.IsKeyboardMouseActive());
  GetInputMode() = mode;
  EXPECT_GT(clocks.DisplayAspectRatio(), 0.0f);
}

// A player's movement stick is her own controls' move stick; anyone without controls, or not a
// player, reads a still stick.
TEST(GameCameraClocksTest, TheMoveStickIsThePlayersOwnControlsMoveStick) {
  ::test::InstanceWorld world;
  Instance& hunter = world.Add(81);
  Instance& guest = world.Add(82);
  Instance& deer = world.Add(83);
  PlayerList& list = GetPlayerList();
  list.Clear();
  auto* local = new Player(nullptr);
  local->instance = &hunter;
  local->ownControls = {new StickControls, &DeleteControls};
  list.Append(local);
  auto* remote = new Player(nullptr);
  remote->instance = &guest;
  remote->controlKind = Player::kControlRemote;
  list.Append(remote);

  CameraShellServices& clocks = GameCameraClocks();
  EXPECT_EQ(clocks.PlayerMoveStickMagnitude(hunter), 0.625f);
  EXPECT_EQ(clocks.PlayerMoveStickMagnitude(guest), 0.0f);
  EXPECT_EQ(clocks.PlayerMoveStickMagnitude(deer), 0.0f);
  list.Clear();
}

}  // namespace zyn::game_camera_clocks_test
