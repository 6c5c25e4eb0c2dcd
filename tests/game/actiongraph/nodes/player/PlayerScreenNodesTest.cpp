// Player screen nodes on a small world: a player whose view projects to a scripted screen
// point, the least game render's default camera for the sight test, and an empty collision
// world.

#include <gtest/gtest.h>

#include "engine/core/events/EventSystem.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/player/services/camera/PlayerCameraService.h"
#include "game/player/views/PlayerViewRender.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/support/InstanceFixtures.h"

namespace nodetest {
namespace {

using zyn::AGValue;

// Every point lands where the test says, in front of the camera unless told otherwise.
class ScriptedViewRender final : public zyn::PlayerViewRender {
 public:
  void ResetViews() override {}
  void DropView(int32_t) override {}
  void EnableView(int32_t) override {}
  float GetNearPlane(int32_t) override { return 5.0f; }
  // The point asked about is ignored: the answer is whatever `screen` holds at that moment, so a
  // test sets `screen` before it fires the node.
  bool ProjectToView(zyn::Vector3* out, const zyn::Vector3&, int32_t) override {
    *out = screen;
    return true;
  }
  zyn::Vector3 ProjectToViewOffset(bool* visible, const zyn::Vector3&, int32_t, float) override {
    *visible = false;
    return {};
  }
  // Half of a 512 by 448 screen, so 256, 224 comes out as 0.5, 0.5 when normalised. The depth of
  // 100 lies beyond the near plane of 5.
  zyn::Vector3 screen = {256.0f, 224.0f, 100.0f, 0.0f};
};

// Her camera stands at the origin (the least game render's view looks from there along +y).
class OriginCamera final : public zyn::PlayerCameraService {
 public:
  void SetFreeMode(zyn::Instance&, bool) override {}
  bool GetView(zyn::Instance&, zyn::PlayerCameraView* out) override {
    *out = {};
    // The third row, +y, is the viewing direction and the last row leaves the camera at the
    // origin, so a target at y = 100 is ahead and one at y = -100 is behind.
    out->world = zyn::Matrix{{{1, 0, 0, 0}, {0, 0, -1, 0}, {0, 1, 0, 0}, {0, 0, 0, 1}}};
    return true;
  }
  void BindView(zyn::Instance&, int32_t, int32_t) override {}
  void RemoveCamera(zyn::Instance&) override {}
};

// Member order matters here. `world` comes before `hero`, whose initialiser calls Place on it, and
// each service object comes before the ScopedService that refers to it, so the scope ends while
// its service is still alive.
class PlayerScreenNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  PlayerScreenNodesTest() {
    zyn::InitEventSystem();
    zyn::GetPlayerList().Clear();
    hero.flags |= zyn::Instance::kPlayerFlag;
    zyn::GetPlayerList().CreatePlayer(hero);
    // The list was cleared just above, so index 0 is the hero's own entry.
    zyn::GetPlayerList().At(0).viewIndex = 0;
  }
  // The player list is shared by the whole process and outlives the fixture. This body runs before
  // the members are destroyed, so the hero's entry goes while her instance still exists.
  ~PlayerScreenNodesTest() override { zyn::GetPlayerList().Clear(); }

  zyn::Instance& Place(uint32_t id, float x, float y, float z) {
    zyn::Instance& instance = world.Add(id);
    // Both positions are set alike, so the instance does not appear to have moved since the last
    // frame.
    instance.position = instance.previousPosition = {x, y, z, 0.0f};
    return instance;
  }
  // Reads the first value sent on the output. `at` throws if nothing was sent, which fails the
  // test rather than reading past the end.
  float FloatOn(uint32_t output) const { return On(output).at(0).AsFloat(); }
  // Only the low byte of the word carries the bool; the upper bytes are masked off and cannot
  // affect the result.
  bool BoolOn(uint32_t output) const { return (On(output).at(0).words[0] & 0xFF) != 0; }

  test::InstanceWorld world;
  zyn::Instance& hero = Place(700, 0, 0, 0);
  ScriptedViewRender render;
  zyn::ScopedService<zyn::PlayerViewRender> useRender{zyn::PlayerViewRenderSlot(), render};
  OriginCamera camera;
  zyn::ScopedService<zyn::PlayerCameraService> useCamera{zyn::PlayerCameraServiceSlot(), camera};
};

// Record of node 130: player, point, keep inside, margins left, right, top, bottom, normalised.
Record TargetScreenRecord(uint32_t player, bool keepInside, bool normalised) {
  // The bytes of the point, between the player id and the flag at 16, are not written, since the
  // scripted render ignores the point anyway. The four margins differ, so a mix-up of sides would
  // show in the result.
  return Record().U32(0, player).U8(16, keepInside ? 1 : 0).F32(20, 10).F32(24, 20).F32(28, 30).F32(32, 40).U8(
      36, normalised ? 1 : 0);
}

TEST_F(PlayerScreenNodesTest, TargetScreenPositionsWithAndWithoutKeepingInside) {
  struct Case {
    const char* what;
    zyn::Vector3 screen;
    bool keepInside, normalised;
    bool inFront, onScreen;
    float x, y;
  };
  // With margins 10, 20, 30 and 40, a kept x of -300 becomes 0 + 10 = 10 and a kept y of 900
  // becomes 448 - 40 = 408. The on-screen output stays false in both, because it tells of the
  // point before it was moved.
  const Case cases[] = {
      {"the centre", {256, 224, 100, 0}, false, false, true, true, 256, 224},
      {"the centre, normalised", {256, 224, 100, 0}, false, true, true, true, 0.5f, 0.5f},
      {"off to the left, not kept: unchanged", {-300, 224, 100, 0}, false, false, true, false, -300, 224},
      {"off to the left, kept: the border plus the left margin", {-300, 224, 100, 0}, true, false, true, false, 10, 224},
      {"off the bottom, kept: the border less the bottom margin", {256, 900, 100, 0}, true, false, true, false, 256,
       448 - 40},
  };
  Build(130, TargetScreenRecord(700, false, false), 9, 4);
  for (const Case& c : cases) {
    // Each case starts from a fresh node, and the exact output list below holds only if nothing is
    // left over from the case before.
    Rebuild(130, TargetScreenRecord(700, c.keepInside, c.normalised), 9, 4);
    render.screen = c.screen;
    Write(0, AGValue::Signal());
    Drain();
    EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 1, 2, 3})) << c.what;
    EXPECT_EQ(BoolOn(0), c.inFront) << c.what;
    EXPECT_EQ(BoolOn(1), c.onScreen) << c.what;
    EXPECT_NEAR(FloatOn(2), c.x, 1e-3f) << c.what;
    EXPECT_NEAR(FloatOn(3), c.y, 1e-3f) << c.what;
  }
  // This instance is in the world but was never given to the player list, unlike the hero.
  Place(701, 0, 0, 0);
  Rebuild(130, TargetScreenRecord(701, false, false), 9, 4);
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_TRUE(sent.empty()) << "not a player: nothing";
}

TEST_F(PlayerScreenNodesTest, AMarkerAtTheCentreOfHerViewIsAtHalfAndHalf) {
  Place(710, 4, 5, 6);
  // The marker's owner is at offset 0 and the viewer at offset 4. The owner stands away from the
  // origin with three different coordinates, so a swapped axis would be noticed.
  Build(189, Record().U32(0, 710).U32(4, 700).Size(12), 3, 3);
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 1, 2}));
  ASSERT_EQ(On(0).size(), 1u);
  EXPECT_EQ(On(0)[0].AsFloat(0), 4.0f) << "a missing marker stands at its owner";
  EXPECT_EQ(On(0)[0].AsFloat(1), 5.0f);
  EXPECT_EQ(On(0)[0].AsFloat(2), 6.0f);
  EXPECT_FLOAT_EQ(FloatOn(1), 0.5f);
  EXPECT_FLOAT_EQ(FloatOn(2), 0.5f);

  render.screen = {0.0f, 448.0f, 100.0f, 0.0f};
  // FloatOn reads the first value sent, so without this the checks would see the centre reading
  // again.
  Clear();
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_FLOAT_EQ(FloatOn(1), 0.0f) << "the left edge";
  EXPECT_FLOAT_EQ(FloatOn(2), 1.0f) << "the bottom edge";

  // Now the viewer is the owner itself, which exists in the world but has no player entry.
  Rebuild(189, Record().U32(0, 710).U32(4, 710).Size(12), 3, 3);
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_TRUE(sent.empty()) << "the viewer is not a player";
}

TEST_F(PlayerScreenNodesTest, VisibilityFromHerCameraByViewAndMode) {
  Place(720, 0, 100, 0);   // ahead of the default view
  Place(721, 0, -100, 0);  // behind it
  struct Case {
    const char* what;
    uint32_t mode, target;
    bool answers, visible;
  };
  const Case cases[] = {
      {"ahead, nothing between", 0, 720, true, true},
      {"ahead, mode 8", 8, 720, true, true},
      {"behind the camera", 1, 721, true, false},
      {"a mode without a mask", 9, 720, false, false},
  };
  Build(143, Record().U32(0, 0).U32(4, 720).U32(8, 700), 3, 2);
  for (const Case& c : cases) {
    Rebuild(143, Record().U32(0, c.mode).U32(4, c.target).U32(8, 700), 3, 2);
    Write(0, AGValue::Signal());
    Drain();
    // Sending nothing and sending false are different results: an unknown mode stays silent, while
    // a target behind the camera is answered with false.
    if (!c.answers) {
      EXPECT_TRUE(sent.empty()) << c.what;
      continue;
    }
    ASSERT_EQ(Outputs(), (std::vector<uint32_t>{0})) << c.what;
    EXPECT_EQ(BoolOn(0), c.visible) << c.what;
  }
  // Mode and target are those of the first case that answered, so only the change of viewer can
  // silence the node.
  Rebuild(143, Record().U32(0, 0).U32(4, 720).U32(8, 720), 3, 2);
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_TRUE(sent.empty()) << "a viewer that is not a player";
}

}  // namespace
}  // namespace nodetest
