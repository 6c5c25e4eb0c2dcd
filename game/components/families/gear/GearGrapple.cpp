#include "game/components/families/gear/GearGrapple.h"

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/components/families/gear/GearFamily.h"
#include "game/components/families/gear/GearItemState.h"
#include "game/components/families/gear/GearKinds.h"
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

void GrappleProcess(Instance* /*instance*/, void* /*gameState*/) {}

}  // namespace zyn
