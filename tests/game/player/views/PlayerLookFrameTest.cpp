/*
 * Checks a player's look frame, the view cone and target-angle scores, and the exposure and aim
 * tests made from cover. The look tests hand in a matrix whose row 2 is the wanted direction and
 * read the answer from the same matrix. They advance the global frame counter whenever a rebuild
 * is wanted, since the frame is cached per counter value. The cover tests put scripted posture and
 * camera services in place of the real ones, start from a set-up that works, and then break one
 * condition at a time.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/events/EventSystem.h"
#include "game/player/Player.h"
#include "game/player/services/camera/PlayerCameraService.h"
#include "game/player/views/PlayerLookFrame.h"
#include "game/player/views/PlayerLookSources.h"
#include "tests/game/player/PlayerFixtures.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/MarkupFixtures.h"

namespace player_look_frame_test {

using zyn::Matrix;
using zyn::Player;
using zyn::Vector3;

// Row 2 is where ComputeLookFrame finds the caller's direction, so it alone varies and the rest
// stays identity. The direction goes in as given, without being normalised.
Matrix Looking(const Vector3& d) { return Matrix{{{1, 0, 0, 0}, {0, 1, 0, 0}, {d.x, d.y, d.z, 0}, {0, 0, 0, 1}}}; }

Vector3 Row(const Matrix& m, int row) { return {m.m[row][0], m.m[row][1], m.m[row][2], 0.0f}; }

// Compares x, y and z; w is left out, so a test that cares about it checks it separately.
void ExpectNear(const Vector3& a, const Vector3& b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

class PlayerLookFrameTest : public testing::Test {
 protected:
  PlayerLookFrameTest() { zyn::InitEventSystem(); }
  // Without this step a second Look in the same test gets back the frame already built, whatever
  // direction or mode it asks for.
  void NextFrame() { ++zyn::GetSystemObjectState().frameCounter; }
  // The matrix is both input and output: row 2 carries the caller's direction in and the resulting
  // look out.
  Vector3 Look(const Vector3& callerDirection) {
    Matrix m = Looking(callerDirection);
    player.ComputeLookFrame(&m);
    return Row(m, 2);
  }

  Player player{nullptr};  // no head bone: her head's matrix is the identity
};

TEST_F(PlayerLookFrameTest, TheFrameIsBuiltOncePerFrameCounterValue) {
  NextFrame();
  ExpectNear(Look({0, 1, 0, 0}), {0, 1, 0, 0}, "mode 0 takes the caller's row 2");
  player.lookFrame.mode = static_cast<int32_t>(zyn::LookMode::kHead);
  ExpectNear(Look({1, 0, 0, 0}), {0, 1, 0, 0}, "the same frame: the cached frame, whatever the mode");
  NextFrame();
  // The caller still passes +x, so the answer can't come from there. Her head's matrix is the
  // identity, whose second row is (0, 1, 0), and its reverse is (0, -1, 0).
  ExpectNear(Look({1, 0, 0, 0}), {0, -1, 0, 0}, "next frame, mode 1: the reverse of the head's second row");
}

TEST_F(PlayerLookFrameTest, TheRowsAreBuiltAroundTheLookDirection) {
  NextFrame();
  Matrix m = Looking({0, 1, 0, 0});
  player.ComputeLookFrame(&m);
  // Row 0 equals row 1 crossed with row 2: (0, 0, 1) x (0, 1, 0) = (-1, 0, 0).
  ExpectNear(Row(m, 0), {-1, 0, 0, 0}, "row 0 across the look, level");
  ExpectNear(Row(m, 1), {0, 0, 1, 0}, "row 1 up");
  EXPECT_EQ(m.m[3][3], 1.0f);
}

TEST_F(PlayerLookFrameTest, ModesThreeAndFour) {
  struct Case {
    const char* what;
    zyn::LookMode mode;
    Vector3 stored;
    Vector3 expected;
  };
  // {3, 0, 4} has length 5 and so becomes {0.6, 0, 0.8}. A stored length of 0.005 is too short to
  // give a direction, and the head's (0, -1, 0) takes its place.
  const Case cases[] = {
      {"stored, normalised", zyn::LookMode::kStored, {3, 0, 4, 0}, {0.6f, 0, 0.8f, 0}},
      {"stored too short: the head", zyn::LookMode::kStored, {0.005f, 0, 0, 0}, {0, -1, 0, 0}},
      {"the head kept level", zyn::LookMode::kLevelHead, {}, {0, -1, 0, 0}},
  };
  for (const Case& c : cases) {
    // Each case needs its own frame, or it would be answered from the previous one. The caller's
    // +x below matches no expected value, so a fall back to mode 0 would show.
    NextFrame();
    player.lookFrame.mode = static_cast<int32_t>(c.mode);
    player.lookFrame.storedDirection = c.stored;
    ExpectNear(Look({1, 0, 0, 0}), c.expected, c.what);
  }
}

TEST_F(PlayerLookFrameTest, TheRateLimitTurnsByExactlyItsAngleAndNoMore) {
  // The limit is on from the first frame; that first look along +y is the start from which the
  // later turns are measured.
  player.lookFrame.rateLimit = 1;
  NextFrame();
  Look({0, 1, 0, 0});
  NextFrame();
  // 90 degrees asked: 15 degrees (one frame at 30 Hz) taken, toward the new direction.
  const Vector3 turned = Look({1, 0, 0, 0});
  // From +y toward +x by 15 degrees gives (sin 15, cos 15), about (0.259, 0.966).
  const float step = 15.0f * 0.017453292f;
  ExpectNear(turned, {std::sin(step), std::cos(step), 0, 0}, "turned by the rate");
  NextFrame();
  // 10 degrees further lies within the limit: taken whole.
  const float ten = 25.0f * 0.017453292f;
  // 25 degrees from +y is the 15 already turned plus 10 more, which is under the 15 allowed per
  // frame.
  ExpectNear(Look({std::sin(ten), std::cos(ten), 0, 0}), {std::sin(ten), std::cos(ten), 0, 0}, "within the rate");
  NextFrame();
  // Straight back: no cross product to turn about, still a turn of the rate's angle.
  const Vector3 back = Look({-std::sin(ten), -std::cos(ten), 0, 0});
  EXPECT_TRUE(back.IsFinite());
  // The dot product of the old and new looks is the cosine of the angle between them. Either side
  // is a valid way round for a half turn, so the size of the turn is tested and not its direction.
  EXPECT_NEAR(back.x * std::sin(ten) + back.y * std::cos(ten), std::cos(step), 1e-4f);
}

TEST_F(PlayerLookFrameTest, TheLookDirectionIsTheFramesThirdRow) {
  NextFrame();
  player.lookFrame.mode = static_cast<int32_t>(zyn::LookMode::kStored);
  player.lookFrame.storedDirection = {0, 0, -2, 0};
  // No matrix is passed here: the getter itself has to yield the current frame's direction, with
  // the stored length of 2 brought to 1.
  const Vector3 look = player.GetLookDirection();
  ExpectNear(look, {0, 0, -1, 0}, "stored");
  EXPECT_EQ(look.w, 0.0f);
}

TEST(PlayerViewConeTest, StrictDistanceAndAngle) {
  ::test::InstanceWorld world;
  zyn::Instance& npc = world.Add(3);  // at the origin, unturned: forward is -y
  struct Case {
    const char* what;
    Vector3 point;
    float distance, angle;
    bool inside;
  };
  // The angle is measured from the forward axis to the point, not across the whole cone: at 45
  // degrees off, a limit of 60 accepts. That point is about 70.7 away, so distance plays no part
  // there. A point on the instance has no direction and is refused even at 180 degrees.
  const Case cases[] = {
      {"ahead, inside", {0, -50, 0, 0}, 100.0f, 30.0f, true},
      {"at the distance exactly", {0, -100, 0, 0}, 100.0f, 30.0f, false},
      {"45 degrees off a 30 degree cone", {50, -50, 0, 0}, 100.0f, 30.0f, false},
      {"45 degrees off a 60 degree cone", {50, -50, 0, 0}, 100.0f, 60.0f, true},
      {"behind", {0, 50, 0, 0}, 100.0f, 170.0f, false},
      {"on the instance", {0, 0, 0, 0}, 100.0f, 180.0f, false},
  };
  for (const Case& c : cases) EXPECT_EQ(zyn::IsPointInViewCone(npc, c.point, c.distance, c.angle), c.inside) << c.what;
}

TEST(ScoreTargetAnglesTest, AnglesInDegreesMovedByTheWeightedDistance) {
  const Vector3 ahead = {0, 1, 0, 0};
  const Vector3 origin = {10, 10, 0, 0};
  float a = -1.0f;
  float b = -1.0f;
  zyn::ScoreTargetAngles(&a, &b, {0, 2.0f}, ahead, origin, {10, 110, 0, 0}, {110, 10, 0, 0});
  EXPECT_NEAR(a, 0.0f + 2.0f, 1e-3f) << "straight ahead, 100 away, adds 100 x 2 / 100";
  EXPECT_NEAR(b, 90.0f + 2.0f, 1e-3f);
  // The point is 50 away, so the weight moves the angle by 50 x 2 / 100 = 1, here downward from 0.
  // Scores may therefore be negative.
  zyn::ScoreTargetAngles(&a, &b, {1, 2.0f}, ahead, origin, {10, 60, 0, 0}, origin);
  EXPECT_NEAR(a, -1.0f, 1e-3f) << "a non-zero flag subtracts";
  // Neither the angle nor the weighted distance applies without a direction, so the score is
  // exactly 0.
  EXPECT_EQ(b, 0.0f) << "a point at the origin scores 0";
}

// In cover or not, as the test says.
class CoverPosture final : public zyn::PlayerLookSources {
 public:
  bool IsInCover(const Player&) override { return inCover; }
  bool GetNearestThreatDirection(const Player&, Vector3*) override { return false; }
  bool inCover = true;
};

// A camera whose view axis the test sets.
class AxisCamera final : public zyn::PlayerCameraService {
 public:
  void SetFreeMode(zyn::Instance&, bool) override {}
  bool GetView(zyn::Instance&, zyn::PlayerCameraView* out) override {
    // With no camera the call fails and leaves the caller's view untouched.
    if (!present) return false;
    *out = {};
    out->world = Looking(axis);
    return true;
  }
  void BindView(zyn::Instance&, int32_t, int32_t) override {}
  void RemoveCamera(zyn::Instance&) override {}
  bool present = true;
  Vector3 axis = {-1, 0, 0, 0};
};

// She takes cover at a wall along x through the origin, having come from 50 behind it (-y).
class PlayerCoverTest : public testing::Test {
 protected:
  PlayerCoverTest() {
    zyn::PlayerCoverTarget& cover = player.lookFrame.cover;
    // Reference less second is (0, 50, 0), so the cover vector points along +y, through the wall
    // and away from where she came.
    cover.markup = &markup;
    cover.parameter = 0.5f;
    cover.reference = {0, 0, 0, 0};
    cover.second = {0, -50, 0, 0};
  }

  ::test::InstanceWorld world;
  zyn::Instance& hero = world.Add(7);
  test_player::PlayerRecordBytes record;
  // Her record is hers before she is made.
  bool recordAttached = [this] {
    // This has to be in the record before the player below is constructed. Members are initialised
    // in declaration order, which is why the set-up runs inside a member's initialiser and not in
    // the constructor's body.
    record.Set<float>(zyn::PlayerRecordField::kCoverMinimumDistance, 60.0f);
    record.Set<float>(zyn::PlayerRecordField::kCoverSegmentExtension, 20.0f);
    record.Attach(hero);
    return true;
  }();
  ::test::MarkupDataBlock wall{{{-100, 0, 0}, {100, 0, 0}}};
  zyn::Markup markup = ::test::MarkupOver(wall, 0);
  Player player{&hero};
  CoverPosture posture;
  // Declared after the posture it installs, so it is destroyed first and the slot never outlives
  // the object.
  zyn::ScopedService<zyn::PlayerLookSources> usePosture{zyn::PlayerLookSourcesSlot(), posture};
  AxisCamera camera;
  zyn::ScopedService<zyn::PlayerCameraService> useCamera{zyn::PlayerCameraServiceSlot(), camera};
};

TEST_F(PlayerCoverTest, ExposureBySourceAndDirection) {
  struct Case {
    const char* what;
    Vector3 source;
    Vector3 direction;  // from her toward the source
    bool exposed;
  };
  // The cover vector is +y. The third direction has a y of -0.436 and so lies behind it, while one
  // along the wall is square to it and still covered. The last source is 40 away, under the
  // record's minimum of 60, and is exposed although it lies in front.
  const Case cases[] = {
      {"in front of the wall", {0, 500, 0, 0}, {0, 1, 0, 0}, false},
      {"along the wall", {500, 0, 0, 0}, {1, 0, 0, 0}, false},
      {"behind the cover vector", {300, -200, 0, 0}, {0.9f, -0.436f, 0, 0}, true},
      {"nearer than the minimum distance", {0, 40, 0, 0}, {0, 1, 0, 0}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(player.IsExposedFromCover(c.source, c.direction, true), c.exposed) << c.what;
}

TEST_F(PlayerCoverTest, OutOfCoverOrWithoutACoverMarkupEverySourceIsExposed) {
  const Vector3 source = {0, 500, 0, 0};
  const Vector3 direction = {0, 1, 0, 0};
  posture.inCover = false;
  EXPECT_TRUE(player.IsExposedFromCover(source, direction, false)) << "out of cover";
  posture.inCover = true;
  // The control for this test: the same source is covered once she is in cover, so each later
  // failure comes from the one thing changed before it.
  EXPECT_FALSE(player.IsExposedFromCover(source, direction, false));
  player.lookFrame.cover.owner = {5, 999};  // names no live instance
  EXPECT_TRUE(player.IsExposedFromCover(source, direction, false)) << "a stale markup owner";
  // The owner is cleared again so that the null markup is the sole reason left.
  player.lookFrame.cover.owner = {0, 0};
  player.lookFrame.cover.markup = nullptr;
  EXPECT_TRUE(player.IsExposedFromCover(source, direction, false)) << "no markup";
}

TEST_F(PlayerCoverTest, CoverAimAlignmentAgainstTheCoverVector) {
  // Along -x, against the wall's direction (+x): the dot product with the camera's axis.
  EXPECT_NEAR(player.GetCoverAimAlignment({-100, 0, 0, 0}), 1.0f, 1e-4f);
  camera.axis = {0, 1, 0, 0};
  EXPECT_NEAR(player.GetCoverAimAlignment({-100, 0, 0, 0}), 0.0f, 1e-4f);
  // The camera's axis is +y here, so a dot product would give 0. The -1 is the answer for a
  // refused point, and the two cases below return it as well.
  EXPECT_EQ(player.GetCoverAimAlignment({100, 0, 0, 0}), -1.0f) << "a point behind the cover's vector";
  camera.present = false;
  EXPECT_EQ(player.GetCoverAimAlignment({-100, 0, 0, 0}), -1.0f) << "no camera";
  camera.present = true;
  player.lookFrame.cover.markup = nullptr;
  EXPECT_EQ(player.GetCoverAimAlignment({-100, 0, 0, 0}), -1.0f) << "no cover markup";
}

}  // namespace player_look_frame_test
