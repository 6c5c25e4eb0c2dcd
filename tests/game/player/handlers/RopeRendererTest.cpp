// The player's rope renderer: made with a hidden drawable and her record's points (kept
// within its room), reset by entry 57 on a zipline only and offline only, cleared on exit,
// and its points answered only while they hold a position.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/world/markup/Markup.h"
#include "game/physics/components/RopeRenderable.h"
#include "game/player/Player.h"
#include "game/player/handlers/RopeRenderer.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/support/MarkupFixtures.h"

namespace rope_renderer_test {

using test_activities::ActivityRig;
using test_activities::BoundHandler;
using test_activities::Near;
using test_activities::Role;

float Bits(int32_t n) {
  float f;
  std::memcpy(&f, &n, sizeof f);
  return f;
}

int g_destroyed = 0;
class CountedRope final : public zyn::RopeRenderable {
 public:
  void SetVisible(int on) override { visible = on; }
  void Commit() override { ++commits; }
  void Destroy() override {
    ++g_destroyed;
    delete this;
  }
};
zyn::RopeRenderable* MakeRope(zyn::Instance*) { return new CountedRope; }

class RopeRenderer : public ::testing::Test {
 protected:
  void SetUp() override {
    g_destroyed = 0;
    zyn::SetRopeRenderableFactory(&MakeRope);
  }
  void TearDown() override { zyn::SetRopeRenderableFactory(nullptr); }
};

TEST_F(RopeRenderer, ResetOnAZiplineAndClearOnExit) {
  EXPECT_EQ(BoundHandler(0, 57, Role::kEnter), &zyn::RopeRenderer_Toggle_Enter);
  EXPECT_EQ(BoundHandler(0, 57, Role::kExit), &zyn::RopeRenderer_Toggle_Exit);
  {
    ActivityRig rig({{4820, Bits(3)}, {4616, 2.5f}});
    zyn::RopeRenderer& rope = rig.player->ropeRenderer;
    test::MarkupDataBlock block({{0, 0, 100, 0}, {100, 0, 50, 0}});
    zyn::Markup ledge = test::MarkupOver(block, 0);
    rig.player->candidateTarget.markup = &ledge;
    zyn::RopeRenderer_Toggle_Enter(rig.sc);  // not a zipline: nothing made
    EXPECT_EQ(rope.owner, nullptr);
    block.Data().type = 7;
    rig.p.rig.neighbours.offline = false;
    zyn::RopeRenderer_Toggle_Enter(rig.sc);  // online: nothing either
    EXPECT_EQ(rope.owner, nullptr);
    rig.p.rig.neighbours.offline = true;
    rig.clock.playMs = 1234;
    zyn::RopeRenderer_Toggle_Enter(rig.sc);
    EXPECT_EQ(rope.owner, rig.hero);
    ASSERT_EQ(rope.points.size(), 3u);
    EXPECT_EQ(rope.timeStamp, 1234u);
    EXPECT_FLOAT_EQ(rope.trackerStart, 2.5f);
    EXPECT_EQ(rope.index, -1);
    ASSERT_NE(rope.drawable, nullptr);
    EXPECT_EQ(rope.drawable->visible, 0);
    rope.points[1] = {{1, 2, 3, 0}, 1};
    zyn::Vector3 p;
    EXPECT_TRUE(rope.GetPoint(&p, 1));
    EXPECT_TRUE(Near(p, {1, 2, 3, 0}));
    EXPECT_FALSE(rope.GetPoint(&p, 0));  // holds no position
    EXPECT_FALSE(rope.GetPoint(&p, 3));  // past the points
    EXPECT_FALSE(rope.GetPoint(&p, -1));
    rope.drawable->SetVisible(1);
    rope.active = 1;
    zyn::RopeRenderer_Toggle_Exit(rig.sc);
    EXPECT_EQ(rope.drawable->visible, 0);
    EXPECT_EQ(rope.active, 0);
    EXPECT_FALSE(rope.GetPoint(&p, 1));
  }
  EXPECT_EQ(g_destroyed, 1);  // her drawable goes with her
}

TEST_F(RopeRenderer, PointCountStaysWithinItsRoom) {
  struct Case {
    int32_t asked;
    size_t kept;
  };
  const Case cases[] = {{-4, 0}, {0, 0}, {10, 10}, {100000, zyn::RopeRenderer::kMaxPoints}};
  for (const Case& c : cases) {
    ActivityRig rig({{4820, Bits(c.asked)}});
    rig.player->ropeRenderer.Create(rig.hero);
    EXPECT_EQ(rig.player->ropeRenderer.points.size(), c.kept) << c.asked;
  }
}

}  // namespace rope_renderer_test
