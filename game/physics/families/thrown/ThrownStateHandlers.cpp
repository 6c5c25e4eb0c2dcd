/*
 * Answers the state messages of thrown objects that are flying, returning as a grapple hook, or
 * landed. Init starts the state's looped animation and notes it in the family state, each process
 * message runs one frame, the animation's end may remove or freeze the object, and DeInit lets
 * channel 0 play out. Messages a handler does not take go to the common handler, whose answer is
 * passed back. Family data and family state can both be null, so they are tested before use.
 */
#include "game/physics/families/thrown/ThrownStateHandlers.h"

#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "engine/instance/Instance.h"
#include "game/physics/collision/ContactMessages.h"
#include "game/physics/FamilyState.h"
#include "game/physics/families/reactions/ExplosionDamage.h"
#include "game/physics/families/reactions/ReactionMessages.h"
#include "game/physics/families/ropes/GrappleReturn.h"
#include "game/physics/families/thrown/ThrownObjectFamilyData.h"
#include "game/physics/families/thrown/ThrownObjectParts.h"

namespace zyn {

namespace {

constexpr uintptr_t kHandled = 0;

void FreezeAndWake(Instance& instance) {
  if (CollideComponent* collide = FindCollideComponent(&instance)) collide->SetFlagAndWake();
}

// Null data counts as having no flags, so callers can pass the answer of FamilyData unchecked.
bool HasFlag(const ThrownObjectFamilyData* data, uint16_t flag) {
  return data != nullptr && (data->Flags() & flag) != 0;
}

// Armed: the state's explosion damage and radius are both above 0.
void ExplodeWhenArmed(Instance& object, const ThrownObjectFamilyData* data, uint16_t flag) {
  const FamilyState* state = FindFamilyState(&object);
  if (HasFlag(data, flag) && state != nullptr && state->explosionDamage > 0.0f && state->explosionRadius > 0) {
    ExplodeThrownObject(object);
  }
}

bool RemovesAtAnimEnd(const ThrownObjectFamilyData* data) {
  return data != nullptr && data->animEndWord == ThrownObjectFamilyData::kWordSelects;
}

// Every state's frame: the in-flight explosion, the lifetime, then the common handler.
uintptr_t ProcessFrame(Instance& object, const StateMessage& message) {
  ThrownObjectParts& parts = ThrownObjectPartsSlot().Get();
  // Landed and returning objects come through here too, so the in-flight flag is tested in those
  // states as well. The test repeats each frame, so an object armed after launch goes off at its
  // next process message.
  ExplodeWhenArmed(object, parts.FamilyData(object), ThrownObjectFamilyData::kExplodeInFlight);
  parts.Countdown(object);
  return parts.CommonHandler(object, message);
}

void EnterFlying(Instance& object) {
  ThrownObjectParts& parts = ThrownObjectPartsSlot().Get();
  const ThrownObjectFamilyData* data = parts.FamilyData(object);
  const uint8_t animation = data != nullptr ? data->flyAnim : ThrownObjectFamilyData::kNoAnimation;
  if (animation != ThrownObjectFamilyData::kNoAnimation) parts.PlayLooped(object, animation);
  ExplodeWhenArmed(object, data, ThrownObjectFamilyData::kExplodeOnFlying);
  // Written even when nothing was played: stateAnim then holds 255, not the previous state's
  // animation.
  if (FamilyState* state = FindFamilyState(&object)) state->stateAnim = animation;
}

// The end word decides whether anything happens, the freeze flag only what. With -1 and flag 0x20
// the object stays and is frozen, with -1 alone it is removed, and with another word or no data
// nothing happens.
void EndFlyingAnimation(Instance& object) {
  ThrownObjectParts& parts = ThrownObjectPartsSlot().Get();
  const ThrownObjectFamilyData* data = parts.FamilyData(object);
  if (!RemovesAtAnimEnd(data)) return;
  if (HasFlag(data, ThrownObjectFamilyData::kFreezeAtAnimEnd)) {
    FreezeAndWake(object);
  } else {
    parts.Remove(object);
  }
}

}  // namespace

uintptr_t FlyingStateHandler(Instance* instance, const StateMessage& message) {
  Instance& object = *instance;
  ThrownObjectParts& parts = ThrownObjectPartsSlot().Get();
  switch (message.id) {
    case kThrownControlProcess:
      return ProcessFrame(object, message);
    // Both messages count as the end of the looped flight animation; the other two handlers leave
    // the roll-over to the common handler.
    case kEventAnimationRollOver:
    case kThrownAnimationDone:
      EndFlyingAnimation(object);
      return kHandled;
    case kThrownControlDeInit:
      parts.PlayToEnd(object);
      return kHandled;
    case kThrownControlInit:
      EnterFlying(object);
      return kHandled;
    default:
      return parts.CommonHandler(object, message);
  }
}

uintptr_t GrappleReturnHandler(Instance* instance, const StateMessage& message) {
  Instance& hook = *instance;
  ThrownObjectParts& parts = ThrownObjectPartsSlot().Get();
  switch (message.id) {
    case kThrownControlProcess:
      // A finished return has removed the hook: its frame ends there.
      if (!StepGrappleReturn(hook)) return kHandled;
      return ProcessFrame(hook, message);
    case kThrownAnimationDone: {
      const ThrownObjectFamilyData* data = parts.FamilyData(hook);
      if (!RemovesAtAnimEnd(data)) return kHandled;
      if (HasFlag(data, ThrownObjectFamilyData::kFreezeAtAnimEnd)) {
        FreezeAndWake(hook);
      } else {
        // A returning hook ends through the grapple code, where a flying object gets the plain
        // removal.
        FinishGrappleReturn(hook);
      }
      return kHandled;
    }
    case kThrownControlDeInit:
      parts.PlayToEnd(hook);
      return kHandled;
    case kThrownControlInit:
      // When the return does not start, the flight animation, the explosion check and the
      // stateAnim update are all skipped.
      if (StartGrappleReturn(hook)) EnterFlying(hook);
      return kHandled;
    default:
      return parts.CommonHandler(hook, message);
  }
}

uintptr_t LandedStateHandler(Instance* instance, const StateMessage& message) {
  Instance& object = *instance;
  ThrownObjectParts& parts = ThrownObjectPartsSlot().Get();
  const ThrownObjectFamilyData* data = parts.FamilyData(object);
  FamilyState* state = FindFamilyState(&object);
  switch (message.id) {
    case kThrownControlProcess:
      return ProcessFrame(object, message);
    case kThrownAnimationDone: {
      const bool timed = HasFlag(data, ThrownObjectFamilyData::kLandTimerRemoval);
      const bool timeUp = state != nullptr && state->landTimer < 0.0f;
      // With flag 0x200 the timer alone decides and the end word is ignored: at landTimer 0 the
      // object stays, at -0.1 it goes. Without family state a timed object is not removed here.
      if ((timed && timeUp) || (!timed && RemovesAtAnimEnd(data))) parts.Remove(object);
      return kHandled;
    }
    case kRigidBodyContactNotify:
      return kHandled;  // a landed object no longer reacts to contacts
    case kThrownControlDeInit:
      parts.PlayToEnd(object);
      return kHandled;
    case kThrownControlInit: {
      const uint8_t animation = data != nullptr ? data->landAnim : ThrownObjectFamilyData::kNoAnimation;
      if (animation != ThrownObjectFamilyData::kNoAnimation) parts.PlayLooped(object, animation);
      ExplodeWhenArmed(object, data, ThrownObjectFamilyData::kExplodeOnLanding);
      // Cleared after the explosion call, which therefore runs before this handler has wiped the
      // landing velocity.
      parts.SetVelocity(object, Vector3{});
      // Done on each landing, without asking for the freeze flag that the other states read at
      // animation end.
      FreezeAndWake(object);
      if (state != nullptr) {
        state->landedFlag = 0;
        state->stateAnim = animation;
      }
      return kHandled;
    }
    default:
      return parts.CommonHandler(object, message);
  }
}

}  // namespace zyn
