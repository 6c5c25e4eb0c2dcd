// Joints of rigid-body objects from their definitions and overrides, and their recreation
// from a save.
#include <algorithm>
#include <cfloat>

#include "engine/core/log/Log.h"
#include "engine/core/math/Euler.h"
#include "engine/core/math/Matrix.h"
#include "engine/instance/Instance.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/physics/multibody/MultibodySystem.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/families/ObjectSplineParts.h"
#include "game/physics/families/rigidbodies/RigidBodyAtomParts.h"
#include "game/physics/families/rigidbodies/RigidBodyJointUnits.h"
#include "game/physics/families/rigidbodies/RigidBodyObject.h"
#include "game/physics/families/rigidbodies/RigidBodyObjectState.h"

namespace zyn {

namespace {

/// Solver iterations of a joint without an override.
constexpr uint8_t kDefaultIterations = 5;

// What each definition type makes: the set-up, which axes are angular, and which softness
// (A, B or none) goes on each of the six rows.
enum class JointSetup : uint8_t { kHinge, kCylinder, kSlider, kPlanar, kBall, kUniversal, kSlidingUniversal,
                             kOrientationLock, kFixed, kPointVelocityDrive, kSplineDrive };
struct JointTypeRow {
  JointSetup setup;
  uint8_t angularAxes;  ///< bit k: axis k in degrees
  char softness[7];     ///< 'A', 'B' or '0' per row
};
// Indexed by the definition's type number, so the row order is part of the data format. Example:
// the cylinder row's 0x2 makes axis 1 angular and leaves axis 0 linear, while "AABBAB" puts
// softness A on rows 0, 1 and 4 and softness B on rows 2, 3 and 5.
constexpr JointTypeRow kJointTypes[] = {
    {JointSetup::kHinge, 0x1, "AAABBB"},          {JointSetup::kCylinder, 0x2, "AABBAB"},
    {JointSetup::kSlider, 0x0, "AAABBB"},         {JointSetup::kPlanar, 0x4, "ABBAAB"},
    {JointSetup::kBall, 0x0, "AAA000"},           {JointSetup::kUniversal, 0x3, "AAABBB"},
    {JointSetup::kSlidingUniversal, 0x6, "AABABB"}, {JointSetup::kOrientationLock, 0x0, "BBB000"},
    {JointSetup::kFixed, 0x0, "AAABBB"},          {JointSetup::kPointVelocityDrive, 0x0, "AAA000"},
    {JointSetup::kSplineDrive, 0x0, "AAABBB"},
};
// Checks only that there is a row for every type below kNothing; a swap of two rows would still
// compile.
static_assert(std::size(kJointTypes) == RigidBodyObjectJointDef::kNothing);

// Null both when the atom has no rigid-body component and when the component has no body yet, so
// callers need a single test.
PhysicsBody* AtomBody(const RigidBodyObjectState& state, int64_t atom) {
  const RigidbodyComponent* rigid = FindRigidbodyComponent(state.Atom(atom));
  return rigid != nullptr ? rigid->body : nullptr;
}

// The joint's world frame: rows x, y, z axes and the anchor.
Matrix JointWorldFrame(const Instance& object, const RigidBodyObjectJointDef& def) {
  // The definition's angles and anchor are relative to the object; multiplying by its world matrix
  // places the joint where the object stands at the moment of creation.
  Matrix local;
  MatrixFromEulerZYX(&local, Euler{def.euler[0], def.euler[1], def.euler[2], kEulerOrderXYZr});
  local.SetTranslation(Vector3{def.anchor[0], def.anchor[1], def.anchor[2], 1.0f});
  Matrix world;
  object.GetWorldMatrix(world);
  Matrix frame;
  MatrixMultiply(&frame, world, local);
  return frame;
}

// Row 3 is the anchor, and it too comes back with w = 0, like the three axes.
Vector3 FrameRow(const Matrix& m, int i) { return Vector3{m.m[i][0], m.m[i][1], m.m[i][2], 0.0f}; }

// False (logged) when the definition names atoms the object does not have.
bool AtomsServe(const RigidBodyObjectState& state, const RigidBodyObjectJointDef& def, uint32_t index) {
  // Only side A may be the world. Side B must have a body, which lets CreateJoint dereference it
  // for the spline drive.
  const bool aOk = def.atomA == RigidBodyObjectJointDef::kWorld || AtomBody(state, def.atomA) != nullptr;
  if (aOk && AtomBody(state, def.atomB) != nullptr) return true;
  Log("rigid-body object: joint %u refused: atom %d or %u has no body among the object's %d atoms", index,
      static_cast<int>(def.atomA), def.atomB, static_cast<int>(state.atomCount));
  return false;
}

}  // namespace

// Looks the state up again from the object rather than trusting it to exist. The slot is cleared
// only if it still holds this very joint, so a late removal can't wipe a newer joint in the same
// slot; after FreeJoints has nulled the slot, this does nothing.
void RigidBodyObject::JointRemoved(void* user, PhysicsJoint* joint) {
  const auto* record = static_cast<const RigidBodyJointUser*>(user);
  RigidBodyObjectState* state = FindRigidBodyObjectState(record->object);
  if (state != nullptr && record->jointIndex < kRigidBodyMaxJoints && state->joints[record->jointIndex] == joint) {
    state->joints[record->jointIndex] = nullptr;
  }
}

void RigidBodyObject::CreateJoint(Instance& object, const RigidBodyJointOverride* override, uint32_t index,
                                  const RigidBodyObjectJointDef& definition, RigidBodyObjectState& state) {
  // Bounds both later lookups: the type indexes kJointTypes, the index picks the slot and the user
  // record.
  if (definition.type >= RigidBodyObjectJointDef::kNothing || index >= kRigidBodyMaxJoints) return;
  if (!AtomsServe(state, definition, index)) return;
  PhysicsWorld* world = GetMultibodyClient().World();
  PhysicsJoint* joint = world != nullptr ? world->AllocJoint() : nullptr;
  if (joint == nullptr) {
    Log("rigid-body object: joint %u refused: the world has no free joint", index);
    return;
  }
  const JointTypeRow& type = kJointTypes[definition.type];
  const Matrix frame = JointWorldFrame(object, definition);
  const Vector3 x = FrameRow(frame, 0), y = FrameRow(frame, 1), z = FrameRow(frame, 2), anchor = FrameRow(frame, 3);
  // The joint keeps a pointer to this record for its removal callback, so it lives in the object's
  // state and not on the stack.
  state.jointUsers[index] = RigidBodyJointUser{&object, index};
  joint->user = &state.jointUsers[index];
  joint->removalCallback = &JointRemoved;
  // A null body A stands for the world in the set-up calls below.
  PhysicsBody* a = definition.atomA == RigidBodyObjectJointDef::kWorld ? nullptr : AtomBody(state, definition.atomA);
  PhysicsBody* b = AtomBody(state, definition.atomB);
  // The frame's z row is the main axis for hinge, cylinder, slider and both universal kinds; the
  // planar joint takes x and y instead. Kinds without an axis get the anchor alone.
  switch (type.setup) {
    case JointSetup::kHinge: joint->SetupHinge(a, b, anchor, z); break;
    case JointSetup::kCylinder: joint->SetupCylinder(a, b, anchor, z); break;
    case JointSetup::kSlider: joint->SetupSlider(a, b, anchor, z); break;
    case JointSetup::kPlanar: joint->SetupPlanar(a, b, anchor, x, y); break;
    case JointSetup::kBall: joint->SetAnchor(a, b, anchor); break;
    case JointSetup::kUniversal: joint->SetupUniversal(a, b, anchor, z, y); break;
    case JointSetup::kSlidingUniversal: joint->SetupSlidingUniversal(a, b, anchor, z, x); break;
    case JointSetup::kOrientationLock: joint->SetupOrientationLock(a, b, anchor); break;
    case JointSetup::kFixed: joint->SetupFixed(a, b, anchor); break;
    case JointSetup::kPointVelocityDrive: joint->SetupPointVelocityDrive(a, b, anchor, anchor); break;
    case JointSetup::kSplineDrive: {
      ObjectSplineParts& splines = ObjectSplinePartsSlot().Get();
      // One spline channel, translation or rotation, is enough. With neither, the joint just
      // allocated goes back to the world, or it would stay taken with no slot pointing at it.
      if (!splines.Has(object, SplineChannel::kTranslation) && !splines.Has(object, SplineChannel::kRotation)) {
        world->FreeJoint(joint);
        state.joints[index] = nullptr;
        return;
      }
      // The drive reads its override while it runs: it must be in place first.
      state.joints[index] = joint;
      CreateSplineJoint(*joint, object, *b, index);
      break;
    }
  }
  const float softnessA = override != nullptr ? override->softnessA : 0.0f;
  const float softnessB = override != nullptr ? override->softnessB : 0.0f;
  float softness[6];
  for (int row = 0; row < 6; ++row) {
    // Without an override both softness values are 0, so every row is rigid whatever its letter.
    softness[row] = type.softness[row] == 'A' ? softnessA : type.softness[row] == 'B' ? softnessB : 0.0f;
  }
  joint->SetRowSoftness(softness);
  joint->iterationCount = override != nullptr ? override->minIterations : kDefaultIterations;
  joint->SetBlend(override != nullptr ? override->warmStartFactor : 1.0f);
  const bool collide = override != nullptr && (override->flags & RigidBodyJointOverride::kCollideConnected) != 0;
  joint->flags = collide ? joint->flags | PhysicsJoint::kKeepColliding : joint->flags & ~PhysicsJoint::kKeepColliding;
  // Without an override the look-ahead flag, limits and motors stay as the set-up left them.
  if (override != nullptr) {
    if ((override->flags & RigidBodyJointOverride::kLimitLookAhead) != 0) joint->flags |= PhysicsJoint::kLimitLookAhead;
    else joint->flags &= ~PhysicsJoint::kLimitLookAhead;
    for (uint32_t k = 0; k < kJointAxes; ++k) {
      const bool angular = (type.angularAxes & (1u << k)) != 0;
      // Limits come in pairs, low then high, at 2k and 2k + 1. On an angular axis 90 degrees
      // becomes about 1.571 radians; a linear limit passes unchanged.
      const float unit = angular ? kRigidBodyDegree : 1.0f;
      joint->SetLimits(k, override->limits[2 * k] * unit, override->limits[2 * k + 1] * unit);
      joint->SetLimitEnabled(k, (override->flags & (RigidBodyJointOverride::kLimitEnabled0 << k)) != 0);
      const float rate = angular ? kRigidBodyDegreePerSecond : kRigidBodyPerSecond;
      // Motors are pairs of speed and force. A force of 0 or less means no practical limit, not a
      // motor without strength.
      const float force = override->motors[2 * k + 1] > 0.0f ? override->motors[2 * k + 1] : FLT_MAX;
      // Speeds become per-frame values before the joint's own factor: 90 degrees per second gives
      // about 0.0524 radians per frame, times factor2. The set-up must have run by now, as the
      // factors are read from the joint.
      joint->motorSpeed[k] = override->motors[2 * k] * rate * joint->factor2;
      joint->motorMaxForce[k] = joint->factor1 * force;
      joint->SetMotorEnabled(k, (override->flags & (RigidBodyJointOverride::kMotorEnabled0 << k)) != 0);
    }
  }
  state.joints[index] = joint;
  // Limits are reported only if the sound was accepted; with the least parts installed the flag is
  // never set here.
  if (override != nullptr && override->limitSoundId != 0 &&
      RigidBodyAtomPartsSlot().Get().AcceptLimitSound(*joint, override->limitSoundId, override->limitSoundParameter)) {
    joint->flags |= PhysicsJoint::kReportLimits;
  }
}

void RigidBodyObject::CreateAllJoints(Instance& object) {
  RigidBodyObjectState* state = FindRigidBodyObjectState(&object);
  if (state == nullptr) return;
  const uint32_t count = state->data.JointCount();
  RigidBodyJointOverride copy;
  for (uint32_t i = 0; i < count; ++i) {
    CreateJoint(object, state->data.FindOverride(i, &copy), i, state->data.JointDef(i), *state);
  }
  state->destroyedJoints = 0;
  // A second pass, so that each follow-up finds the whole set already made. It runs for refused
  // joints too, whose slots are null.
  for (uint32_t i = 0; i < count; ++i) RigidBodyAtomPartsSlot().Get().JointCreated(object, *state, i);
}

// Empty slots are skipped, so a repeated call has nothing left to free.
void RigidBodyObject::FreeJoints(RigidBodyObjectState& state) {
  PhysicsWorld* world = GetMultibodyClient().World();
  if (world == nullptr) return;
  for (PhysicsJoint*& joint : state.joints) {
    if (joint == nullptr) continue;
    PhysicsJoint* freed = joint;  // the joint's removal callback may look at the slot
    joint = nullptr;
    world->FreeJoint(freed);
  }
}

// Works in four steps: free the old joints, build the present ones from the definitions, run their
// follow-ups, then lay the saved motors and limits over what the overrides gave. Softness,
// iterations and blend are not taken from the records; they come from the overrides again.
void RigidBodyObject::RecreateJoints(Instance& object, RigidBodyObjectState& state, const RigidBodySaveHeader& save) {
  FreeJoints(state);
  // jointRecords is a byte offset from the start of the header, and the records follow the order
  // of the joint definitions. Nothing is checked here, so the blob must have passed
  // RestoreSaveData's size check.
  const auto* records = reinterpret_cast<const RigidBodyJointSave*>(reinterpret_cast<const std::byte*>(&save) +
                                                                    save.jointRecords);
  const uint32_t count = state.data.JointCount();
  RigidBodyJointOverride copy;
  for (uint32_t i = 0; i < count; ++i) {
    // An absent joint keeps the null slot that FreeJoints left, so one that was gone when saved
    // does not return.
    if ((records[i].flags & RigidBodyJointSave::kAbsent) != 0) continue;
    CreateJoint(object, state.data.FindOverride(i, &copy), i, state.data.JointDef(i), state);
  }
  for (uint32_t i = 0; i < count; ++i) {
    if ((records[i].flags & RigidBodyJointSave::kAbsent) == 0) RigidBodyAtomPartsSlot().Get().JointCreated(object, state, i);
  }
  // Must come after CreateJoint, which would otherwise overwrite the saved values with the
  // override's.
  for (uint32_t i = 0; i < count; ++i) {
    PhysicsJoint* joint = state.joints[i];
    // Null for an absent joint, and also for one that CreateJoint refused.
    if (joint == nullptr) continue;
    const RigidBodyJointSave& saved = records[i];
    for (uint32_t k = 0; k < kJointAxes; ++k) {
      joint->SetMotorEnabled(k, (saved.flags & (RigidBodyJointSave::kMotorEnabled0 << k)) != 0);
      // Saved speeds and forces are multiplied by the new joint's factors but get no degree or
      // per-second conversion: they are already in per-frame units, and the limits below in
      // radians or plain lengths.
      joint->motorSpeed[k] = saved.motorSpeed[k] * joint->factor2;
      joint->motorMaxForce[k] = saved.motorMaxForce[k] * joint->factor1;
      joint->SetLimitEnabled(k, (saved.flags & (RigidBodyJointSave::kLimitEnabled0 << k)) != 0);
      joint->SetLimits(k, saved.limitLow[k], saved.limitHigh[k]);
    }
  }
}

}  // namespace zyn
