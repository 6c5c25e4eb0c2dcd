// The stick input: its direction classes and their threshold, the dead zone, the frame modes
// (world, framed, screen with its alternate pair, off), the headings, the threshold stack,
// the near-plane clip, the default frame of the player record, and her markup facing held.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/math/Angles.h"
#include "game/player/PlayerFrame.h"
#include "game/player/services/camera/PlayerCameraService.h"
#include "game/player/stick/PlayerStickInput.h"
#include "platform/processor/PortableMath.h"
#include "tests/game/player/motion/MotionFixtures.h"
#include "tests/support/MarkupFixtures.h"

namespace test_player {
namespace stick_input_test {

using zyn::PlayerStickInput;
using zyn::StickDirection;
using zyn::StickFrameDesc;
using zyn::Vector3;

// Angles in these tests are radians; multiplying by this lets a case be stated in degrees.
constexpr float kDegree = 0.017453292f;
constexpr float kPiValue = 3.14159265f;

// Stands in for the camera service with a view the tests edit directly. Clearing present makes
// GetView return false and leave the caller's view unwritten, which is how a test takes the camera
// away.
class FakeCamera final : public zyn::PlayerCameraService {
 public:
  FakeCamera() {
    view.world.SetIdentity();
    view.view.SetIdentity();
    view.reference = {};
    view.fieldOfView = kPiValue / 4.0f;  // tan 1: the projection scales by 192
    view.yaw = 0.0f;
    view.nearDistance = 5.0f;
  }
  void SetFreeMode(zyn::Instance&, bool) override {}
  void BindView(zyn::Instance&, int32_t, int32_t) override {}
  void RemoveCamera(zyn::Instance&) override {}
  bool GetView(zyn::Instance&, zyn::PlayerCameraView* out) override {
    if (present) *out = view;
    return present;
  }
  bool present = true;
  zyn::PlayerCameraView view;
};

// Zeroes the whole record first, so the dead zone, the pivot flags, the degeneracy angle and the
// alternate axes are zero unless a test sets them. The two main axes are the x and y unit vectors,
// at right angles to each other.
StickFrameDesc Desc(uint8_t mode) {
  StickFrameDesc desc;
  std::memset(&desc, 0, sizeof desc);
  desc.mode = mode;
  desc.axis1 = {1.0f, 0.0f, 0.0f, 0.0f};
  desc.axis2 = {0.0f, 1.0f, 0.0f, 0.0f};
  return desc;
}

// Members are built in the order they are declared, so rig must come before the stick that takes
// its hero, and camera before the useCamera that puts it in the service slot.
class StickTest : public testing::Test {
 protected:
  StickTest() {
    // Each test starts in the world mode, and some lean on that: the first SetFrame(nullptr) can
    // report a change of mode because the stick did not begin framed.
    const StickFrameDesc world = Desc(StickFrameDesc::kModeWorld);
    stick.SetFrame(&world);
  }
  // The stick pushed fully at a heading: (sin h, cos h).
  void PushAt(float heading, float magnitude = 1.0f) {
    // Heading 0 is +y and a quarter turn is +x, so pi gives (0, -1). Just the reading and its
    // magnitude are written; the headings and the direction class keep their old values until a
    // test calls the method that works them out.
    stick.live.x = magnitude * zyn::Sin(heading);
    stick.live.y = magnitude * zyn::Cos(heading);
    stick.live.magnitude = magnitude;
  }

  MotionRig rig;
  FakeCamera camera;
  zyn::ScopedService<zyn::PlayerCameraService> useCamera{zyn::PlayerCameraServiceSlot(), camera};
  // This stick input is separate from the rig player's own. Tests that go through
  // player.UpdateStickInput look at player.stickInput instead.
  PlayerStickInput stick{rig.hero, 0};
};

TEST_F(StickTest, TheWorldFrameSortsDirectionsWithTiesToTheSide) {
  struct Case {
    float x, y;
    StickDirection expected;
  };
  // The square root of one half, so (d, -d) has length 1, matches the magnitude of 1 set below,
  // and lies exactly between the forward and side directions.
  const float d = 0.70710678f;
  const Case cases[] = {{0.0f, -1.0f, StickDirection::kAlongForward},
                        {0.0f, 1.0f, StickDirection::kAgainstForward},
                        {1.0f, 0.0f, StickDirection::kAlongSide},
                        {-1.0f, 0.0f, StickDirection::kAgainstSide},
                        {d, -d, StickDirection::kAlongSide}};
  for (const Case& c : cases) {
    // Wipes the previous case's class and headings, so an expected class cannot be left over from
    // the case before.
    stick.live = {};
    stick.live.x = c.x;
    stick.live.y = c.y;
    stick.live.magnitude = 1.0f;
    // The forced pass classifies whatever the turn since the last class, so the cases do not
    // depend on their order.
    stick.Classify(true);
    EXPECT_EQ(stick.live.direction, c.expected) << c.x << ", " << c.y;
    EXPECT_EQ(stick.snapshot.direction, c.expected);
  }
}

TEST_F(StickTest, TheClassHoldsUntilTheStickTurnsBeyondTheThreshold) {
  // 180 - 43 = 137 degrees. Forward lies at 180 and the side at 90, so the border between them is
  // at 135.
  const float start = kPiValue - 43.0f * kDegree;  // two degrees short of the diagonal, forward side
  PushAt(start);
  stick.Classify(true);
  ASSERT_EQ(stick.live.direction, StickDirection::kAlongForward);
  // 133 degrees: nearer the side by now, but just 4 degrees from the 137 at which the class was
  // last taken.
  PushAt(start - 4.0f * kDegree);  // across the diagonal, but within 5 degrees
  stick.Classify(false);
  EXPECT_EQ(stick.live.direction, StickDirection::kAlongForward);
  // 131 degrees is 6 from the 137 of the last class, but 2 from the reading before. The class
  // changes because the turn is measured from the heading last classified; measured from one
  // reading to the next, a slow turn would never pass the threshold.
  PushAt(start - 6.0f * kDegree);
  stick.Classify(false);
  EXPECT_EQ(stick.live.direction, StickDirection::kAlongSide);
}

TEST_F(StickTest, AStickInTheDeadZoneHasNoClassAndUnfreezes) {
  StickFrameDesc desc = Desc(StickFrameDesc::kModeWorld);
  desc.deadZone = 0.2f;
  stick.SetFrame(&desc);
  PushAt(1.0f);
  stick.UpdateHeadings();
  stick.Classify(true);
  stick.FreezeFrame();
  ASSERT_EQ(stick.current, &stick.snapshot);
  // The magnitude 0.1 is under the dead zone of 0.2, and the turn from 1 to 2 radians is about 57
  // degrees, so the unforced pass below is not held back by the threshold.
  PushAt(2.0f, 0.1f);
  stick.UpdateHeadings();  // a turn beyond the threshold refreshes the frozen record
  stick.Classify(false);
  EXPECT_EQ(stick.live.direction, StickDirection::kNone);
  EXPECT_EQ(stick.snapshot.direction, StickDirection::kNone);
  EXPECT_EQ(stick.current, &stick.live) << "unfrozen";
  EXPECT_FALSE(stick.forceClassify);
  EXPECT_NEAR(stick.lastClassHeading, 2.0f, 1e-5f) << "the heading of the resting stick";
  EXPECT_TRUE(stick.IsInDeadZone());
}

TEST_F(StickTest, WithNoDeadZoneAStickAtRestKeepsAHeadingAndThenFollowsThePush) {
  // With a dead zone of 0 a stick at rest is not inside it: dividing its zero reading by its
  // zero magnitude gave a NaN heading, and once a forced pass (a traversal activity's, or the
  // first one) stored it, every later turn compared against NaN and the class never changed.
  struct Case {
    const char* what;
    float pushedTo;
    StickDirection expected;
  };
  // Through PushAt these headings give the readings (0, -1), (0, 1) and (-1, 0).
  const Case cases[] = {
      {"along the forward axis", kPiValue, StickDirection::kAlongForward},
      {"against it", 0.0f, StickDirection::kAgainstForward},
      {"against the side", 3.0f * kPiValue / 2.0f, StickDirection::kAgainstSide},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StickFrameDesc desc = Desc(StickFrameDesc::kModeWorld);
    desc.deadZone = 0.0f;
    stick.SetFrame(&desc);
    stick.live.x = stick.live.y = stick.live.magnitude = 0.0f;
    stick.Classify(true);
    EXPECT_TRUE(std::isfinite(stick.lastClassHeading)) << "the resting stick's heading";
    PushAt(c.pushedTo);
    // Unforced on purpose: this pass compares the push with the heading stored at rest, so it
    // depends on that heading being a usable number.
    stick.Classify(false);
    EXPECT_EQ(stick.live.direction, c.expected);
  }
}

TEST_F(StickTest, ModeThreeLeavesClassAndHeadingsAlone) {
  PushAt(1.0f);
  stick.Classify(true);
  const StickDirection before = stick.live.direction;
  const float heading = stick.lastClassHeading;
  const StickFrameDesc off = Desc(StickFrameDesc::kModeOff);
  stick.SetFrame(&off);
  // A turn of 3 radians with a forced pass would reclassify in the other modes. Here both values
  // must come through untouched, hence the exact comparisons.
  PushAt(4.0f);
  stick.Classify(true);
  EXPECT_EQ(stick.live.direction, before);
  EXPECT_EQ(stick.lastClassHeading, heading);
}

TEST_F(StickTest, TheFramedModeWithoutCameraLooksAlongY) {
  // With no view to read, the framed mode has to fall back on fixed directions in place of the
  // camera's.
  camera.present = false;
  EXPECT_TRUE(stick.SetFrame(nullptr)) << "from mode 0 to 1";
  EXPECT_FALSE(stick.SetFrame(nullptr)) << "already mode 1";
  // Zero rows: A = (0, 0, 1), B = (1, 0, 0), view (0, 1, 0): theta 0.
  PushAt(-kPiValue / 2.0f);  // (-1, 0)
  stick.Classify(true);
  // The forward axis comes out as -x and the side axis as -y, so a push to (-1, 0) lies along
  // forward. In the world frame the same push is kAgainstSide.
  EXPECT_NEAR(stick.forwardAxis.x, -1.0f, 1e-6f);
  EXPECT_NEAR(stick.sideAxis.y, -1.0f, 1e-6f);
  EXPECT_EQ(stick.live.direction, StickDirection::kAlongForward);
}

TEST_F(StickTest, ScreenAxesThatLookAlikeSwitchToTheAlternatePair) {
  StickFrameDesc desc = Desc(StickFrameDesc::kModeScreen);
  // About 0.57 degrees away from axis1, well inside the 10 degrees set below, so the two axes
  // count as alike. The alternates are at right angles and can be told apart.
  desc.axis2 = {1.0f, 0.01f, 0.0f, 0.0f};
  desc.pivot1FromFrame = desc.pivot2FromFrame = 1;
  desc.degeneracyDegrees = 10.0f;
  desc.alternate1 = {1.0f, 0.0f, 0.0f, 0.0f};
  desc.alternate2 = {0.0f, 1.0f, 0.0f, 0.0f};
  stick.SetFrame(&desc);
  // Identity rows with the frame 100 along z. That is beyond 17, the depth at which this view
  // clips segments, so clipping does not disturb the axes.
  stick.SetFrameRows({1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0.0f, 0.0f, 100.0f, 0.0f});
  PushAt(1.0f);
  stick.Classify(true);
  EXPECT_TRUE(stick.UsesAlternateAxes());
  EXPECT_NEAR(stick.forwardAxis.x, 1.0f, 1e-5f);
  EXPECT_NEAR(stick.sideAxis.y, 1.0f, 1e-5f);
  ASSERT_FALSE(rig.log.empty());
  EXPECT_EQ(rig.log.back(), "SetControlAxes");

  // The flag stays for the framed mode that follows.
  StickFrameDesc framed = desc;
  framed.mode = StickFrameDesc::kModeFramed;
  stick.SetFrame(&framed);
  stick.Classify(true);
  EXPECT_TRUE(stick.UsesAlternateAxes());
}

TEST_F(StickTest, TheRestHeadingWrapsIntoTheRecordsOnlyAtRest) {
  stick.live.magnitude = 0.0f;
  // 7 - 2 pi = 0.7168147. The wrapped value goes to both records and to the player.
  stick.SetRestHeading(7.0f);
  EXPECT_NEAR(stick.live.heading, 0.7168147f, 1e-6f);
  EXPECT_NEAR(stick.live.stickHeading, 0.7168147f, 1e-6f);
  EXPECT_NEAR(stick.snapshot.heading, 0.7168147f, 1e-6f);
  EXPECT_NEAR(rig.player->stickHeading, 0.7168147f, 1e-6f);
  // PushAt leaves the headings alone, so the old value is still there to show that the second call
  // was ignored.
  PushAt(1.0f);
  stick.SetRestHeading(2.0f);
  EXPECT_NEAR(stick.live.heading, 0.7168147f, 1e-6f) << "a pushed stick changes nothing";
}

// Slot 0 holds the base threshold and is never popped, which leaves five of the six slots for
// pushes. A refused push or pop returns false and leaves the top where it was.
TEST_F(StickTest, PushThenPopRestoresTheThresholdAndRefusesBeyondTheStack) {
  PushAt(1.0f);
  stick.Classify(true);
  EXPECT_TRUE(stick.PushThreshold(0.5f));
  // A turn of 0.3, within the pushed 0.5 but about 17 degrees and so beyond the base. Popping
  // moves the compared heading to 1.3; had it stayed at 1.0, the return to the base threshold
  // would by itself set off a new class.
  PushAt(1.3f);
  EXPECT_TRUE(stick.PopThreshold());
  EXPECT_EQ(stick.thresholdTop, 0);
  EXPECT_FLOAT_EQ(stick.thresholds[0], PlayerStickInput::kBaseThreshold);
  EXPECT_NEAR(stick.lastClassHeading, 1.3f, 1e-5f) << "the next classification compares against the stick now";
  EXPECT_FALSE(stick.PopThreshold()) << "never below the base";
  EXPECT_EQ(stick.thresholdTop, 0);
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(stick.PushThreshold(0.1f * static_cast<float>(i)));
  EXPECT_FALSE(stick.PushThreshold(9.0f)) << "six slots";
  EXPECT_EQ(stick.thresholdTop, 5);
}

TEST_F(StickTest, TheReferenceHeadingWithoutPropagationLeavesTheWords) {
  PushAt(1.0f);
  stick.UpdateHeadings();
  const float heading = stick.live.heading;
  stick.SetReferenceHeading(2.0f, false);
  EXPECT_EQ(stick.live.heading, heading);
  EXPECT_EQ(stick.referenceHeading[0], 2.0f);
  // The same value as before, so the heading must be worked out again because propagation is asked
  // for, not because the reference changed.
  stick.SetReferenceHeading(2.0f, true);
  EXPECT_NE(stick.live.heading, heading);
}

TEST_F(StickTest, TheControlHeadingAddsTheFrameAndTheFacingOutsideModeThree) {
  stick.live.heading = 1.0f;
  stick.live.stickHeading = 2.0f;
  stick.frameHeading = 3.0f;
  rig.hero->rotation.z = 2.0f;
  // 2 from the stick heading, 3 from the frame and 2 from her rotation make 7, less one full turn.
  // The world heading of 1 takes no part here.
  EXPECT_NEAR(stick.GetControlHeading(), 7.0f - 6.2831855f, 1e-5f);
  const StickFrameDesc off = Desc(StickFrameDesc::kModeOff);
  stick.SetFrame(&off);
  // Set again after the change of frame, so the check does not rest on what SetFrame leaves in the
  // record.
  stick.live.heading = 1.0f;
  EXPECT_EQ(stick.GetControlHeading(), 1.0f) << "mode 3: the world heading as it is";
  // The view matrices are identity, so each component is just scaled: 1 * 192 = 192 and 3 * 192 =
  // 576.
  const Vector3 projected = PlayerStickInput::ProjectToView(camera.view, {1.0f, 2.0f, 3.0f, 0.0f});
  EXPECT_NEAR(projected.x, 192.0f, 1e-3f);
  EXPECT_NEAR(projected.z, 576.0f, 1e-3f);
}

TEST_F(StickTest, TheNearPlaneClipMovesOnlyAnEndInFrontOfTheCamera) {
  // Both ends are deeper than 17, so neither moves.
  Vector3 a = {1.0f, 0.0f, 50.0f, 0.0f};
  Vector3 b = {2.0f, 0.0f, 80.0f, 0.0f};
  PlayerStickInput::ClipSegmentToNearPlane(a, camera.view, b);
  EXPECT_EQ(a.z, 50.0f);
  EXPECT_EQ(b.z, 80.0f);
  Vector3 near = {0.0f, 0.0f, 1.0f, 0.0f};
  Vector3 far = {0.0f, 0.0f, 101.0f, 0.0f};
  PlayerStickInput::ClipSegmentToNearPlane(near, camera.view, far);
  EXPECT_FLOAT_EQ(near.z, 17.0f) << "near distance 5 plus 12";
  EXPECT_EQ(far.z, 101.0f);
  // The ends are passed the other way round, and one already lies on the clip depth; it stays
  // there.
  PlayerStickInput::ClipSegmentToNearPlane(far, camera.view, near);
  EXPECT_FLOAT_EQ(near.z, 17.0f);
}

TEST_F(StickTest, ThePlayerAppliesTheDefaultFrameOfItsRecordOrTheDefaultOne) {
  struct Case {
    uint8_t count;
    uint8_t index;
    uint8_t mode;
    uint8_t expected;
  };
  // The record's frame is used when the count is acceptable, the index is below it and the mode is
  // known. The last four cases each break one condition: index 1 of 1, a count of 9, mode 7, and
  // no frames at all.
  const Case cases[] = {{1, 0, StickFrameDesc::kModeWorld, StickFrameDesc::kModeWorld},
                        {2, 1, StickFrameDesc::kModeOff, StickFrameDesc::kModeOff},
                        {1, 1, StickFrameDesc::kModeWorld, StickFrameDesc::kModeFramed},
                        {9, 0, StickFrameDesc::kModeWorld, StickFrameDesc::kModeFramed},
                        {1, 0, 7, StickFrameDesc::kModeFramed},
                        {0, 0, StickFrameDesc::kModeWorld, StickFrameDesc::kModeFramed}};
  std::vector<std::unique_ptr<PlayerRecordBytes>> records;  // the instances keep pointing at them
  for (const Case& c : cases) {
    records.push_back(std::make_unique<PlayerRecordBytes>());
    PlayerRecordBytes& record = *records.back();
    record.Set<uint8_t>(zyn::PlayerRecordField::kStickFrameCount, c.count);
    record.Set<uint8_t>(zyn::PlayerRecordField::kStickFrameDefault, c.index);
    StickFrameDesc desc = Desc(c.mode);
    // Written at the chosen index even when the count does not cover it, so in the case of index 1
    // of 1 a valid world frame lies there and is still refused.
    record.Set(zyn::PlayerRecordField::kStickFrames + c.index * sizeof(StickFrameDesc), desc);
    zyn::Instance& other = rig.world.Add(100 + c.count * 10 + c.index);
    record.Attach(other);
    zyn::Player* player = zyn::PlayerCreation(&other);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->stickInput->frameDesc.mode, c.expected) << int(c.count) << " " << int(c.index);
  }
  // The list is reached through a global accessor and outlasts this test, while the records and
  // the rig do not, so it is emptied before they go.
  zyn::GetPlayerList().Clear();
}

TEST_F(StickTest, TheFeedKeepsThePreviousReadingAndShapesTheSticksOfItsOwner) {
  // The second argument picks the stick: this one reads the last two values of a feed, the
  // fixture's stick the first two. Both share an owner, which is what lets one feed reach both
  // through the chain.
  PlayerStickInput second{rig.hero, 1};
  PlayerStickInput stranger{nullptr, 0};
  stick.AddToChain(second);
  stick.AddToChain(stranger);
  stick.Feed(0.5f, -0.25f, 0.75f, 0.125f);
  stick.Feed(0.625f, -0.5f, 0.875f, 0.25f);
  // Each value is followed by its previous reading: first stick x, second stick x, first stick y,
  // second stick y.
  const float expected[PlayerStickInput::kRawCount] = {0.625f, 0.5f, 0.875f, 0.75f, -0.5f, -0.25f, 0.25f, 0.125f};
  for (uint32_t i = 0; i < PlayerStickInput::kRawCount; ++i) EXPECT_EQ(stick.raw[i], expected[i]) << i;
  EXPECT_EQ(stick.live.x, 0.625f);
  EXPECT_EQ(stick.live.y, -0.5f);
  // The distance between the two readings: x moved from 0.5 to 0.625 and y from -0.25 to -0.5.
  EXPECT_NEAR(stick.live.movement, std::sqrt(0.125f * 0.125f + 0.25f * 0.25f), 1e-6f);
  EXPECT_NE(stick.live.direction, StickDirection::kNone) << "classified";
  EXPECT_EQ(second.live.x, 0.875f) << "the same owner's second stick";
  EXPECT_EQ(second.live.y, 0.25f);
  EXPECT_EQ(stranger.live.magnitude, 0.0f) << "another owner's input is left alone";
}

TEST_F(StickTest, ShapingPassesEachAxisThroughItsCurve) {
  // Four points spread evenly over 0 to 1. An input of 0.5 falls halfway between the second and
  // third, giving (0.0625 + 0.25) / 2 = 0.15625. The sign is put back afterwards, so -0.5 gives
  // -0.15625.
  const zyn::StickResponseCurve steep{4, {0.0f, 0.0625f, 0.25f, 1.0f}};
  stick.live.curveX = &steep;
  stick.Feed(0.5f, -0.5f, 0.0f, 0.0f);
  stick.Feed(-0.5f, 0.25f, 0.0f, 0.0f);
  EXPECT_FLOAT_EQ(stick.live.x, -0.15625f) << "x through the steep curve";
  EXPECT_EQ(stick.live.y, 0.25f) << "y keeps the identity it started with";
  // x goes from 0.15625 to -0.15625, a change of 0.3125; y goes from -0.5 to 0.25, a change of
  // 0.75.
  EXPECT_NEAR(stick.live.movement, std::sqrt(0.3125f * 0.3125f + 0.75f * 0.75f), 1e-6f)
      << "the previous reading is shaped by the same curves";
}

TEST_F(StickTest, OutsideTheWorldFrameHerStickHeadingTurnsWithHerCamera) {
  zyn::Player& player = *rig.player;
  ASSERT_NE(player.stickInput, nullptr);
  player.stickInput->SetFrame(nullptr);  // her default: framed directions seen from the camera
  rig.shell.padActive = true;
  rig.shell.pad[0] = 1.0f;  // pushed right: a stick heading of a quarter turn
  rig.shell.pad[1] = 0.0f;
  // The base keeps the yaw as given, negative values too, while the heading is wrapped: for -2, pi
  // / 2 - 2 = -0.429 becomes 5.854.
  for (const float yaw : {0.0f, 1.0f, -2.0f, 3.0f}) {
    camera.view.yaw = yaw;
    player.UpdateStickInput();
    EXPECT_FLOAT_EQ(player.stickHeadingBase, yaw);
    EXPECT_NEAR(player.stickInput->live.heading, zyn::WrapAngleTwoPi(kPiValue / 2.0f + yaw), 1e-5f) << yaw;
  }
  // In the world frame the camera plays no part.
  const StickFrameDesc world = Desc(StickFrameDesc::kModeWorld);
  // The camera's yaw is still 3 from the last round, so a heading that used it would miss the
  // expected 3 pi / 2.
  player.stickInput->SetFrame(&world);
  rig.hero->rotation.z = 0.0f;
  player.UpdateStickInput();
  EXPECT_NEAR(player.stickInput->live.heading, zyn::WrapAngleTwoPi(kPiValue / 2.0f - kPiValue), 1e-5f);
}

// Her stick's world heading is what her swim steers by: each feed with the stick pushed gives
// it, turned with her camera; a stick let go leaves the last one.
TEST_F(StickTest, TheFeedGivesHerTheStickWorldHeadingWhilePushedAndKeepsItWhenLetGo) {
  zyn::Player& player = *rig.player;
  ASSERT_NE(player.stickInput, nullptr);
  player.stickInput->SetFrame(nullptr);
  rig.shell.padActive = true;
  struct Case {
    float x, y, yaw;
    float heading;  ///< the world heading she is given
  };
  const float quarter = kPiValue / 2.0f;
  // The order matters: the last row expects the heading of the third, about 2.712, although the
  // camera has turned to 3 in between.
  const Case cases[] = {
      {1.0f, 0.0f, 0.0f, quarter},
      {0.0f, 1.0f, 1.0f, 1.0f},
      {-1.0f, 0.0f, -2.0f, zyn::WrapAngleTwoPi(-quarter - 2.0f)},
      {0.0f, 0.0f, 3.0f, zyn::WrapAngleTwoPi(-quarter - 2.0f)},  // let go: the last heading stays
  };
  for (const Case& c : cases) {
    rig.shell.pad[0] = c.x;
    rig.shell.pad[1] = c.y;
    camera.view.yaw = c.yaw;
    player.UpdateStickInput();
    EXPECT_NEAR(player.stickHeading, c.heading, 1e-5f) << c.x << " " << c.y << " yaw " << c.yaw;
  }
}

TEST_F(StickTest, TheFrameFeedsHerStickFromHerDeviceAndQueuesTheDirectionOfAMove) {
  zyn::Player& player = *rig.player;
  ASSERT_NE(player.stickInput, nullptr);
  // These counts are shared state, so they are cleared for the totals checked at the end.
  zyn::GetPlayerFrameCounts() = {};
  EXPECT_EQ(player.UpdateStickInput(), 0u) << "no active binding: the sticks read zero";
  EXPECT_EQ(player.stickMagnitude, 0.0f);

  struct Case {
    float x, y;
    uint32_t code;
  };
  // Her yaw is the stick's reference: the codes are against her facing.
  rig.hero->rotation.z = 1.0f;
  // The last digit follows the push: 1 for -y, 2 for +y, 3 for -x, 4 for +x. Neighbouring cases
  // are a quarter turn or more apart, so each one is a new direction and returns a code.
  const Case cases[] = {{0.0f, -1.0f, 0x1000001}, {1.0f, 0.0f, 0x1000004}, {0.0f, 1.0f, 0x1000002},
                        {-1.0f, 0.0f, 0x1000003}};
  rig.shell.padActive = true;
  for (const Case& c : cases) {
    rig.shell.pad[0] = c.x;
    rig.shell.pad[1] = c.y;
    EXPECT_EQ(player.UpdateStickInput(), c.code) << c.x << ", " << c.y;
    EXPECT_EQ(player.stickMagnitude, 1.0f);
  }
  EXPECT_EQ(player.UpdateStickInput(), 0u) << "a stick held still is no move";

  // The queue count keeps running, so the check is on its growth. The stick was last at (-1, 0),
  // which makes the push to (0, -1) a move.
  const uint32_t queued = zyn::GetPlayerMessageCounts().queued;
  rig.shell.pad[0] = 0.0f;
  rig.shell.pad[1] = -1.0f;
  zyn::RunPlayerFrame(player, 1.0f);
  EXPECT_EQ(zyn::GetPlayerMessageCounts().queued, queued + 1) << "the direction code";
  camera.present = false;
  zyn::RunPlayerFrame(player, 1.0f);
  // Two frames were run, so the six direct UpdateStickInput calls above are not counted. Without a
  // camera the stick is still fed; just the camera count stays behind.
  EXPECT_EQ(zyn::GetPlayerFrameCounts().stickFeeds, 2u);
  EXPECT_EQ(zyn::GetPlayerFrameCounts().stickCameraFeeds, 1u) << "the second frame had no camera";
}

TEST_F(StickTest, HerMarkupFacingIsHeldWhileSheHasACurrentMarkup) {
  zyn::Player& player = *rig.player;
  player.markupFacing = {1.0f, 0.0f, 0.0f, 0.0f};
  stick.live.heading = 1.0f;
  // Without a markup nothing is held: the stale (zero) direction stands.
  stick.GetHeadingFromHeldDirection();
  EXPECT_FALSE(stick.hasHeldDirection);

  test::MarkupDataBlock block({{0, 0, 0}, {10, 0, 0}});
  zyn::Markup markup = test::MarkupOver(block, 0);
  // The player keeps a pointer to this local markup, so it is set back to null before the test
  // ends.
  player.markup = &markup;
  // Reversed, her facing (1, 0, 0) has heading 3 pi / 2.
  EXPECT_NEAR(stick.GetHeadingFromHeldDirection(), 1.0f - 1.5f * kPiValue, 1e-5f);
  EXPECT_TRUE(stick.hasHeldDirection);
  // A direction once held stays, whatever her facing does, until the frame is released.
  player.markupFacing = {0.0f, 1.0f, 0.0f, 0.0f};
  EXPECT_NEAR(stick.GetHeadingFromHeldDirection(), 1.0f - 1.5f * kPiValue, 1e-5f);
  stick.UnfreezeFrame();
  EXPECT_FALSE(stick.hasHeldDirection);
  stick.FreezeFrame();
  EXPECT_TRUE(stick.hasHeldDirection) << "freezing holds her facing";
  // What is stored is her facing as it stands, (0, 1, 0); the reversal belongs to the heading
  // calculation.
  EXPECT_EQ(stick.heldDirection.y, 1.0f);
  player.markup = nullptr;
}

}  // namespace stick_input_test
}  // namespace test_player
