// The zipline rope through her limbs: requested points catch the drawn rope (or the limb
// itself while nothing holds it), caught points ride along and ease to their limbs, released
// points ease back onto the rope and snap on, and the drawable is bent through them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "engine/core/memory/MemorySystem.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/world/markup/Markup.h"
#include "game/physics/components/RopeRenderable.h"
#include "game/player/Player.h"
#include "game/player/handlers/attach/RopeRenderer.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/support/MarkupFixtures.h"

namespace rope_limb_points_test {

using test_activities::ActivityRig;
using test_activities::Near;
using zyn::RopePoint;
using zyn::Vector3;

constexpr uint32_t kLimbs = 3;
constexpr float kEaseStep = 2.0f;

float Bits(int32_t n) {
  float f;
  std::memcpy(&f, &n, sizeof f);
  return f;
}

zyn::RopeRenderable* MakeRope(zyn::Instance*) { return new zyn::RopeRenderable; }

/// The rope point table's entry: the limb's transform matrix, then its catch radius.
struct LimbEntry {
  uint8_t kind, reserved;
  uint16_t matrix;
  float catchRadius;
  uint8_t rest[4];
};
static_assert(sizeof(LimbEntry) == 12);

// What the cable's rope is drawn with (opaque to the player).
const uint8_t g_appearance[16] = {};

// She rides a level cable from (0, 0, 100) to (100, 0, 100), in the middle of its only
// segment, with three limbs whose positions are her transform matrices 0 to 2.
class RopeLimbs : public ::testing::Test {
 protected:
  RopeLimbs()
      : table(static_cast<LimbEntry*>(zyn::GameHeap().Alloc(kLimbs * sizeof(LimbEntry), zyn::kMemMisc))),
        rig({{4820, Bits(kLimbs)},
             {4816, Bits(static_cast<int32_t>(reinterpret_cast<uintptr_t>(table)))},
             {4824, kEaseStep}}),
        block({{0, 0, 100, 0}, {100, 0, 100, 0}}, 7),
        cable(test::MarkupOver(block, 0)) {
    zyn::SetRopeRenderableFactory(&MakeRope);
    for (uint32_t i = 0; i < kLimbs; ++i) table[i] = {1, 0, static_cast<uint16_t>(i), 5.0f, {}};
    transform = zyn::TransformComponent::Of(rig.hero);
    if (transform == nullptr) transform = zyn::TransformComponent::Create(*rig.hero);
    rig.player->candidateTarget.markup = &cable;
    rig.player->attachParameter = 0.5f;
    block.Data().extra = g_appearance;
    rig.clock.step = 1.0f;
    rope().Create(rig.hero);
  }
  ~RopeLimbs() override {
    transform->current = nullptr;
    transform->matrixCount = 0;
    rope().Release();
    zyn::SetRopeRenderableFactory(nullptr);
    zyn::GameHeap().Free(table);
    // Freed with the test, so a later test's instance in this slot can have its own.
    zyn::TransformComponentTable().Remove(transform);
  }
  zyn::RopeRenderer& rope() { return rig.player->ropeRenderer; }
  void PlaceLimbs(const Vector3 (&at)[kLimbs]) {
    for (uint32_t i = 0; i < kLimbs; ++i) {
      limbs[i] = {};
      limbs[i].m[3][0] = at[i].x;
      limbs[i].m[3][1] = at[i].y;
      limbs[i].m[3][2] = at[i].z;
    }
    transform->SetMatrices(limbs, kLimbs);
  }

  LimbEntry* table;
  ActivityRig rig;
  test::MarkupDataBlock block;
  zyn::Markup cable;
  zyn::TransformComponent* transform = nullptr;
  zyn::Matrix limbs[kLimbs] = {};
};

TEST_F(RopeLimbs, ARequestCatchesTheDrawnRopeWithinTheLimbsReach) {
  enum Other : uint8_t { kNone, kHeld, kReleasing };
  struct Case {
    const char* what;
    Vector3 limb;       // limb 0, which asks to catch the rope
    Other other;        // limb 1's point
    Vector3 otherAt;    // limb 1 (and its point)
    bool caught;
    uint8_t catching;
    Vector3 at;
  };
  const Case cases[] = {
      {"nothing holds the rope: at the limb, no easing", {20, 0, 130, 0}, kNone, {}, true, 0, {20, 0, 130, 0}},
      {"a releasing point holds nothing", {20, 0, 130, 0}, kReleasing, {50, 0, 100, 0}, true, 0, {20, 0, 130, 0}},
      {"within reach of the straight rope", {20, 0, 103, 0}, kHeld, {50, 0, 100, 0}, true, 1, {20, 0, 100, 0}},
      {"on the piece bent down to a held point", {25, 0, 75, 0}, kHeld, {50, 0, 50, 0}, true, 1, {25, 0, 75, 0}},
      {"beyond its reach of every piece", {20, 0, 110, 0}, kHeld, {50, 0, 100, 0}, false, 0, {}},
      {"near the piece rising from a held point", {75, 0, 72, 0}, kHeld, {50, 0, 50, 0}, true, 1, {73.5f, 0, 73.5f, 0}},
  };
  for (const Case& c : cases) {
    PlaceLimbs({c.limb, c.otherAt, {0, 50, 0, 0}});
    std::fill(rope().points.begin(), rope().points.end(), RopePoint{});
    rope().points[0].holdRequested = 1;
    rope().points[1] = {c.otherAt, c.other == kHeld, 0, 0, c.other == kReleasing};
    rope().UpdateLimbPoints();
    const RopePoint& p = rope().points[0];
    EXPECT_EQ(p.valid, c.caught ? 1 : 0) << c.what;
    EXPECT_EQ(p.holdRequested, c.caught ? 0 : 1) << c.what;  // a miss stays pending
    EXPECT_EQ(p.catching, c.catching) << c.what;
    if (c.caught) {
      EXPECT_TRUE(Near(p.position, c.at, 1e-3f)) << c.what;
    }
  }
}

TEST_F(RopeLimbs, ACaughtPointRidesAlongThenEasesToItsLimb) {
  struct Case {
    const char* what;
    float frame;
    Vector3 from;
    Vector3 to;
    uint8_t catching;
  };
  // She moves 3 along the cable each update; the limb is at (30, 0, 100).
  const Case cases[] = {
      {"carried 3, then eased one step", 1.0f, {20, 0, 100, 0}, {25, 0, 100, 0}, 1},
      {"the step scales with the frame", 0.5f, {20, 0, 100, 0}, {24, 0, 100, 0}, 1},
      {"within one step after the carry: onto the limb", 1.0f, {25, 0, 100, 0}, {30, 0, 100, 0}, 0},
  };
  for (const Case& c : cases) {
    PlaceLimbs({{30, 0, 100, 0}, {60, 0, 90, 0}, {0, 50, 0, 0}});
    rig.clock.step = c.frame;
    rope().storedAttachPoint = {40, 0, 100, 0};
    rig.player->attachPoint = {43, 0, 100, 0};
    rope().points[0] = {c.from, 1, 0, 1, 0};
    rope().points[1] = {{1, 1, 1, 0}, 1, 0, 0, 0};  // held, not catching: on its limb at once
    rope().UpdateLimbPoints();
    EXPECT_TRUE(Near(rope().points[0].position, c.to, 1e-4f)) << c.what;
    EXPECT_EQ(rope().points[0].catching, c.catching) << c.what;
    EXPECT_TRUE(Near(rope().points[1].position, {60, 0, 90, 0})) << c.what;
    EXPECT_TRUE(Near(rope().storedAttachPoint, {43, 0, 100, 0})) << c.what;
  }
}

TEST_F(RopeLimbs, TheRopeIsBentThroughItsPointsAndReleasedOnesEaseBack) {
  PlaceLimbs({{0, 50, 0, 0}, {0, 50, 0, 0}, {0, 50, 0, 0}});
  const zyn::RopeRenderable& drawn = *rope().drawable;
  const int hidden = drawn.commits;  // made hidden
  // Nothing held: the straight segment, shown with the cable's appearance.
  rope().BendRope();
  ASSERT_EQ(drawn.polyline.size(), 2u);
  EXPECT_TRUE(Near(drawn.polyline[0], {0, 0, 100, 0}));
  EXPECT_TRUE(Near(drawn.polyline[1], {100, 0, 100, 0}));
  EXPECT_EQ(drawn.visible, 1);
  EXPECT_EQ(drawn.commits, hidden + 1);
  EXPECT_EQ(drawn.ropeData, static_cast<const void*>(g_appearance));

  // Held points in any limb order are drawn along the cable; a releasing one far from the
  // rope between its neighbours moves one step toward it and keeps releasing.
  rope().points[0] = {{70, 0, 90, 0}, 1, 0, 0, 0};
  rope().points[1] = {{30, 0, 90, 0}, 1, 0, 0, 0};
  rope().points[2] = {{50, 0, 80, 0}, 0, 0, 0, 1};
  rope().BendRope();
  ASSERT_EQ(drawn.polyline.size(), 5u);
  const Vector3 bent[] = {{0, 0, 100, 0}, {30, 0, 90, 0}, {50, 0, 82, 0}, {70, 0, 90, 0}, {100, 0, 100, 0}};
  for (uint32_t k = 0; k < 5; ++k) EXPECT_TRUE(Near(drawn.polyline[k], bent[k])) << k;
  EXPECT_EQ(rope().points[2].releasing, 1);

  // Within one step of the rope it snaps on and stops releasing in that frame.
  rope().points[2].position = {50, 0, 88.5f, 0};
  rope().BendRope();
  EXPECT_TRUE(Near(drawn.polyline[2], {50, 0, 90, 0}));
  EXPECT_EQ(rope().points[2].releasing, 0);
  rope().BendRope();
  EXPECT_EQ(drawn.polyline.size(), 4u);  // released: no longer drawn through

  // Without an appearance nothing is drawn.
  block.Data().extra = nullptr;
  rope().BendRope();
  EXPECT_EQ(drawn.commits, hidden + 4);
}

TEST_F(RopeLimbs, CollectsTheNearestPointsAlongTheCableAndCountsTheHeldOnes) {
  rope().points[0] = {{80, 0, 100, 0}, 1, 0, 0, 0};
  rope().points[1] = {{10, 0, 100, 0}, 0, 0, 0, 1};  // releasing: collected, not pending
  rope().points[2] = {{40, 0, 100, 0}, 1, 0, 0, 0};
  Vector3 out[2];
  uint32_t pending = 99;
  ASSERT_EQ(rope().CollectSortedPoints(out, 2, {0, 0, 100, 0}, {5, 0, 0, 0}, &pending), 2u);
  EXPECT_TRUE(Near(out[0], {10, 0, 100, 0}));
  EXPECT_TRUE(Near(out[1], {40, 0, 100, 0}));
  EXPECT_EQ(pending, 2u);
  rope().owner = nullptr;
  EXPECT_EQ(rope().CollectSortedPoints(out, 2, {0, 0, 100, 0}, {1, 0, 0, 0}, &pending), 0u);
  EXPECT_EQ(pending, 0u);
  rope().owner = rig.hero;
}

// Her frame moves the limb points; her step after physics bends the rope, offline with the
// renderer active only.
TEST_F(RopeLimbs, HerStepAfterPhysicsBendsTheRopeOnlyOfflineWithTheRendererActive) {
  PlaceLimbs({{20, 0, 130, 0}, {0, 50, 0, 0}, {0, 50, 0, 0}});
  rope().points[0].holdRequested = 1;
  const int hidden = rope().drawable->commits;  // made hidden
  rig.p.rig.neighbours.offline = false;
  rope().active = 1;
  zyn::StepZiplineRope(*rig.player);
  rig.player->UpdateType7Target();
  EXPECT_EQ(rope().points[0].valid, 1);  // the limbs follow online too
  EXPECT_EQ(rope().drawable->commits, hidden);
  rig.p.rig.neighbours.offline = true;
  rope().active = 0;
  zyn::StepZiplineRope(*rig.player);
  rig.player->UpdateType7Target();
  EXPECT_EQ(rope().drawable->commits, hidden);
  rope().active = 1;
  zyn::StepZiplineRope(*rig.player);
  EXPECT_EQ(rope().drawable->commits, hidden) << "her frame draws nothing";
  rig.player->UpdateType7Target();
  EXPECT_EQ(rope().drawable->commits, hidden + 1);
  EXPECT_EQ(rope().drawable->polyline.size(), 3u);
  block.Data().type = 8;  // a rail is no zipline: her limbs leave the rope alone
  PlaceLimbs({{25, 0, 130, 0}, {0, 50, 0, 0}, {0, 50, 0, 0}});
  zyn::StepZiplineRope(*rig.player);
  rig.player->UpdateType7Target();
  EXPECT_TRUE(Near(rope().points[0].position, {20, 0, 130, 0}));
  EXPECT_EQ(rope().drawable->commits, hidden + 1);
}

}  // namespace rope_limb_points_test
