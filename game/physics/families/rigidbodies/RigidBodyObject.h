#pragma once
// Rigid-body objects (family 34): one object instance owning several body-carrying atoms,
// joined to each other or to the world by joints from the family data, optionally driven
// along the object's spline by a target-drive joint. The family init makes the state and the
// atoms, then CreateAllJoints; messages and queries steer and read the object; a save blob
// (query 23) brings the pose back through evControlSaveData.
//
//   zyn::RigidBodyObject::CreateAllJoints(object);
//   zyn::RigidBodyObject::HandleMessage(object, zyn::kEvObjectRigidBodyDestroyJoint, zyn::AsMessageData(2));
//   zyn::Instance::QueryWithData(&object, 266, zyn::AsMessageData(0));   // joint 0's angle in degrees

#include <cstdint>

namespace zyn {

class Instance;
class PhysicsBody;
class PhysicsJoint;
class RigidBodyObjectState;
struct JointTarget;
struct RigidBodyJointOverride;
struct RigidBodyObjectJointDef;
struct RigidBodySaveHeader;

namespace RigidBodyObject {

/// Creates joint `index` from its definition (with the override, may be null) into
/// state.joints; a type-11 definition, a spline drive without splines, or a definition the
/// object cannot serve (atoms outside the object, an atom without a body, no free joint)
/// leaves the slot null (the last ones logged).
void CreateJoint(Instance& object, const RigidBodyJointOverride* override, uint32_t index,
                 const RigidBodyObjectJointDef& definition, RigidBodyObjectState& state);
/// Every joint of the family data in order, then each one's follow-up.
void CreateAllJoints(Instance& object);
/// Frees the live joints and makes those the save does not mark absent, with their saved
/// motors and limits.
/// Frees every joint the object holds (none when the physics world is gone).
void FreeJoints(RigidBodyObjectState& state);
void RecreateJoints(Instance& object, RigidBodyObjectState& state, const RigidBodySaveHeader& save);
/// Brings the saved pose back; the blob has been checked (RestoreSaveData).
void RestoreSave(Instance& object, RigidBodyObjectState& state, const RigidBodySaveHeader& save);
/// evControlSaveData: checks the byte count against the object's atoms and joints, copies
/// the bytes and restores them; false (logged, nothing changed) for a blob of another size.
bool RestoreSaveData(Instance& object, RigidBodyObjectState& state, const void* bytes, uint32_t byteCount);
/// Query 23's blob of the object's pose, in the family's one save buffer; null when too big.
const void* WriteSave(Instance& object, RigidBodyObjectState& state, uint32_t* byteCount);

/// The spline drive of joint `index` on body B.
void CreateSplineJoint(PhysicsJoint& joint, Instance& object, PhysicsBody& bodyB, uint32_t index);
/// The drive's callback inside the step: the target is the aim the object gave after the last
/// step, and the splines' advance by this step is posted to run after it.
void SplineJointTarget(JointTarget* target, PhysicsJoint* joint, float step);
/// Outside the step: the splines advance by step (forward or backward by the drive's mode;
/// turning at their ends unless held) and give the aim the drive takes in the next step.
void AimSplineDrive(Instance& object, RigidBodyObjectState& state, PhysicsJoint& joint, float step);

/// The joint-removed callback: clears the joint's slot when it still holds that joint.
void JointRemoved(void* user, PhysicsJoint* joint);

/// The per-frame process routine.
void Process(Instance& object);
/// The per-instance bookkeeping of the atoms (unit, mode bit, release).
void SyncAtoms(Instance& object, RigidBodyObjectState& state, bool release);
/// Hides or shows atom `atom` (all atoms when below 0).
void HideAtoms(Instance& object, RigidBodyObjectState& state, int32_t atom, bool hide);

/// Plays the animation (none for kNoAnimation) and marks the object animated, clearing a
/// pending stop request.
void StartAnimation(Instance& object, RigidBodyObjectState& state, uint8_t animation);

/// The family's message handler: true when the message was for it (consumed).
bool HandleMessage(Instance& object, uint32_t messageId, const void* data);
/// The family's query routine.
uintptr_t Query(Instance* object, uint32_t queryId);

}  // namespace RigidBodyObject

}  // namespace zyn
