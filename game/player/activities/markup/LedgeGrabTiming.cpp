/*
 * Runs a timed button prompt as a small state machine in the work area, with the state mirrored on
 * the player for other readers. Enter consumes a grab request and starts waiting, Update shows the
 * prompt after the delay and then judges the press against the window, and Exit removes the prompt
 * and returns to idle. Without a request the machine stays idle and Update does nothing. The
 * target refresh handlers at the end share no state with the prompt.
 */
#include "game/player/activities/markup/LedgeGrabTiming.h"

#include "engine/instance/Instance.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/markup/PlayerJumpSearch.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/conditions/MarkupFlagBits.h"
#include "game/player/services/reads/PlayerConditionHooks.h"
#include "game/player/services/input/PlayerControlState.h"
#include "game/player/services/presentation/PlayerGrabPromptService.h"
#include "game/player/services/input/StateControlOwner.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/traversal/TraversalHost.h"

namespace zyn {

namespace ledge_grab_timing {

using State = LedgeGrabTimingState;

constexpr int16_t kEntryAttachHeight = 135, kEntryDelay = 137, kEntryMinimumPress = 170, kEntryPromptKind = 171;
constexpr int32_t kGrabControl = 126;
/// The window when the game has no difficulty table.
constexpr int32_t kDefaultWindowFrames = 50;
constexpr float kGrabMsPerSecond = 1000.0f, kGrabFramesPerSecond = 30.0f;
/// The markup flag that makes any ledge blend like a near-level one.
constexpr uint32_t kBlendingLedge = 0x1000000;
/// The markup bit of the no-prompt flag (dynamic bit 3, static bit 11).
constexpr uint32_t kNoPromptBit = 3;
/// The blend layer and its parameter.
constexpr uint32_t kBlendLayer = 0, kBlendParameter = 1;
// Her object data names no blend, height or offset tuning of the prompt yet.
constexpr float kBlendFrames = 10.0f;
constexpr float kPromptHeight = 120.0f;
constexpr float kPromptOffset = 0.0f;
constexpr int32_t kNoMarker = -1;
constexpr uint32_t kRefreshStateBit = 1u << 3;  // bit 3 of her state flags

bool BlendsLedge(const Markup* target) {
  return target != nullptr && ((target->flags & kBlendingLedge) != 0 || GetTraversalHost().IsNearLevel(*target));
}

void SetBlend(StateControl* ctx, float value) {
  if (StateAnimLayer* layer = GetStateControlOwner().Layer(*ctx->owner, kBlendLayer))
    layer->SetParameter(kBlendParameter, value);
}

// Changes the state after Enter: the old state is kept as the previous one, and the mirror on the
// player is written in the same step so the two cannot drift apart.
void SetGrabState(StateControl* ctx, Player& player, uint32_t state) {
  State& s = ctx->work.grabTiming;
  s.previousGrabState = s.grabState;
  s.grabState = state;
  player.grabStateMirror = state;
}

// The default is returned again on failure, so a value the service may have left in frames is not
// used.
int32_t Window() {
  int32_t frames = kDefaultWindowFrames;
  return GetPlayerGrabPromptService().GrabWindow(&frames) ? frames : kDefaultWindowFrames;
}

// With a target the prompt sits at her attach point; without one it floats 120 units above her own
// position.
Vector3 PromptPosition(const Player& player, const Instance& owner, const Markup* target) {
  Vector3 at = player.attachPoint;
  if (target == nullptr) {
    at = owner.position;
    at.z += kPromptHeight;
  }
  const Vector3 y = activity::ForwardOf(owner);  // the Y axis is her backward direction
  return {at.x - y.x * kPromptOffset, at.y - y.y * kPromptOffset, at.z - y.z * kPromptOffset, 0.0f};
}

}  // namespace ledge_grab_timing

using namespace ledge_grab_timing;

void LedgeGrabTiming_Enter(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return;
  State& s = ctx->work.grabTiming;
  s.promptStartTime = 0.0f;
  s.promptShown = 0;
  if (activity::HasValue(ctx, kEntryDelay)) {
    const auto frames = static_cast<float>(activity::ReadInt(ctx, kEntryDelay, 0));
    // A delay of 15 frames becomes 15 / 30 * 1000 = 500 ms after now. Without the entry the start
    // time stays 0, so the first Update already passes the time test.
    s.promptStartTime = static_cast<float>(activity::NowMs()) + frames / kGrabFramesPerSecond * kGrabMsPerSecond;
  }
  s.previousGrabState = s.grabState;
  if (player->grabRequest == Player::kGrabRequested) {
    if (BlendsLedge(activity::TargetMarkup(*player))) SetBlend(ctx, 0.0f);
    s.grabState = State::kWaiting;
    // The request is consumed here; left set, it would make Continue enter again and restart the
    // delay each time.
    player->grabRequest = 0;
  } else {
    s.grabState = State::kIdle;
  }
  player->grabStateMirror = s.grabState;
}

void LedgeGrabTiming_Continue(StateControl* ctx) {
  const Player* player = activity::PlayerOf(ctx);
  if (player != nullptr && player->grabRequest == Player::kGrabRequested &&
      ctx->work.grabTiming.grabState != State::kSucceeded) {
    LedgeGrabTiming_Enter(ctx);
  }
}

void LedgeGrabTiming_Update(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  State& s = ctx->work.grabTiming;
  if (player == nullptr || s.grabState == State::kIdle) return;
  Instance& owner = *ctx->owner;
  const Markup* target = activity::TargetMarkup(*player);
  const bool noPrompt = target != nullptr && MarkupBit(target, kNoPromptBit);
  const Vector3 position = PromptPosition(*player, owner, target);
  const int32_t window = Window();
  PlayerGrabPromptService& prompts = GetPlayerGrabPromptService();
  // Judged before the prompt is started further down, so a press counts from the Update after the
  // one that set promptShown.
  if (s.promptShown != 0) {
    if (BlendsLedge(target) && s.grabState == State::kSucceeded && s.blendIn != 0) {
      if (StateAnimLayer* layer = GetStateControlOwner().Layer(owner, kBlendLayer)) {
        // A frame step of 1 adds 0.1, so ten such updates take the parameter from 0 to its ceiling
        // of 1.
        const float raised = layer->Parameter(kBlendParameter) + activity::FrameStep() / kBlendFrames;
        layer->SetParameter(kBlendParameter, raised < 1.0f ? raised : 1.0f);
      }
    }
    const PlayerControlRecord grab = ReadControl(owner, kGrabControl);
    // The press is tested before the time limit, so it still wins on the update where the window
    // runs out. A target with the no-prompt flag cannot succeed this way and can only time out.
    if (grab.IsDown() && grab.value >= activity::ReadFloat(ctx, kEntryMinimumPress, 0.0f) && !noPrompt) {
      SetGrabState(ctx, *player, State::kSucceeded);
      prompts.End(owner);
    } else if (ctx->timeInState > static_cast<float>(activity::ReadInt(ctx, kEntryDelay, 0) + window)) {
      SetGrabState(ctx, *player, State::kFailed);
      prompts.End(owner);
    }
    if (prompts.IsActive(owner)) prompts.SetPosition(owner, position);
  }
  if (s.promptShown == 0 && static_cast<float>(activity::NowMs()) >= s.promptStartTime) {
    // Set even when the flag suppresses the prompt, since it also opens the judging above and
    // keeps Begin from running again.
    s.promptShown = 1;
    if (!noPrompt) {
      const int32_t kind = activity::ReadInt(ctx, kEntryPromptKind, 0);
      prompts.Begin(owner, {position, &owner, kNoMarker, window, kind});
    }
  }
}

// Ends the prompt whatever the outcome was, and puts the blend parameter back to 0 for a ledge
// that uses it.
void LedgeGrabTiming_Exit(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return;
  GetPlayerGrabPromptService().End(*ctx->owner);
  SetGrabState(ctx, *player, State::kIdle);
  if (BlendsLedge(activity::TargetMarkup(*player))) SetBlend(ctx, 0.0f);
}

void TargetRefresh_Enter(StateControl* ctx) {
  const Player* player = activity::PlayerOf(ctx);
  if (player == nullptr || (player->stateFlags & kRefreshStateBit) == 0) return;
  PlayerConditionHooks& hooks = GetPlayerConditionHooks();
  hooks.UpdateTargetFromAuthority(*ctx->owner);
  hooks.ClearTargetCandidate(*ctx->owner);
  GetPlayerJumpSearch().RefreshTarget(*ctx->owner);
}

// Unlike Enter this does not test the state flag, and the candidate is cleared before the
// authority's target is taken.
void TargetRefresh_Exit(StateControl* ctx) {
  if (activity::PlayerOf(ctx) == nullptr) return;
  PlayerConditionHooks& hooks = GetPlayerConditionHooks();
  hooks.ClearTargetCandidate(*ctx->owner);
  hooks.UpdateTargetFromAuthority(*ctx->owner);
}

// The callback is replaced even without a player. Without the entry the attach offset keeps its
// height, and its other components are left alone in either case.
void AttachOffset_Continue(StateControl* ctx) {
  ctx->SetStateCallback(&DoNothing);
  Player* player = activity::PlayerOf(ctx);
  if (player != nullptr && activity::HasValue(ctx, kEntryAttachHeight))
    player->candidateTarget.attachOffset.z = activity::ReadFloat(ctx, kEntryAttachHeight, 0.0f);
}

void TargetRefresh_PreEnter(StateControl* ctx) {
  if (activity::PlayerOf(ctx) != nullptr) GetPlayerJumpSearch().RefreshTarget(*ctx->owner);
}

}  // namespace zyn
