/*
 * Small state handlers that each move a value or two between a state's entries, the player and the
 * controller's work area, or pass a change on as an event. Handlers of one state cooperate through
 * what they leave there: the state-event timer lives on the player, while the state timer, the
 * last combat value and the candidate copy live in ctx->work.activity. Handlers that need a player
 * fetch her first and do nothing without one; the state timer works on the controller alone.
 */
#include "game/player/activities/OtherActivities.h"

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/melee/conditions/MeleeVariableConditions.h"
#include "game/player/services/reads/PlayerConditionHooks.h"
#include "game/player/services/world/PlayerPhysicsWorld.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace other_activities {

using namespace activity;

constexpr int16_t kEntryTimerLimit = 390;
/// The motion source of turns that snap her to a heading.
constexpr uint32_t kTurnSnapSource = 1;
/// Sent to her instance when her combat object's current value changes.
constexpr EventId kCombatValueChanged = 0xDADE110B;
constexpr int16_t kEntryStateEventTime = 631;
constexpr int16_t kEntryStateEvent = 628;
constexpr int16_t kEntryStateEventMode = 629;
/// Entry 629's modes: the event once on entry, again each time her timer runs out, or on leaving.
constexpr int32_t kEventOnEnter = 0;
constexpr int32_t kEventRepeated = 1;
constexpr int32_t kEventOnExit = 2;
constexpr int32_t kNoEventMode = -1;
constexpr float kDefaultStateEventTime = 30.0f;
/// Frames to seconds: 33.333332 ms a frame.
constexpr float kSecondsPerFrame = 33.333332f * 0.001f;

// The mode is preset to -1, which matches none of the three modes, so a lookup that finds nothing
// leads to no event. It is read afresh by Enter, Update and Exit rather than kept between them.
int32_t StateEventMode(const Player& player) {
  int32_t mode = kNoEventMode;
  player.GetStateControlInt(kEntryStateEventMode, &mode, Player::kMergedController);
  return mode;
}

// Her drawable and the items of her inventory come into the scene or leave it together.
void SetShown(StateControl* ctx, bool shown) {
  const Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  // The two parts are independent: without a drawable the inventory slots are still switched.
  if (InstanceDrawable* drawable = InstanceDrawable::Of(ctx->owner)) {
    if (shown) {
      drawable->Show();
    } else {
      drawable->Hide();
    }
  }
  if (player->inventory != nullptr) player->inventory->SetSlotsShown(shown);
}

// Only her own screen's player changes what the sound layer plays.
void SetUnderwaterSound(StateControl* ctx, bool underwater) {
  const Player* player = PlayerOf(ctx);
  if (player != nullptr && player->controlKind == Player::kControlLocal)
    GetPlayerPhysicsWorld().SetUnderwaterSound(underwater);
}

}  // namespace other_activities

bool PlayerStateEvent::ResetTimer(StateControl* ctx) {
  using namespace other_activities;
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return false;
  float time = kDefaultStateEventTime;
  const bool held = player->GetStateControlFloat(kEntryStateEventTime, &time, Player::kMergedController);
  // The lookup's result decides, not the variable, so after a failed lookup the default is stored
  // whatever time holds.
  player->stateEventTimer = held ? time : kDefaultStateEventTime;
  return held;
}

void StateEvent_Enter(StateControl* ctx) {
  using namespace other_activities;
  const Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  const int32_t mode = StateEventMode(*player);
  // Repeated mode sends nothing on entry. It only arms the timer, and the first event comes from
  // the Update that finds it at 0.
  if (mode == kEventOnEnter) SendEntryEventToOwner(ctx, kEntryStateEvent);
  if (mode == kEventRepeated) PlayerStateEvent::ResetTimer(ctx);
}

void StateEvent_Update(StateControl* ctx) {
  using namespace other_activities;
  const Player* player = PlayerOf(ctx);
  // The test is for exactly 0, so whatever runs the timer down must stop there: a negative timer
  // sends nothing. If entry 631 holds 0, the reset leaves the timer at 0 and the next Update sends
  // again.
  if (player == nullptr || StateEventMode(*player) != kEventRepeated || player->stateEventTimer != 0.0f) return;
  SendEntryEventToOwner(ctx, kEntryStateEvent);
  PlayerStateEvent::ResetTimer(ctx);
}

void StateEvent_Exit(StateControl* ctx) {
  using namespace other_activities;
  const Player* player = PlayerOf(ctx);
  if (player != nullptr && StateEventMode(*player) == kEventOnExit) SendEntryEventToOwner(ctx, kEntryStateEvent);
}

void Visibility_Enter(StateControl* ctx) { other_activities::SetShown(ctx, true); }

void Visibility_Exit(StateControl* ctx) { other_activities::SetShown(ctx, false); }

void UnderwaterSound_Enter(StateControl* ctx) { other_activities::SetUnderwaterSound(ctx, true); }

void UnderwaterSound_Exit(StateControl* ctx) { other_activities::SetUnderwaterSound(ctx, false); }

void AttachHold_PreEnter(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  if (player != nullptr) player->attachHold = 1;
}

void AttachHold_Exit(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return;
  // The hold is dropped whether or not she has a target markup, and before the target is notified.
  player->attachHold = 0;
  if (const Markup* target = activity::TargetMarkup(*player)) GetPlayerConditionHooks().NotifyTarget(*ctx->owner, target);
}

void CombatValue_Update(StateControl* ctx) {
  using namespace other_activities;
  if (activity::PlayerOf(ctx) == nullptr) return;
  const int32_t value = GetPlayerConditionHooks().CombatCurrentValue(*ctx->owner);
  int32_t& last = ctx->work.activity.lastCombatValue;
  if (value == last) return;
  // The value is stored before the event goes out, and also when there is no event manager, so a
  // change is reported at most once. From a last value of 3, readings of 3, 5, 5 send one event,
  // at the first 5. The event carries no payload.
  last = value;
  if (EventManager* events = GetEventManager()) events->Send(kCombatValueChanged, ctx->owner, 0, nullptr, 0);
}

void JumpToTarget_Exit(StateControl* ctx) {
  using namespace other_activities;
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return;
  // Turned through her motion sources, the heading is where the player code last put her: a
  // channel the animation holds keeps her there rather than where she was before.
  const Euler& rotation = ctx->owner->rotation;
  // The turn is the difference to the wanted rotation, with x and y brought back to 0. From a
  // rotation of (0.1, 0, 0.5) and a stored heading of 2.0 it is (-0.1, 0, 1.5). The heading is the
  // one PlayerPhysics::JumpToTarget writes to the grab link.
  player->RotateBy({-rotation.x, -rotation.y, player->locomotion.grabLink.heading - rotation.z, rotation.order},
                   kTurnSnapSource);
}

void ReactionValue_Copy(StateControl* ctx) {
  if (Player* player = activity::PlayerOf(ctx)) player->reactionValue = player->locomotion.grabLink.value;
}

void BlendWeight_Enter(StateControl* ctx) {
  constexpr float kFullWeight = 1.0f;
  if (Player* player = activity::PlayerOf(ctx)) player->blendWeight = kFullWeight;
}

void StateTimer_Enter(StateControl* ctx) {
  using namespace other_activities;
  // The timer starts at its limit, so it counts as expired and Update adds nothing until
  // StateTimer_Reset sets it to 0.
  ctx->work.activity.stateTimer = ReadFloat(ctx, kEntryTimerLimit, 0.0f);
}

void StateTimer_Update(StateControl* ctx) {
  using namespace other_activities;
  float& timer = ctx->work.activity.stateTimer;
  // The limit is read from the entry on each call, so a larger one lets a stopped timer run on.
  // With a limit of 0.5 and full frames, the count from 0 takes about 15 updates. The last step
  // may pass the limit slightly, which is why StateTimer_Expired compares with >=. A negative
  // timer stays where it is.
  if (timer >= 0.0f && timer < ReadFloat(ctx, kEntryTimerLimit, 0.0f)) timer += FrameStep() * kSecondsPerFrame;
}

void StateTimer_Reset(StateControl* ctx) { ctx->work.activity.stateTimer = 0.0f; }

bool StateTimer_Expired(const StateControl* ctx) {
  using namespace other_activities;
  return ctx->work.activity.stateTimer >= ReadFloat(ctx, kEntryTimerLimit, 0.0f);
}

void ExitStamp_Exit(StateControl* ctx) { ctx->work.activity.exitStamp349 = activity::NowMs(); }

void AuxStamp_Enter(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  if (player != nullptr) player->auxStamp = static_cast<float>(GetShellNeighbour().GameClockMs());
}

void CandidateCopy_Keep(StateControl* ctx) {
  if (const Player* player = activity::PlayerOf(ctx)) ctx->work.activity.candidateCopy = player->candidateTarget;
}

void CandidateCopy_Clear(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return;
  // Both the player's record and the kept copy are reset to a default record; without a player
  // neither is touched.
  player->candidateTarget = TraversalTargetRecord{};
  ctx->work.activity.candidateCopy = TraversalTargetRecord{};
}

}  // namespace zyn
