/*
 * Carries out the messages that treat a part object as one thing. ObjectFamily30::OnMessage offers
 * each message here first, and a false answer sends it on to PartObjectMessage and then to the
 * standard handler. PartObjectCommand checks that the data is there, then hands over to a helper
 * that works on the shared PartObjectState. Most helpers depend on whether the object is released:
 * before that its one body stands for all parts, afterwards each part has its own.
 */
#include "game/components/families/partobject/PartObjectCommands.h"

#include <cmath>

#include "engine/core/math/Euler.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/physics/PhysicsBody.h"
#include "game/components/families/partobject/PartObjectBody.h"
#include "game/components/families/partobject/PartObjectTriggers.h"
#include "game/components/parts/PieceMessages.h"
#include "game/physics/FamilyState.h"
#include "game/physics/effects/PhysicsPushMessage.h"
#include "game/physics/families/FamilyEvents.h"
#include "game/physics/multibody/MultibodySystem.h"

namespace zyn {

namespace part_object_commands {

// A velocity message's vector is scaled by a 30 Hz frame's length.
constexpr float kVelocityScale = 0.033333335f;
// The push kind that only arms: it pushes nothing.
constexpr uint32_t kArmOnlyPush = 10;

// The disabled bit is held in both the family header and the object component, and both change
// together. Without an object component the header alone carries it.
void Switch(Instance& instance, FamilyState& header, bool off) {
  ObjectComponent* object = GetObjectComponent(&instance);
  if (off) {
    header.stateFlags |= FamilyState::kDisabled;
    if (object != nullptr) object->stateFlags |= ObjectComponent::kDisabled;
  } else {
    header.stateFlags &= ~FamilyState::kDisabled;
    if (object != nullptr) object->stateFlags &= ~ObjectComponent::kDisabled;
  }
}

/// The object and its parts move by the same offset; their bodies follow.
void MoveTo(Instance& instance, PartObjectState& state, const Vector3& position) {
  // Taken before the object's position is overwritten, or it would be zero. Moving from (10, 0, 0)
  // to (12, 0, 5) gives (2, 0, 5), so a part at (11, 0, 1) lands at (13, 0, 6).
  Vector3 offset = position;
  offset.SubAssign(instance.position);
  MultibodySystem& physics = GetMultibodyClient();
  instance.position = position;
  if (PieceBody(&instance) != nullptr) physics.SyncInstanceToBody(instance);
  for (uint32_t i = 0; i < state.parts.Size(); ++i) {
    Instance* part = state.parts.pieces[i];
    // A detached part leaves a null slot behind.
    if (part == nullptr) continue;
    part->position += offset;
    // Before release a part's body is the object's, which was synced above, so parts are synced
    // only once they have their own.
    if (state.Released() && PieceBody(part) != nullptr) physics.SyncInstanceToBody(*part);
  }
}

/// A push arms the first trigger whose contact condition takes it (not once released, nor with
/// triggers off); unless it only arms, the object's body (none once released) takes it.
void Push(Instance& instance, PartObjectState& state, const PhysicsPushMessage& push, PhysicsWorld* world) {
  if (state.Released() || (state.stateFlags & PartObjectState::kTriggersDisabled) != 0) return;
  if (state.definition != nullptr) {
    const TriggerHit hit = {push.word, false, push.impulse, push.force};
    for (const TriggerDefinition& trigger : state.definition->Triggers()) {
      if (!TriggerAccepts(trigger, hit)) continue;
      // The match is recorded even when the object is already armed, but the action armed earlier
      // stays. List order decides: the first trigger that accepts the push ends the search.
      state.stateFlags |= PartObjectState::kContactMatched;
      if (!state.Armed()) ArmTrigger(state, push.point, ActionOf(trigger), world);
      break;
    }
  }
  // Tested after the triggers, so this kind can still arm one. Other pushes reach the body whether
  // or not a trigger accepted them.
  if (push.word == kArmOnlyPush) return;
  if (PhysicsBody* body = PieceBody(&instance)) ApplyPhysicsPush(*body, push);
}

/// A released object gathers its parts back into one body: the parts' own bodies go.
void Rebuild(Instance& instance, PartObjectState& state) {
  if (!state.Released()) return;
  // Clears every bit of the part state, including the one that turns triggers off. The header's
  // disabled bit is separate and stays.
  state.stateFlags = 0;
  MultibodySystem& physics = GetMultibodyClient();
  // The parts' bodies must go first, because BuildCompoundBody only clears the parts' pointers and
  // would lose track of them.
  for (uint32_t i = 0; i < state.parts.Size(); ++i) {
    if (Instance* part = state.parts.pieces[i]) physics.RemoveInstance(*part);
  }
  GiveRigidbodyComponent(instance, instance);  // the release took it
  BuildCompoundBody(instance, state.parts, state.PartDefinitions());
  // The new body weighs the sum of its segments until the definition's value is applied again.
  if (state.definition != nullptr) DistributePartValue(instance, state.parts, state.definition->distributedValue, false);
}

// Checks nothing: the caller must have matched T to the message id and ruled out null data.
template <typename T>
const T& As(const PartMessage& message) {
  return *static_cast<const T*>(message.data);
}

}  // namespace part_object_commands

void DetachPart(PartObjectState& state, int32_t index) {
  if (!state.Released() || index < 0 || static_cast<uint32_t>(index) >= state.parts.Size()) return;
  // The slot is emptied, not closed up, so later parts keep the indices that pair them with their
  // records and definitions. Teardown skips empty slots and so leaves a detached part alone.
  state.parts.pieces[index] = nullptr;
}

bool PartObjectCommand(Instance& instance, FamilyState& header, PartObjectState& state, const PartMessage& message,
                       uint32_t, PhysicsWorld* world) {
  using namespace part_object_commands;
  // These ids read through the pointer. Wake and detach carry their value in the pointer itself,
  // where null is a valid 0 (sleep, or part 0), so they are not refused here.
  const bool needsData = message.id == kPartVelocityMessage || message.id == kPartMoveMessage ||
                         message.id == kPartTurnMessage || message.id == kPartPushMessage;
  if (needsData && message.data == nullptr) return false;
  switch (message.id) {
    case kPartSwitchOffMessage:
    case kPartSwitchOnMessage:
      Switch(instance, header, message.id == kPartSwitchOffMessage);
      return true;
    case kPartVelocityMessage:
      if (PhysicsBody* body = PieceBody(&instance)) {
        // Scaled in a copy, so the sender's vector is untouched; a component of 30 becomes about
        // 1. Without a body the message still counts as handled.
        Vector3 velocity = As<Vector3>(message);
        velocity.MulAssign(kVelocityScale);
        body->SetLinearVelocity(velocity);
      }
      return true;
    case kPartMoveMessage:
      MoveTo(instance, state, As<Vector3>(message));
      return true;
    case kPartTurnMessage:
      // Only the object turns here. Before release, CarryParts copies the rotation to the parts at
      // the next Process.
      instance.SetRotation(As<Euler>(message));
      return true;
    case kPartWakeMessage:
      SetPiecePhysicsAwake(state.parts, MessageWord(message.data) != 0);
      return true;
    case kPartPushMessage:
      Push(instance, state, As<PhysicsPushMessage>(message), world);
      return true;
    case kPartDetachMessage:
      // The signed cast turns a word of 0xFFFFFFFF into -1, which DetachPart ignores.
      DetachPart(state, static_cast<int32_t>(MessageWord(message.data)));
      return true;
    case kPartRebuildMessage:
      Rebuild(instance, state);
      return true;
    default:
      return false;
  }
}

}  // namespace zyn
