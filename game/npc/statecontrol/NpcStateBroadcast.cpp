// The states that tell the NPCs around of them, and the side test of an NPC on its way.
#include "engine/collision/geometry/VectorOps.h"
#include "engine/core/events/EventManager.h"
#include "engine/instance/Instance.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcComponentArray.h"
#include "game/npc/body/MarkupCursor.h"
#include "game/npc/statecontrol/NpcServiceHandlers.h"
#include "game/npc/statecontrol/NpcStateEntries.h"
#include "game/player/statecontrol/StateControl.h"

namespace npc_handlers {

namespace {

// The event each broadcasting state entry sends; the receivers' state data names it in
// their event transitions.
struct StateBroadcast {
  // Entry number that StateBroadcastEvent matches against; a state without a row here has no
  // event, so BroadcastStateEvent returns without sending.
  int16_t state;
  const char* event;
};
constexpr StateBroadcast kStateBroadcasts[] = {
    {npc_entries::kBroadcastOnEnter, "evNpcNearbyState639"},
    {npc_entries::kBroadcastOnEnterSecond, "evNpcNearbyState640"},
    {npc_entries::kBroadcastAfterTime, "evNpcNearbyState641"},
};

// A property that cannot be read counts as false: the read has to succeed and give a non-zero
// byte.
bool PropertySet(const zyn::StateControl* ctx, int16_t id) {
  uint8_t set = 0;
  return ctx->GetPropertyBool(id, &set) && set != 0;
}

// The instance a state of the NPC is about: its attack target, else its target.
const zyn::Instance* Subject(const NpcComponent& npc) {
  // Null when the NPC has neither, which BroadcastStateEvent takes as having nobody to filter by.
  const zyn::Instance* attackTarget = npc.GetAttackTarget();
  return attackTarget != nullptr ? attackTarget : npc.GetTarget();
}

// Both answers have static storage, so the address SideTest hands to SetProperty stays valid after
// the handler returns.
constexpr zyn::StateControlValue kSideTestTrue = {npc_entries::kSideTestAnswer, zyn::StateControlValue::kBool, 1, 0, 0};
constexpr zyn::StateControlValue kSideTestFalse = {npc_entries::kSideTestAnswer, zyn::StateControlValue::kBool, 0, 0, 0};

// True when the NPC on a markup segment has moved against the segment's direction from where
// it took the segment up; without a segment, when it stands nearer its point A than its C.
bool OnTheFirstSide(const NpcComponent& npc) {
  const NpcLocomotion& loco = npc.locomotion;
  // A ledge jump's markup wins over an ordinary traversal when both are held.
  const MarkupCursor& followed = loco.ledgeJump.HasMarkup() ? loco.ledgeJump : loco.markupTraversal;
  if (followed.HasMarkup()) {
    const zyn::SegmentFollower& follower = followed.follower;
    const zyn::Vector3 along = zyn::vec::Sub(follower.Point(1.0f), follower.Point(0.0f));
    // Only the sign of the dot product counts, so the segment's length does not matter. On a
    // segment from x 0 to x 10 taken up at x 6, standing at x 4 gives moved -2 and a product of
    // -20, hence true. An NPC that has not moved yet gives 0, hence false.
    const zyn::Vector3 moved = zyn::vec::Sub(follower.CurrentPoint(), follower.start);
    return zyn::Dot3(moved, along) < 0.0f;
  }
  // Squared distances order the same way as distances, so no root is needed; equal distances
  // answer false.
  return npc.DistanceSquaredTo(npc.GetStoredPointA()) < npc.DistanceSquaredTo(npc.GetStoredPointC());
}

}  // namespace

// Null tells the caller that the state broadcasts nothing.
const char* StateBroadcastEvent(int16_t state) {
  for (const StateBroadcast& b : kStateBroadcasts) {
    if (b.state == state) return b.event;
  }
  return nullptr;
}

// Walks the whole NPC store and messages each other NPC that passes the radius and engagement
// filters. The walk is linear in the number of NPCs, so it suits a one-time event rather than
// every update.
void BroadcastStateEvent(zyn::StateControl* ctx, int16_t state) {
  NpcComponent* npc = GetInstanceNpcComponent(ctx->owner);
  const char* event = StateBroadcastEvent(state);
  zyn::EventManager* events = zyn::GetEventManager();
  if (npc == nullptr || npc->instance == nullptr || event == nullptr || events == nullptr) return;
  // Stays 0 when the state gives no radius, and the check below then ends the broadcast: a radius
  // has to be set for anyone to hear it.
  float radius = 0.0f;
  ctx->GetPropertyFloat(npc_entries::kBroadcastRadius, &radius);
  if (radius <= 0.0f) return;
  const float radiusSquared = radius * radius;
  // With the property set but no target of its own, the NPC still gets null here, and everyone in
  // range is told.
  const zyn::Instance* subject = PropertySet(ctx, npc_entries::kBroadcastSkipsEngaged) ? Subject(*npc) : nullptr;
  const zyn::EventId id = zyn::MakeEventId(event);
  NpcComponentStore& npcs = NpcComponentArray();
  for (uint16_t slot = npcs.FirstUsedSlot(); slot != zyn::kNoLink; slot = npcs.NextUsedSlot(slot)) {
    NpcComponent* other = npcs.Find(slot, npcs.OwnerOf(slot));
    if (other == nullptr || other == npc || other->instance == nullptr) continue;
    // The edge is included: with radius 5 the limit is 25, so an NPC exactly 5 away is told and
    // one 6 away (36) is not.
    if (npc->DistanceSquaredTo(other->instance->position) > radiusSquared) continue;
    // Compares the other NPC's plain target only; its attack target is not looked at.
    if (subject != nullptr && other->GetTarget() == subject) continue;
    events->SendMessage(other->instance, id, 0);
  }
}

void OnStateEnter639(zyn::StateControl* ctx) {
  if (PropertySet(ctx, npc_entries::kBroadcastOnEnterEnabled)) BroadcastStateEvent(ctx, npc_entries::kBroadcastOnEnter);
}

void OnStateEnter640(zyn::StateControl* ctx) {
  if (PropertySet(ctx, npc_entries::kBroadcastOnEnterSecondEnabled)) {
    BroadcastStateEvent(ctx, npc_entries::kBroadcastOnEnterSecond);
  }
}

// Rearms the timed broadcast. Without this reset a second visit to such a state would stay silent,
// because the mark lives on the NPC and not in the state.
void OnStateEnter641(zyn::StateControl* ctx) {
  if (NpcComponent* npc = GetInstanceNpcComponent(ctx->owner)) npc->stateFlags.timedBroadcastSent = false;
}

void OnStateUpdate641(zyn::StateControl* ctx) {
  NpcComponent* npc = GetInstanceNpcComponent(ctx->owner);
  if (npc == nullptr || npc->stateFlags.timedBroadcastSent) return;
  // Tested before the mark is set, so a property that turns true later in the state can still
  // trigger the broadcast.
  if (!PropertySet(ctx, npc_entries::kBroadcastAfterTimeEnabled)) return;
  float time = 0.0f;
  ctx->GetPropertyFloat(npc_entries::kBroadcastTime, &time);
  // Strictly later than the set time: with 30, a state time of 30 still waits and 31 sends. A time
  // of 0, also the result of a missing property, never sends.
  if (!(time > 0.0f && time < ctx->timeInState)) return;
  // Set whether or not anybody is in range, so an NPC walking up later in the same state is not
  // told.
  npc->stateFlags.timedBroadcastSent = true;
  BroadcastStateEvent(ctx, npc_entries::kBroadcastAfterTime);
}

void SideTest(zyn::StateControl* ctx) {
  const NpcComponent* npc = GetInstanceNpcComponent(ctx->owner);
  if (npc == nullptr || npc->instance == nullptr) return;
  ctx->SetProperty(OnTheFirstSide(*npc) ? &kSideTestTrue : &kSideTestFalse, nullptr, 0, false);
}

}  // namespace npc_handlers
