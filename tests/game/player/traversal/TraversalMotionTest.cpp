// The motion a traversal search follows her along: moving, her own velocity and its
// direction; taking off from rest, her jump tuning's launch along the predicted heading; at
// rest otherwise, a path that stands and scores that look along the heading. The host's
// context takes it, and a standing jump's scores then favour what lies along her launch.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/activities/movement/JumpTuning.h"
#include "game/player/motion/PlayerForceTable.h"
#include "game/player/traversal/TraversalHost.h"
#include "game/player/traversal/motion/TraversalMotion.h"
#include "game/player/traversal/search/TraversalSearch.h"
#include "tests/game/player/statecontrol/PlayerStateControlRig.h"
#include "tests/game/player/traversal/ScriptedTraversalHost.h"

namespace traversal_motion_test {

using zyn::Vector3;

constexpr float kPi = 3.14159265f;

bool Near(const Vector3& a, const Vector3& b, float tolerance = 1e-4f) {
  return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance;
}

TEST(TraversalMotionTest, SheFollowsHerVelocityOrHerJumpsLaunchOrHerHeading) {
  const zyn::JumpTuning jump = {1, 0.0f, 4.0f, 20.0f, 1, -1.79f};
  const float s = 1.0f / std::sqrt(2.0f);
  struct Case {
    const char* what;
    Vector3 velocity;
    float heading;
    bool jumping;
    Vector3 path, direction;
  } cases[] = {
      {"walking: her own velocity and its way", {3, 0, 0, 0}, 1.0f, false, {3, 0, 0, 0}, {1, 0, 0, 0}},
      {"a running jump keeps her velocity", {0, -2, 2, 0}, 0.0f, true, {0, -2, 2, 0}, {0, -s, s, 0}},
      {"a standing jump facing east: the launch forward and up", {}, kPi / 2, true, {4, 0, 20, 0},
       {4 / std::sqrt(416.0f), 0, 20 / std::sqrt(416.0f), 0}},
      {"a standing jump facing north", {}, kPi, true, {0, 4, 20, 0}, {0, 4 / std::sqrt(416.0f), 20 / std::sqrt(416.0f), 0}},
      {"a drift below rest takes off by the launch", {0.001f, 0, 0, 0}, 0.0f, true, {0, -4, 20, 0},
       {0, -4 / std::sqrt(416.0f), 20 / std::sqrt(416.0f), 0}},
      {"at rest and not jumping: a standing path, scores along the heading", {}, kPi / 2, false, {}, {1, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const zyn::TraversalMotion motion =
        zyn::TraversalSearch::PredictMotion(c.velocity, c.heading, c.jumping ? &jump : nullptr);
    EXPECT_EQ(motion.heading, c.heading) << c.what;
    EXPECT_TRUE(Near(motion.velocity, c.path)) << c.what << ": " << motion.velocity.x << " " << motion.velocity.y << " "
                                               << motion.velocity.z;
    EXPECT_TRUE(Near(motion.direction, c.direction)) << c.what << ": " << motion.direction.x << " "
                                                     << motion.direction.y << " " << motion.direction.z;
  }
}

// Born, she has taken one frame of gravity; standing on the quay she has none.
void StandStill(zyn::Player& player) {
  player.forceTable.SetBodyVelocity({0.0f, 0.0f, 0.0f, 0.0f}, zyn::PlayerForceTable::kFrameWorld, "test");
}

constexpr const char* kJumper = R"(id 12
record player
control definition default=0
control state
control   value 103 record 1 0.0 4.0 20.0 1 -1.79
)";

constexpr const char* kStander = R"(id 12
record player
control definition default=0
control state
)";

TEST(TraversalMotionTest, HerSearchContextStartsHerPathWithTheMotionHerJumpPredicts) {
  test::PlayerStateControlRig p{kJumper};
  zyn::PlayerTraversalHost host;
  p.hero->position = {1, 2, 0, 1};
  p.hero->rotation.z = kPi / 2;
  StandStill(*p.player);
  const zyn::PredictionRequest request{};
  host.SetupMotion(*p.hero, request, kPi);  // the request predicts north, away from her facing
  zyn::TraversalSearchContext ctx;
  host.SetupContext(ctx, request, *p.hero);
  EXPECT_EQ(ctx.heading, kPi) << "the search runs along the predicted heading";
  EXPECT_TRUE(Near(ctx.velocity, {0, 4, 20, 0}));
  EXPECT_TRUE(Near(ctx.trajectory.velocity, {0, 4, 20, 0})) << "her path rises as the jump will";
  const Vector3 up = {0, 4 / std::sqrt(416.0f), 20 / std::sqrt(416.0f), 0};
  EXPECT_TRUE(Near(ctx.referenceDirection, up));
  EXPECT_TRUE(Near(host.StoredReferenceDirection(*p.hero), up)) << "kept for the heading kind that reads it";

  // Moving, her path is her own.
  p.player->forceTable.SetBodyVelocity({0.0f, -3.0f, 0.0f, 0.0f}, zyn::PlayerForceTable::kFrameWorld, "test");
  host.SetupMotion(*p.hero, request, kPi);
  host.SetupContext(ctx, request, *p.hero);
  EXPECT_TRUE(Near(ctx.trajectory.velocity, {0, -3, 0, 0}));
  EXPECT_TRUE(Near(ctx.referenceDirection, {0, -1, 0, 0}));
}

TEST(TraversalMotionTest, StandingWithoutAJumpHerPathStandsAndHerScoresLookAlongTheHeading) {
  test::PlayerStateControlRig p{kStander};
  zyn::PlayerTraversalHost host;
  StandStill(*p.player);
  const zyn::PredictionRequest request{};
  host.SetupMotion(*p.hero, request, kPi / 2);
  zyn::TraversalSearchContext ctx;
  host.SetupContext(ctx, request, *p.hero);
  EXPECT_TRUE(Near(ctx.trajectory.velocity, {}));
  EXPECT_TRUE(Near(ctx.referenceDirection, {1, 0, 0, 0}));
}

TEST(TraversalMotionTest, AStandingJumpScoresTheLedgeAlongItsLaunchBelowOneLevelWithHer) {
  // Without a reference direction every contact reached at once scored alike, and the first
  // gathered won; along her launch the ledge above her scores lower than the markup beside her.
  test_traversal::ScriptedTraversalHost scripted;
  zyn::ScopedService<zyn::TraversalHost> useHost{zyn::TraversalHostSlot(), scripted};
  const zyn::JumpTuning jump = {1, 0.0f, 4.0f, 20.0f, 1, -1.79f};
  const zyn::TraversalMotion motion = zyn::TraversalSearch::PredictMotion({}, kPi, &jump);
  zyn::Instance hero;
  zyn::TraversalSearchContext ctx;
  ctx.character = &hero;
  ctx.timeDivisor = 90;
  ctx.referenceDirection = motion.direction;
  zyn::Contact above, beside;
  above.point = {0, 7, 260, 0};
  above.time = 12.0f;
  beside.point = {6, 0, 0, 0};
  beside.time = 0.0f;
  const float overhead = zyn::TraversalSearch::ScoreCandidate(above, ctx, ctx.referenceDirection);
  const float level = zyn::TraversalSearch::ScoreCandidate(beside, ctx, ctx.referenceDirection);
  EXPECT_LT(overhead, level);
  EXPECT_NEAR(level, 0.5f, 1e-4f) << "a quarter turn from her launch";
}

}  // namespace traversal_motion_test
