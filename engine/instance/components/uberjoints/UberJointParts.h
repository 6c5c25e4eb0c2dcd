#pragma once
// What an uber composite's joints ask of the physics world, the rope simulation and its
// renderable, and the fragment commands: making and freeing the joints of each kind, their
// measures, anchors and records, the coupling's accumulated values, the bodies of sections,
// the ropes' points and steps, joint ranges, and running a definition's fragment commands of
// one event. Until those subsystems install theirs, no joint or rope is made and no command
// runs.
//
//   zyn::ScopedService<zyn::UberJointParts> use(zyn::UberJointPartsSlot(), recordingPhysics);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
struct UberJointDefinition;

/// The records a joint entry can have set on its physics joint.
enum class UberJointRecordKind : uint8_t { kMotor, kLimit, kRangeProfile };

/// A rope joint's three owned parts; any may be null.
struct UberRope {
  void* joint = nullptr;
  void* rope = nullptr;
  void* renderable = nullptr;
};

/// The two ends of a rope in world space, the velocities of the bodies that carry them and
/// the instances whose bodies those are (no holder A: end A hangs on the world).
struct UberRopeEnds {
  Vector3 a = {};
  Vector3 b = {};
  Vector3 velocityA = {};
  Vector3 velocityB = {};
  const Instance* holderA = nullptr;
  const Instance* holderB = nullptr;
};

/// A coupling joint's state as its saved state keeps it.
struct UberCouplingState {
  uint32_t engagedWord = 0;  ///< the joint's engaged flag as stored (0 when not)
  uint32_t ratioWord = 0;    ///< the ratio's bits
  float accumulated[2] = {};
};

/// A joint range switched on for a section.
struct UberJointRangeKey {
  uint8_t key;
  uint16_t section;
  uint16_t range;
  bool operator==(const UberJointRangeKey&) const = default;
};

/// Where a rope end's frame is taken from (see UberJointList's rope makers).
struct UberMarkerRef {
  const Instance* modelOf;  ///< the instance whose current model holds the marker
  const Instance* placedBy;  ///< the instance whose transform places it; null: rotation and position of modelOf
  uint8_t group;
  uint8_t index;
};

class UberJointParts {
 public:
  virtual ~UberJointParts() = default;

  // The makers give the joint the user data {composite, joint-broken callback}. Bodies it
  // joins stop colliding with each other unless its settings keep them colliding; a rope's
  // always do.

  /// Makes the physics joint of the definition between section A (may be null) and B;
  /// null when it cannot be made.
  /// The joint frame is the marker (group, index) of the object the definition's selector
  /// names, with that object's bone matrix.
  virtual void* CreateJoint(Instance& composite, const UberJointDefinition& definition, Instance* sectionA,
                            Instance& sectionB, uint8_t markerGroup, uint8_t markerIndex) = 0;
  /// Makes the motorised section-to-world joint of section B at the composite's marker frame,
  /// whose motor callback is RunSectionJointMotor on B; null when it cannot be made.
  virtual void* CreateMotorisedJoint(Instance& composite, const UberJointDefinition& definition,
                                     Instance& sectionB) = 0;
  /// Couples two joints with a ratio; null when it cannot be made.
  virtual void* CreateCoupling(void* first, void* second, float ratio) = 0;
  /// Makes a rope between the two end frames (its physics joint may stay null).
  virtual UberRope CreateRope(Instance& composite, const UberJointDefinition& definition, const UberRopeEnds& ends) = 0;
  /// Frees a joint one of the makers made (the list has let go of it already); its bodies
  /// may collide again.
  virtual void FreeJoint(void* joint) = 0;
  /// Releases a rope's simulation and renderable (not its joint).
  virtual void ReleaseRope(const UberRope& rope) = 0;

  /// The simulation type of a joint.
  virtual uint8_t JointType(void* joint) = 0;
  /// The joint's linear and angular measures (by its type; 0 where its type has none).
  virtual void Measure(void* joint, float& linear, float& angular) = 0;
  /// The joint's world anchor on side A or B.
  virtual Vector3 WorldAnchor(void* joint, bool sideB) = 0;
  /// The joint's current value (its displacement along its axis).
  virtual float JointValue(void* joint) = 0;
  /// The joint's rest length.
  virtual float RestLength(void* joint) = 0;
  /// Applies a motor, limit or range-profile record of the object data to the joint.
  virtual void ApplyRecord(void* joint, UberJointRecordKind kind, const void* record) = 0;
  /// Switches a motor axis (-1: every motor axis of its type) on or off.
  virtual void SetMotorEnabled(void* joint, int32_t axis, bool enabled) = 0;
  /// Engages a joint (its engaged flag set, its drive reset) or disengages it.
  virtual void SetEngaged(void* joint, bool engaged) = 0;
  /// A coupling's engaged flag, ratio and accumulated values.
  virtual UberCouplingState ReadCoupling(void* joint) = 0;
  virtual void WriteCoupling(void* joint, const UberCouplingState& state) = 0;
  /// The current displacement of one side of a coupling (0 when that side is not a slider).
  virtual float SideDisplacement(void* joint, bool sideB) = 0;

  /// True when the instance has a rigid body.
  virtual bool HasBody(const Instance& instance) = 0;
  /// The velocity of the instance's rigid body (zero without one).
  virtual Vector3 BodyVelocity(const Instance* instance) = 0;
  /// Wakes the instance's rigid body.
  virtual void WakeBody(Instance& instance) = 0;
  /// The world position of a marker (group, index) of the instance's current model.
  virtual Vector3 MarkerPosition(const UberMarkerRef& marker) = 0;

  /// The wind at the instance.
  virtual Vector3 WindAt(const Instance& instance) = 0;
  /// Pulls the rope straight between two points; it is not simulated this frame.
  virtual void StraightenRope(void* rope, const Vector3& a, const Vector3& b) = 0;
  /// Sets the rope's first or last point moving with a velocity.
  virtual void SetRopeEnd(void* rope, bool last, const Vector3& point, const Vector3& velocity) = 0;
  /// Gives the rope its wind, marks it active and steps it by the frame scale (1.0: one
  /// 30 Hz frame).
  virtual void StepRope(void* rope, const Vector3& wind, float scale) = 0;
  /// Gives a rope a new length: its joint keeps the ends within `jointLength` (never below
  /// the joint's least length), its simulation shares `drawnLength` among its segments.
  virtual void SetRopeLength(const UberRope& rope, float jointLength, float drawnLength) = 0;
  /// Refreshes the renderable's segment from the joint, the settings and the rope; shows it.
  virtual void RefreshRopeRenderable(const UberRope& rope, const UberJointDefinition& definition) = 0;

  /// Switches a joint range of the composite's rigid body on for a list index, with the range
  /// callback (the list's OnRangeReport with the key); false when it has no rigid body.
  virtual bool EnableJointRange(Instance& composite, uint32_t listIndex, const void* range,
                                const UberJointRangeKey& key) = 0;
  /// Switches the range of the key off again for the list index.
  virtual void DisableJointRange(Instance& composite, uint32_t listIndex, const void* range,
                                 const UberJointRangeKey& key) = 0;

  /// Tells the instance's script that the joint of a definition was made.
  virtual void OnJointCreated(Instance& instance, uint32_t definitionIndex) = 0;
  /// Tells the instance's script that a joint range's limit was reached (or left).
  virtual void OnJointRange(Instance& instance, bool reached, uint32_t value, uint32_t definitionIndex,
                            uint32_t rangeIndex) = 0;
  /// Runs the definition's fragment commands of the event on the receiver at the point.
  virtual void RunJointEvent(Instance& receiver, const UberJointDefinition& definition, uint32_t event,
                             const Vector3& at) = 0;
};

/// The parts in force.
ServiceSlot<UberJointParts>& UberJointPartsSlot();

}  // namespace zyn
