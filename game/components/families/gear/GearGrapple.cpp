/*
 * Answers queries and messages for the grapple item and moves its rope between free, hooked and
 * let go. Everything starts from the item's grapple record, which holds the state word, the
 * request flags and the rope; an item without that record falls back to plain gear behaviour or
 * does nothing. Messages drive the state word, and some only set a request flag instead of acting
 * at once. The pull time and the current grapple's two handles are single values shared by every
 * grapple, so a change through one item is seen by all.
 */
#include "game/components/families/gear/GearGrapple.h"

#include "engine/core/refcount/WeakRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/components/families/gear/GearFamily.h"
#include "game/components/families/gear/GearItemState.h"
#include "game/components/families/gear/GearKinds.h"
#include "game/components/families/gear/GearMessages.h"
#include "game/components/families/portable/Portable.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/inventory/ItemDefinitionData.h"
#include "game/components/neighbours/CarryNeighbour.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/physics/families/ropes/GrappleHook.h"
#include "game/physics/families/ropes/GrappleItem.h"
#include "engine/physics/PhysicsBody.h"
#include "game/physics/families/ropes/GrappleRope.h"
#include "game/physics/families/ropes/RopeNodes.h"
#include "game/physics/families/ropes/RopeTuning.h"
#include "game/physics/families/thrown/CarriedItemParts.h"

namespace zyn {

namespace {

// Query ids that Query answers from the rope itself; ids not named in its switch go to the item
// query.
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
constexpr uint32_t kGrappleMsgMaxLength = 0x6949FF51;
constexpr uint32_t kGrappleMsgLetGoAttached = 0x3925945D;
constexpr uint32_t kGrappleMsgReleaseAll = 0x396D3A97;
constexpr uint32_t kGrappleMsgHit = 0xA7C65F09;
constexpr uint32_t kGrappleMsgStop = 0xE7412391;
/// "evControlRelocateLocal": the item moved by the data's displacement vector.
constexpr uint32_t kGrappleMsgRelocate = 0x5B564205;
// These three are only sent from here, never handled: detached goes to the hooked instance,
// retract to the holder, and grappled to the instance the hook sticks into.
constexpr uint32_t kMsgGrappleDetached = 0x390A7AF6;
constexpr uint32_t kMsgGrappleRetract = 0xB51FBE6F;
constexpr uint32_t kMsgGrappled = 0x77E070A8;
// Lowest state in which a status message counts as a release request; the range runs from here up
// to swinging, so 3 to 6.
constexpr uint32_t kStateReleasableFirst = 3;
// Sent in the status message's argument itself, as a number cast to a pointer; the receiver must
// not dereference it.
constexpr uintptr_t kReleaseAtMaxLength = 3;
// Includes the pull mode bit, which is also one of the busy flags, so a grapple let go this way is
// not usable until that bit is cleared.
constexpr uint32_t kLetGoFlags = GrappleGear::kFireRequested | GrappleGear::kPullMode;

/// The hit message's record: where the hook struck and what.
struct GrappleHitMessage {
  // The message argument is cast straight to this layout, so the order and sizes of the fields
  // must match what the sender fills in.
  uint32_t words[4];
  Vector3 point;
  uint32_t word;
  Instance* instance;
};

GrappleRope* RopeOf(Instance& item) {
  const GrappleItemState* state = FindGrappleItemState(&item);
  return state != nullptr ? state->rope : nullptr;
}

Instance* HolderOf(Instance& item) {
  const GearItemState* gear = FindGearItemState(&item);
  return gear != nullptr ? gear->holder : nullptr;
}

// Who hears that an object the rope held was let go: the object's creator, or the creator's
// parent when the creator hangs from one.
Instance* CreatorOrItsParent(const Instance& object) {
  Instance* creator = object.spawner;
  return creator != nullptr && creator->parent != nullptr ? creator->parent : creator;
}


// The reattach message moves the grapple only when it changes sides: onto the message's
// instance (word 8 positive) when it is not on one, back off when it is.
void MoveToReattachTarget(Instance& item, GrappleItemState& state, const GearReattachMessage* data) {
  if (data == nullptr) return;
  const bool toTarget = data->toHolder > 0;
  // A repeated message for the side the grapple is already on stops here, so it is not attached a
  // second time.
  if (toTarget == ((state.flags & GrappleGear::kOnTarget) != 0)) return;
  state.flags = toTarget ? state.flags | GrappleGear::kOnTarget : state.flags & ~GrappleGear::kOnTarget;
  GearItem::Reattach(item, data->target, data->bone);
}

// The item must be set up, not busy and idle (state word 0). After that a hooked rope blocks use,
// with one exception: a player whose state control allows refiring may use a rope marked released
// even while its hooked bit is still on.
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

// The grapple's own queries answer 0 when there is no rope. The item query still works without a
// rope, but not without a grapple record.
uintptr_t GrappleGear::Query(Instance* instance, uint32_t queryId) {
  const GrappleItemState* state = FindGrappleItemState(instance);
  const GrappleRope* rope = state != nullptr ? state->rope : nullptr;
  switch (queryId) {
    case kQueryUsable:
      return rope != nullptr ? Usable(*instance, *state, *rope) : 0;
    case kGrappleQueryRope:
      return reinterpret_cast<uintptr_t>(rope);
    case kQueryHooked:
      return rope != nullptr ? reinterpret_cast<uintptr_t>(GetInstance(rope->hooked)) : 0;
    case kQueryHookedBit:
      // Returns the masked bit rather than 1, so test the answer for nonzero.
      return rope != nullptr ? rope->flags & GrappleRope::kHooked : 0;
    case kQueryEndAbove: {
      Instance* owner = rope != nullptr ? CarriedItemPartsSlot().Get().PlayerOwner(*instance) : nullptr;
      const PhysicsBody* end = rope != nullptr ? RopeEndBody(*rope) : nullptr;
      // Needs an owner, an end body and a live attached instance; equal heights answer 0.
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
  GrappleItemState* state = FindGrappleItemState(instance);
  if (state == nullptr) return GearItem::DefaultMessage(instance, message);
  // A reference into the record, so the assignments below change the stored state directly.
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
      // Pulling can start only from hooked (4 to 5), and its end only leads back from pulling (5
      // to 4), so a late or repeated message cannot disturb another state.
      if (grappleState == kStateHooked) grappleState = kStatePulling;
      return 0;
    case kGrappleMsgPullEnd:
      // Runs whatever the state is, so the holder's layer returns to normal speed even if the pull
      // was already cut short.
      if (Instance* holder = HolderOf(*instance)) GetCarryNeighbour().LayerAtNormalSpeed(*holder);
      if (grappleState == kStatePulling) grappleState = kStateHooked;
      return 0;
    case kGearMsgReattach:
      MoveToReattachTarget(*instance, *state, reinterpret_cast<const GearReattachMessage*>(message.argument));
      return 0;
    case kGrappleMsgSwingEnd:
      if (grappleState == kStateSwinging) grappleState = kStateHooked;
      return 0;
    case kGrappleMsgRetract:
      state->flags |= kRetractRequested;
      return 0;
    case kGrappleStatusMessage:
      // Only records the request; nothing is released here. Idle, fired, flying, released and
      // retracting grapples ignore it.
      if (grappleState >= kStateReleasableFirst && grappleState <= kStateSwinging) state->flags |= kReleaseRequested;
      return 0;
    case kGrappleMsgMaxLength:
      // A running pull keeps the pull time nonzero, and reaching full length then tells the holder
      // nothing.
      if (grappleState == kStateHooked && GrapplePullTime() == 0) {
        const GearItemState* gear = FindGearItemState(instance);
        Instance::SendMessage(gear != nullptr ? gear->holder : nullptr, kGrappleStatusMessage,
                              reinterpret_cast<const void*>(kReleaseAtMaxLength));
      }
      return 0;
    case kGrappleMsgLetGoAttached:
      if (GrappleRope* rope = state->rope; rope != nullptr && GetInstance(rope->attached) != nullptr) {
        // Must be worked out before the rope stops, because stopping lets go of the attached
        // object and the handle would no longer lead to its creator.
        Instance* told = CreatorOrItsParent(*GetInstance(rope->attached));
        StopGrappleRope(*rope);  // lets go of the attached object first
        Instance::SendMessage(told, kGrappleMsgStop, nullptr);
        state->flags |= kLetGoFlags;
      } else if (grappleState == kStateFired || grappleState == kStateFlying) {
        // Nothing is attached yet in these two states, so only the flags are set; in other states
        // without an attached object the message has no effect.
        state->flags |= kLetGoFlags;
      }
      return 0;
    case kGrappleMsgReleaseAll:
      if (state->rope != nullptr) StopGrappleRope(*state->rope);
      // Tested before the flags are cleared below, since that also wipes the on-target bit and the
      // item would stay on the other instance.
      if ((state->flags & kOnTarget) != 0) {
        // Off the other instance, back in the holder's hand at the item's own reattach bone.
        const ItemDefinition* definition = ItemDefinitionOf(instance);
        GearItem::Reattach(*instance, HolderOf(*instance), definition != nullptr ? definition->reattachBone : 0);
      }
      // Keeps the set-up bit alone, so the item stays usable while all pending requests, busy bits
      // and the let-go mark are dropped.
      state->flags &= GrappleItemState::kSetUp;
      grappleState = GrappleGear::kStateIdle;
      WeakRef::Release(state->hookedTarget);
      return 0;
    case kGrappleMsgHit: {
      const auto* hit = reinterpret_cast<const GrappleHitMessage*>(message.argument);
      Instance* target = hit != nullptr ? hit->instance : nullptr;
      Vector3 facing = hit != nullptr ? hit->point : Vector3{};
      if (target != nullptr && state->rope != nullptr) {
        // Turns the hit point into the direction from it to the target's position: a point at
        // (5,0,0) on a target at (2,0,0) gives (3,0,0), then (-3,0,0). The length is not
        // normalised here.
        facing.SubAssign(target->position);
        facing.MulAssign(-1.0f);
      }
      // A missing target, a missing rope and a refused attach all end in a retract, so a miss does
      // not leave the grapple in its flying state.
      if (target != nullptr && state->rope != nullptr && GrappleHookAttach(*state->rope, *target, hit->point, facing)) {
        grappleState = kStateHooked;
        GrapplePullTime() = GrapplePullTimeFor(target);
      } else {
        GrappleGear::Retract(*instance);
      }
      return 0;
    }
    case kGrappleMsgStop:
      if (state->rope != nullptr) StopGrappleRope(*state->rope);
      return 0;
    case kGrappleMsgRelocate:
      if (state->rope != nullptr && message.argument != 0)
        ShiftRopeOrigin(*state->rope, *reinterpret_cast<const Vector3*>(message.argument));
      return 0;
    default:
      return GearItem::DefaultMessage(instance, message);
  }
}

void GrappleGear::Release(Instance& item) {
  GrappleItemState* state = FindGrappleItemState(&item);
  GrappleRope* rope = state != nullptr ? state->rope : nullptr;
  if (rope == nullptr) return;
  // Sent before the hook is released, while the rope's hooked handle can still be resolved.
  Instance::SendMessage(GetInstance(rope->hooked), kMsgGrappleDetached, nullptr);
  if (GetInstance(rope->attached) != nullptr) {
    GrappleHookRelease(*rope);
    state->flags |= kLetGo;
  }
  state->flags &= ~(kFireRequested | kReleaseRequested);
  // An idle grapple stays idle. Any other state becomes 7, which lies outside the 3 to 6 range, so
  // later status messages raise no new release request.
  if (state->second != 0) state->second = kBusyReleased;
  rope->flags |= GrappleRope::kReleased;
  Instance::SendMessage(HolderOf(item), kMsgGrappleRetract, nullptr);
}

// Touches only the rope and the shared current-grapple handles; the item's state word and request
// flags stay as they are.
void GrappleGear::Reset(Instance& item, bool keep) {
  GrappleRope* rope = RopeOf(item);
  if (rope == nullptr) return;
  if (keep) {
    rope->flags |= GrappleRope::kHooked;
    return;
  }
  // Clears the released mark along with the hooked one.
  rope->flags = 0;
  rope->hooked = {0, 0};
  rope->stuckMs = 0;
  rope->attachPoint = {};
  rope->hookDistance = 0.0f;
  rope->pull = 0.0f;
  if (GetInstance(rope->attached) != nullptr) GrappleHookRelease(*rope);
  CurrentGrappleHooked() = {0, 0};
  CurrentGrappleOwner() = {0, 0};
}

// Does the rope's side of a hook-up but leaves the state word and the pull time alone; the hit
// message sets those.
bool GrappleGear::Stick(Instance& item, Instance* instance, const Vector3& point, const Vector3& normal,
                        const RopeTuning& characterDefaults) {
  GrappleRope* rope = RopeOf(item);
  if (instance == nullptr || rope == nullptr || GrappleTargetLeaving(*instance)) return false;
  // The character holding the grapple created the rope's shot.
  const Instance* shot = GetInstance(rope->shot);
  Instance* character = shot != nullptr ? shot->spawner : nullptr;
  if (character != nullptr) {
    Vector3 hand;
    Euler unused;
    // Falls back to the character's own position when the hand segment has no transform.
    rope->attachPoint = GetSegmentWorldTransform(*character, rope->handSegment, &hand, &unused) ? hand : character->position;
  }
  Vector3 facing = normal;
  facing.MulAssign(-1.0f);
  if (!GrappleHookAttach(*rope, *instance, point, facing)) return false;
  Instance::SendMessage(instance, kMsgGrappled, nullptr);
  // Looked up again through the handle after the message went out; if it no longer resolves, the
  // call fails and the current grapple is not recorded.
  Instance* hooked = GetInstance(rope->hooked);
  if (hooked == nullptr) return false;
  CurrentGrappleHooked() = hooked->handle;
  CurrentGrappleOwner() = rope->shot;
  if (character != nullptr) {
    Vector3 reach = character->position;
    reach.SubAssign(point);
    // Measured from the character's position, not the hand: a character at (0,0,0) and a point at
    // (3,4,0) give 5.
    rope->hookDistance = reach.Length();
  }
  rope->pull = GetRopeTuning(characterDefaults, FindRopeTuningRecord(instance)).d;
  rope->stuckMs = GetShellNeighbour().GameClockMs();
  return true;
}

InstanceHandle& CurrentGrappleHooked() {
  static InstanceHandle hooked = {0, 0};
  return hooked;
}

InstanceHandle& CurrentGrappleOwner() {
  static InstanceHandle owner = {0, 0};
  return owner;
}

uint32_t GrapplePullTimeFor(Instance* instance) {
  const RopeTuningRecord* record = FindRopeTuningRecord(instance);
  if (record == nullptr || record->pullFlag == 0) return 0;
  const uint32_t now = GetShellNeighbour().GameClockMs();
  // Zero means no pull is running, so a clock reading of 0 is stored as 1.
  return now != 0 ? now : 1;
}

bool GrappleTargetLeaving(const Instance& instance) {
  if ((instance.flags & Instance::kQueuedForRemoval) != 0) return true;
  // Looks one level up only; a grandparent queued for removal is not noticed.
  return instance.parent != nullptr && (instance.parent->flags & Instance::kQueuedForRemoval) != 0;
}

GrappleItemState* FindGrappleItemState(const Instance* item) {
  const GearItemState* gear = FindGearItemState(item);
  // The kind is checked before the cast because the pointer is untyped and another gear kind keeps
  // a different record there.
  return gear != nullptr && gear->kind == kGearGrapple ? static_cast<GrappleItemState*>(gear->kindExtra) : nullptr;
}

}  // namespace zyn
