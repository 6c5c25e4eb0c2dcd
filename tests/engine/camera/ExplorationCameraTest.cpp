/*
 * Drives the exploration camera from its parts up to a whole component: angle helpers, framing
 * keys, pivot springs, collision, stick input and the controller that joins them. Most tests pack
 * an ExplorationCameraSource into a data record, build a controller on it, attach a state,
 * activate it and step it at 1/30 s while moving the player or the stick. Walls and ceilings are
 * small meshes added to the shared collision world, which the fixtures take out again. Tests that
 * need a followed player's mode or a profile put a double into the matching service slot first.
 */
#include <cmath>
#include <gtest/gtest.h>

#include "engine/camera/CameraAngles.h"
#include "engine/camera/controllers/CameraControllerFactory.h"
#include "engine/camera/components/CameraComponentArray.h"
#include "engine/camera/components/CameraPlayers.h"
#include "engine/camera/CameraPassThrough.h"
#include "engine/camera/controllers/exploration/ExplorationCameraInput.h"
#include "engine/camera/HandOver.h"
#include "engine/camera/components/PlayerControls.h"
#include "engine/camera/framing/CameraFramingSet.h"
#include "engine/camera/controllers/exploration/ExplorationCameraController.h"
#include "engine/camera/controllers/exploration/ExplorationCameraData.h"
#include "engine/camera/controllers/exploration/ExplorationCollision.h"
#include "engine/camera/controllers/exploration/ExplorationFraming.h"
#include "engine/core/math/Angles.h"
#include "engine/core/math/Scalar.h"
#include "tests/engine/camera/CameraFixture.h"
#include "engine/collision/CollisionWorld.h"
#include "engine/collision/geometry/Geom.h"
#include "engine/instance/InstanceArray.h"
#include "tests/support/StaticItemFixture.h"
#include "tools/packer/ExplorationCameraWriter.h"

namespace zyn::exploration_test {

constexpr float kDeg = 0.017453292f;

TEST(CameraAngles, ClampAngleToArcAcrossZero) {
  struct Case {
    float value, expected;
  };
  // The arc from 350 to 10 degrees: inside stays, outside goes to the nearer end.
  const Case cases[] = {{5.0f, 5.0f}, {90.0f, 10.0f}, {300.0f, -10.0f}, {355.0f, -5.0f}};
  // 300 lies 50 short of the 350 end and 70 past the 10 end, so it goes to 350. Without keeping
  // the range the answer is wrapped, hence -10; likewise 355 is inside the arc and comes back as
  // -5.
  for (const Case& c : cases) {
    EXPECT_NEAR(ClampAngleToArc(c.value * kDeg, 350.0f * kDeg, 10.0f * kDeg, false), c.expected * kDeg, 1e-4f)
        << c.value;
  }
  // Keeping the range puts the result on the limits' own turn.
  EXPECT_NEAR(ClampAngleToArc(300.0f * kDeg, 350.0f * kDeg, 370.0f * kDeg, true), 350.0f * kDeg, 1e-4f);
}

TEST(CameraAngles, AngleDeltaTakesTheShortWayAcrossPi) {
  EXPECT_NEAR(AngleDelta(3.1f, -3.1f), 6.2f - kTwoPi, 1e-5f);
  EXPECT_NEAR(AngleDelta(-3.1f, 3.1f), kTwoPi - 6.2f, 1e-5f);
  EXPECT_NEAR(WrapAngleTwoPiAbs(-0.5f), kTwoPi - 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(WrapAngleOnce(kTwoPi), 0.0f);
}

TEST(CameraAngles, ByteCurvesAndEasings) {
  uint8_t ramp[16];
  // 15 * 17 = 255, so the ramp spans the full byte range and its last entry evaluates to exactly
  // 1.
  for (int i = 0; i < 16; ++i) ramp[i] = static_cast<uint8_t>(i * 17);
  EXPECT_FLOAT_EQ(EvalByteCurve16(ramp, 1.0f), 1.0f);
  // Input below the curve's range is held at the first entry instead of reading before the table.
  EXPECT_FLOAT_EQ(EvalByteCurve16(ramp, -2.0f), 0.0f);
  EXPECT_FLOAT_EQ(EvalBezierEase(0.5f, 3), 0.5f);
  EXPECT_LT(EvalBezierEase(0.25f, 1), 0.25f);
  // Kind 7 applies no easing and returns its input, while kind 1 starts slowly and kind 3 passes
  // through the middle.
  EXPECT_FLOAT_EQ(EvalBezierEase(0.3f, 7), 0.3f);
}

TEST(CameraFramingSet, EqualNeighbouringKeysGiveTheSideOfThePitch) {
  // Distinct keys: the fraction runs from 1 at the second key to 0 at the first.
  EXPECT_FLOAT_EQ(FramingPairFraction(0.0f, 1.0f, 0.0f), 1.0f);
  // The fraction falls in a straight line between the keys, given here as 1 and then 0: (1 - 0) /
  // (1 - 0) = 1 at pitch 0, and 0 at pitch 1.
  EXPECT_FLOAT_EQ(FramingPairFraction(1.0f, 1.0f, 0.0f), 0.0f);
  // Equal keys would divide by zero.
  EXPECT_FLOAT_EQ(FramingPairFraction(0.5f, 0.5f, 0.5f), 0.0f);
  // With both keys at 0.5 no span is left to divide by, so the side decides: a pitch of 0.2 is
  // below them and takes the second key whole, while a pitch on the keys takes the first.
  EXPECT_FLOAT_EQ(FramingPairFraction(0.2f, 0.5f, 0.5f), 1.0f);
}

class FramingMix : public ::testing::Test {
 protected:
  // Packs a record with a different distance on each key, so that a mixed distance tells which key
  // it came from. `data` points into `bytes`, so the vector must not be changed or resized while a
  // test uses it.
  FramingMix() {
    packer::ExplorationCameraSource source;
    source.distances[0] = 100.0f;
    source.distances[1] = 200.0f;
    source.distances[2] = 300.0f;
    bytes = packer::WriteExplorationCameraBlock(source);
    data = reinterpret_cast<const ExplorationCameraData*>(bytes.data());
    framing.Load(*data);
  }
  std::vector<uint8_t> bytes;
  const ExplorationCameraData* data;
  ExplorationFraming framing;
};

TEST_F(FramingMix, PitchAtTheMiddleKeyTakesTheMiddleKey) {
  framing.Mix(0.0f, 0.0f, data);
  EXPECT_FLOAT_EQ(framing.mixed.distance.GetValue(), 200.0f);
  // Pitches of 55 degrees either way reach the outer keys: up gives the first distance, 100, and
  // down the third, 300.
  framing.Mix(55.0f * kDeg, 0.0f, data);
  EXPECT_FLOAT_EQ(framing.mixed.distance.GetValue(), 100.0f);
  framing.Mix(-55.0f * kDeg, 0.0f, data);
  EXPECT_FLOAT_EQ(framing.mixed.distance.GetValue(), 300.0f);
}

TEST_F(FramingMix, EqualKeysStayFinite) {
  // All three keys on one pitch leave both spans at zero, where a plain interpolation would yield
  // NaN or infinity for a pitch on or off the keys.
  for (ExplorationFramingKey& key : framing.keys) key.set.pitchKey.SetBoth(0.0f);
  for (float pitch : {-0.5f, 0.0f, 0.5f}) {
    framing.Mix(pitch, 0.0f, data);
    EXPECT_TRUE(std::isfinite(framing.mixed.distance.GetValue())) << pitch;
  }
}

TEST_F(FramingMix, FullCoverTakesTheCoverValuesButNotTheLookOffsets) {
  for (ExplorationFramingKey& key : framing.keys) {
    key.coverDistance = 50.0f;
    key.coverFieldOfView = 0.5f;
    key.set.roll.SetBoth(0.25f);
  }
  // The second argument is the cover weight; at 1 the distance and field of view come wholly from
  // the cover values. Roll has no cover value and stays at the keys' 0.25, and since the keys are
  // alike the pitch of 0.3 does not matter.
  framing.Mix(0.3f, 1.0f, data);
  EXPECT_FLOAT_EQ(framing.mixed.distance.GetValue(), 50.0f);
  EXPECT_FLOAT_EQ(framing.mixed.fieldOfView.GetValue(), 0.5f);
  EXPECT_FLOAT_EQ(framing.mixed.roll.GetValue(), 0.25f);
}

TEST_F(FramingMix, SmallTuningInputsChangeNothing) {
  FramingClamps clamps;
  // Inputs of 0.0001 in either direction are treated as no input, so drift near zero cannot creep
  // into the framing.
  framing.Adjust(0.1f, 0.0001f, -0.0001f, 0.0001f, clamps);
  EXPECT_FLOAT_EQ(framing.keys[1].set.distance.GetValue(), 200.0f);
  EXPECT_FLOAT_EQ(framing.keys[1].set.fieldOfView.GetValue(), 55.0f * kDeg);
  // A distance input far beyond the range is applied but stops at the clamp, even with 0 as the
  // first argument.
  framing.Adjust(0.0f, 0.0f, 0.0f, 5000.0f, clamps);
  EXPECT_FLOAT_EQ(framing.keys[1].set.distance.GetValue(), clamps.distanceMax);
}

TEST(FollowPivot, HoldsItsHeightThroughSmallMovesAndStiffensWhenClose) {
  FollowPivot pivot{};
  Vector3 raised;
  const Vector3 right = {1, 0, 0, 0}, forward = {0, 1, 0, 0};
  // The first-frame flag seeds the pivot, so the held height starts at 10 instead of being
  // approached by a spring.
  pivot.Step({0, 0, 10, 0}, 0.0f, 400.0f, {}, right, forward, true, &raised);
  pivot.Step({0, 0, 10.4f, 0}, 1.0f / 30.0f, 400.0f, {}, right, forward, false, &raised);
  EXPECT_FLOAT_EQ(pivot.lastHeight, 10.0f);
  // The rise is measured from the held 10, not from the previous frame's 10.4: 0.6 is enough to
  // let go, whereas 0.2 would not be, as the ignored step of 0.4 shows.
  pivot.Step({0, 0, 10.6f, 0}, 1.0f / 30.0f, 400.0f, {}, right, forward, false, &raised);
  EXPECT_FLOAT_EQ(pivot.lastHeight, 10.6f);
  // At 280 or farther the closeness is 0: loose springs.
  EXPECT_FLOAT_EQ(pivot.x.frequency, 20.0f);
  EXPECT_FLOAT_EQ(pivot.x.damping, 4.0f);
  // At 100 or closer, seeded on a first frame: tight springs.
  pivot.Step({0, 0, 10, 0}, 0.0f, 100.0f, {}, right, forward, true, &raised);
  // Frequency goes from 20 to 60 and damping from 4 to 1 as the distance shrinks from 280 to 100.
  EXPECT_FLOAT_EQ(pivot.x.frequency, 60.0f);
  EXPECT_FLOAT_EQ(pivot.x.damping, 1.0f);
}

TEST(CameraCollisionState, PullInDivisorFollowsTheStick) {
  CameraCollisionState state;
  state.pullInDivisorLow = 2.0f;
  state.pullInDivisorHigh = 6.0f;
  struct Case {
    float magnitude, divisor;
  };
  // The divisor is flat up to a push of 0.3 and from 0.8 on, and linear between: 0.55 is halfway,
  // so 2 + 0.5 * (6 - 2) = 4. A magnitude above 1 gains nothing more.
  const Case cases[] = {{0.0f, 2.0f}, {0.3f, 2.0f}, {0.55f, 4.0f}, {0.8f, 6.0f}, {1.0f, 6.0f}, {3.0f, 6.0f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(state.DollyOutDivisor(c.magnitude), c.divisor) << c.magnitude;
}

class ExplorationCamera : public camera_test::CameraFixture {
 protected:
  static constexpr uint32_t kFollowId = 0xCA0080;

  // Packs the settings as the kind block of a camera record and places it under kFollowId. The
  // result is null when the record is refused, so tests that depend on it check it or pass
  // settings known to be complete.
  const CameraDataHeader* PlaceFollow(const packer::ExplorationCameraSource& follow) {
    packer::CameraDataSource source = Source(kCameraKindExploration);
    source.kindBlock = packer::WriteExplorationCameraBlock(follow);
    return Place(kFollowId, source);
  }
};

TEST_F(ExplorationCamera, ShortRecordsAreRefusedWhenFound) {
  packer::CameraDataSource source = Source(kCameraKindExploration);
  // 100 bytes are too few for the exploration block, so the record must be turned away at lookup,
  // before a controller reads past its end.
  source.kindBlock.assign(100, 0);
  EXPECT_EQ(Place(kFollowId, source), nullptr);
}

TEST_F(ExplorationCamera, FactoryMakesKindNineByKindAndFromData) {
  Instance& player = Owner(7, true);
  // The factory returns a raw pointer that the caller owns, hence the unique_ptr here and below.
  std::unique_ptr<ICameraController> byKind(CreateCameraController(player.handle, kCameraKindExploration));
  ASSERT_NE(byKind, nullptr);
  EXPECT_EQ(byKind->GetKind(), ICameraController::kExplorationKind);
  const CameraDataHeader* data = PlaceFollow({});
  ASSERT_NE(data, nullptr);
  std::unique_ptr<ICameraController> fromData(CreateCameraControllerFromData(player.handle, data));
  ASSERT_NE(fromData, nullptr);
  EXPECT_TRUE(fromData->UsesCameraData({kFollowId, data}));
}

TEST_F(ExplorationCamera, FollowsFromBehindAtTheFramingDistance) {
  Instance& player = Owner(7, true);
  player.position = {100.0f, 50.0f, 0.0f, 0.0f};
  packer::ExplorationCameraSource follow;
  // Equal distances on all three keys make the framing distance 6 whatever the pitch, so the test
  // need not know where the keys lie.
  follow.distances[0] = follow.distances[1] = follow.distances[2] = 6.0f;
  const CameraDataHeader* data = PlaceFollow(follow);
  ExplorationCameraController camera(player.handle, data);
  CameraState state;
  // The controller writes into a state it does not own; the state has to be attached before
  // Activate and stay alive for the updates.
  camera.state = &state;
  camera.Activate();
  for (int frame = 0; frame < 3; ++frame) camera.Update(1.0f / 30.0f, nullptr);
  EXPECT_NEAR(state.focusDistance, 6.0f, 1e-3f);
  EXPECT_NEAR(camera.Pivot().x, 100.0f, 1e-3f);
  // The camera looks at the pivot.
  const Vector3 forward = {state.transform.m[2][0], state.transform.m[2][1], state.transform.m[2][2], 0.0f};
  const Vector3 toPivot = {camera.Pivot().x - state.position.x, camera.Pivot().y - state.position.y,
                           camera.Pivot().z - state.position.z, 0.0f};
  // With a boom of 6 the dot product is 6 times the cosine of the aiming error, so 5.9 allows
  // about 10 degrees off the pivot.
  EXPECT_GT(Dot3(forward, toPivot), 5.9f);
}

TEST_F(ExplorationCamera, KeyIndicesOutsideOneToThreeAreRefused) {
  Instance& player = Owner(7, true);
  ExplorationCameraController camera(player.handle, PlaceFollow({}));
  // Indices count from 1. Writes with 4 and 0 must not spill into a neighbouring key, which is why
  // all three are read back at their 260, and reading index 4 yields 0.
  camera.SetModeDistance(4, 99.0f, 0.0f, 0);
  camera.SetModeDistance(0, 99.0f, 0.0f, 0);
  for (int32_t mode = 1; mode <= 3; ++mode) EXPECT_FLOAT_EQ(camera.GetModeDistance(mode), 260.0f);
  EXPECT_FLOAT_EQ(camera.GetModeDistance(4), 0.0f);
  EXPECT_GT(camera.GetInputSpeedA(), 0.0f);
}

TEST_F(ExplorationCamera, NonFiniteFollowedPointLeavesTheStateAlone) {
  Instance& player = Owner(7, true);
  ExplorationCameraController camera(player.handle, PlaceFollow({}));
  CameraState state;
  camera.state = &state;
  camera.Activate();
  camera.Update(1.0f / 30.0f, nullptr);
  const Vector3 before = state.position;
  player.position.x = NAN;
  camera.Update(1.0f / 30.0f, nullptr);
  // NaN is not equal to anything, itself included, so this fails if the bad position spreads into
  // the stored one.
  EXPECT_EQ(state.position.y, before.y);
}

TEST_F(ExplorationCamera, AFollowedInstanceThatIsGoneLeavesTheCameraWhereItWas) {
  Instance& player = Owner(7, true);
  player.position = {40.0f, -20.0f, 3.0f, 0.0f};
  packer::ExplorationCameraSource follow;
  follow.collision = false;
  // The handle is copied first because the player reference must not be used once its slot is
  // freed.
  const InstanceHandle handle = player.handle;
  ExplorationCameraController camera(handle, PlaceFollow(follow));
  CameraState state;
  camera.state = &state;
  camera.Activate();
  for (int frame = 0; frame < 3; ++frame) camera.Update(1.0f / 30.0f, nullptr);
  const Vector3 pivot = camera.Pivot();
  FreeInstanceSlot(handle.slotIndex);
  ASSERT_EQ(GetInstance(handle), nullptr);
  camera.Update(1.0f / 30.0f, nullptr);
  // With nobody left to follow, the pivot holds its last point instead of falling to the origin,
  // which lies 40 away in x.
  EXPECT_NEAR(camera.Pivot().x, pivot.x, 1e-3f);
  EXPECT_NEAR(camera.Pivot().y, pivot.y, 1e-3f);
}

TEST_F(ExplorationCamera, StaticPlacementMatchesTheRunningCamera) {
  Instance& player = Owner(7, true);
  packer::ExplorationCameraSource follow;
  follow.collision = false;
  const CameraDataHeader* data = PlaceFollow(follow);
  CameraState placed;
  // The record's size is passed along with it: the header plus the exploration block that follows.
  CameraStateFromData(&placed, data, sizeof(CameraDataHeader) + sizeof(ExplorationCameraData), &player, {}, 0,
                      CameraState());
  ExplorationCameraController camera(player.handle, data);
  CameraState state;
  camera.state = &state;
  camera.Activate();
  // A step of 0 places the camera without giving the springs any time to move, which is what makes
  // it comparable with the static placement.
  camera.Update(0.0f, nullptr);
  EXPECT_NEAR(placed.position.x, state.position.x, 0.05f);
  EXPECT_NEAR(placed.position.y, state.position.y, 0.05f);
  EXPECT_NEAR(placed.position.z, state.position.z, 0.05f);
}

/// A wall across y = 3 facing the player at the origin (behind her: she faces -y).
class WallBehind : public ExplorationCamera {
 protected:
  // EXPECT is used since gtest's ASSERT macros return from the function and cannot stand in a
  // constructor.
  WallBehind() : wall_(Wall()) { EXPECT_TRUE(GetCollisionWorld().AddStaticItem(wall_.item)); }
  ~WallBehind() override { RemoveWall(); }
  void RemoveWall() {
    // Both a test and the destructor may call this, so `present_` makes the second call do
    // nothing. The collision world outlives the test; a wall left in it would stand in the way of
    // later ones.
    if (present_) GetCollisionWorld().RemoveStaticItem(wall_.item);
    present_ = false;
  }

 private:
  static packer::StaticMeshSource Wall() {
    constexpr float kY = 3.0f, kSize = 20.0f;
    packer::StaticMeshSource mesh;
    mesh.vertices = {{-kSize, kY, -kSize}, {kSize, kY, -kSize}, {kSize, kY, kSize}, {-kSize, kY, kSize}};
    mesh.triangles.resize(2);
    // The corner order gives the facing: (v1 - v0) x (v2 - v0) points along -y, towards the
    // player. The second triangle is wound the same way.
    mesh.triangles[0].vertices[0] = 0;
    mesh.triangles[0].vertices[1] = 1;
    mesh.triangles[0].vertices[2] = 2;
    mesh.triangles[1].vertices[0] = 0;
    mesh.triangles[1].vertices[1] = 2;
    mesh.triangles[1].vertices[2] = 3;
    return mesh;
  }
  ::test::StaticItemFixture wall_;
  bool present_ = true;
};

TEST_F(WallBehind, PullsInAtOnceAndEasesOutAThirdOfTheGapPerStep) {
  Instance& player = Owner(7, true);
  packer::ExplorationCameraSource follow;
  follow.distances[0] = follow.distances[1] = follow.distances[2] = 6.0f;
  follow.probeRadius = 0.3f;
  // Automatic turning is off so that the boom keeps its direction and only its length changes.
  follow.autoYaw = follow.autoPitch = false;
  ExplorationCameraController camera(player.handle, PlaceFollow(follow));
  CameraState state;
  camera.state = &state;
  camera.Activate();
  const float dt = 1.0f / 30.0f;
  camera.Update(dt, nullptr);
  camera.Update(dt, nullptr);
  const float pulled = camera.DistanceRecord().Value();
  // A boom raised by 25 degrees meets the plane y = 3 after 3 / cos 25 = 3.31 units, so anything
  // shorter is in front of the wall. The lower bound of 2 makes sure it was not pulled in much
  // further than needed.
  EXPECT_LT(pulled, 3.0f / std::cos(25.0f * kDeg));
  EXPECT_GT(pulled, 2.0f);
  EXPECT_LT(state.position.y, 3.0f);
  EXPECT_GT(camera.Collision().collisionFrames, 0u);

  RemoveWall();
  camera.Update(dt, nullptr);  // the dolly turns to ease out
  const float before = camera.DistanceRecord().Value();
  camera.Update(dt, nullptr);
  const float after = camera.DistanceRecord().Value();
  // Each step closes a third of what is left: from 3.0 the gap is 3.0 and the next length 4.0,
  // then 4.67.
  EXPECT_NEAR(after - before, (6.0f - before) / 3.0f, 1e-3f);
  // After 60 such steps (2/3)^60 of the gap remains, far below the tolerance.
  for (int frame = 0; frame < 60; ++frame) camera.Update(dt, nullptr);
  EXPECT_NEAR(camera.DistanceRecord().Value(), 6.0f, 1e-3f);
}

TEST_F(WallBehind, WalkingBackToTheWallPullsTheBoomInFrameByFrame) {
  Instance& player = Owner(7, true);
  packer::ExplorationCameraSource follow;
  follow.distances[0] = follow.distances[1] = follow.distances[2] = 6.0f;
  follow.probeRadius = 0.3f;
  follow.autoYaw = follow.autoPitch = false;
  player.position = {0.0f, -10.0f, 0.0f, 0.0f};
  ExplorationCameraController camera(player.handle, PlaceFollow(follow));
  CameraState state;
  camera.state = &state;
  camera.Activate();
  const float dt = 1.0f / 30.0f;
  for (int frame = 0; frame < 10; ++frame) camera.Update(dt, nullptr);
  EXPECT_NEAR(camera.DistanceRecord().Value(), 6.0f, 1e-3f) << "clear of the wall";
  // The statistics are shared by the whole run, so only the growth since this point means
  // anything.
  const uint32_t before = CameraComponentArray::Get().statistics.boomPullInFrames;
  // She backs towards the wall behind her: the camera cannot stand 6 back and is pulled in.
  for (int frame = 0; frame < 40; ++frame) {
    // 40 steps of 0.25 take her from y = -10 to 0. At 25 degrees the boom reaches 6 * cos 25 =
    // 5.44 back, so with the 0.3 probe the wall is met from about y = -2.7 on, in roughly the last
    // eleven frames.
    player.position.y += 0.25f;
    camera.Update(dt, nullptr);
    EXPECT_LT(state.position.y, 3.0f) << "never behind the wall, frame " << frame;
  }
  EXPECT_LT(camera.DistanceRecord().Value(), 3.0f);
  EXPECT_GT(CameraComponentArray::Get().statistics.boomPullInFrames - before, 10u);
}

TEST_F(WallBehind, WithTheSideProbeASingleFrameOfCollisionCountsAsNone) {
  Instance& player = Owner(7, true);
  CameraCollisionState collision;
  // Loading null is allowed and stands for a camera without collision parameters of its own; the
  // probe radii are then set by hand.
  collision.Load(nullptr);
  collision.pivotProbeRadius = collision.cameraProbeRadius = 0.3f;
  const Vector3 pivot = {0.0f, 0.0f, 1.0f, 0.0f};
  Vector3 boom = {0.0f, 6.0f, 1.0f, 0.0f};
  // The boom is still shortened on this first frame, as the next check shows; only the report of a
  // collision waits for a second frame in a row.
  EXPECT_FALSE(collision.ResolveCameraPosition(&boom, pivot, pivot, &player, 6.0f, 6.0f, true));
  EXPECT_LT(boom.y, 3.0f);
  // The call overwrites the boom with the resolved point, so the full 6 units must be put back
  // before each try.
  boom = {0.0f, 6.0f, 1.0f, 0.0f};
  EXPECT_TRUE(collision.ResolveCameraPosition(&boom, pivot, pivot, &player, 6.0f, 6.0f, true));
  // Without the side probe the first frame counts.
  collision.count = 0;
  boom = {0.0f, 6.0f, 1.0f, 0.0f};
  EXPECT_TRUE(collision.ResolveCameraPosition(&boom, pivot, pivot, &player, 6.0f, 6.0f, false));
}

TEST(CameraCollisionLift, AnOuterRangeOfZeroNeverLifts) {
  CameraCollisionParams params{};
  params.enabled = 1;
  params.lift1Height = 100;
  params.lift1Outer = 0;
  params.lift1Inner = 0;
  CameraCollisionState collision;
  collision.Load(&params);
  ::test::InstanceWorld world;
  Instance& owner = world.Add(3);
  // The owner stands at no distance from the point, the one place where an outer range of 0 could
  // still seem to be reached; the lift must be 0 even there.
  EXPECT_FLOAT_EQ(collision.Lift({0.0f, 0.0f, 0.0f, 0.0f}, &owner), 0.0f);
  // Load is not called again: the collision state keeps a pointer to these parameters and sees the
  // new values, so they have to live as long as it does.
  params.lift1Outer = 50;
  params.lift1Inner = 10;
  // 5 units is inside the inner range of 10, so the lift is the full height of 100.
  EXPECT_FLOAT_EQ(collision.Lift({5.0f, 0.0f, 0.0f, 0.0f}, &owner), 100.0f);
}

}  // namespace zyn::exploration_test

namespace zyn::exploration_test {

/// A profile whose look options invert what the test asks.
class InvertingPlayers final : public CameraPlayers {
 public:
  uint32_t Count() override { return 0; }
  CameraPlayer Get(uint32_t) override { return {}; }
  // Pitch and yaw are inverted independently, so a test can flip one and see that the other stays
  // as it was.
  bool IsLookInverted(bool pitch) override { return pitch ? pitchInverted : yawInverted; }
  bool FindTargetingEntry(InstanceHandle, uint32_t*) override { return false; }
  bool pitchInverted = false;
  bool yawInverted = false;
};

TEST(ExplorationCameraInput, ProfileInvertAndBlockedControls) {
  ExplorationCameraInput reader;
  camera_test::ScriptedControls controls;
  controls.values[kActionLookPitch] = 0.5f;
  controls.values[kActionLookYaw] = 0.25f;
  InvertingPlayers players;
  ScopedService<CameraPlayers> use(CameraPlayersSlot(), players);
  // With dt 0 the springs stand still and the raw product is the frame's input.
  EXPECT_FLOAT_EQ(reader.PitchInput(&controls, 0.0f), 0.5f);
  players.pitchInverted = true;
  EXPECT_FLOAT_EQ(reader.PitchInput(&controls, 0.0f), -0.5f);
  players.yawInverted = true;
  EXPECT_FLOAT_EQ(reader.YawInput(&controls, 0.0f), -0.25f);
  controls.blocked = true;
  // Blocked controls read as 0 even though the scripted value is still 0.25, and missing controls
  // in the next check do the same.
  EXPECT_FLOAT_EQ(reader.YawInput(&controls, 0.0f), 0.0f);
  EXPECT_FLOAT_EQ(reader.PitchInput(nullptr, 0.0f), 0.0f);
}

class ExplorationControl : public ExplorationCamera {
 protected:
  // Builds the fixture's controller with its state and input attached before Activate. A second
  // call destroys the previous controller, so references from earlier calls die with it, while the
  // state and the controls carry over.
  ExplorationCameraController& Make(const packer::ExplorationCameraSource& follow, Instance& player) {
    camera = std::make_unique<ExplorationCameraController>(player.handle, PlaceFollow(follow));
    camera->state = &state;
    camera->SetInput(&controls);
    camera->Activate();
    return *camera;
  }
  std::unique_ptr<ExplorationCameraController> camera;
  CameraState state;
  camera_test::ScriptedControls controls;
};

TEST_F(ExplorationControl, PushingAgainstAYawLimitSlowsStopsAndAsksToLeave) {
  Instance& player = Owner(7, true);
  packer::ExplorationCameraSource follow;
  follow.autoYaw = follow.autoPitch = false;
  follow.yawLimitsOff = false;
  follow.yawMinimum = -30.0f;
  follow.yawMaximum = 30.0f;
  follow.leaveRequest = true;
  // Half a second is 15 frames of pushing against the limit, well within the 90 frames run below.
  follow.leaveTime = 0.5f;
  follow.leaveCameraDataId = 0xCA0081;
  ExplorationCameraController& c = Make(follow, player);
  controls.values[kActionLookYaw] = 1.0f;
  const float dt = 1.0f / 30.0f;
  bool asked = false;
  for (int frame = 0; frame < 90; ++frame) {
    c.Update(dt, nullptr);
    // The yaw is wrapped first, since a stored yaw one turn away would otherwise look like a
    // breach of the 30 degree limit.
    EXPECT_LE(std::fabs(WrapAnglePi(c.GetCurrentYaw())), 30.0f * kDeg + 1e-3f) << frame;
    // Latched over the whole run, because the request need not still stand in the last frame.
    asked = asked || c.WantsCameraSwitch();
  }
  EXPECT_TRUE(asked);
  int32_t id = 0;
  HandOverOptions options;
  c.GetCameraSwitch(&id, &options);
  // The switch names the record set as leaveCameraDataId, and its options keep the outgoing yaw so
  // that the view does not swing when the next camera takes over.
  EXPECT_EQ(id, 0xCA0081);
  EXPECT_EQ(options.timeMode, HandOverOptions::kRateLimited);
  EXPECT_EQ(options.yawMode, HandOverOptions::kKeepOutgoing);
  // Letting go clears the timer.
  controls.values[kActionLookYaw] = 0.0f;
  // One second gives the input spring time to fall back, so that the stick no longer counts as
  // pushing.
  for (int frame = 0; frame < 30; ++frame) c.Update(dt, nullptr);
  EXPECT_FALSE(c.WantsCameraSwitch());
}

TEST_F(ExplorationControl, TheLookStickTurnsTheYawAtARatePerSecondWhateverTheFrameTime) {
  Instance& player = Owner(7, true);
  packer::ExplorationCameraSource follow;
  follow.autoYaw = follow.autoPitch = false;
  // Two seconds of a half push, at 30 and at 60 frames a second.
  float turned[2] = {};
  const int rates[2] = {30, 60};
  const double before = CameraComponentArray::Get().statistics.lookYawTurned;
  for (int i = 0; i < 2; ++i) {
    ExplorationCameraController& c = Make(follow, player);
    const float dt = 1.0f / static_cast<float>(rates[i]);
    // One update before the yaw is read, so the first frame's placement is not counted as a turn.
    c.Update(dt, nullptr);
    const float start = c.GetCurrentYaw();
    controls.values[kActionLookYaw] = 0.5f;
    // Two seconds either way: 60 steps of 1/30 s or 120 of 1/60 s. A rate applied per frame would
    // turn twice as far in the second run.
    for (int frame = 0; frame < 2 * rates[i]; ++frame) c.Update(dt, nullptr);
    controls.values[kActionLookYaw] = 0.0f;
    for (int frame = 0; frame < rates[i]; ++frame) c.Update(dt, nullptr);  // the input spring settles
    turned[i] = WrapAnglePi(start - c.GetCurrentYaw());
  }
  // Half a push turns a quarter turn a second; pushed right the yaw falls.
  EXPECT_NEAR(turned[0], 0.5f * kPi * 2.0f, 0.05f);
  EXPECT_NEAR(turned[0], turned[1], 0.02f);
  // The statistic adds up the turn of both runs, and the value from before is taken off because
  // the counter is shared.
  EXPECT_NEAR(CameraComponentArray::Get().statistics.lookYawTurned - before, turned[0] + turned[1], 0.01);
}

TEST_F(ExplorationControl, RecentringWaitsForTheMinimumMoveThenTurnsBehind) {
  Instance& player = Owner(7, true);
  packer::ExplorationCameraSource follow;
  follow.collision = false;
  ExplorationCameraController& c = Make(follow, player);
  const float dt = 1.0f / 30.0f;
  const float start = c.GetCurrentYaw();
  // Running sideways (+x) at 300 units a second, well over the speed ratio: nothing turns
  // before the 200 units of the minimum move.
  for (int frame = 1; frame <= 15; ++frame) {
    player.position.x = 10.0f * frame;
    c.Update(dt, nullptr);
  }
  // 15 frames of 10 units make 150, short of the 200 needed, so the yaw must not have moved.
  EXPECT_NEAR(c.GetCurrentYaw(), start, 1e-4f);
  // From frame 20 on the minimum move is met. The check below only asks that the yaw has come
  // closer to the heading's, not that it has arrived.
  for (int frame = 16; frame <= 90; ++frame) {
    player.position.x = 10.0f * frame;
    c.Update(dt, nullptr);
  }
  // Behind a character heading along +x (heading pi/2).
  EXPECT_LT(std::fabs(AngleDelta(c.GetCurrentYaw(), start + kHalfPi)), std::fabs(AngleDelta(start, start + kHalfPi)));
}

TEST_F(ExplorationControl, RecentringWaitsForTheSpeedRatio) {
  Instance& player = Owner(7, true);
  packer::ExplorationCameraSource follow;
  follow.collision = false;
  ExplorationCameraController& c = Make(follow, player);
  const float start = c.GetCurrentYaw();
  // 60 units a second: below the ratio of 150.
  for (int frame = 1; frame <= 200; ++frame) {
    // 200 frames of 2 units make 400, past the minimum move of 200, so the low speed alone holds
    // the turn back.
    player.position.x = 2.0f * frame;
    c.Update(1.0f / 30.0f, nullptr);
  }
  EXPECT_NEAR(c.GetCurrentYaw(), start, 1e-4f);
}

TEST_F(ExplorationControl, TakingOverMatchesTheYawWhateverTheRoll) {
  Instance& player = Owner(7, true);
  packer::ExplorationCameraSource follow;
  follow.collision = false;
  ExplorationCameraController& c = Make(follow, player);
  c.SetRoll(0.3f, 0.0f, 0);
  c.Update(1.0f / 30.0f, nullptr);
  const Quaternion view = Quaternion::FromAxisAngle({0.0f, 0.0f, 1.0f, 0.0f}, 2.0f);
  // Only the outgoing yaw is kept, which is the value the two takeovers are compared by.
  HandOverOptions options = ImmediateHandOver(0, HandOverOptions::kKeepOutgoing, 0);
  HandOverResult result;
  state.orientation = view;
  c.AdoptState(&options, &result);
  const float plain = c.GetCurrentYaw();
  Quaternion rolled;
  // The roll is about Y, the line of sight before the view's own turn, so the rolled view looks
  // the same way as the plain one. Reading the yaw from the view's side axes would give a
  // different answer for the two.
  QuaternionMultiply(&rolled, view, Quaternion::FromAxisAngle({0.0f, 1.0f, 0.0f, 0.0f}, 0.3f));
  state.orientation = rolled;
  c.AdoptState(&options, &result);
  EXPECT_NEAR(AngleDelta(c.GetCurrentYaw(), plain), 0.0f, 1e-4f);
  EXPECT_EQ(result.valid, 1);
}

TEST_F(WallBehind, AnInstantTakeoverJumpsToTheCollisionLength) {
  Instance& player = Owner(7, true);
  packer::ExplorationCameraSource follow;
  follow.distances[0] = follow.distances[1] = follow.distances[2] = 6.0f;
  follow.probeRadius = 0.3f;
  follow.autoYaw = follow.autoPitch = false;
  std::vector<uint8_t> block = packer::WriteExplorationCameraBlock(follow);
  // A slow pull-in, so a takeover's jump stands out.
  auto* body = reinterpret_cast<ExplorationCameraData*>(block.data());
  // The packed block is edited in place, which has to happen before it is copied into the source
  // below.
  body->tuning.collision.pullInDivisorLow = body->tuning.collision.pullInDivisorHigh = 8.0f;
  packer::CameraDataSource source = Source(kCameraKindExploration);
  source.kindBlock = block;
  ExplorationCameraController camera(player.handle, Place(kFollowId, source));
  CameraState state;
  camera.state = &state;
  camera.Activate();
  camera.Update(1.0f / 30.0f, nullptr);
  // Taken after the first frame, in which the distance jumps to the collision length; the later
  // checks measure against it.
  const float pulled = camera.DistanceRecord().Value();
  // A timed takeover blends the distance back to 6 and the pull-in only creeps.
  HandOverOptions timed = MakeHandOverOptions(0.5f, 0, true, true, false, false, false);
  HandOverResult result;
  camera.AdoptState(&timed, &result);
  camera.Update(1.0f / 30.0f, nullptr);
  EXPECT_GT(camera.DistanceRecord().Value(), pulled + 0.1f);
  // An instant one is a first frame: the distance jumps to the collision length.
  HandOverOptions instant = ImmediateHandOver(0, HandOverOptions::kKeepOutgoing, HandOverOptions::kKeepOutgoing);
  camera.AdoptState(&instant, &result);
  // The instant takeover raises the first-frame flag, and the next update uses it up.
  EXPECT_TRUE(camera.IsFirstFrame());
  camera.Update(1.0f / 30.0f, nullptr);
  EXPECT_NEAR(camera.DistanceRecord().Value(), pulled, 0.05f);
  EXPECT_FALSE(camera.IsFirstFrame());
}

/// A ceiling 10 above the player at the origin, facing down.
class LowCeiling : public ExplorationControl {
 protected:
  // The fixture adds the ceiling for the length of one test, and the destructor takes it out while
  // the mesh is still alive.
  LowCeiling() : ceiling_(Ceiling()) { EXPECT_TRUE(GetCollisionWorld().AddStaticItem(ceiling_.item)); }
  ~LowCeiling() override { GetCollisionWorld().RemoveStaticItem(ceiling_.item); }

 private:
  static packer::StaticMeshSource Ceiling() {
    constexpr float kZ = 10.0f, kSize = 20.0f;
    packer::StaticMeshSource mesh;
    mesh.vertices = {{-kSize, -kSize, kZ}, {kSize, -kSize, kZ}, {kSize, kSize, kZ}, {-kSize, kSize, kZ}};
    mesh.triangles.resize(2);
    // Both triangles run clockwise seen from above, so their normals point down at the player.
    const uint32_t corners[2][3] = {{0, 2, 1}, {0, 3, 2}};
    for (int t = 0; t < 2; ++t)
      for (int c = 0; c < 3; ++c) mesh.triangles[t].vertices[c] = corners[t][c];
    return mesh;
  }
  ::test::StaticItemFixture ceiling_;
};

TEST_F(LowCeiling, PushesAHighPitchDownToTheThreshold) {
  Instance& player = Owner(7, true);
  packer::ExplorationCameraSource follow;
  follow.collision = false;
  follow.autoYaw = follow.autoPitch = false;
  follow.initialPitch = 70.0f;
  follow.ceilingProbe = true;
  follow.ceilingThreshold = 30.0f;
  // The probe reaches 20 up and the ceiling is at 10, so it is hit. The starting pitch of 70 is
  // over the threshold of 30, which gives the push something to do.
  follow.ceilingProbeHeight = 20.0f;
  ExplorationCameraController& c = Make(follow, player);
  // Four seconds let the push ease all the way in.
  for (int frame = 0; frame < 120; ++frame) c.Update(1.0f / 30.0f, nullptr);
  // The boom leaves the pivot at the pushed pitch: 30 degrees up, not 70.
  const Vector3 boom = {state.position.x - c.Pivot().x, state.position.y - c.Pivot().y,
                        state.position.z - c.Pivot().z, 0.0f};
  EXPECT_NEAR(std::atan2(boom.z, boom.LengthXY()), 30.0f * kDeg, 2.0f * kDeg);
  // The pitch itself is kept: the push is the ceiling's alone.
  EXPECT_NEAR(c.GetCurrentPitch(), 70.0f * kDeg, 1e-4f);
}

TEST_F(ExplorationControl, WithoutACeilingTheProbeLeavesThePitch) {
  Instance& player = Owner(7, true);
  packer::ExplorationCameraSource follow;
  follow.collision = false;
  follow.autoYaw = follow.autoPitch = false;
  follow.initialPitch = 70.0f;
  // The probe is on but this fixture has no ceiling, so the boom has to keep its 70 degrees; the
  // check is tighter than the one with a ceiling because nothing moves.
  follow.ceilingProbe = true;
  ExplorationCameraController& c = Make(follow, player);
  for (int frame = 0; frame < 30; ++frame) c.Update(1.0f / 30.0f, nullptr);
  const Vector3 boom = {state.position.x - c.Pivot().x, state.position.y - c.Pivot().y,
                        state.position.z - c.Pivot().z, 0.0f};
  EXPECT_NEAR(std::atan2(boom.z, boom.LengthXY()), 70.0f * kDeg, 1e-3f);
}

/// A player in the aligned state (its state-control flag and alternate mode set).
class AlignedPlayers final : public CameraFollowedPlayers {
 public:
  bool Read(const Instance&, FollowedPlayerReadout* out) override {
    *out = FollowedPlayerReadout();
    // These two flags together select the aligned mode; the rest of the readout is reset to its
    // defaults.
    out->stateControlFlag = true;
    out->alternateMode = true;
    return true;
  }
  Vector3 AimPoint(const Instance&, const Instance& target) override { return target.position; }
  void SetCameraLockTarget(const Instance&, InstanceHandle) override {}
  void ReleaseAimAssist(const Instance&) override {}
  void UpdateAimFromCamera(const Instance&) override {}
};

TEST_F(ExplorationControl, TheAlignedModeSwingsToTheSideOfASidewaysClimb) {
  Instance& player = Owner(7, true);
  AlignedPlayers players;
  ScopedService<CameraFollowedPlayers> use(CameraFollowedPlayersSlot(), players);
  packer::ExplorationCameraSource follow;
  follow.collision = false;
  follow.aligned = true;
  ExplorationCameraController& c = Make(follow, player);
  const float start = c.GetCurrentYaw();
  // Moving along her own -x at 60 units a frame: beyond the group's threshold of 50 (the
  // history holds moves per frame) once the history's mean passes it.
  for (int frame = 1; frame <= 120; ++frame) {
    player.position.x = -60.0f * frame;
    c.Update(1.0f / 30.0f, nullptr);
  }
  // The target is the heading (the instance's, 0) less the group's 70 degrees.
  EXPECT_LT(std::fabs(AngleDelta(c.GetCurrentYaw(), -70.0f * kDeg)), std::fabs(AngleDelta(start, -70.0f * kDeg)));
}

TEST_F(ExplorationCamera, AComponentTakesItUpAndShowsItsCamera) {
  Instance& player = Owner(7, true);
  player.position = {10.0f, 20.0f, 0.0f, 0.0f};
  CameraComponent* component = Component(player);
  ASSERT_NE(component, nullptr);
  packer::ExplorationCameraSource follow;
  follow.collision = false;
  follow.distances[0] = follow.distances[1] = follow.distances[2] = 6.0f;
  const CameraDataHeader* data = PlaceFollow(follow);
  // Its own yaw and pitch (not the dummy's view): from behind.
  HandOverOptions options = MakeHandOverOptions(0.0f, 0, false, false, true, false, false);
  // The component makes the controller from the record itself, so this covers the path from data
  // to shown state without a controller built by the test.
  ASSERT_TRUE(component->PushCameraData(data, &options));
  ASSERT_NE(component->GetActiveController(), nullptr);
  EXPECT_EQ(component->GetActiveController()->GetKind(), ICameraController::kExplorationKind);
  for (int frame = 0; frame < 5; ++frame) component->Update(1.0f / 30.0f, 1.0f / 30.0f);
  const CameraState& shown = component->OutputState();
  EXPECT_NEAR(shown.focusDistance, 6.0f, 1e-3f);
  const Vector3 fromPlayer = {shown.position.x - 10.0f, shown.position.y - 20.0f, 0.0f, 0.0f};
  // Behind her: she faces -y, the camera stands on her +y side.
  EXPECT_GT(fromPlayer.y, 0.0f);
  // Keeping the outgoing yaw instead takes the dummy's view along +y: the camera stands on
  // the -y side looking past her.
  Instance& other = Owner(8, true);
  other.position = player.position;
  CameraComponent* second = Component(other);
  // Differs from the options above only in the third argument, which keeps the outgoing yaw.
  HandOverOptions keep = MakeHandOverOptions(0.0f, 0, true, false, true, false, false);
  ASSERT_TRUE(second->PushCameraData(data, &keep));
  for (int frame = 0; frame < 5; ++frame) second->Update(1.0f / 30.0f, 1.0f / 30.0f);
  EXPECT_LT(second->OutputState().position.y - 20.0f, 0.0f);
}

/// A player in cover on a type-13 markup running along +x, as the test sets.
class CoverPlayers final : public CameraFollowedPlayers {
 public:
  // The readout is rebuilt at each call, so a test can flip the flags between updates and the
  // camera sees the change in its next step.
  bool Read(const Instance&, FollowedPlayerReadout* out) override {
    *out = FollowedPlayerReadout();
    out->inCover = inCover;
    out->onType13Markup = onMarkup;
    out->markupTangent = {1.0f, 0.0f, 0.0f, 0.0f};
    out->markupSide = {0.0f, 1.0f, 0.0f, 0.0f};  // its negation has the camera's heading, 0
    out->markupParameter = 0.5f;
    return true;
  }
  Vector3 AimPoint(const Instance&, const Instance& target) override { return target.position; }
  void SetCameraLockTarget(const Instance&, InstanceHandle) override {}
  void ReleaseAimAssist(const Instance&) override {}
  void UpdateAimFromCamera(const Instance&) override {}
  bool inCover = false;
  bool onMarkup = false;
};

TEST_F(ExplorationControl, CoverFramingBlendsToTheCoverDistanceAndBack) {
  Instance& player = Owner(7, true);
  CoverPlayers players;
  ScopedService<CameraFollowedPlayers> use(CameraFollowedPlayersSlot(), players);
  packer::ExplorationCameraSource follow;
  follow.collision = false;
  follow.autoYaw = follow.autoPitch = false;
  follow.cover = true;
  follow.coverDistance = 100.0f;
  follow.coverBlend = 0.5f;
  ExplorationCameraController& c = Make(follow, player);
  const float dt = 1.0f / 30.0f;
  c.Update(dt, nullptr);
  EXPECT_NEAR(c.Framing().mixed.distance.GetValue(), 260.0f, 1e-3f);
  players.inCover = true;
  c.Update(dt, nullptr);
  // One step is 1/15 of the half second blend, so the distance must have left 260 without jumping
  // to 100.
  const float entering = c.Framing().mixed.distance.GetValue();
  EXPECT_LT(entering, 260.0f);
  EXPECT_GT(entering, 100.0f);
  // 20 more steps are 0.67 s, longer than the blend, and the same number later brings the distance
  // all the way back.
  for (int frame = 0; frame < 20; ++frame) c.Update(dt, nullptr);
  EXPECT_NEAR(c.Framing().mixed.distance.GetValue(), 100.0f, 1e-3f);
  players.inCover = false;
  for (int frame = 0; frame < 20; ++frame) c.Update(dt, nullptr);
  EXPECT_NEAR(c.Framing().mixed.distance.GetValue(), 260.0f, 1e-3f);
}

TEST_F(ExplorationControl, AlongASideMarkupThePivotMovesAlongItsTangent) {
  Instance& player = Owner(7, true);
  CoverPlayers players;
  players.onMarkup = true;
  ScopedService<CameraFollowedPlayers> use(CameraFollowedPlayersSlot(), players);
  packer::ExplorationCameraSource follow;
  follow.collision = false;
  follow.autoYaw = follow.autoPitch = false;
  follow.cover = true;
  follow.sideOffset = 50.0f;
  ExplorationCameraController& c = Make(follow, player);
  for (int frame = 0; frame < 90; ++frame) c.Update(1.0f / 30.0f, nullptr);
  // The camera's yaw lies within the inner angle of the side's heading: the whole offset,
  // 50 along the tangent (+x), with the parameter below 1.
  EXPECT_NEAR(c.Pivot().x, 50.0f, 0.5f);
  // Leaving the markup has to take the offset away again, bringing the pivot back over the player.
  players.onMarkup = false;
  for (int frame = 0; frame < 90; ++frame) c.Update(1.0f / 30.0f, nullptr);
  EXPECT_NEAR(c.Pivot().x, 0.0f, 0.5f);
}

TEST_F(ExplorationControl, TheAutomaticPitchFollowsTheSlopeAheadOnceMoving) {
  const float dt = 1.0f / 30.0f;
  // Running away from the camera (along -y, her facing) at 300 units a second, climbing or
  // descending 5 a frame: a slope of about 26.6 degrees.
  auto run = [&](uint32_t id, float climb, int frames) {
    // Each run has a player and a controller of its own, so no pitch or movement history passes
    // from one run to the next.
    Instance& player = Owner(id, true);
    packer::ExplorationCameraSource follow;
    follow.collision = false;
    follow.initialPitch = 25.0f;
    ExplorationCameraController c(player.handle, PlaceFollow(follow));
    CameraState s;
    c.state = &s;
    c.Activate();
    for (int frame = 1; frame <= frames; ++frame) {
      // A frame covers about 11.2 units along the slope, so 15 frames make some 168, short of the
      // minimum move, while 120 go far past it.
      player.position = {0.0f, -10.0f * frame, climb * frame, 0.0f};
      c.Update(dt, nullptr);
    }
    return c.GetCurrentPitch();
  };
  // Before the minimum move (200 units) nothing turns.
  EXPECT_NEAR(run(11, 5.0f, 15), 25.0f * kDeg, 1e-4f);
  const float uphill = run(12, 5.0f, 120);
  const float downhill = run(13, -5.0f, 120);
  // Uphill the camera levels down to its lowest pitch; downhill, its pitch just short of the
  // slope's, it creeps up (the speed falls with the square of a small error).
  EXPECT_NEAR(uphill, 20.0f * kDeg, 0.5f * kDeg);
  // The bounds are the starting pitch and the slope's own angle, atan(5 / 10) = 26.57 degrees: the
  // pitch has to rise but must not overshoot.
  EXPECT_GT(downhill, 25.0f * kDeg);
  EXPECT_LT(downhill, 26.57f * kDeg);
}

TEST(SweepSpherePassThrough, AThinSlabStopsTheSweepShortOfItAndAClearLineLeavesThePoint) {
  // A slab 0.2 thick across x = 10, both faces outward.
  packer::StaticMeshSource mesh;
  const float corners[4][2] = {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}};
  for (float x : {10.0f, 10.2f})
    for (const auto& c : corners) mesh.vertices.push_back({x, c[0], c[1]});
  // The first two triangles face -x and the last two +x, so the slab is closed to a sweep from
  // either side.
  const uint32_t faces[4][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}};
  mesh.triangles.resize(4);
  for (int t = 0; t < 4; ++t)
    for (int c = 0; c < 3; ++c) mesh.triangles[t].vertices[c] = faces[t][c];
  ::test::StaticItemFixture slab(mesh);
  ASSERT_TRUE(GetCollisionWorld().AddStaticItem(slab.item));
  const GeomSphere sphere({}, 0.5f);
  const Vector3 from = {0.0f, 1.0f, 1.0f, 0.0f};
  Vector3 out = {20.0f, 1.0f, 1.0f, 0.0f};
  EXPECT_TRUE(SweepSpherePassThrough(&out, from, out, 0.5f, &sphere, nullptr));
  // The near face at 10, less the sphere's radius of 0.5, less the 0.5 passed to the call, less a
  // gap of 0.01, gives 8.99.
  EXPECT_NEAR(out.x, 10.0f - 0.5f - 0.5f - 0.01f, 0.05f);
  // Along the slab, never reaching it: no hit, the point as given.
  Vector3 clear = {0.0f, 1.0f, 9.0f, 0.0f};
  EXPECT_FALSE(SweepSpherePassThrough(&clear, from, clear, 0.5f, &sphere, nullptr));
  EXPECT_EQ(clear.z, 9.0f);
  // A sweep of length 1 or less does nothing.
  Vector3 near = {0.5f, 1.0f, 1.0f, 0.0f};
  EXPECT_FALSE(SweepSpherePassThrough(&near, from, near, 0.5f, &sphere, nullptr));
  // The collision world is shared, so the slab is taken out before its mesh goes out of scope and
  // before other tests sweep.
  GetCollisionWorld().RemoveStaticItem(slab.item);
}

}  // namespace zyn::exploration_test
