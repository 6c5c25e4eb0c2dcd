#pragma once
// The family state of a rigid-body object (family 34): its atoms (the part instances that
// carry the bodies), its joints by index, the spline drive's settings and the bookkeeping
// of damage, animation and engagement. Made by the family init, which reads the family data
// (ReadRigidBodyFamilyData) into `data`; the object's atoms then go in `atoms`.
//
//   auto* state = new zyn::RigidBodyObjectState(object, view);
//   zyn::GetOrCreateUserDataComponent(object).Push(state);
//   state->AdoptAtoms(atoms, count);
//   zyn::RigidBodyObject::CreateAllJoints(object);

#include <cfloat>
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/physics/PhysicsJoint.h"
#include "game/physics/FamilyState.h"
#include "game/physics/families/rigidbodies/RigidBodyObjectData.h"

namespace zyn {

class Instance;
class PhysicsJoint;

/// What a joint's user word points to: the object and the joint's index.
struct RigidBodyJointUser {
  Instance* object;
  uint32_t jointIndex;
};

/// Per atom: its mode and two words the atom operations own.
struct RigidBodyAtomMode {
  static constexpr uint32_t kRemoved = 4;
  uint32_t mode;
  uint32_t words[2];
};

/// The spline drive's position between its ends.
enum RigidBodySplineState : uint8_t { kSplineBetween = 0, kSplineAtStart = 1, kSplineAtEnd = 2 };
/// How the spline drive moves: forward, backward, or following the nearest point.
enum RigidBodySplineMode : uint8_t { kSplineForward = 0, kSplineBackward = 1, kSplineFollowNearest = 3 };

class RigidBodyObjectState final : public FamilyState {
 public:
  static constexpr uint32_t kCreatedFlags = 0x1001;
  /// stateFlags: stop the animation at the next process.
  static constexpr uint32_t kStopAnimationRequest = 0x100000;
  /// stateBits: the object plays its layered animation.
  static constexpr uint32_t kAnimated = 0x1;
  static constexpr uint8_t kNoSplineJoint = 255;

  /// A fresh state: origin at the object's position, the data's default engagement.
  RigidBodyObjectState(Instance& object, const RigidBodyFamilyView& familyData);

  /// Takes the object's atoms into slots 0 on; false (logged, nothing taken) for more than
  /// the 28 slots or a negative count.
  bool AdoptAtoms(Instance* const* list, int32_t count);
  /// The atom in slot i, or null (also for i outside the slots in use).
  Instance* Atom(int64_t i) const;
  /// The joint of index i, or null (also for i outside the 32 slots).
  PhysicsJoint* Joint(int64_t i) const;
  /// The atom-state table in force: the one set, else the family data's default.
  const void* CurrentAtomTable() const { return atomStateSet != nullptr ? atomStateSet : data.PieceTable(); }

  RigidBodyFamilyView data;
  RigidBodyJointUser jointUsers[kRigidBodyMaxJoints] = {};
  float splineSpeed = 0.0f;  ///< units per frame
  float splineMaxForce = FLT_MAX;
  float splineValueA = 0.0f;
  float splineValueB = 0.0f;
  uint8_t splineState = kSplineBetween;
  uint8_t splineJointIndex = kNoSplineJoint;
  uint8_t splinePlayback = 0;  ///< while 0 the drive turns round at its ends
  uint8_t splineMode = kSplineForward;
  JointTarget splineAim = {};  ///< what the drive aims at in the next step
  Instance* atoms[kRigidBodyMaxAtoms] = {};
  RigidBodyAtomMode atomModes[kRigidBodyMaxAtoms] = {};
  int32_t atomCount = 0;
  PhysicsJoint* joints[kRigidBodyMaxJoints] = {};
  uint32_t destroyedJoints = 0xFFFFFFFFu;  ///< bit i: joint i destroyed; all set until the joints exist
  uint32_t stateBits = 0;
  uint32_t lastDamageTime = 0;
  uint32_t lastDamageValue = 0;
  int16_t hitAtom = -1;
  int16_t damageByte = -1;
  const void* atomStateSet = nullptr;  ///< null: the family data's default table
  Vector3 origin = {};
  const std::byte* engagement = nullptr;  ///< an engagement record inside the family data, or null
};

/// The instance's rigid-body object state, or null.
RigidBodyObjectState* FindRigidBodyObjectState(const Instance* instance);

}  // namespace zyn
