/*
 * Drives the grapple through its pull, rappel, target, reattach, reel, swing and release
 * activities. The handlers look up the item, rope and state afresh through FindGrapple, and test
 * the links they use because one can be missing while another is present. Enter handlers attach
 * bodies to the rope and the matching exits detach them, with events telling the player or the
 * item. Counters, flags, stamps and the velocity pass from one activity to the next in
 * GrappleActivityState, so what an exit clears or leaves matters to the activity that follows.
 */
#include "game/player/grapple/GrappleActivities.h"

#include <cmath>
#include <new>

#include "engine/core/events/EventId.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/math/Angles.h"
#include "engine/core/math/Euler.h"
#include "engine/core/math/Matrix.h"
#include "engine/instance/Instance.h"
#include "engine/instance/QueryScratchBuffer.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "engine/physics/PhysicsBody.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/physics/families/PersonalLight.h"
#include "game/physics/families/ropes/GrappleItem.h"
#include "game/physics/families/ropes/GrappleRope.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/grapple/GrappleActivityState.h"
#include "game/player/grapple/GrappleLinks.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "game/player/services/input/StateControlOwner.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/components/inventory/InventoryItemTypes.h"

namespace zyn {

namespace {

constexpr EventId kGrappleRelease = MakeEventId("evGrappleRelease");
constexpr EventId kGrappleOff = MakeEventId("evGrappleOff");
/// The release's data word when the activity lets go.
constexpr uintptr_t kReleaseWord = 5;
// The grapple's state flags the on-set handlers follow.
constexpr uint32_t kStateFlag1 = 0x1, kStateFlag100 = 0x100;
// The activity flags go into GrappleActivityState::flags. kStateFlag1 and kStateFlag100 belong to
// the flags of the grapple's own state, which is a different word.
constexpr uint32_t kActivityFlag20000 = 0x20000;
constexpr uint32_t kActivityFlags4000And8000 = 0x4000 | 0x8000;
constexpr uint32_t kNoSlotKey = 0;
// Tuning byte offsets: reel rate and its frame count, rope drag, maximum swing speed.
constexpr uint32_t kTuningReelRate = 2784, kTuningReelFrames = 2788, kTuningRopeDrag = 2732, kTuningMaxSwing = 2928;
constexpr float kNormalSpeed = 1.0f;
constexpr uint32_t kFirstAnimLayer = 0;
constexpr uint32_t kFirstMotionParameter = 1;
// The pull, rappel, target and reattach events.
constexpr EventId kGrapplePull = MakeEventId("evGrapplePull");
constexpr EventId kGrapplePullEnd = MakeEventId("evGrapplePullEnd");
constexpr EventId kGrappleRappel = MakeEventId("evGrappleRappel");
constexpr EventId kGrappleRappelEnd = MakeEventId("evGrappleRappelEnd");
constexpr EventId kGrappleTarget = MakeEventId("evGrappleTarget");
// Tuning byte offset of the body attach offset (three floats).
constexpr uint32_t kTuningAttachOffset = 2604;
// The grapple's object query whose low 16 bits name the segment it reattaches to.
constexpr uint32_t kQueryReattachSegment = 49;
// Bit of the drawable's second flag byte that marks the grapple as hidden by its activities.
constexpr uint8_t kGrappleHidden = 0x04;

// Reads three floats in a row, at byte offsets 2604, 2608 and 2612; the fourth component is always
// 0.
Vector3 AttachOffset(const Player& player) {
  return {activity::TuningFloat(player, kTuningAttachOffset), activity::TuningFloat(player, kTuningAttachOffset + 4),
          activity::TuningFloat(player, kTuningAttachOffset + 8), 0.0f};
}

// A null receiver or a missing event manager means no message, so callers need not test for
// either.
void Send(Instance* to, EventId id, uintptr_t data) {
  if (EventManager* events = GetEventManager(); events != nullptr && to != nullptr) events->SendMessage(to, id, data);
}

/// The on-set handlers act only on truth values.
bool TruthValue(StateControl* ctx, const StateControlValue* value, bool* out) {
  // On failure the output is left untouched, which is why the callers start theirs at false.
  if (value == nullptr || value->type != StateControlValue::kBool) return false;
  *out = StateControlValue::ToBool(value, ctx);
  return true;
}

// Other bits are kept: 0x101 with bit 0x100 switched off becomes 0x1.
void SetBit(uint32_t& word, uint32_t bit, bool on) { word = on ? word | bit : word & ~bit; }

/// Lets an unreleased rope go: she hears the release.
void ReleaseRope(StateControl* ctx, const GrappleLinks& g) {
  // The flag is only read here. Until something else sets kReleased, another call sends the
  // release again.
  if (g.rope != nullptr && (g.rope->flags & GrappleRope::kReleased) == 0) Send(ctx->owner, kGrappleRelease, kReleaseWord);
}

void ClearSlot(StateControl* ctx, uint32_t slot) {
  // Only the valid mark is cleared and the slot's other contents stay. The index is not checked,
  // so pass one of the slot constants of GrappleActivityState.
  if (LedgeActivityState* ledge = GetLedgeState(ctx)) ledge->grapple[slot].valid = 0;
}

// The companion speed is cleared only on request; Grapple_SwingStart_Exit is the caller that asks
// for it.
void StopReel(const GrappleLinks& g, bool companion) {
  if (g.rope == nullptr) return;
  g.rope->reelSpeed = 0.0f;
  if (companion) g.rope->reelCompanion = 0.0f;
}

void LayerAtNormalSpeed(StateAnimLayer* layer) {
  if (layer != nullptr) layer->SetChannelSpeed(kNormalSpeed);
}

}  // namespace

void Grapple_Pull_Enter(StateControl* ctx) {
  const GrappleLinks g = FindGrapple(ctx);
  const Player* player = activity::PlayerOf(ctx);
  // A pull needs something attached to the rope; without it no body is attached and no pull event
  // goes out.
  if (g.rope == nullptr || g.attached == nullptr || player == nullptr) return;
  g.rope->AttachUserBody(*ctx->owner, AttachOffset(*player));
  if (GrappleActivityState* state = GetGrappleState(ctx)) state->tensionEaseCounter = state->stillCounter = 0;
  Send(ctx->owner, kGrapplePull, 0);
}

// The end event goes to the player even when there is no rope left to detach from.
void Grapple_Pull_Exit(StateControl* ctx) {
  if (GrappleRope* rope = FindGrapple(ctx).rope) rope->DetachUserBody();
  Send(ctx->owner, kGrapplePullEnd, 0);
}

void Grapple_Rappel_Enter(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return;
  // Cleared before the grapple is looked up, so values of an earlier jump or rappel do not survive
  // even when there is no item.
  player->grapple.jumpTargetVelocity = {};
  player->grapple.rappelByte = 0;
  const GrappleLinks g = FindGrapple(ctx);
  if (g.item == nullptr) return;
  if (GrappleActivityState* state = GetGrappleState(ctx)) state->ClearScratch();
  if (g.rope != nullptr) g.rope->AttachRappelBody(*ctx->owner, AttachOffset(*player));
  // Rappel events go to the item, whereas the pull events go to the player. This one is sent even
  // without a rope.
  Send(g.item, kGrappleRappel, 0);
}

void Grapple_Rappel_Exit(StateControl* ctx) {
  const GrappleLinks g = FindGrapple(ctx);
  if (g.item == nullptr) return;
  ClearSlot(ctx, GrappleActivityState::kFirstSlot);
  // Rappel gives up the first and third slots; the end of rappel, the swing start and the velocity
  // exit clear the first and second.
  ClearSlot(ctx, GrappleActivityState::kThirdSlot);
  if (g.rope != nullptr) g.rope->DetachAndReset();
  Send(g.item, kGrappleRappelEnd, 0);
}

void Grapple_EndRappel_Exit(StateControl* ctx) {
  const GrappleLinks g = FindGrapple(ctx);
  if (g.item == nullptr) return;
  if (g.rope != nullptr) {
    g.rope->reelSpeed = 0.0f;
    // Removes only the second body, where Grapple_Rappel_Exit detaches and resets the whole rope.
    g.rope->DetachSecondBody();
  }
  ClearSlot(ctx, GrappleActivityState::kFirstSlot);
  ClearSlot(ctx, GrappleActivityState::kSecondSlot);
  if (GrappleActivityState* state = GetGrappleState(ctx)) {
    // A partial reset: this handler leaves the velocity and the reel counter alone, where
    // ClearScratch is used by the other exits that reset the state.
    state->stamp = 0;
    state->pushBackCounter = 0;
    state->flags = 0;
  }
}

void Grapple_Target_Enter(StateControl* ctx) {
  const GrappleLinks g = FindGrapple(ctx);
  if (g.item == nullptr) return;
  Send(g.item, kGrappleTarget, 0);
  InstanceDrawable* drawable = InstanceDrawable::Of(g.item);
  // The bit is tested first so that entering again does not repeat the Show call.
  if (drawable != nullptr && (drawable->showRequests & kGrappleHidden) != 0) {
    drawable->Show();
    // The complement is computed as an int; the cast brings it back to the byte 0xFB, which clears
    // this bit and keeps the other seven.
    drawable->showRequests &= static_cast<uint8_t>(~kGrappleHidden);
  }
}

void ReattachGrappleItem(Instance& item, Instance* player) {
  // The record goes with the message through the scratch ring: it must outlive this call.
  const auto segment = static_cast<int16_t>(Instance::Query(&item, kQueryReattachSegment) & 0xFFFF);
  void* block = QueryScratchBuffer::Alloc(sizeof(ReattachRecord));
  // Built in place in the ring's memory, so it must not be deleted.
  auto* record = new (block) ReattachRecord;
  // The low 16 bits of the query are taken as signed, so 0xFFFF arrives as segment -1.
  record->bone = segment;
  record->target = player;
  Send(&item, kEventReattach, reinterpret_cast<uintptr_t>(record));
  InstanceDrawable* drawable = InstanceDrawable::Of(&item);
  if (drawable != nullptr && (drawable->showRequests & kGrappleHidden) == 0) {
    drawable->Show();
    drawable->showRequests |= kGrappleHidden;
  }
}

void Grapple_Reattach_Exit(StateControl* ctx) {
  const GrappleLinks g = FindGrapple(ctx);
  if (g.item != nullptr) ReattachGrappleItem(*g.item, ctx->owner);
}

void Grapple_StateFlag1(StateControl* ctx, const StateControlValue* value) {
  bool on = false;
  // A value that is not a truth value gives empty links, so the flag keeps its state. A false
  // value does clear it.
  const GrappleLinks g = TruthValue(ctx, value, &on) ? FindGrapple(ctx) : GrappleLinks{};
  if (g.state != nullptr) SetBit(g.state->flags, kStateFlag1, on);
}

void Grapple_StateFlag100(StateControl* ctx, const StateControlValue* value) {
  bool on = false;
  const GrappleLinks g = TruthValue(ctx, value, &on) ? FindGrapple(ctx) : GrappleLinks{};
  if (g.state != nullptr) SetBit(g.state->flags, kStateFlag100, on);
}

void Grapple_SetActivityFlag20000(StateControl* ctx, const StateControlValue* value) {
  bool on = false;
  GrappleActivityState* state = GetGrappleState(ctx);
  // Works as a latch: false is ignored and does not clear the bit. It goes when the flags are
  // rewritten, as Grapple_EndRappel_Exit does with 0.
  if (state != nullptr && TruthValue(ctx, value, &on) && on) state->flags |= kActivityFlag20000;
}

void Player_Level(StateControl* ctx, const StateControlValue* value) {
  bool on = false;
  Player* player = activity::PlayerOf(ctx);
  // Setting the entry to false does nothing; there is no levelling to undo.
  if (player == nullptr || !TruthValue(ctx, value, &on) || !on) return;
  player->LevelKeepingHeading(kGrappleTurnSource);
}

void Grapple_Release_Enter(StateControl* ctx) {
  const GrappleLinks g = FindGrapple(ctx);
  if (g.item == nullptr) return;
  // The rope's released flag is read before the item hears the off event, whose handling could
  // change the rope.
  ReleaseRope(ctx, g);
  Send(g.item, kGrappleOff, 0);
}

void Grapple_Velocity_Enter(StateControl* ctx) {
  // Restarts the time base that the activity state carries, in milliseconds.
  if (GrappleActivityState* state = GetGrappleState(ctx)) state->stamp = activity::NowMs();
}

void Grapple_Velocity_Exit(StateControl* ctx) {
  const GrappleLinks g = FindGrapple(ctx);
  if (g.item == nullptr) return;
  ReleaseRope(ctx, g);
  Player* player = activity::PlayerOf(ctx);
  InventoryComponent* inventory = player != nullptr ? player->inventory : nullptr;
  // Tests the current slot, so that another item she has already changed to is neither stowed nor
  // deselected.
  if (inventory != nullptr && inventory->GetSlotItemType(inventory->currentSlotKey) == kGrappleItemType) {
    inventory->StowSlotOfKind(kGrappleItemType);
    inventory->SelectSlotKey(kNoSlotKey, false);
  }
  ClearSlot(ctx, GrappleActivityState::kFirstSlot);
  ClearSlot(ctx, GrappleActivityState::kSecondSlot);
  if (GrappleActivityState* state = GetGrappleState(ctx)) state->ClearScratch();
  // Uses the item found at the top, so the message does not depend on what FindGrapple would
  // return after the stowing and clearing.
  Send(g.item, kGrappleOff, 0);
}

void Grapple_Reel_Update(StateControl* ctx) {
  GrappleActivityState* state = GetGrappleState(ctx);
  const Player* player = activity::PlayerOf(ctx);
  if (state == nullptr || player == nullptr) return;
  // Counts updates even while there is no rope. Nothing here sets the counter back, so a new reel
  // needs it reset beforehand.
  const uint32_t old = state->counter++;
  const GrappleLinks g = FindGrapple(ctx);
  if (g.rope == nullptr) return;
  // The count must not be negative: as unsigned, -1 becomes 4294967295 and the reel would hardly
  // ever stop.
  const auto frames = static_cast<uint32_t>(activity::TuningInt(*player, kTuningReelFrames));
  // The old count is compared, so 3 frames reel on counts 0, 1 and 2 and stop on 3. The tuning
  // rate is negated: a rate of 5 gives a reel speed of -5.
  g.rope->reelSpeed = old < frames ? -activity::TuningFloat(*player, kTuningReelRate) : 0.0f;
}

void Grapple_StopReel_Exit(StateControl* ctx) { StopReel(FindGrapple(ctx), false); }

void Grapple_RopeDrag_Update(StateControl* ctx) {
  const GrappleLinks g = FindGrapple(ctx);
  const GrappleActivityState* state = GetGrappleState(ctx);
  const Player* player = activity::PlayerOf(ctx);
  if (g.rope == nullptr || g.rope->userBody == nullptr || state == nullptr || player == nullptr) return;
  const Vector3& v = state->velocity;
  const float speed = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  // The force opposes the motion and grows in proportion to speed. A velocity of (3, 4, 0) with
  // drag 2 has speed 5 and gives (-6, -8, 0). NormalOrZero covers a velocity of zero, which has no
  // direction.
  const Vector3 drag = activity::Scale(activity::NormalOrZero(v), -(speed * activity::TuningFloat(*player, kTuningRopeDrag)));
  g.rope->userBody->AddForce(drag);
}

void Grapple_RopeDrag_Exit(StateControl* ctx) {
  GrappleActivityState* state = GetGrappleState(ctx);
  // Both bits go together, but only while a grapple item is still found.
  if (state != nullptr && FindGrapple(ctx).item != nullptr) state->flags &= ~kActivityFlags4000And8000;
}

void Grapple_SwingStart_Enter(StateControl* ctx) {
  const GrappleLinks g = FindGrapple(ctx);
  GrappleActivityState* state = GetGrappleState(ctx);
  const Player* player = activity::PlayerOf(ctx);
  if (g.item == nullptr || state == nullptr || player == nullptr) return;
  // The companion speed is left running here and stops in Grapple_SwingStart_Exit.
  StopReel(g, false);
  ClearSlot(ctx, GrappleActivityState::kFirstSlot);
  ClearSlot(ctx, GrappleActivityState::kSecondSlot);
  // Assigned and not combined, so flags left by earlier activities are dropped unless they are
  // part of kSwingStartFlags.
  state->flags = GrappleActivityState::kSwingStartFlags;
  state->turnWord = 0;
  state->stick = {};
  state->stamp = activity::NowMs();
  // The reset above stands even when the rope or a body is missing; swingDistance then keeps its
  // old value and no velocity is set.
  if (g.rope == nullptr || g.rope->userBody == nullptr || g.rope->rappelBody == nullptr) return;
  const Vector3 d = activity::Sub(g.rope->userBody->position, g.rope->rappelBody->position);
  // Measured in x and y only: an offset of (3, 4, 12) gives 5, not 13.
  state->swingDistance = std::sqrt(d.x * d.x + d.y * d.y);
  // A copy, so the limit below applies to the body and the velocity in the activity state stays as
  // it was.
  Vector3 v = state->velocity;
  const float speed = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  const float limit = activity::TuningFloat(*player, kTuningMaxSwing);
  // Scaling keeps the direction: (12, 16, 0) has speed 20, and a limit of 10 halves it to (6, 8,
  // 0). The second test matters for a negative limit, where a speed of 0 would otherwise be
  // divided by.
  if (speed > limit && speed > 0.0f) v = activity::Scale(v, limit / speed);
  g.rope->userBody->SetLinearVelocity(v);
}

void Grapple_SwingStart_Exit(StateControl* ctx) { StopReel(FindGrapple(ctx), true); }

// Acts on the state control's own layer, while Grapple_FirstLayerSpeed_Exit acts on the player's
// layer 0.
void Grapple_LayerSpeed_Exit(StateControl* ctx) { LayerAtNormalSpeed(ctx->Layer()); }

void Grapple_FirstLayerSpeed_Exit(StateControl* ctx) {
  if (ctx->owner != nullptr) FirstLayerAtNormalSpeed(*ctx->owner);
}

// Needs only the player instance, so it can be called without a state control.
void FirstLayerAtNormalSpeed(Instance& player) {
  LayerAtNormalSpeed(GetStateControlOwner().Layer(player, kFirstAnimLayer));
}

void Grapple_KeepMotionParameter_Exit(StateControl* ctx) {
  GrappleActivityState* state = GetGrappleState(ctx);
  StateAnimLayer* layer = ctx->Layer();
  // Kept in the activity state so that it can be read after this activity has ended. If the layer
  // is missing, the value saved earlier stays.
  if (state != nullptr && layer != nullptr) state->motionParameter = layer->Parameter(kFirstMotionParameter);
}

}  // namespace zyn
