// The least aim world answers from what is built: the shell's clock and frame, the player
// camera service's view, and no camera without one.
#include <gtest/gtest.h>

#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "game/player/aim/AimWorld.h"
#include "game/player/services/camera/PlayerCameraService.h"
#include "tests/support/SettableShell.h"

namespace test_player {
namespace least_aim_world_test {

// Supplies a fixed view so that LeastAimWorld can be checked against known numbers. The test puts
// a settable shell in its slot, reads the clock and frame values through the world, then asks for
// a view before and after this camera is registered. Only GetView does any work; the other
// overrides are empty.
class ViewingCamera final : public zyn::PlayerCameraService {
 public:
  void SetFreeMode(zyn::Instance&, bool) override {}
  bool GetView(zyn::Instance&, zyn::PlayerCameraView* out) override {
    // The third vector becomes the view's forward and the fourth its position, so the test expects
    // forward.y 1 and position.y 4.
    out->world.Build({1, 0, 0, 0}, {0, 0, 1, 0}, {0, 1, 0, 0}, {3, 4, 5, 1});
    return true;
  }
  void BindView(zyn::Instance&, int32_t, int32_t) override {}
  void RemoveCamera(zyn::Instance&) override {}
};

TEST(LeastAimWorldTest, ClockFrameAndViewComeFromTheBuiltServices) {
  zyn::LeastAimWorld world;
  ::test::SettableShell shell{4200};
  shell.frameTime = 2.0f;
  shell.frameDurationMs = 50;
  zyn::ScopedService<zyn::ShellNeighbour> useShell{zyn::ShellNeighbourSlot(), shell};
  EXPECT_EQ(world.NowMs(), 4200u);
  EXPECT_EQ(world.FrameStep(), 2.0f);
  // 50 ms at 30 steps a second is 1.5 steps. It comes from the duration and not from frameTime,
  // which is 2.
  EXPECT_FLOAT_EQ(world.UnscaledFrameTime(), 1.5f);

  zyn::Instance hero;
  zyn::AimView view;
  EXPECT_FALSE(world.View(hero, &view)) << "the least camera has no component";
  ViewingCamera camera;
  zyn::ScopedService<zyn::PlayerCameraService> useCamera{zyn::PlayerCameraServiceSlot(), camera};
  ASSERT_TRUE(world.View(hero, &view));
  EXPECT_EQ(view.position.y, 4.0f);
  EXPECT_EQ(view.forward.y, 1.0f) << "the third row is the view axis";
  bool value = true;
  EXPECT_FALSE(world.ReadControl(hero, zyn::AimControl::kMeterHold, &value)) << "not a player";
}

}  // namespace least_aim_world_test
}  // namespace test_player
