#pragma once
// The motorised section-to-world joint of an uber composite: it drives a section along the
// composite instance's spline. At its making the section takes the drive settings of the
// definition; each frame the section measures its drive; each physics step the joint's
// motor callback asks for the target on the track.
//
//   zyn::SetUpMotorisedSection(composite, definition, section);  // kind 10's maker
//   zyn::RunSectionMotorFrame(*sectionInstance);                 // the section's per-frame step
//   zyn::UberMotorTarget target = zyn::RunSectionJointMotor(*sectionInstance, definition, joint, step);

#include <cstdint>

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;
class UberObjectComposite;
class UberObjectSection;
struct UberJointDefinition;

/// What the motor aims at in one physics step.
struct UberMotorTarget {
  Vector3 position = {};
  Quaternion rotation = {0.0f, 0.0f, 0.0f, 1.0f};
  Vector3 axis = {};
  bool hasAxis = false;
  float driveValue = 0.0f;
  float forceLow = 0.0f;   ///< the negative force bound
  float forceHigh = 0.0f;  ///< the positive force bound
  float driveLimitLow = 0.0f;
  float driveLimitHigh = 0.0f;
};

/// Section drive states and directions.
inline constexpr uint8_t kDriveBetweenEnds = 0;
inline constexpr uint8_t kDriveAtStart = 1;
inline constexpr uint8_t kDriveAtEnd = 2;
inline constexpr uint8_t kDirectionForward = 0;
inline constexpr uint8_t kDirectionBackward = 1;
inline constexpr uint8_t kDirectionStopped = 2;
inline constexpr uint8_t kDirectionFollowing = 3;
/// Track modes: 0 turns at each end; 1 plays once, 2 loops (both run through).
inline constexpr uint8_t kTrackPingPong = 0;

/// Stores the track mode in the section and sets the composite spline's loop mode from it.
void SetSectionTrackMode(UberObjectSection& section, uint8_t mode);
/// Kind 10's section settings: track mode, direction, motor mode, drive time and force limit
/// from the definition, and the drive state from where the composite's spline is.
void SetUpMotorisedSection(UberObjectComposite& composite, const UberJointDefinition& definition,
                           UberObjectSection& section);
/// The section's per-frame step: wakes a composite with joint ranges, then measures the drive
/// (displacement, speed) and turns the direction at the track's ends.
void RunSectionMotorFrame(Instance& section);
/// The joint motor callback: advances the spline by the step in the section's direction and
/// answers the target; turns the direction at the ends and updates the drive state.
UberMotorTarget RunSectionJointMotor(Instance& section, const UberJointDefinition& definition, void* joint,
                                     float step);

}  // namespace zyn
