// The swing handlers: the launch velocity's sets, clamps and mirrored side, facing the
// grapple velocity and the anchor above her.
#include <gtest/gtest.h>

#include "engine/core/math/Angles.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "game/player/Player.h"
#include "game/player/grapple/GrappleSwing.h"
#include "game/player/statecontrol/PlayerHandlerLists.h"
#include "tests/game/player/grapple/GrappleRig.h"

namespace grapple_swing_test {

using test_activities::BoundHandler;
using test_activities::Near;
using test_activities::Role;
using test_grapple::GrappleRig;

// Launch sets: forward (830), forward high (831), side (832, 833), other (3000...).
const test_activities::Tuning kSets = {
    {2792, 0.0f},   {2796, 0.0f},   {2800, 100.0f}, {2804, 50.0f},  {2808, 2.0f},   {2812, 1.0f},
    {2816, 10.0f},  {2820, 10.0f},  {2824, 20.0f},  {2828, 20.0f},  {2832, 1.0f},   {2836, 1.0f},
    {2840, 0.0f},   {2844, -50.0f}, {2848, 300.0f}, {2852, 300.0f}, {2856, 0.5f},   {2860, 0.5f},
    {3000, 0.0f},   {3004, 0.0f},   {3008, 1000.0f}, {3012, 1000.0f}, {3016, 1.0f}, {3020, 1.0f},
};

// A walk that meets no match stops on the record with id 0 instead of running past the list, and
// that record's handler is then the one compared.
TEST(GrappleSwing, BoundInControllerZero) {
  EXPECT_EQ(BoundHandler(0, 126, Role::kEnter), &zyn::Grapple_FaceVelocity);
  const zyn::OnSetHandlerRecord* r = zyn::PlayerHandlerLists(0).onSets;
  while (r->id != 0 && r->id != 367) ++r;
  EXPECT_EQ(r->onSet, &zyn::Grapple_SetLaunchVelocity);
  const zyn::ConditionHandlerRecord* c = zyn::PlayerHandlerLists(0).conditions;
  while (c->id != 0 && c->id != 287) ++c;
  EXPECT_EQ(c->condition, &zyn::Grapple_IsAnchorAbove);
}

// The expected vectors are in her own frame: x to the side, y forward, z up, so forward counts
// positive although she looks along -y in the world. The level speed is sqrt(30 x 30 + 40 x 40) =
// 50; the 20 upward is not part of it and is scaled and clamped by itself.
TEST(GrappleSwing, LaunchVelocityBySet) {
  GrappleRig g(kSets);
  g.rig.hero->rotation = {0, 0, 0, zyn::kEulerOrderDefault};
  // Facing heading 0 she looks along -y: a grapple velocity of (30, -40, 20) is 30 to her side
  // (right or left by the frame), 40 forward, 20 up: e = 50.
  g.Scratch().velocity = {30, -40, 20, 0};
  struct Case {
    uint32_t value;
    zyn::Vector3 expected;
  };
  const Case cases[] = {
      {830, {0, 100, 20, 0}},   // 50 x 2 clamped to 100; 20 x 1
      {831, {0, 20, 20, 0}},    // 50 clamped to 20
      {832, {25, 0, 10, 0}},    // side 50 x 0.5; up 20 x 0.5
      {833, {-25, 0, 10, 0}},   // mirrored
      {834, {0, 50, 20, 0}},    // the other set
      {836, {0, 0, 0, 0}},      // not a launch value
  };
  // The cases share one rig, so a result has to replace the one before: 836 follows 834, which
  // left (0, 50, 20), and its zero shows that an enumerated value outside the sets clears the
  // velocity.
  for (const Case& c : cases) {
    zyn::StateControlValue v = {};
    v.type = zyn::StateControlValue::kEnum;
    v.payload = c.value;
    zyn::Grapple_SetLaunchVelocity(g.rig.sc, &v);
    EXPECT_TRUE(Near(g.rig.player->launchVelocity, c.expected, 1e-3f)) << c.value;
  }
  // A mark that none of the cases produces, to tell an untouched velocity from a cleared one.
  g.rig.player->launchVelocity = {1, 1, 1, 0};
  zyn::StateControlValue notEnum = {};
  notEnum.type = zyn::StateControlValue::kInt;
  notEnum.payload = 830;
  zyn::Grapple_SetLaunchVelocity(g.rig.sc, &notEnum);
  EXPECT_TRUE(Near(g.rig.player->launchVelocity, {1, 1, 1, 0})) << "only enumerated values";
  // The value below is the valid 830 again, so the missing grapple alone accounts for the
  // unchanged velocity.
  g.DropGrapple();
  zyn::StateControlValue v = {};
  v.type = zyn::StateControlValue::kEnum;
  v.payload = 830;
  zyn::Grapple_SetLaunchVelocity(g.rig.sc, &v);
  EXPECT_TRUE(Near(g.rig.player->launchVelocity, {1, 1, 1, 0})) << "without the grapple nothing";
}

TEST(GrappleSwing, FacesTheGrappleVelocityLevelled) {
  GrappleRig g;
  g.rig.hero->rotation = {0.2f, 0.1f, 0.5f, zyn::kEulerOrderDefault};
  // The fall of 5 must not tip her: the heading expected is that of (1, 0, 0), and the rotation's
  // x and y, 0.2 and 0.1 at the start, end at 0.
  g.Scratch().velocity = {1, 0, -5, 0};
  zyn::Grapple_FaceVelocity(g.rig.sc);
  EXPECT_NEAR(g.rig.hero->rotation.x, 0.0f, 1e-4f);
  EXPECT_NEAR(g.rig.hero->rotation.y, 0.0f, 1e-4f);
  // Wrapped so that two headings a full turn apart count as equal.
  EXPECT_NEAR(zyn::WrapAnglePi(g.rig.hero->rotation.z - zyn::HeadingOf({1, 0, 0, 0})), 0.0f, 1e-4f);
}

TEST(GrappleSwing, TheAnchorAboveHer) {
  GrappleRig g;
  g.rig.hero->position = {0, 0, 100, 0};
  g.rope.anchorPoint = {0, 0, 150, 0};
  // One cache and one stamp serve all the calls below, yet the answers change, so the condition
  // has to be worked out anew on each call.
  zyn::StateControlConditionCache cache = {};
  zyn::StateControlCondition cond = {};
  cond.operand = 1;
  EXPECT_FALSE(zyn::Grapple_IsAnchorAbove(g.rig.sc, &cache, &cond)) << "not attached";
  g.attached = g.rig.hero;
  EXPECT_TRUE(zyn::Grapple_IsAnchorAbove(g.rig.sc, &cache, &cond));
  // Equal heights, 100 and 100, do not count as above.
  g.rope.anchorPoint.z = 100.0f;
  EXPECT_FALSE(zyn::Grapple_IsAnchorAbove(g.rig.sc, &cache, &cond));
  // With bone matrices her body bone (node 1) is her height, not her root.
  zyn::TransformComponent* transform = zyn::TransformComponent::Of(g.rig.hero);
  if (transform == nullptr) transform = zyn::TransformComponent::Create(*g.rig.hero);
  ASSERT_NE(transform, nullptr);
  zyn::Matrix bones[2] = {};
  // Row 3 holds the translation, so the bone stands at height 140 while her root stays at 100; 130
  // lies between the two and 150 over both.
  bones[1].m[3][2] = 140.0f;
  transform->SetMatrices(bones, 2);
  g.rope.anchorPoint.z = 130.0f;
  EXPECT_FALSE(zyn::Grapple_IsAnchorAbove(g.rig.sc, &cache, &cond)) << "above her root, below her body";
  g.rope.anchorPoint.z = 150.0f;
  EXPECT_TRUE(zyn::Grapple_IsAnchorAbove(g.rig.sc, &cache, &cond));
  // The matrices live in a local array that is gone before g is destroyed, so the component is
  // emptied first.
  transform->current = nullptr;
  transform->matrixCount = 0;
}

}  // namespace grapple_swing_test
