// The motorised section-to-world joint: the section's drive settings from the definition,
// the track mode's loop modes, the section's per-frame measure and ping-pong turns, and the
// motor callback's targets along the composite's spline.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "engine/instance/uber/UberObjectComposite.h"
#include "engine/instance/uber/UberObjectSection.h"
#include "engine/instance/components/uberjoints/UberMotorisedJoint.h"
#include "engine/instance/components/uberjoints/UberTrackParts.h"
#include "tests/engine/instance/uber/UberCompositeFixture.h"
#include "tests/support/UberJointFakes.h"

namespace zyn {
namespace {

using namespace uber_fixture;
// The largest finite float, not infinity, stands for a missing limit, so tests can compare it
// exactly.
constexpr float kUnbounded = std::numeric_limits<float>::max();

// A spline whose ends, channels and values the test sets; moves and loop modes are logged.
class FakeTrack final : public UberTrackParts {
 public:
  void Evaluate(Instance&) override { log.push_back("evaluate"); }
  bool AtStart(const Instance&) override { return atStart; }
  bool AtEnd(const Instance&) override { return atEnd; }
  bool HasPositionChannel(const Instance&) override { return hasPosition; }
  bool HasRotationChannel(const Instance&) override { return hasRotation; }
  Vector3 Position(const Instance&) override { return position; }
  Vector3 Tangent(const Instance&) override { return tangent; }
  Quaternion Rotation(const Instance&) override { return rotation; }
  // std::to_string prints a float with six decimals, hence expected lines such as "advance
  // -0.500000".
  void Advance(Instance&, float step) override { log.push_back("advance " + std::to_string(step)); }
  void MoveToProjection(Instance&, const Vector3& point) override {
    // Only the whole part of x is logged, enough to tell which point was projected.
    log.push_back("project " + std::to_string(static_cast<int>(point.x)));
  }
  void SetLoopMode(Instance&, uint8_t mode) override { log.push_back("loop " + std::to_string(mode)); }
  bool atStart = false;
  bool atEnd = false;
  bool hasPosition = true;
  bool hasRotation = false;
  Vector3 position = {5, 6, 7, 0};
  // Length 2, so the unit axis (x = 1) and the drive value taken from the length (2) cannot be
  // mistaken for each other. The rotation below likewise differs from identity, which has w = 1.
  Vector3 tangent = {2, 0, 0, 0};
  Quaternion rotation = {0, 0, 1, 0};
  std::vector<std::string> log;
};

class UberMotorisedJointTest : public UberObjectCompositeTest {
 protected:
  // A composite whose motorised joint (the first of its list) drives section 2.
  UberObjectSection& Driven(int32_t forceLimit = 300) {
    // Comes first because it resets the shared definitions. The edits below must then be in place
    // before Add, which copies the drive settings to the section.
    Instance& instance = NewComposite();
    UberJointDefinition& motorised = Data().joints[kMotorisedJoint];
    motorised.markerIndex = 0;  // motor mode 0
    motorised.trackMode = 2;
    motorised.initialDirection = 1;
    PutWord<int32_t>(motorised, UberMotorisedLayout::kDriveFrames, 15);
    PutWord<int32_t>(motorised, UberMotorisedLayout::kForceLimit, forceLimit);
    // A negative limit means unbounded, while the 4.0 below is kept as given, so one definition
    // covers both cases.
    PutWord<float>(motorised, UberMotorisedLayout::kDriveLimitLow, -1.0f);
    PutWord<float>(motorised, UberMotorisedLayout::kDriveLimitHigh, 4.0f);
    composite_ = new UberObjectComposite(instance, false);
    EXPECT_TRUE(composite_->joints.Add(*composite_, kMotorisedJoint));
    return *GetUberObjectSection(composite_->GetSectionInstance(2));
  }
  // Runs the motor callback directly, as the physics would during a step. At(0) works because the
  // motorised joint is the only one in the list.
  UberMotorTarget Motor(UberObjectSection& section, float step = 0.5f) {
    return RunSectionJointMotor(*section.owner, Data().joints[kMotorisedJoint], composite_->joints.At(0)->parts.joint,
                                step);
  }

  UberObjectComposite* composite_ = nullptr;
  ::test::RecordingUberJoints physics_;
  ScopedService<UberJointParts> usePhysics_{UberJointPartsSlot(), physics_};
  FakeTrack track_;
  // Declared after track_, so the installation ends before the fake track is destroyed.
  ScopedService<UberTrackParts> useTrack_{UberTrackPartsSlot(), track_};
};

TEST_F(UberMotorisedJointTest, TheSectionTakesItsDriveFromTheDefinitionAndTheTracksEnd) {
  // Must be set before Driven: the start direction and drive state are settled while the joint is
  // being made.
  track_.atEnd = true;
  UberObjectSection& section = Driven();
  EXPECT_EQ(physics_.log.back(), "motorised 702");
  // The loop mode is set before the track is evaluated, and both happen once.
  EXPECT_EQ(track_.log, (std::vector<std::string>{"loop 2", "evaluate"}));
  EXPECT_EQ(section.trackMode, 2);
  // The definition asks for initial direction 1, but the track already stands at its end, so the
  // section starts out backward.
  EXPECT_EQ(section.direction, kDirectionBackward);
  EXPECT_EQ(section.motorMode, 0);
  EXPECT_FLOAT_EQ(section.driveTime, 0.5f) << "15 frames at 30 Hz";
  EXPECT_EQ(section.forceLimit, 300.0f);
  EXPECT_EQ(section.driveState, kDriveAtEnd);
  EXPECT_EQ(section.jointCount, 1);
}

TEST_F(UberMotorisedJointTest, ANegativeForceIsUnboundedAndASectionAOrNoLiveSectionBMakesNone) {
  EXPECT_EQ(Driven(-1).forceLimit, kUnbounded);
  // Clears the first composite so that id 10 can be added again. The member composite_ still
  // refers to the removed one, which is why a local is used from here on.
  RemoveAllInstances();
  UberObjectComposite& composite = *new UberObjectComposite(NewComposite(), false);
  // A motorised joint ties one section to the world. Naming a section A as well makes Add refuse
  // it; the edit follows NewComposite so that it is not reset.
  Data().joints[kMotorisedJoint].sectionA = 0;
  EXPECT_FALSE(composite.joints.Add(composite, kMotorisedJoint));
}

TEST_F(UberMotorisedJointTest, TrackModesSetTheLoopModeOfTheSpline) {
  UberObjectSection& section = Driven();
  // Indexed by track mode: 0 and 1 give loop mode 1, 2 gives 2, and 3 and 4 give 0. Comparing the
  // whole log also shows that changing the mode does not evaluate the track.
  const uint8_t loops[] = {1, 1, 2, 0, 0};
  for (uint8_t mode = 0; mode < 5; ++mode) {
    track_.log.clear();
    SetSectionTrackMode(section, mode);
    EXPECT_EQ(section.trackMode, mode);
    EXPECT_EQ(track_.log, (std::vector<std::string>{"loop " + std::to_string(loops[mode])})) << int{mode};
  }
}

// Drive speed is the body's velocity along the track. The fake gives section 702 an x velocity of
// 702, so a tangent along x yields 702 and one along y yields 0. The displacement is simply the
// joint's value, 3.
TEST_F(UberMotorisedJointTest, EachFrameTheSectionMeasuresItsDriveAndTurnsAtTheEndsInPingPong) {
  UberObjectSection& section = Driven();
  section.trackMode = kTrackPingPong;
  physics_.jointValue = 3.0f;
  struct Case {
    const char* name;
    uint8_t direction;
    bool atStart, atEnd, hasPosition;
    Vector3 tangent;
    uint8_t turnsTo;
    float speed;
  };
  // A turn happens only at the end the section is heading for: backward at the end carries on
  // backward. A tangent of 1e-5 is too short to normalise and is used as it is, giving 702 x 1e-5,
  // about 0.007. Without a position channel the speed is 0.
  const Case cases[] = {
      {"forward between the ends", kDirectionForward, false, false, true, {2, 0, 0, 0}, kDirectionForward, 702.0f},
      {"forward at the end", kDirectionForward, false, true, true, {2, 0, 0, 0}, kDirectionBackward, 702.0f},
      {"backward at the start", kDirectionBackward, true, false, true, {0, 2, 0, 0}, kDirectionForward, 0.0f},
      {"backward at the end", kDirectionBackward, false, true, true, {2, 0, 0, 0}, kDirectionBackward, 702.0f},
      {"a tiny tangent as it is", kDirectionForward, false, false, true, {1e-5f, 0, 0, 0}, kDirectionForward,
       702.0f * 1e-5f},
      {"no position channel", kDirectionForward, false, false, false, {2, 0, 0, 0}, kDirectionForward, 0.0f},
  };
  for (const Case& c : cases) {
    section.direction = c.direction;
    track_.atStart = c.atStart;
    track_.atEnd = c.atEnd;
    track_.hasPosition = c.hasPosition;
    track_.tangent = c.tangent;
    RunSectionMotorFrame(*section.owner);
    EXPECT_EQ(section.direction, c.turnsTo) << c.name;
    EXPECT_FLOAT_EQ(section.driveSpeed, c.speed) << c.name;
    EXPECT_EQ(section.driveDisplacement, 3.0f) << c.name;
  }
  // The section is at the end and heading for it, exactly where ping-pong would turn, so only the
  // mode makes the difference.
  section.trackMode = 1;
  section.direction = kDirectionForward;
  track_.atEnd = true;
  RunSectionMotorFrame(*section.owner);
  EXPECT_EQ(section.direction, kDirectionForward) << "a track that runs through never turns";
}

TEST_F(UberMotorisedJointTest, AStoppedMotorOrNoDrivingJointStopsTheSection) {
  UberObjectSection& section = Driven();
  // The definition gave mode 0. With mode 1 the frame stops the section and clears the leftover
  // speed of 4.
  section.motorMode = 1;
  section.driveSpeed = 4.0f;
  RunSectionMotorFrame(*section.owner);
  EXPECT_EQ(section.direction, kDirectionStopped);
  EXPECT_EQ(section.driveSpeed, 0.0f);
  // Unlike a stopped motor, one that is off has its frame skipped, so the direction set next must
  // survive.
  section.motorMode = UberObjectSection::kMotorOff;
  section.direction = kDirectionForward;
  RunSectionMotorFrame(*section.owner);
  EXPECT_EQ(section.direction, kDirectionForward) << "a motor that is off is left alone";
}

TEST_F(UberMotorisedJointTest, ACompositeWithJointRangesIsWokenBySectionFrames) {
  UberObjectSection& section = Driven();
  // Changed after Driven, which resets the record. The count is looked up on each frame, so
  // setting it back to 2 takes effect on the very next one.
  Data().record.rangeCount = 0;
  composite_->owner->flags |= Instance::kDisabled;
  RunSectionMotorFrame(*section.owner);
  EXPECT_NE(composite_->owner->flags & Instance::kDisabled, 0) << "no joint ranges";
  Data().record.rangeCount = 2;
  RunSectionMotorFrame(*section.owner);
  EXPECT_EQ(composite_->owner->flags & Instance::kDisabled, 0);
}

TEST_F(UberMotorisedJointTest, TheMotorAdvancesTheSplineAndAimsAlongIt) {
  UberObjectSection& section = Driven();
  section.trackMode = 1;
  section.direction = kDirectionForward;
  // The section moves the spline by the step first, then reads position and tangent for the
  // target. Forward adds 0.5 and backward, further down, subtracts it.
  UberMotorTarget target = Motor(section);
  EXPECT_EQ(track_.log.back(), "advance 0.500000");
  EXPECT_EQ(target.position.x, 5.0f);
  EXPECT_TRUE(target.hasAxis);
  EXPECT_EQ(target.axis.x, 1.0f) << "the normalised tangent";
  EXPECT_EQ(target.driveValue, 2.0f) << "the tangent's length";
  // One force limit of 300 serves both directions, negated for the low side.
  EXPECT_EQ(target.forceLow, -300.0f);
  EXPECT_EQ(target.forceHigh, 300.0f);
  // The low drive limit of -1 becomes the positive maximum, without a change of sign.
  EXPECT_EQ(target.driveLimitLow, kUnbounded) << "a negative drive limit";
  EXPECT_EQ(target.driveLimitHigh, 4.0f);
  EXPECT_EQ(target.rotation.w, 1.0f) << "identity without a rotation channel";

  section.direction = kDirectionBackward;
  // Too short here to give a direction, so the axis falls back to y. The frame measure in the
  // earlier test uses a short tangent unchanged instead.
  track_.tangent = {0.01f, 0, 0, 0};
  track_.hasRotation = true;
  target = Motor(section);
  EXPECT_EQ(track_.log.back(), "advance -0.500000");
  EXPECT_EQ(target.axis.y, 1.0f) << "a short tangent drives along y";
  EXPECT_EQ(target.rotation.z, 1.0f);

  // Without a position channel the section holds its start position, and hasAxis is false, so
  // there is no direction to drive along.
  track_.hasPosition = false;
  section.startPosition = {9, 0, 0, 0};
  target = Motor(section);
  EXPECT_EQ(target.position.x, 9.0f) << "no position channel: the start position";
  EXPECT_FALSE(target.hasAxis);
}

// In this direction the spline is not advanced by the step; it is moved to the point nearest the
// joint's anchor. The drive value comes from driveTime, held at 0 or above at the start and at 0
// or below at the end.
TEST_F(UberMotorisedJointTest, FollowingTheJointProjectsItsAnchorAndBoundsTheEnds) {
  UberObjectSection& section = Driven();
  section.direction = kDirectionFollowing;
  section.driveTime = -2.0f;
  track_.atStart = true;
  UberMotorTarget target = Motor(section);
  EXPECT_EQ(track_.log.back(), "project 2") << "world anchor B";
  // At the start the force away from it is unlimited while the other side keeps its 300. At the
  // end the two sides swap.
  EXPECT_EQ(target.forceHigh, kUnbounded);
  EXPECT_EQ(target.forceLow, -300.0f);
  EXPECT_EQ(target.driveValue, 0.0f) << "not below 0 at the start";
  EXPECT_EQ(section.driveState, kDriveAtStart);
  track_.atStart = false;
  track_.atEnd = true;
  // Positive this time: at the end 2 is cut to 0, and once the section is between the ends the
  // same 2 passes through.
  section.driveTime = 2.0f;
  target = Motor(section);
  EXPECT_EQ(target.forceLow, -kUnbounded);
  EXPECT_EQ(target.driveValue, 0.0f) << "not above 0 at the end";
  EXPECT_EQ(section.driveState, kDriveAtEnd);
  track_.atEnd = false;
  target = Motor(section);
  EXPECT_EQ(target.driveValue, 2.0f);
  EXPECT_EQ(section.driveState, kDriveBetweenEnds);
}

TEST_F(UberMotorisedJointTest, PingPongTurnsAfterTheMotorStep) {
  UberObjectSection& section = Driven();
  section.trackMode = kTrackPingPong;
  section.direction = kDirectionForward;
  track_.atEnd = true;
  // The turn is made by the motor callback itself, without a section frame. The drive state still
  // reports the end that was reached, although the direction already points back.
  Motor(section);
  EXPECT_EQ(section.direction, kDirectionBackward);
  EXPECT_EQ(section.driveState, kDriveAtEnd);
}

}  // namespace
}  // namespace zyn
