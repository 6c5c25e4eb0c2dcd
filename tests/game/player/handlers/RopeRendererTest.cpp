// The player's rope renderer: made with a hidden drawable and her record's points (kept
// within its room), reset by entry 57 on a zipline only and offline only, cleared on exit,
// and its points answered only while they hold a position.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/memory/MemorySystem.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/world/markup/Markup.h"
#include "game/physics/components/RopeRenderable.h"
#include "game/player/Player.h"
#include "game/player/handlers/attach/RopeRenderer.h"
#include "game/player/services/world/PlayerMarkupNotices.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/support/MarkupFixtures.h"

namespace rope_renderer_test {

using test_activities::ActivityRig;
using test_activities::Bits;
using test_activities::BoundHandler;
using test_activities::Near;
using test_activities::Role;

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

// The markup manager's notices the exit gives.
class RecordingRopeNotices final : public zyn::PlayerMarkupNotices {
 public:
  void NotifyMarkupObject(const zyn::Markup& markup, uint32_t flag) override { heard.push_back({&markup, flag}); }
  void SetTouched(zyn::Instance&, const zyn::Markup&, bool) override {}
  std::vector<std::pair<const zyn::Markup*, uint32_t>> heard;
};

TEST_F(RopeRenderer, ExitNoticesHerMarkupOrElseHerLastOne) {
  RecordingRopeNotices notices;
  zyn::ScopedService<zyn::PlayerMarkupNotices> use(zyn::PlayerMarkupNoticesSlot(), notices);
  ActivityRig rig({{4820, Bits(2)}});
  test::MarkupDataBlock block({{0, 0, 100, 0}, {100, 0, 50, 0}}), other({{0, 0, 0, 0}, {10, 0, 0, 0}});
  zyn::Markup cable = test::MarkupOver(block, 0);
  zyn::Markup last = test::MarkupOver(other, 0);
  rig.player->lastAttachedMarkup = &last;
  rig.player->candidateTarget.markup = &cable;
  zyn::RopeRenderer_Toggle_Exit(rig.sc);
  rig.player->candidateTarget.markup = nullptr;
  zyn::RopeRenderer_Toggle_Exit(rig.sc);
  rig.player->lastAttachedMarkup = nullptr;
  zyn::RopeRenderer_Toggle_Exit(rig.sc);  // no markup at all: no notice
  rig.p.rig.neighbours.offline = false;
  rig.player->candidateTarget.markup = &cable;
  zyn::RopeRenderer_Toggle_Exit(rig.sc);  // online: nothing
  ASSERT_EQ(notices.heard.size(), 2u);
  EXPECT_EQ(notices.heard[0].first, &cable);
  EXPECT_EQ(notices.heard[0].second, 1u);
  EXPECT_EQ(notices.heard[1].first, &last);
}

// Entry 57's Update tells a zipline's object once per activation, offline only; any other
// markup changes nothing, not even the active byte.
TEST_F(RopeRenderer, UpdateNoticesAZiplineOncePerActivation) {
  EXPECT_EQ(BoundHandler(0, 57, Role::kUpdate), &zyn::RopeRenderer_NotifyZipline);
  RecordingRopeNotices notices;
  zyn::ScopedService<zyn::PlayerMarkupNotices> use(zyn::PlayerMarkupNoticesSlot(), notices);
  ActivityRig rig;
  test::MarkupDataBlock block({{0, 0, 100, 0}, {100, 0, 50, 0}});
  zyn::Markup cable = test::MarkupOver(block, 0);
  rig.player->candidateTarget.markup = &cable;
  zyn::RopeRenderer_NotifyZipline(rig.sc);
  EXPECT_EQ(rig.player->ropeRenderer.active, 0) << "not a zipline";
  block.Data().type = 7;
  rig.p.rig.neighbours.offline = false;
  zyn::RopeRenderer_NotifyZipline(rig.sc);
  EXPECT_EQ(rig.player->ropeRenderer.active, 0) << "online";
  rig.p.rig.neighbours.offline = true;
  zyn::RopeRenderer_NotifyZipline(rig.sc);
  zyn::RopeRenderer_NotifyZipline(rig.sc);
  EXPECT_EQ(rig.player->ropeRenderer.active, 1);
  ASSERT_EQ(notices.heard.size(), 1u);
  EXPECT_EQ(notices.heard[0].first, &cable);
  EXPECT_EQ(notices.heard[0].second, 0u);
}

// A point without a stored position comes from the source the record's table names: a
// transform matrix by index (kinds 0 and 1); a segment or marker she lacks gives no point.
TEST_F(RopeRenderer, PointsWithoutAPositionComeFromTheirSource) {
  struct Entry {
    uint8_t kind, reserved;
    uint16_t value;
    uint8_t rest[8];
  };
  static_assert(sizeof(Entry) == 12);
  auto* table = static_cast<Entry*>(zyn::GameHeap().Alloc(4 * sizeof(Entry), zyn::kMemMisc));
  table[0] = {0, 0, 1, {}};                                     // kind 0: matrix 1
  table[1] = {1, 0, 0, {}};                                     // kind 1: matrix 0
  table[2] = {0, 0, static_cast<uint16_t>(-5), {}};             // kind 0, negative: segment key 5
  table[3] = {1, 0, 9, {}};                                     // kind 1: a matrix she lacks
  const auto word = static_cast<int32_t>(reinterpret_cast<uintptr_t>(table));
  ActivityRig rig({{4820, Bits(4)}, {4816, Bits(word)}});
  zyn::TransformComponent* transform = zyn::TransformComponent::Of(rig.hero);
  if (transform == nullptr) transform = zyn::TransformComponent::Create(*rig.hero);
  ASSERT_NE(transform, nullptr);
  // Freed with the test, so a later test's instance in this slot can have its own.
  struct Release {
    zyn::TransformComponent* component;
    ~Release() { zyn::TransformComponentTable().Remove(component); }
  } release{transform};
  zyn::Matrix bones[2] = {};
  bones[0].m[3][0] = 7.0f;
  bones[1].m[3][2] = 140.0f;
  transform->SetMatrices(bones, 2);
  zyn::RopeRenderer& rope = rig.player->ropeRenderer;
  rope.Create(rig.hero);
  zyn::Vector3 p;
  ASSERT_TRUE(rope.GetPoint(&p, 0));
  EXPECT_TRUE(Near(p, {0, 0, 140, 0}));
  ASSERT_TRUE(rope.GetPoint(&p, 1));
  EXPECT_TRUE(Near(p, {7, 0, 0, 0}));
  EXPECT_FALSE(rope.GetPoint(&p, 2));  // no segment of that key: no point
  EXPECT_FALSE(rope.GetPoint(&p, 3));
  rope.points[3] = {{1, 1, 1, 0}, 1};  // a stored position wins
  ASSERT_TRUE(rope.GetPoint(&p, 3));
  EXPECT_TRUE(Near(p, {1, 1, 1, 0}));
  transform->current = nullptr;
  transform->matrixCount = 0;
  rope.Release();
  zyn::GameHeap().Free(table);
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

// The zipline sag: growth 5 a frame, scale 2, fade 20 at each end, table 10, 20, ... 99 at 88
// degrees. She rides a level 100-long cable in its middle.
class ZiplineSag : public ::testing::Test {
 protected:
  ZiplineSag() : rig(Tuning()), block({{0, 0, 100, 0}, {100, 0, 100, 0}}, 7), cable(test::MarkupOver(block, 0)) {
    rig.player->candidateTarget.markup = &cable;
    rig.player->attachDirection = {1, 0, 0, 0};
    rig.player->attachParameter = 0.5f;
    rope().owner = rig.hero;
    rig.clock.step = 1.0f;
  }
  static test_activities::Tuning Tuning() {
    test_activities::Tuning t = {{4616, 0.0f}, {4620, 5.0f}, {4624, 2.0f}, {4808, 20.0f}};
    for (uint32_t i = 0; i < 44; ++i) t.push_back({4628 + 4 * i, 10.0f * static_cast<float>(i + 1)});
    t.push_back({4628 + 4 * 44, 99.0f});
    return t;
  }
  zyn::RopeRenderer& rope() { return rig.player->ropeRenderer; }
  ActivityRig rig;
  test::MarkupDataBlock block;
  zyn::Markup cable;
};

TEST_F(ZiplineSag, WaitsOutTheDelayThenGrowsByAtMostTheRate) {
  rope().trackerStart = 2.0f;
  rope().UpdateZiplineSag();
  rope().UpdateZiplineSag();
  EXPECT_FLOAT_EQ(rope().trackerStart, 0.0f);
  EXPECT_FLOAT_EQ(rope().trackerEnd, 0.0f);  // the frame the delay ran out does nothing else
  // With the delay at exactly 0 it starts the same frame: 5, 10, 15, 20, then held at 2 x 10.
  const float depths[] = {5.0f, 10.0f, 15.0f, 20.0f, 20.0f};
  for (float d : depths) {
    rope().UpdateZiplineSag();
    EXPECT_FLOAT_EQ(rope().trackerEnd, d);
    EXPECT_TRUE(Near(rope().vector, {0, 0, -d, 0}));  // straight down below a level cable
  }
  // It shrinks at once.
  rope().trackerEnd = 50.0f;
  rope().UpdateZiplineSag();
  EXPECT_FLOAT_EQ(rope().trackerEnd, 20.0f);
}

TEST_F(ZiplineSag, FadesNearTheEndsAndFollowsTheSlope) {
  struct Case {
    const char* what;
    float parameter;
    zyn::Vector3 direction;
    float depth;
  };
  const float c89 = std::cos(89.0f * 0.017453292f), s89 = std::sin(89.0f * 0.017453292f);
  const float c1 = std::cos(1.0f * 0.017453292f), s1 = std::sin(1.0f * 0.017453292f);
  const Case cases[] = {
      {"10 from the start: half", 0.1f, {1, 0, 0, 0}, 10.0f},
      {"5 from the end: a quarter", 0.95f, {1, 0, 0, 0}, 5.0f},
      {"at 0 no fade", 0.0f, {1, 0, 0, 0}, 20.0f},
      {"at 1 no fade", 1.0f, {1, 0, 0, 0}, 20.0f},
      {"beyond no fade", 1.5f, {1, 0, 0, 0}, 20.0f},
      {"1 degree: between entries 0 and 1", 0.5f, {c1, 0, s1, 0}, 30.0f},
      {"89 degrees: the last entry", 0.5f, {c89, 0, s89, 0}, 198.0f},
  };
  for (const Case& c : cases) {
    rig.player->attachParameter = c.parameter;
    rig.player->attachDirection = c.direction;
    rope().trackerEnd = 1000.0f;
    rope().UpdateZiplineSag();
    EXPECT_NEAR(rope().trackerEnd, c.depth, 1e-3f) << c.what;
  }
  // The offset lies across the sloping cable, in its vertical plane, downward.
  EXPECT_NEAR(zyn::Dot3(rope().vector, {c89, 0, s89, 0}), 0.0f, 1e-3f);
  EXPECT_LT(rope().vector.z, 0.0f);
}

// After physics her zipline step works out the sag (offline, on a zipline, the renderer
// active); her next frame moves her by it.
TEST_F(ZiplineSag, TheStepAfterPhysicsSagsTheRopeAndHerNextFrameMovesHerByIt) {
  rig.hero->position = {50, 0, 100, 0};
  rig.player->UpdateType7Target();  // the renderer is not active
  EXPECT_FLOAT_EQ(rope().trackerEnd, 0.0f);
  rope().active = 1;
  rig.p.rig.neighbours.offline = false;
  rig.player->UpdateType7Target();  // online the step never runs
  EXPECT_FLOAT_EQ(rope().trackerEnd, 0.0f);
  rig.p.rig.neighbours.offline = true;
  rig.player->UpdateType7Target();
  EXPECT_FLOAT_EQ(rope().trackerEnd, 5.0f);
  EXPECT_TRUE(Near(rig.hero->position, {50, 0, 100, 0})) << "the step after physics moves nothing";
  zyn::StepZiplineRope(*rig.player);
  EXPECT_TRUE(Near(rig.hero->position, {50, 0, 95, 0}));
  EXPECT_TRUE(Near(rig.player->GetSourceVector(1), {0, 0, -5, 0}));
  block.Data().type = 8;  // a rail is no zipline
  rig.player->UpdateType7Target();
  zyn::StepZiplineRope(*rig.player);
  EXPECT_FLOAT_EQ(rope().trackerEnd, 5.0f);
  EXPECT_TRUE(Near(rig.hero->position, {50, 0, 95, 0}));
  block.Data().type = 7;
  rig.player->candidateTarget.markup = nullptr;  // no target
  rig.player->UpdateType7Target();
  EXPECT_FLOAT_EQ(rope().trackerEnd, 5.0f);
}

}  // namespace rope_renderer_test
