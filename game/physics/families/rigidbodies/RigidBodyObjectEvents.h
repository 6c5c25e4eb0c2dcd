/*
 * Ties the 32-bit id of a message to the shape of its payload, which travels as an untyped
 * pointer. RigidBodyObject::HandleMessage switches on the id and casts the payload to match, so a
 * sender has to pair the two correctly. The two records here serve the joint and hide messages;
 * other ids carry, for instance, a single word or a vector.
 */
#pragma once
// The messages rigid-body objects handle, by event id.

#include <cstdint>

#include "game/physics/families/FamilyEvents.h"

namespace zyn {

enum RigidBodyObjectEvent : uint32_t {
  kEvActionPlayHostAnimation = 0xC315D4EE,
  kEvActionHide = 0x3EC04619,
  kEvActionHideAtom = 0xEF1FCED8,
  kEvActionSetAtomState = 0xD01C1F93,
  kEvActionSetAtomStateDead = 0x2AE551F2,
  kEvActionSetPosition = 0x68C4FD5D,
  kEvActionSetRotation = 0x75CC6209,
  kEvControlSaveData = 0x8DBA43B4,
  kEvControlRelocateLocal = 0x5B564205,
  kEvControlUpdateTransforms = 0x2FA5F05C,
  kEvGetAtomData = 0x4295AEC9,
  kEvGetManualKnockback = 0x9627D47A,
  kEvInstanceIntroduced = 0x5F60D387,
  kEvObjectApplyExternalForces = 0xEC230967,
  kEvObjectDIDResetAllIcons = 0xA98A1911,
  kEvObjectDIDResetIcon = 0x45B2C662,
  kEvObjectDIDSetIcon = 0x51C2663C,
  kEvObjectDisable = 0x1243E3A8,
  kEvObjectEnable = 0x0EA4807A,
  kEvObjectEngage = 0x0E8972DA,
  kEvObjectRigidBodyDestroyAtom = 0xCBA80CDB,
  kEvObjectRigidBodyDestroyJoint = 0x383F9D83,
  kEvObjectRigidBodyEnableJointLimit = 0xA5C2925B,
  kEvObjectRigidBodyEnableJointMotor = 0xA6BC38A9,
  kEvObjectRigidBodyJointSetCollideConnected = 0x32F7E085,
  kEvObjectRigidBodySetJointMotorVelocity = 0x3CFB0704,
  kEvObjectRigidBodySetJointMotorMaxForce = 0x451A0185,
  kEvObjectRigidBodySetJointLimitMinMax = 0xB50FE03F,
  kEvObjectRigidBodySetLinearVelocity = 0x39819B68,
  kEvObjectRigidBodySetSplineMaxMotorForce = 0x6C9B8D06,
  kEvObjectRigidBodySetSplinePlayback = 0xA131B5AB,
  kEvObjectRigidBodySetSplineState = 0x1465CD1A,
  kEvObjectRigidBodySetSplineVelocityOverride = 0x25F2250F,
  kEvObjectRigidBodyWakeUp = 0xB4177285,
  kEvObjectTargetingEnable = 0xC1EA03C0,
  kEvObjectTargetingDisable = 0x7B69B3AB,
  kEvObjectUseEngagementProperties = 0xDC045FA7,
  kEvTakeDamage = 0x18E6DEC4,
};

/// The record of the joint messages.
struct RigidBodyJointMessage {
  // Signed, so a negative index can be told apart and refused; 0-31 are the slots.
  int32_t jointIndex;
  int32_t axis;  ///< 0-2
  // Non-zero enables for the switch messages; otherwise a speed, a force or the low limit.
  int32_t value;
  // Read for the limit message alone, as the high limit.
  int32_t value2;
};

/// The record of evActionHideAtom.
struct RigidBodyHideAtomMessage {
  int32_t atom;  ///< below 0: every atom
  uint32_t hide;
};

}  // namespace zyn
