// The message handler of rigid-body objects. Joint messages name a joint slot and an axis;
// both are checked (a bad record is logged and does nothing), as is every atom index.
#include <bit>
#include <cfloat>

#include "engine/core/events/EventSystem.h"
#include "engine/core/log/Log.h"
#include "engine/core/math/Euler.h"
#include "engine/instance/componentcore/GameFlagComponent.h"
#include "engine/instance/Instance.h"
#include "engine/instance/components/health/DamageMessage.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/physics/multibody/MultibodySystem.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/effects/PhysicsPushMessage.h"
#include "game/physics/families/FamilyGameParts.h"
#include "game/physics/families/GameFlagRequests.h"
#include "game/physics/families/ObjectSplineParts.h"
#include "game/physics/families/rigidbodies/RigidBodyAtomParts.h"
#include "game/physics/families/rigidbodies/RigidBodyJointUnits.h"
#include "game/physics/families/rigidbodies/RigidBodyObject.h"
#include "game/physics/families/rigidbodies/RigidBodyObjectEvents.h"
#include "game/physics/families/rigidbodies/RigidBodyObjectState.h"

namespace zyn {

namespace {

/// The object component's flag word bit a disabled object carries.
/// The engagement ids.
constexpr uint32_t kFirstEngagementId = 1;
constexpr uint32_t kLastEngagementId = 9999;
/// The navigation obstacle's mask.
constexpr uint32_t kObstacleMask = 0xFFFF;

// Null when the atom has no rigid-body component or the component has no body yet, so callers test
// the result before use.
PhysicsBody* BodyOfAtom(Instance* atom) {
  const RigidbodyComponent* rigid = FindRigidbodyComponent(atom);
  return rigid != nullptr ? rigid->body : nullptr;
}

const void* AtomTable(const RigidBodyObjectState& state) { return state.CurrentAtomTable(); }

// The live joint and axis a joint message names; null (logged when the record is bad) for a
// null record, an index outside the slots, an axis outside 0-2 or an empty slot.
PhysicsJoint* MessageJoint(const RigidBodyObjectState& state, const void* data, const RigidBodyJointMessage** out) {
  const auto* message = static_cast<const RigidBodyJointMessage*>(data);
  if (message == nullptr) return nullptr;
  if (message->jointIndex < 0 || message->jointIndex >= static_cast<int32_t>(kRigidBodyMaxJoints) ||
      message->axis < 0 || message->axis > 2) {
    Log("rigid-body object: joint message refused: joint %d, axis %d", static_cast<int>(message->jointIndex),
        static_cast<int>(message->axis));
    return nullptr;
  }
  *out = message;
  // The record has been handed out by now even if the slot is empty. A caller can thus tell a
  // refused record (message still null) from a valid one for a joint that is gone.
  return state.joints[message->jointIndex];
}

void StopAnimation(Instance& object, RigidBodyObjectState& state) {
  // kAnimated is what the motor and breakdown branches test, so it has to follow the real start
  // and stop of the animation.
  state.stateBits &= ~RigidBodyObjectState::kAnimated;
  RigidBodyAtomPartsSlot().Get().StopAnimation(object);
}

void RunBreakdown(Instance& object, RigidBodyObjectState& state) {
  StopAnimation(object, state);
  // With no breakdown animation (0xFF) this returns at once, and the object is left with its
  // animation stopped and kAnimated clear.
  RigidBodyObject::StartAnimation(object, state, state.data.Head().breakdownAnimation);
}

// Takes one joint out of the object: frees it, records the loss, runs the breakdown animation if
// the family flags ask for it, then releases the atoms at its two ends that nothing holds any
// more.
void DestroyObjectJoint(Instance& object, RigidBodyObjectState& state, int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(kRigidBodyMaxJoints)) {
    Log("rigid-body object: destroying joint %d refused: no such slot", static_cast<int>(index));
    return;
  }
  PhysicsJoint* joint = state.joints[index];
  // An empty slot ends here, so destroying the same joint twice neither counts it again nor
  // releases atoms again.
  if (joint == nullptr) return;
  RigidBodyAtomParts& parts = RigidBodyAtomPartsSlot().Get();
  // The sound is released through the joint itself, so this must come before FreeJoint.
  parts.ReleaseJointSound(*joint);
  // The slot is emptied before the joint is freed, so later messages and the AtomStillHeld calls
  // below see no dangling pointer.
  state.joints[index] = nullptr;
  if (PhysicsWorld* world = GetMultibodyClient().World()) world->FreeJoint(joint);
  state.destroyedJoints |= 1u << (index & 31);
  const uint16_t familyFlags = state.data.Head().flags;
  const uint32_t jointCount = state.data.JointCount();
  // A breakdown replaces a running animation; an object that is not animated skips both flags.
  if ((state.stateBits & RigidBodyObjectState::kAnimated) != 0) {
    if ((familyFlags & RigidBodyFamilyData::kBreakdownOnAnyJoint) != 0) {
      RunBreakdown(object, state);
    } else if ((familyFlags & RigidBodyFamilyData::kBreakdownOnAllJoints) != 0) {
      uint32_t destroyed = 0;
      // Counts the set bits and stops once jointCount is reached. With 3 definitions and joints 0
      // and 2 destroyed the mask is 0b101, the count is 2 and nothing happens; losing joint 1 as
      // well makes it 3.
      for (uint32_t bit = 0; bit < 32 && destroyed < jointCount; ++bit) destroyed += (state.destroyedJoints >> bit) & 1u;
      if (destroyed == jointCount) RunBreakdown(object, state);
    }
  }
  // A slot past the definitions has no record to name its atoms, and JointDef does not check its
  // index.
  if (static_cast<uint32_t>(index) >= jointCount) return;
  const RigidBodyObjectJointDef def = state.data.JointDef(static_cast<uint32_t>(index));
  // Held in 64 bits so that -1 and the full unsigned range of atomB both fit. The world (-1) and
  // kNoAtom (255, turned into -1) are then dropped by the same test below.
  const int64_t ends[2] = {def.atomA, def.atomB == RigidBodyObjectJointDef::kNoAtom ? -1 : int64_t{def.atomB}};
  for (int64_t atom : ends) {
    if (atom < 0 || atom >= state.atomCount) continue;
    // An atom can hang on several joints, so it is released only when the parts report that it is
    // no longer held. For a joint between atoms 2 and 3, atom 3 may go while atom 2 stays.
    if (!parts.AtomStillHeld(object, state, static_cast<uint32_t>(atom))) {
      parts.ReleaseAtom(object, state, static_cast<uint32_t>(atom), AtomTable(state));
    }
  }
}

void EnableMotor(Instance& object, RigidBodyObjectState& state, const void* data) {
  const RigidBodyJointMessage* message = nullptr;
  PhysicsJoint* joint = MessageJoint(state, data, &message);
  // Tests the record, not the joint: a valid message for an empty slot still starts or stops the
  // animation below.
  if (message == nullptr) return;
  if (joint != nullptr) joint->SetMotorEnabled(static_cast<uint32_t>(message->axis), message->value != 0);
  const RigidBodyFamilyData& family = state.data.Head();
  // The two family flags are independent, and each acts only on a change: a second enable while
  // kAnimated is set does not restart the animation, and a disable while it is clear does nothing.
  if (message->value == 0) {
    if ((family.flags & RigidBodyFamilyData::kStopAnimationWithMotor) != 0 &&
        (state.stateBits & RigidBodyObjectState::kAnimated) != 0) {
      StopAnimation(object, state);
    }
  } else if ((family.flags & RigidBodyFamilyData::kAnimateWithMotor) != 0 &&
             (state.stateBits & RigidBodyObjectState::kAnimated) == 0) {
    RigidBodyObject::StartAnimation(object, state, family.animation);
  }
}

// The joint setters: each applies when the slot is live and the kind has the axis.
void SetJointAxis(RigidBodyObjectState& state, uint32_t messageId, const void* data) {
  const RigidBodyJointMessage* message = nullptr;
  PhysicsJoint* joint = MessageJoint(state, data, &message);
  // Covers a refused record and an empty slot alike, since neither leaves anything to set.
  if (joint == nullptr) return;
  const uint32_t axis = static_cast<uint32_t>(message->axis);
  // The joint's kind decides whether this axis turns, slides or does not exist, and with that how
  // the integer in the message is scaled. An axis the kind lacks is ignored without a log line.
  const JointAxisUnit unit = RigidBodyJointAxisUnit(joint->kind, message->axis);
  if (unit == JointAxisUnit::kNone) return;
  const bool angular = unit == JointAxisUnit::kAngular;
  const float value = static_cast<float>(message->value);
  switch (messageId) {
    case kEvObjectRigidBodySetJointMotorVelocity:
      // A value of 90 becomes 90 x kRigidBodyDegreePerSecond on an angular axis and 90 x
      // kRigidBodyPerSecond on a linear one, then is scaled by the joint's own factor2.
      joint->motorSpeed[axis] = value * (angular ? kRigidBodyDegreePerSecond : kRigidBodyPerSecond) * joint->factor2;
      break;
    case kEvObjectRigidBodySetJointMotorMaxForce:
      // Force takes no angular or linear conversion, just the joint's factor1.
      joint->motorMaxForce[axis] = value * joint->factor1;
      break;
    case kEvObjectRigidBodySetJointLimitMinMax: {
      // Linear limits go through unchanged, angular ones are scaled by kRigidBodyDegree. Values
      // -45 and 45 thus become a low and a high bound in the same unit.
      const float u = angular ? kRigidBodyDegree : 1.0f;
      joint->SetLimits(axis, value * u, static_cast<float>(message->value2) * u);
      break;
    }
    default:
      break;
  }
}

void MoveObject(Instance& object, const RigidBodyObjectState& state, const Vector3& to) {
  // Taken before object.position is overwritten, or it would come out as zero. Moving the object
  // from x = 10 to x = 25 gives 15, so an atom at x = 12 lands at 27 and the layout of the atoms
  // is kept.
  const Vector3 delta{to.x - object.position.x, to.y - object.position.y, to.z - object.position.z, 0.0f};
  object.position = Vector3{to.x, to.y, to.z, object.position.w};
  for (int32_t i = 0; i < state.atomCount; ++i) {
    Instance* atom = state.atoms[i];
    if (atom == nullptr) continue;
    atom->position = Vector3{atom->position.x + delta.x, atom->position.y + delta.y, atom->position.z + delta.z,
                             atom->position.w};
    if (PhysicsBody* body = BodyOfAtom(atom)) {
      // The body is shifted from its own position instead of being set to the atom's, so a
      // difference between the two survives the move.
      body->SetPosition(Vector3{body->position.x + delta.x, body->position.y + delta.y, body->position.z + delta.z,
                                0.0f});
    }
  }
  // An object that is a navigation obstacle has changed place, so its navigation is released, as
  // for kEvControlUpdateTransforms.
  if (state.data.Head().navigation != 0) RigidBodyAtomPartsSlot().Get().ReleaseNavigation(object);
}

void ApplyExternalForces(Instance& object, const RigidBodyObjectState& state, const void* data) {
  if (data == nullptr) return;
  // Every sender writes a push record; its instance word names the atom it is for, or is
  // null for the whole object.
  Instance* target = static_cast<const PhysicsPushMessage*>(data)->source;
  RigidBodyAtomParts& parts = RigidBodyAtomPartsSlot().Get();
  for (int32_t i = 0; i < state.atomCount; ++i) {
    Instance* atom = state.atoms[i];
    if (atom == nullptr || (target != nullptr && target != atom)) continue;
    // A push aimed at one atom is passed on only if that atom has a body; a push for the whole
    // object goes to each live atom, with or without one.
    if (target == nullptr || BodyOfAtom(atom) != nullptr) parts.ExternalForce(object, *atom, data);
  }
}

void TakeDamage(Instance& object, RigidBodyObjectState& state, const void* data) {
  // A null record is accepted: the hit is still noted with its time, value 0, damage byte -1 and
  // no atom.
  const auto* message = static_cast<const DamageMessage*>(data);
  Instance* struck = message != nullptr ? message->other : nullptr;
  state.lastDamageTime = FamilyGamePartsSlot().Get().GameTimeMs();
  state.lastDamageValue = message != nullptr ? message->thirdWord : 0;
  state.damageByte = message != nullptr ? message->extraByte : int16_t{-1};
  // Reset first, so a hit on an instance that is not one of the atoms does not leave the index of
  // an earlier hit.
  state.hitAtom = -1;
  for (int32_t i = 0; i < state.atomCount; ++i) {
    if (struck != nullptr && state.atoms[i] == struck) state.hitAtom = static_cast<int16_t>(i);
  }
  // The notes above are kept even without a struck instance; the damage itself needs one. It need
  // not be an atom of this object, in which case hitAtom stays -1.
  if (struck == nullptr) return;
  RigidBodyAtomPartsSlot().Get().Damage(object, state, data, AtomTable(state));
}

void UseEngagement(RigidBodyObjectState& state, uint32_t id) {
  // Ids outside 1-9999 select nothing, so an id of 0 leaves the current record in place.
  if (id < kFirstEngagementId || id > kLastEngagementId) return;
  for (uint32_t i = 0; i < state.data.EngagementCount(); ++i) {
    if (RigidBodyFamilyView::EngagementId(state.data.EngagementAt(i)) == id) {
      // Keeps the record's address inside the family data, not a copy, so those bytes must stay
      // loaded while the state uses them. The first record with the id wins, and an unknown id
      // changes nothing.
      state.engagement = state.data.EngagementAt(i);
      return;
    }
  }
}

// Wakes the bodies or puts them to sleep; atoms without a body are passed over.
void SetAllBodies(const RigidBodyObjectState& state, bool wake) {
  for (int32_t i = 0; i < state.atomCount; ++i) {
    PhysicsBody* body = BodyOfAtom(state.atoms[i]);
    if (body == nullptr) continue;
    if (wake) body->Wake();
    else body->Sleep();
  }
}

}  // namespace

void RigidBodyObject::StartAnimation(Instance& object, RigidBodyObjectState& state, uint8_t animation) {
  // Leaves before any flag is touched, so kAnimated is never set for an animation that does not
  // exist.
  if (animation == RigidBodyFamilyData::kNoAnimation) return;
  RigidBodyAtomPartsSlot().Get().StartAnimation(object, animation);
  // A stop request left from before must not carry over to the animation just started.
  state.stateFlags &= ~RigidBodyObjectState::kStopAnimationRequest;
  state.stateBits |= RigidBodyObjectState::kAnimated;
}

// Returns whether the family took the message, not whether it had an effect: a null or refused
// record still gives true. False, for an instance without state or an unknown id, makes the
// registered routine try the instance default.
bool RigidBodyObject::HandleMessage(Instance& object, uint32_t messageId, const void* data) {
  RigidBodyObjectState* found = FindRigidBodyObjectState(&object);
  if (found == nullptr) return false;
  RigidBodyObjectState& state = *found;
  RigidBodyAtomParts& parts = RigidBodyAtomPartsSlot().Get();
  // Read once for the ids whose payload is a single word; cases with a record or vector use data
  // instead.
  const uint32_t word = MessageWord(data);
  switch (messageId) {
    case kEvActionPlayHostAnimation:
      // A host animation counts as animated too, so a destroyed joint can trigger the breakdown
      // and a disabled motor can stop it.
      state.stateBits |= RigidBodyObjectState::kAnimated;
      parts.PlayHostAnimation(object, data);
      break;
    case kEvActionHide: {
      // Hiding the whole object is the atom message with index -1, so both go through the same
      // path. The record lives on the stack, which is enough because the nested call finishes
      // first.
      const RigidBodyHideAtomMessage all{-1, word};
      HandleMessage(object, kEvActionHideAtom, &all);
      break;
    }
    case kEvActionHideAtom:
      if (const auto* request = static_cast<const RigidBodyHideAtomMessage*>(data)) {
        HideAtoms(object, state, request->atom, request->hide != 0);
      }
      break;
    case kEvActionSetAtomState:
      if (data != nullptr) parts.SetAtomState(object, state, data, AtomTable(state));
      break;
    case kEvActionSetAtomStateDead:
      parts.SetAtomDead(object, state, word, AtomTable(state));
      break;
    case kEvActionSetPosition:
      if (data != nullptr) MoveObject(object, state, *static_cast<const Vector3*>(data));
      break;
    case kEvActionSetRotation:
      if (const auto* turn = static_cast<const Vector3*>(data)) {
        // The message carries three angles only, so the object's present rotation order is kept.
        object.SetRotation(Euler{turn->x, turn->y, turn->z, object.rotation.order});
      }
      break;
    case kEvControlSaveData: {
      // The restore sends the saved bytes themselves; the event manager knows their count.
      const EventManager* events = GetEventManager();
      const int32_t size = events != nullptr ? events->CurrentPayloadSize() : 0;
      // Without an event manager the size is 0 and nothing is restored. The sign is tested before
      // the cast, since -1 would turn into 4294967295 bytes.
      if (data != nullptr && size > 0) RestoreSaveData(object, state, data, static_cast<uint32_t>(size));
      break;
    }
    case kEvControlRelocateLocal:
      if (const auto* delta = static_cast<const Vector3*>(data)) {
        // Shifts the stored origin by a delta. Saved atom positions are relative to the object's
        // origin, so it has to follow a relocation; no atom or body is moved here.
        state.origin = Vector3{state.origin.x + delta->x, state.origin.y + delta->y, state.origin.z + delta->z,
                               state.origin.w};
      }
      break;
    case kEvControlUpdateTransforms:
      if (state.data.Head().navigation != 0) parts.ReleaseNavigation(object);
      break;
    case kEvGetAtomData:
      parts.AtomData(object, state, data, AtomTable(state));
      break;
    case kEvGetManualKnockback:
      parts.Knockback(object, data, state.data.Head().knockback[0], state.data.Head().knockback[1]);
      break;
    case kEvInstanceIntroduced:
      // The same test guards the ReleaseNavigation calls, so creating and releasing stay paired by
      // the head's navigation byte.
      if (state.data.Head().navigation != 0) {
        parts.CreateNavigationObstacle(object, state.data.Head().obstacleKind, kObstacleMask);
      }
      break;
    case kEvObjectApplyExternalForces:
      ApplyExternalForces(object, state, data);
      break;
    // Taken with no effect; the true result keeps them from reaching the instance default.
    case kEvObjectDIDResetAllIcons:
    case kEvObjectEngage:
      break;
    case kEvObjectDIDSetIcon:
    case kEvObjectDIDResetIcon:
      SetObjectIcon(object, word, messageId == kEvObjectDIDSetIcon);
      break;
    case kEvObjectDisable:
    case kEvObjectEnable:
      SetFamilyDisabled(object, messageId == kEvObjectDisable);
      break;
    case kEvObjectRigidBodyDestroyAtom:
      parts.DestroyAtom(object, state, data);
      break;
    case kEvObjectRigidBodyDestroyJoint:
      // Read as signed, so a word of 0xFFFFFFFF becomes -1 and is refused by the slot check.
      DestroyObjectJoint(object, state, static_cast<int32_t>(word));
      break;
    case kEvObjectRigidBodyEnableJointLimit: {
      const RigidBodyJointMessage* message = nullptr;
      if (PhysicsJoint* joint = MessageJoint(state, data, &message)) {
        joint->SetLimitEnabled(static_cast<uint32_t>(message->axis), message->value != 0);
      }
      break;
    }
    case kEvObjectRigidBodyEnableJointMotor:
      EnableMotor(object, state, data);
      break;
    case kEvObjectRigidBodyJointSetCollideConnected: {
      const RigidBodyJointMessage* message = nullptr;
      if (PhysicsJoint* joint = MessageJoint(state, data, &message)) {
        // Changes this one bit and leaves the joint's other flags as they are.
        joint->flags = message->value != 0 ? joint->flags | PhysicsJoint::kKeepColliding
                                           : joint->flags & ~PhysicsJoint::kKeepColliding;
      }
      break;
    }
    case kEvObjectRigidBodySetJointMotorVelocity:
    case kEvObjectRigidBodySetJointMotorMaxForce:
    case kEvObjectRigidBodySetJointLimitMinMax:
      SetJointAxis(state, messageId, data);
      break;
    case kEvObjectRigidBodySetLinearVelocity:
      if (const auto* velocity = static_cast<const Vector3*>(data)) {
        for (int32_t i = 0; i < state.atomCount; ++i) {
          if (PhysicsBody* body = BodyOfAtom(state.atoms[i])) {
            // Replaces the body's velocity instead of adding to it, the same for each atom, so the
            // object moves as one.
            body->linearVelocity = Vector3{velocity->x * kRigidBodyPerSecond, velocity->y * kRigidBodyPerSecond,
                                           velocity->z * kRigidBodyPerSecond, 0.0f};
          }
        }
      }
      break;
    case kEvObjectRigidBodySetSplineMaxMotorForce: {
      const int32_t force = static_cast<int32_t>(word);
      // A negative force means unbounded and is stored as FLT_MAX, while 0 stays a real limit of
      // no force.
      state.splineMaxForce = force >= 0 ? static_cast<float>(force) : FLT_MAX;
      break;
    }
    case kEvObjectRigidBodySetSplinePlayback: {
      // Only the low byte counts: a word of 0x102 is stored as 2.
      const uint8_t value = static_cast<uint8_t>(word);
      state.splinePlayback = value;
      // The state keeps the raw byte, while the spline part gets the play mode it maps to.
      ObjectSplinePartsSlot().Get().SetPlayMode(object, SplinePlayModeFor(value));
      break;
    }
    case kEvObjectRigidBodySetSplineState:
      state.splineMode = static_cast<uint8_t>(word);
      break;
    case kEvObjectRigidBodySetSplineVelocityOverride:
      // The word is read as signed first, so 0xFFFFFFFF gives a speed of -1 x kRigidBodyPerSecond
      // and not a huge positive one.
      state.splineSpeed = static_cast<float>(static_cast<int32_t>(word)) * kRigidBodyPerSecond;
      break;
    case kEvObjectRigidBodyWakeUp:
      // A zero word does the opposite and puts the bodies to sleep.
      SetAllBodies(state, word != 0);
      break;
    case kEvObjectTargetingEnable:
    case kEvObjectTargetingDisable:
      SetObjectTargetingDisabled(object, messageId == kEvObjectTargetingDisable);
      break;
    case kEvObjectUseEngagementProperties:
      UseEngagement(state, word);
      break;
    case kEvTakeDamage:
      TakeDamage(object, state, data);
      break;
    default:
      // Reached with the state unchanged, so the caller can hand the message on as if the family
      // had not seen it.
      return false;
  }
  return true;
}

}  // namespace zyn
