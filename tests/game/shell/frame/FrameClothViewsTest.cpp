// The views the frame's cloth pass measures from: one per view in use, standing where the
// world's views stand while cameras have no places of their own (the local player's
// instance, else the origin).

#include <gtest/gtest.h>

#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "game/physics/cloth/ClothComponentArray.h"
#include "game/player/Player.h"
#include "game/player/PlayerList.h"
#include "game/render/GameRender.h"
#include "game/shell/frame/GameFrame.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn {
namespace {

class ViewsInUseRender final : public GameRender {
 public:
  void Update(float, float) override {}
  int32_t DrawViews() override { return 0; }
  void OnLevelStart() override {}
  void LevelReset() override {}
  void SetUpFrame() override {}
  bool IsViewInUse(int view) const override { return (inUse & (1u << view)) != 0; }
  uint32_t FrameSlot() const override { return 0; }
  float CurrentFieldOfView() const override { return 1.0f; }

  uint32_t inUse = 1;
};

class FrameClothViewsTest : public testing::Test {
 protected:
  void SetUp() override {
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
  ScopedService<GameRender> useRender{GameRenderSlot(), render};
  ::test::InstanceWorld world;
  Instance& hero = world.Add(1);
};

TEST_F(FrameClothViewsTest, EachViewInUseStandsAtTheLocalPlayerOrTheOrigin) {
  struct Case {
    uint32_t inUse;
    bool localPlayer;
    bool withInstance;
    uint32_t views;
  };
  const Case cases[] = {
      {0x1, true, true, 1}, {0x9, true, true, 2}, {0x0, true, true, 0},
      {0x1, false, true, 1}, {0x1, true, false, 1},  // no local player's instance: at the origin
  };
  for (const Case& c : cases) {
    GetPlayerList().Clear();
    render.inUse = c.inUse;
    AddPlayer(c.localPlayer ? Player::kControlLocal : Player::kControlRemote, c.withInstance ? &hero : nullptr);
    Vector3 positions[GameRender::kViewCount] = {};
    const uint32_t count = ActiveViewPositions(positions);
    ASSERT_EQ(count, c.views) << "views in use 0x" << std::hex << c.inUse;
    const float x = c.localPlayer && c.withInstance ? hero.position.x : 0.0f;
    const float z = c.localPlayer && c.withInstance ? hero.position.z : 0.0f;
    for (uint32_t v = 0; v < count; ++v) {
      EXPECT_EQ(positions[v].x, x);
      EXPECT_EQ(positions[v].z, z);
    }
  }
}

TEST_F(FrameClothViewsTest, TheClothPassTakesADistanceFromEveryViewInUse) {
  ConstructClothComponentArray();
  AddPlayer(Player::kControlLocal, &hero);
  render.inUse = 0x7;
  RunFrameClothPass(1.0f);
  RunClothLatePass();
  EXPECT_EQ(GetClothScheduleTotals().frames, 1u);
  EXPECT_EQ(GetClothScheduleTotals().views, 3u);
  ShutdownClothJobChain();
}

}  // namespace
}  // namespace zyn
