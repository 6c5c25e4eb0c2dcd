// The views the frame's cloth pass measures from: one per view in use, standing where its
// camera stands.

#include <gtest/gtest.h>

#include <vector>

#include "engine/camera/components/CameraComponentArray.h"
#include "engine/camera/CameraData.h"
#include "engine/camera/controllers/DummyCameraController.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "game/physics/cloth/ClothComponentArray.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/render/GameRender.h"
#include "game/shell/frame/GameFrame.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn {
namespace {

// Answers which views are in use from a mask the test sets; the other overrides do nothing or
// return fixed values.
class ViewsInUseRender final : public GameRender {
 public:
  void Update(float, float) override {}
  int32_t DrawViews() override { return 0; }
  void OnLevelStart() override {}
  void LevelReset() override {}
  void SetUpFrame() override {}
  // Bit n of the mask stands for view n, so 0x9 means views 0 and 3 are in use.
  bool IsViewInUse(int view) const override { return (inUse & (1u << view)) != 0; }
  uint32_t FrameSlot() const override { return 0; }
  float CurrentFieldOfView() const override { return 1.0f; }
  void ResetSplitViews() override {}
  void EnableView(int32_t, const zyn::ViewRect&) override {}
  void DeactivateView(int32_t) override {}
  zyn::ViewRect GetViewport(int32_t) const override { return {}; }
  float GetNearPlane(int32_t) const override { return 5.0f; }
  bool ProjectToView(zyn::Vector3*, const zyn::Vector3&, int32_t, bool) const override { return false; }
  bool IsPointInView(int32_t, const zyn::Vector3&, float) const override { return false; }
  zyn::GameView GetView(int32_t) const override { return {}; }
  zyn::GameRenderView* FindViewRecord(int32_t) override { return nullptr; }

  uint32_t inUse = 1;
};

class FrameClothViewsTest : public testing::Test {
 protected:
  void SetUp() override {
    // The player list outlives the fixture, so it is emptied on both sides of a test; a player
    // kept in it would point at an instance of a world that is gone.
    GetPlayerList().Clear();
    hero.position = {3.0f, 4.0f, 5.0f, 1.0f};
  }
  void TearDown() override { GetPlayerList().Clear(); }

  void AddPlayer(uint8_t kind, Instance* instance) {
    Player& player = *GetPlayerList().Append(new Player(nullptr));
    player.controlKind = kind;
    player.instance = instance;
  }

  ViewsInUseRender render;
  // Follows `render` so that the service is taken out of its slot before the object it refers to
  // is destroyed.
  ScopedService<GameRender> useRender{GameRenderSlot(), render};
  ::test::InstanceWorld world;
  // A reference into `world`, which therefore has to be declared first.
  Instance& hero = world.Add(1);
};

TEST_F(FrameClothViewsTest, EachViewInUseStandsAtItsCamera) {
  // A dummy camera shows view 3 from where it is put; view 0 has no camera and stands at the
  // origin.
  CameraDataHeader data = {};
  data.kind = kCameraKindDummy;
  data.showInView = 1;
  data.viewKey = 3;
  CameraComponentArray& cameras = CameraComponentArray::Get();
  CameraComponent* camera = cameras.RegisterCameraData(hero.handle, &data);
  ASSERT_NE(camera, nullptr);
  // The cast is unchecked and relies on `kCameraKindDummy` above having given the camera a
  // `DummyCameraController`. The position is set before `UpdateCameras`, which brings it to the
  // view.
  static_cast<DummyCameraController*>(camera->defaultEntry.controller)->position = {7.0f, 8.0f, 9.0f, 0.0f};
  UpdateCameras();
  // The positions are packed, so an index into them is no view number. With 0x9, view 0 gives x 0
  // at index 0 and view 3 gives x 7 at index 1; with 0x8, view 3 moves up to index 0.
  const struct Case {
    uint32_t inUse;
    std::vector<float> x;  // of each view in use, in view order
  } cases[] = {{0x9, {0.0f, 7.0f}}, {0x8, {7.0f}}, {0x0, {}}};
  for (const Case& c : cases) {
    render.inUse = c.inUse;
    Vector3 positions[GameRender::kViewCount] = {};
    const uint32_t count = ActiveViewPositions(positions);
    // Has to stop the test on a mismatch, since the loop below uses `count` to index `c.x`.
    ASSERT_EQ(count, c.x.size()) << "views in use 0x" << std::hex << c.inUse;
    for (uint32_t v = 0; v < count; ++v) EXPECT_EQ(positions[v].x, c.x[v]);
  }
  // The camera array is shared by the process and the camera is registered for `hero`, which goes
  // away with the fixture.
  cameras.Clear();
}

TEST_F(FrameClothViewsTest, TheClothPassTakesADistanceFromEveryViewInUse) {
  ConstructClothComponentArray();
  AddPlayer(Player::kControlLocal, &hero);
  // 0x7 sets bits 0, 1 and 2, which gives the three views expected in the totals. The cloth pass
  // runs once, hence one frame.
  render.inUse = 0x7;
  RunFrameClothPass(1.0f);
  // The totals are read after both the frame's pass and the late pass have run.
  RunClothLatePass();
  EXPECT_EQ(GetClothScheduleTotals().frames, 1u);
  EXPECT_EQ(GetClothScheduleTotals().views, 3u);
  ShutdownClothJobChain();
}

}  // namespace
}  // namespace zyn
