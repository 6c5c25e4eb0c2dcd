/*
 * Moves a section along the spline of its composite's owner instance. Set-up copies the
 * definition's settings into the section; after that the per-frame function measures displacement
 * and speed, while the joint callback advances the spline and builds the motor target. The two
 * share the section's direction, and either may turn it at the track's ends. Set-up has to come
 * first, because the others read the motor mode, force limit and drive time it stores. The spline
 * belongs to the composite, so motorised sections of one composite would all move the same track
 * time.
 */
#include "engine/instance/components/uberjoints/UberMotorisedJoint.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/instance/FrameTimeScale.h"
#include "engine/instance/Instance.h"
#include "engine/instance/uber/UberFamilyRecord.h"
#include "engine/instance/uber/UberObjectComposite.h"
#include "engine/instance/uber/UberObjectSection.h"
#include "engine/instance/components/uberjoints/UberJointDefinition.h"
#include "engine/instance/components/uberjoints/UberJointParts.h"
#include "engine/instance/components/uberjoints/UberTrackParts.h"

namespace zyn {

namespace {

// A finite value means "no limit", so it can be negated for the lower force bound like an ordinary
// limit.
constexpr float kUnbounded = std::numeric_limits<float>::max();
// The drive time is given in 30 Hz frames.
constexpr float kFrameSeconds = FrameTimeScale::kSecondsPerFrame;
// A tangent whose components all lie within this is used as it stands (not normalised).
constexpr float kTinyTangent = 1.0f / 16384.0f;
// A tangent this short (squared) gives the y axis as the drive axis.
constexpr float kShortTangentSquared = 0.001f;
constexpr uint8_t kTrackLoop = 2;

bool IsTiny(const Vector3& v) {
  return std::fabs(v.x) < kTinyTangent && std::fabs(v.y) < kTinyTangent && std::fabs(v.z) < kTinyTangent;
}

Vector3 Normalised(Vector3 v) {
  v.NormalizeOrZero();
  return v;
}

// The start is tested first, so a track that reports both ends at once counts as being at its
// start.
uint8_t DriveStateAt(UberTrackParts& track, const Instance& composite) {
  if (track.AtStart(composite)) return kDriveAtStart;
  if (track.AtEnd(composite)) return kDriveAtEnd;
  return kDriveBetweenEnds;
}

// Ping-pong: forward turns back at the end, backward turns forward at the start.
void TurnAtEnds(UberTrackParts& track, const Instance& composite, UberObjectSection& section) {
  if (section.trackMode != kTrackPingPong) return;
  // The else-if allows one turn per call. With two plain ifs, a track at both ends would turn and
  // at once turn back.
  if (section.direction == kDirectionForward && track.AtEnd(composite)) {
    section.direction = kDirectionBackward;
  } else if (section.direction == kDirectionBackward && track.AtStart(composite)) {
    section.direction = kDirectionForward;
  }
}

float DriveLimit(const UberJointDefinition& definition, size_t offset) {
  const float limit = DefinitionWord<float>(definition, offset);
  // Only a negative value lifts the limit; zero remains a real limit of zero.
  return limit < 0.0f ? kUnbounded : limit;
}

}  // namespace

void SetSectionTrackMode(UberObjectSection& section, uint8_t mode) {
  section.trackMode = mode;
  if (section.composite == nullptr) return;
  // Ping-pong (0) also sets the spline to play once: the turning comes from TurnAtEnds changing
  // the direction, not from the spline. Modes above 2 clear the loop mode.
  const uint8_t loop = mode < kTrackLoop    ? UberTrackParts::kPlayOnce
                       : mode == kTrackLoop ? UberTrackParts::kLoop
                                            : 0;
  UberTrackPartsSlot().Get().SetLoopMode(*section.composite->owner, loop);
}

void SetUpMotorisedSection(UberObjectComposite& composite, const UberJointDefinition& definition,
                           UberObjectSection& section) {
  SetSectionTrackMode(section, definition.trackMode);
  section.direction = definition.initialDirection;
  // The narrowing to a signed byte matters: 255 becomes -1, and RunSectionMotorFrame returns early
  // for negative modes.
  section.motorMode = static_cast<int8_t>(definition.markerIndex);
  // A count of 60 frames gives a drive time of 2 seconds; the sign is kept.
  section.driveTime = static_cast<float>(DefinitionWord<int32_t>(definition, UberMotorisedLayout::kDriveFrames)) *
                      kFrameSeconds;
  const int32_t force = DefinitionWord<int32_t>(definition, UberMotorisedLayout::kForceLimit);
  section.forceLimit = force >= 0 ? static_cast<float>(force) : kUnbounded;
  UberTrackParts& track = UberTrackPartsSlot().Get();
  // The spline is evaluated before its ends are tested, so the drive state describes the track's
  // current time.
  track.Evaluate(*composite.owner);
  section.driveState = DriveStateAt(track, *composite.owner);
}

void RunSectionMotorFrame(Instance& instance) {
  UberObjectSection* section = GetUberObjectSection(&instance);
  if (section == nullptr || section->composite == nullptr) return;
  Instance& composite = *section->composite->owner;
  // A composite with joint ranges never stays disabled while its sections move.
  const UberFamilyRecord* record = UberRecordOf(composite.objectRecord);
  if (record != nullptr && record->rangeCount != 0) composite.Enable(true);
  // A negative mode leaves direction, displacement and speed untouched, unlike the branch below,
  // which resets them.
  if (section->motorMode < 0) return;
  const UberJointEntry* first = section->composite->joints.At(0);
  // Only the composite's first joint is measured. If it is missing, or the mode is not 0, the
  // section stops, and it stays stopped here because TurnAtEnds changes only forward and backward.
  if (section->motorMode != 0 || first == nullptr || first->parts.joint == nullptr) {
    section->direction = kDirectionStopped;
    section->driveDisplacement = 0.0f;
    section->driveSpeed = 0.0f;
    return;
  }
  UberJointParts& parts = UberJointPartsSlot().Get();
  UberTrackParts& track = UberTrackPartsSlot().Get();
  section->driveDisplacement = parts.JointValue(first->parts.joint);
  section->driveSpeed = 0.0f;
  if (track.HasPositionChannel(composite)) {
    const Vector3 tangent = track.Tangent(composite);
    // The speed is the part of the body's velocity along the track, negative when it moves against
    // the tangent. A tangent of (0, 0, 2) and a velocity of (3, 0, 4) give 4.
    section->driveSpeed = Dot3(IsTiny(tangent) ? tangent : Normalised(tangent), parts.BodyVelocity(&instance));
  }
  TurnAtEnds(track, composite, *section);
}

UberMotorTarget RunSectionJointMotor(Instance& instance, const UberJointDefinition& definition, void* joint,
                                     float step) {
  UberMotorTarget target;
  UberObjectSection* section = GetUberObjectSection(&instance);
  if (section == nullptr || section->composite == nullptr) return target;
  Instance& composite = *section->composite->owner;
  UberTrackParts& track = UberTrackPartsSlot().Get();
  target.forceLow = -section->forceLimit;
  target.forceHigh = section->forceLimit;
  target.driveLimitLow = DriveLimit(definition, UberMotorisedLayout::kDriveLimitLow);
  target.driveLimitHigh = DriveLimit(definition, UberMotorisedLayout::kDriveLimitHigh);
  // Stopped and following sections match neither test, so the step doesn't advance their track
  // time.
  if (section->direction == kDirectionForward) track.Advance(composite, step);
  if (section->direction == kDirectionBackward) track.Advance(composite, -step);
  // Without a position channel the target is the section's start position, with no axis and a
  // drive value of 0.
  if (!track.HasPositionChannel(composite)) {
    target.position = section->startPosition;
  } else if (section->direction == kDirectionFollowing) {
    // When following, the body leads: the track time moves to where the joint's B anchor projects
    // onto the spline, and the target is read from there.
    track.MoveToProjection(composite, UberJointPartsSlot().Get().WorldAnchor(joint, true));
    target.position = track.Position(composite);
    target.axis = Normalised(track.Tangent(composite));
    target.hasAxis = true;
    target.driveValue = section->driveTime;
    // At an end the force bound on one side is lifted and the drive value may not point off the
    // track. At the start a drive time of -0.5 becomes 0; at the end 0.5 does.
    if (track.AtStart(composite)) {
      target.forceHigh = kUnbounded;
      target.driveValue = std::max(target.driveValue, 0.0f);
    } else if (track.AtEnd(composite)) {
      target.forceLow = -kUnbounded;
      target.driveValue = std::min(target.driveValue, 0.0f);
    }
  } else {
    const Vector3 tangent = track.Tangent(composite);
    target.position = track.Position(composite);
    target.axis = tangent.LengthSquared() <= kShortTangentSquared ? Vector3{0.0f, 1.0f, 0.0f, 0.0f}
                                                                    : Normalised(tangent);
    target.hasAxis = true;
    // The drive value is the tangent's length before normalising: (0, 0, 3) gives the axis (0, 0,
    // 1) and the value 3. It is also the raw length when the y axis replaces a short tangent.
    target.driveValue = tangent.Length();
  }
  if (track.HasRotationChannel(composite)) target.rotation = track.Rotation(composite);
  // The turn comes after the target is filled in, so a new direction first takes effect in the
  // next step.
  TurnAtEnds(track, composite, *section);
  section->driveState = DriveStateAt(track, composite);
  return target;
}

}  // namespace zyn
