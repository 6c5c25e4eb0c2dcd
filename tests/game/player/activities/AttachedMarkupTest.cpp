// The attached-markup facings: Normal faces the surface; Ortho faces along or across the
// markup by the input (entry 145 before 144, corners, zero results); Parallel picks its side
// by the input, the body's motion, the heading or the segment's slope, and keeps it.

#include <gtest/gtest.h>

#include "engine/core/math/Angles.h"
#include "game/player/activities/movement/PlayerTurn.h"
#include "game/player/activities/movement/TurningActivities.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/support/MarkupFixtures.h"

namespace attached_markup_test {

using test_activities::ActivityRig;
using test_activities::BoundHandler;
using test_activities::Near;
using test_activities::Role;
using zyn::Vector3;

// The two directions are perpendicular unit vectors, called A and N below. Every expected facing
// in the quadrant cases is therefore one of plus or minus x or y, and a wrong choice can't pass
// within the tolerance of Near.
const Vector3 kAlong = {1.0f, 0.0f, 0.0f, 0.0f};
const Vector3 kNormal = {0.0f, 1.0f, 0.0f, 0.0f};

class AttachedMarkup : public ::testing::Test {
 protected:
  // The bypass is reached through a static function, so its value outlives a single test. Clearing
  // it on both sides keeps a value from leaking into or out of these cases.
  void SetUp() override { zyn::PlayerTurn::GateBypass() = 0; }
  void TearDown() override { zyn::PlayerTurn::GateBypass() = 0; }
  // She hangs on a markup along +x with its surface normal +y.
  void Attach(ActivityRig& rig, zyn::Markup& markup) {
    // Only the address is stored, so the caller's markup has to stay alive until the handler has
    // run.
    rig.player->candidateTarget.markup = &markup;
    rig.player->attachDirection = kAlong;
    rig.player->locomotion.attachNormal = kNormal;
  }
};

TEST_F(AttachedMarkup, TheFacingsAreBoundInControllerZero) {
  EXPECT_EQ(BoundHandler(0, 116, Role::kEnter), &zyn::AttachedMarkup_Normal_Enter);
  EXPECT_EQ(BoundHandler(0, 116, Role::kUpdate), &zyn::AttachedMarkup_Normal_Update);
  EXPECT_EQ(BoundHandler(0, 117, Role::kEnter), &zyn::AttachedMarkup_Ortho_Enter);
  // Ortho binds the same handler to entering and continuing, so its facing is chosen again when
  // the entry carries on; Normal and Parallel are checked for enter and update only.
  EXPECT_EQ(BoundHandler(0, 117, Role::kContinue), &zyn::AttachedMarkup_Ortho_Enter);
  EXPECT_EQ(BoundHandler(0, 117, Role::kUpdate), &zyn::AttachedMarkup_Ortho_Update);
  EXPECT_EQ(BoundHandler(0, 118, Role::kEnter), &zyn::AttachedMarkup_Parallel_Enter);
  EXPECT_EQ(BoundHandler(0, 118, Role::kUpdate), &zyn::AttachedMarkup_Parallel_Update);
  // With no exit handler bound, leaving any of the three entries runs no cleanup for its facing.
  for (int32_t e : {116, 117, 118}) EXPECT_EQ(BoundHandler(0, e, Role::kExit), nullptr) << e;
}

TEST_F(AttachedMarkup, NormalFacesTheSurface) {
  ActivityRig rig;
  zyn::Markup markup;
  Attach(rig, markup);
  zyn::AttachedMarkup_Normal_Enter(rig.sc);
  EXPECT_TRUE(Near(rig.player->facing.direction, {0.0f, -1.0f, 0.0f, 0.0f}));
}

TEST_F(AttachedMarkup, OrthoByTheInput) {
  struct Case {
    const char* what;
    bool e145, e144;
    Vector3 input;
    uint32_t flags;
    Vector3 facing;
  };
  // The sign of the input's dot product with the chosen axis picks the end. For 145 the input
  // gives -0.9 along A, hence -A. With both entries set, 144 alone would give N (dot 0.1), so
  // getting A shows that 145 wins. The last case has 144 alone with the same input, and the flag
  // makes A stand in for N.
  const Case cases[] = {
      {"145: against the direction, nearer the input", true, false, {-0.9f, 0.1f, 0.0f, 0.0f}, 0, {-1.0f, 0.0f, 0.0f, 0.0f}},
      {"145 before 144", true, true, {0.9f, 0.1f, 0.0f, 0.0f}, 0, kAlong},
      {"144: against the normal", false, true, {0.1f, -0.9f, 0.0f, 0.0f}, 0, {0.0f, -1.0f, 0.0f, 0.0f}},
      {"144 with the direction as normal", false, true, {0.9f, 0.1f, 0.0f, 0.0f}, 0x1000000, kAlong},
  };
  for (const Case& c : cases) {
    ActivityRig rig;
    zyn::Markup markup;
    markup.flags = c.flags;
    Attach(rig, markup);
    rig.SetBool(145, c.e145);
    rig.SetBool(144, c.e144);
    rig.Stick(1.0f, c.input);
    zyn::AttachedMarkup_Ortho_Enter(rig.sc);
    EXPECT_TRUE(Near(rig.player->facing.direction, c.facing)) << c.what;
  }
}

// Without 144 and 145 the input's sector against the attach direction decides (quadrants of
// entries 173-176): front A, back -A, left -N, right N.
TEST_F(AttachedMarkup, OrthoBySectors) {
  struct Case {
    Vector3 input;
    Vector3 facing;
  };
  // The inputs lie about 6, 174, 84 and 84 degrees from A, the last two on opposite sides, so each
  // is some 39 degrees clear of the nearest quadrant limit. The side cases turn away from the
  // input: one leaning to +N gives -N, the reverse of what entry 144 would choose.
  const Case cases[] = {
      {{1.0f, 0.1f, 0.0f, 0.0f}, kAlong},
      {{-1.0f, 0.1f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f, 0.0f}},
      {{0.1f, 1.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f, 0.0f}},
      {{0.1f, -1.0f, 0.0f, 0.0f}, kNormal},
  };
  for (const Case& c : cases) {
    ActivityRig rig;
    zyn::Markup markup;
    Attach(rig, markup);
    // The limits are in degrees and cut the circle into four equal quarters centred on A, its
    // reverse and the two sides.
    rig.SetFloat(173, 45.0f);
    rig.SetFloat(174, 135.0f);
    rig.SetFloat(175, 225.0f);
    rig.SetFloat(176, 315.0f);
    rig.Stick(1.0f, c.input);
    zyn::AttachedMarkup_Ortho_Enter(rig.sc);
    EXPECT_TRUE(Near(rig.player->facing.direction, c.facing)) << c.input.x << " " << c.input.y;
  }
}

TEST_F(AttachedMarkup, OrthoOnACornerFacesAgainstTheMidDirectionToTheRight) {
  ActivityRig rig;
  zyn::Markup markup;
  // With this flag the normal comes from the two corner headings. Attach still sets attachNormal
  // to +y, and using that would give a facing on the y axis, far outside the tolerance.
  markup.flags = 0x10000;
  Attach(rig, markup);
  rig.sc->work.activity.cornerHeadings[0] = 0.0f;
  rig.sc->work.activity.cornerHeadings[1] = 1.0f;  // mid 0.5 lies on the positive side
  rig.SetBool(144, true);
  rig.Stick(1.0f, zyn::DirectionFromHeading(0.5f + 3.1415927f));  // against the mid direction
  zyn::AttachedMarkup_Ortho_Enter(rig.sc);
  // N is the negated mid direction; the input lies along it.
  EXPECT_TRUE(Near(rig.player->facing.direction, zyn::DirectionFromHeading(0.5f + 3.1415927f), 1e-4f));
}

TEST_F(AttachedMarkup, AZeroOrthoResultLeavesTheRequest) {
  ActivityRig rig;
  zyn::Markup markup;
  Attach(rig, markup);
  // With both vectors zero, A and -A are zero as well, so entry 145 has no usable direction to
  // offer whatever the input is.
  rig.player->attachDirection = {};
  rig.player->locomotion.attachNormal = {};
  rig.SetBool(145, true);
  // A heading request is put in first because a direction request would replace its mode. The mode
  // and the exact 0.7 together show that nothing was written.
  rig.player->facing.FaceHeading(0.7f);
  zyn::AttachedMarkup_Ortho_Enter(rig.sc);
  EXPECT_EQ(rig.player->facing.mode, zyn::PlayerFacing::kHeading);
  EXPECT_EQ(rig.player->facing.heading, 0.7f);
}

TEST_F(AttachedMarkup, ParallelChoosesItsSide) {
  struct Case {
    const char* what;
    float stick;
    Vector3 input, body;
    float heading;
    int32_t side;
  };
  const float h180 = 3.1415927f * 0.5f;  // heading pi/2 faces +x
  // The sources are tried in turn. A stick of 0.05 counts as released, so the body decides at
  // speed 3.0, even against the heading, while at 0.9 it is too slow and the heading decides. In
  // the tie the input is perpendicular to A, its dot product is 0, and side 1 wins.
  const Case cases[] = {
      {"input against", 1.0f, {-1.0f, 0.0f, 0.0f, 0.0f}, {}, 0.0f, 2},
      {"input along", 1.0f, {1.0f, 0.2f, 0.0f, 0.0f}, {}, 0.0f, 1},
      {"released stick, fast body against", 0.05f, {}, {-3.0f, 0.0f, 0.0f, 0.0f}, h180, 2},
      {"released stick, slow body: the heading", 0.05f, {}, {-0.9f, 0.0f, 0.0f, 0.0f}, h180, 1},
      {"a tie picks the attach direction", 1.0f, {0.0f, 1.0f, 0.0f, 0.0f}, {}, 0.0f, 1},
  };
  for (const Case& c : cases) {
    ActivityRig rig;
    zyn::Markup markup;
    Attach(rig, markup);
    rig.hero->rotation.z = c.heading;
    rig.Stick(c.stick, c.input);
    rig.SetBodyVelocity(c.body);
    zyn::AttachedMarkup_Parallel_Enter(rig.sc);
    EXPECT_EQ(rig.player->locomotion.attachedSide, c.side) << c.what;
    // Side 2 is stored as a half turn from the attach direction, so the offset and the side have
    // to change together.
    EXPECT_EQ(rig.player->locomotion.facingOffset, c.side == 1 ? 0.0f : 3.1415927f) << c.what;
    EXPECT_TRUE(Near(rig.player->facing.direction, c.side == 1 ? kAlong : Vector3{-1.0f, 0.0f, 0.0f, 0.0f})) << c.what;
  }
}

TEST_F(AttachedMarkup, ParallelBySlopeGoesDownhillOrByHeadingOnTheLevel) {
  struct Case {
    const char* what;
    float z0, z1, heading;
    int32_t side;
  };
  // In the sloped cases heading 0 is perpendicular to the markup and favours neither end, so the
  // height difference alone decides: 2 to 1 falls along +x and gives side 1, 1 to 2 gives side 2.
  const Case cases[] = {
      {"falling along", 2.0f, 1.0f, 0.0f, 1},
      {"rising along", 1.0f, 2.0f, 0.0f, 2},
      {"level, heading along", 1.0f, 1.0f, 3.1415927f * 0.5f, 1},
      {"level, heading against", 1.0f, 1.0f, -3.1415927f * 0.5f, 2},
  };
  for (const Case& c : cases) {
    ActivityRig rig;
    ::test::MarkupDataBlock block({{0, 0, c.z0}, {4, 0, c.z1}}, 0);
    zyn::Markup markup = ::test::MarkupOver(block, 0x1);
    Attach(rig, markup);
    // Halfway along the block's single segment, which runs along +x like the attach direction, so
    // downhill along the segment and side 1 mean the same way.
    rig.player->attachParameter = 0.5f;
    rig.hero->rotation.z = c.heading;
    // Entry 340 switches the choice to the slope.
    rig.SetBool(340, true);
    zyn::AttachedMarkup_Parallel_Enter(rig.sc);
    EXPECT_EQ(rig.player->locomotion.attachedSide, c.side) << c.what;
  }
}

TEST_F(AttachedMarkup, ParallelKeepsTheSideItTurnsTo) {
  ActivityRig rig;
  zyn::Markup markup;
  Attach(rig, markup);
  // Update works from the facing already requested: -0.8 along A snaps to -A and the sideways 0.6
  // is dropped. The second request, at +0.8 on the same rig, snaps to +A, so the earlier result
  // doesn't hold it back.
  rig.player->facing.FaceDirection({-0.8f, 0.6f, 0.0f, 0.0f});
  zyn::AttachedMarkup_Parallel_Update(rig.sc);
  EXPECT_TRUE(Near(rig.player->facing.direction, {-1.0f, 0.0f, 0.0f, 0.0f}));
  rig.player->facing.FaceDirection({0.8f, 0.6f, 0.0f, 0.0f});
  zyn::AttachedMarkup_Parallel_Update(rig.sc);
  EXPECT_TRUE(Near(rig.player->facing.direction, kAlong));
}

}  // namespace attached_markup_test
