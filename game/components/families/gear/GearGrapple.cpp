#include "game/components/families/gear/GearGrapple.h"

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/components/families/gear/GearFamily.h"
#include "game/components/families/gear/GearItemState.h"
#include "game/components/families/gear/GearKinds.h"
#include "game/components/families/gear/GearMessages.h"
#include "game/physics/families/ropes/GrappleItem.h"
#include "engine/physics/PhysicsBody.h"
#include "game/physics/families/ropes/GrappleRope.h"
#include "game/physics/families/ropes/RopeNodes.h"
#include "game/physics/families/ropes/RopeTuning.h"
#include "game/physics/families/thrown/CarriedItemParts.h"

namespace zyn {

namespace {

constexpr uint32_t kQueryUsable = 327;
constexpr uint32_t kQueryHooked = 387;
constexpr uint32_t kQueryHookedBit = 388;
constexpr uint32_t kQueryEndAbove = 389;
constexpr uint32_t kQueryAttached = 392;
constexpr uint32_t kQueryPullFlag = 394;
constexpr uint32_t kQueryReleasedBit = 393;
// Grapple state flags that keep the grapple from being used, and the player's state-control
// truth value that lets a released rope be fired again.
constexpr uint32_t kGrappleBusyFlags = 0x40 | 0x80;
constexpr int32_t kRefireStateControl = 364;
// The grapple's state messages.
constexpr uint32_t kGrappleMsgFired = 0x263150F3;
constexpr uint32_t kGrappleMsgFlying = 0xDE41630A;
constexpr uint32_t kGrappleMsgSwing = 0xE15445E2;
constexpr uint32_t kGrappleMsgPullStart = 0x3923CD66;
constexpr uint32_t kGrappleMsgPullEnd = 0x2B07EBD5;
constexpr uint32_t kGrappleMsgSwingEnd = 0x851F04C3;
constexpr uint32_t kGrappleMsgRetract = 0x7DA01CAD;
constexpr uint32_t kGrappleMsgRelease = 0xB5615E4C;
constexpr uint32_t kGrappleMsgMaxLength = 0x6949FF51;
constexpr uint32_t kStateReleasableFirst = 3;
constexpr uintptr_t kReleaseAtMaxLength = 3;

GrappleItemState* GrappleStateOf(Instance* instance) {
  const GearItemState* gear = FindGearItemState(instance);
  return gear != nullptr && gear->kind == kGearGrapple ? static_cast<GrappleItemState*>(gear->kindExtra) : nullptr;
}

uintptr_t Usable(Instance& item, const GrappleItemState& state, const GrappleRope& rope) {
  if ((state.flags & GrappleItemState::kSetUp) == 0 || (state.flags & kGrappleBusyFlags) != 0 || state.second != 0)
    return 0;
  CarriedItemParts& parts = CarriedItemPartsSlot().Get();
  Instance* player = parts.PlayerOwner(item);
  if (player != nullptr && parts.StateControlBool(*player, kRefireStateControl) &&
      (rope.flags & GrappleRope::kReleased) != 0)
    return 1;
  return (rope.flags & GrappleRope::kHooked) == 0 ? 1 : 0;
}

}  // namespace

void GrappleGear::Init(Instance* instance, void* /*gameState*/) {
  if (instance != nullptr) SetUpGrappleItem(*instance);
}

uintptr_t GrappleGear::Query(Instance* instance, uint32_t queryId) {
  const GrappleItemState* state = GrappleStateOf(instance);
  const GrappleRope* rope = state != nullptr ? state->rope : nullptr;
  switch (queryId) {
    case kQueryUsable:
      return rope != nullptr ? Usable(*instance, *state, *rope) : 0;
    case kGrappleQueryRope:
      return reinterpret_cast<uintptr_t>(rope);
    case kQueryHooked:
      return rope != nullptr ? reinterpret_cast<uintptr_t>(GetInstance(rope->hooked)) : 0;
    case kQueryHookedBit:
      return rope != nullptr ? rope->flags & GrappleRope::kHooked : 0;
    case kQueryEndAbove: {
      Instance* owner = rope != nullptr ? CarriedItemPartsSlot().Get().PlayerOwner(*instance) : nullptr;
      const PhysicsBody* end = rope != nullptr ? RopeEndBody(*rope) : nullptr;
      return owner != nullptr && end != nullptr && GetInstance(rope->attached) != nullptr &&
                     end->position.z > owner->position.z
                 ? 1
                 : 0;
    }
    case kQueryPullFlag: {
      const RopeTuningRecord* record = rope != nullptr ? FindRopeTuningRecord(GetInstance(rope->attached)) : nullptr;
      return record != nullptr && record->pullFlag != 0 ? 1 : 0;
    }
    case kQueryAttached:
      return rope != nullptr ? reinterpret_cast<uintptr_t>(GetInstance(rope->attached)) : 0;
    case kQueryReleasedBit:
      return rope != nullptr && (rope->flags & GrappleRope::kReleased) != 0 ? 1 : 0;
    default:
      return state != nullptr ? GearFamily::ItemQuery(instance, queryId) : 0;
  }
}

uint32_t& GrapplePullTime() {
  static uint32_t pullTime = 0;
  return pullTime;
}

uintptr_t GrappleGear::HandleMessage(Instance* instance, const StateMessage& message) {
  GrappleItemState* state = GrappleStateOf(instance);
  if (state == nullptr) return GearItem::DefaultMessage(instance, message);
  uint32_t& grappleState = state->second;
  switch (message.id) {
    case kGrappleMsgFired:
      grappleState = kStateFired;
      return 0;
    case kGrappleMsgFlying:
      grappleState = kStateFlying;
      return 0;
    case kGrappleMsgSwing:
      grappleState = kStateSwinging;
      return 0;
    case kGrappleMsgPullStart:
      if (grappleState == kStateHooked) grappleState = kStatePulling;
      return 0;
    case kGrappleMsgPullEnd:
      if (grappleState == kStatePulling) grappleState = kStateHooked;
      return 0;
    case kGrappleMsgSwingEnd:
      if (grappleState == kStateSwinging) grappleState = kStateHooked;
      return 0;
    case kGrappleMsgRetract:
      state->flags |= kRetractRequested;
      return 0;
    case kGrappleMsgRelease:
      if (grappleState >= kStateReleasableFirst && grappleState <= kStateSwinging) state->flags |= kReleaseRequested;
      return 0;
    case kGrappleMsgMaxLength:
      if (grappleState == kStateHooked && GrapplePullTime() == 0) {
        const GearItemState* gear = FindGearItemState(instance);
        Instance::SendMessage(gear != nullptr ? gear->holder : nullptr, kGrappleMsgRelease,
                              reinterpret_cast<const void*>(kReleaseAtMaxLength));
      }
      return 0;
    default:
      return GearItem::DefaultMessage(instance, message);
  }
}

void GrappleProcess(Instance* /*instance*/, void* /*gameState*/) {}

}  // namespace zyn
