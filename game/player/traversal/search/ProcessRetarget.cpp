/*
 * Re-aims a jump in mid-air while there is still time to steer it. Retarget_Begin records the
 * stick, velocity, heading and candidate markup in the activity's RetargetRecord and must run
 * first, since Retarget_Update works from that snapshot. An update advances the timer, gives up
 * once the jump is too far along, and otherwise asks the flight routines for a new parabola. The
 * jump record's flags, and whether the markup still lives, decide if the velocity goes to the
 * force table and the layer's program starts again.
 */
#include "game/player/traversal/search/ProcessRetarget.h"

#include <cmath>
#include <memory>

#include "engine/anim/layered/AnimLayer.h"
#include "engine/anim/layered/AnimLayeredTypes.h"
#include "engine/anim/layered/program/AnimLayerProgram.h"
#include "engine/core/math/Angles.h"
#include "engine/instance/Instance.h"
#include "game/player/markup/MarkupKindTuning.h"
#include "game/player/Player.h"
#include "game/player/PlayerFamily.h"
#include "game/player/markup/PlayerJumpSearch.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/handlers/locomotion/FlightRoutines.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "game/player/statecontrol/PlayerActivityData.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/traversal/air/InAirAnimTarget.h"
#include "game/player/traversal/air/InAirFlight.h"
#include "game/player/traversal/air/InAirFlightRoutines.h"
#include "game/player/traversal/search/JumpCommit.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace process_retarget {

constexpr int16_t kEntryRetargetMode = 220;
// These two modes let Retarget_Update carry on even when the targeting range is near zero.
constexpr int32_t kModeAlwaysA = 101;
constexpr int32_t kModeAlwaysB = 102;
constexpr float kLeastRange = 0.01f;
constexpr int32_t kNoProgram = -1;
constexpr uint32_t kTuningLaunchSpeed = 604;
constexpr uint32_t kTuningInjuredLaunchSpeed = 632;
/// Re-aim flags of the jump record: finish (or drop the candidate), apply the new parabola.
constexpr uint16_t kFinishOnReaim = 0x1;
constexpr uint16_t kApplyParabola = 0x2;
constexpr const char* kGravityReason = "Process Retarget: Use Default Gravity";
constexpr const char* kParabolaReason = "Process Retarget: Apply New Parabola";

bool NearZero(const Vector3& v) {
  constexpr float kTiny = 1.0f / 16384.0f;
  return std::fabs(v.x) < kTiny && std::fabs(v.y) < kTiny && std::fabs(v.z) < kTiny;
}

// While the controller's layer runs a program (its state), gives her a fresh in-air target for
// the re-aimed flight and starts that program again with the layer's mirror bit, so that its
// script applies the new target.
void RestartFlight(StateControl* ctx, Player& player, Vector3 v) {
  AnimLayer* layer = ControllerAnimLayer(ctx);
  if (layer == nullptr || layer->programId == kNoProgram) return;
  TraversalTargetRecord& candidate = player.candidateTarget;
  // The flip of y comes before the turn by the heading, and v is a copy, so the caller's velocity
  // keeps its sign. At a heading of a quarter turn, (3, 5, 2) becomes (3, -5, 2) and then (5, 3,
  // 2) in the world.
  v.y = -v.y;
  const float h = candidate.heading;
  const Vector3 world = {v.x * Cos(h) - v.y * Sin(h), v.x * Sin(h) + v.y * Cos(h), v.z, 0.0f};
  InAirFlight flight;
  flight.start = ctx->owner->position;
  flight.velocity = world;
  flight.gravity = kDefaultGravity;
  flight.time = candidate.flightTime;
  player.SetAnimTarget(new InAirAnimTarget(flight, GetCandidateTakeOffKind(player), ctx));
  const uint8_t mirrored = (layer->flags & kLayerMirrorRequested) != 0 ? 1 : 0;
  StartProgram(*layer, static_cast<uint32_t>(layer->programId), mirrored, layer->set);
}

}  // namespace process_retarget

RetargetRecord* GetRetargetRecord(const StateControl* ctx) {
  PlayerActivityData* data = GetActivityData(ctx);
  return data != nullptr ? &data->retarget : nullptr;
}

void Retarget_Begin(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  RetargetRecord* r = GetRetargetRecord(ctx);
  if (player == nullptr || r == nullptr) return;
  GetMoveInputDirection(ctx, &r->stickSine, &r->stickCosine, &r->startValue);
  r->latestValue = r->startValue;
  r->startVelocity = player->forceTable.GetBodyVelocity(PlayerForceTable::kFramePlayer);
  r->stickHeading = WrapAnglePi(ctx->owner->rotation.z);
  r->timer = 0.0f;
  // Later re-aims are given this markup, even if the candidate's own has changed by then.
  r->targetMarkup = LiveCandidateMarkup(*player);
  r->stamp = RetargetRecord::kNoStamp;
}

void Retarget_Update(StateControl* ctx) {
  namespace pr = process_retarget;
  Player* player = activity::PlayerOf(ctx);
  RetargetRecord* r = GetRetargetRecord(ctx);
  if (player == nullptr || r == nullptr) return;
  TraversalTargetRecord& candidate = player->candidateTarget;
  const MarkupKindTuning* jump = candidate.jumpRecord;
  if (jump == nullptr) return;
  InAirFlightRoutines& routines = GetInAirFlightRoutines();
  const bool alive = LiveCandidateMarkup(*player) != nullptr;
  const int32_t mode = activity::ReadInt(ctx, pr::kEntryRetargetMode, 0);
  r->timer += activity::FrameStep();
  const float launch = activity::TuningFloat(
      *player, routines.IsInjured(*player) ? pr::kTuningInjuredLaunchSpeed : pr::kTuningLaunchSpeed);
  // The time to come back to launch height: launch * t + g * t * t / 2 = 0 gives t = -2 * launch /
  // g. A launch of 10 under a gravity of -0.5 would take 40.
  const float longest = -2.0f * launch / kDefaultGravity;
  float sine = 0.0f, cosine = 0.0f, value = 0.0f;
  GetMoveInputDirection(ctx, &sine, &cosine, &value);

  // The timer has already advanced, so updates that end here still use up the time for re-aiming.
  if (std::fabs(routines.TargetingRange(*player)) < pr::kLeastRange && mode != pr::kModeAlwaysA &&
      mode != pr::kModeAlwaysB) {
    return;
  }
  // Re-aiming stays open for a while after the first solved one: with a stamp of 6 and a window of
  // 4, it goes on until the timer passes 10.
  if (r->stamp != RetargetRecord::kNoStamp && r->timer > r->stamp + jump->retargetWindow) return;
  // A flight time of 30 and a fraction of 0.5 close re-aiming from 15 on. Without a positive
  // flight time only the longest flight sets the end.
  const bool late = (candidate.flightTime > 0.0f && r->timer >= jump->retargetTimeFraction * candidate.flightTime) ||
                    r->timer > longest;
  if (late) {
    if (candidate.remainingFlightTime < 0.0f) candidate.remainingFlightTime = candidate.flightTime;
    return;
  }
  PlayerForceTable& forces = player->forceTable;
  // The horizontal part comes from the start each time, so re-aims do not build on one another;
  // the vertical part is the current one.
  Vector3 v = {r->startVelocity.x, r->startVelocity.y, forces.GetBodyVelocity(PlayerForceTable::kFramePlayer).z, 0.0f};
  // A start without motion has nothing to re-aim.
  if (pr::NearZero(r->startVelocity) || pr::NearZero(v)) return;

  const Vector3 support = GetPlayerJumpSearch().GetSupportVelocity(*player->instance, candidate.support);
  const bool solved = routines.ReaimParabola(*player, *jump, v, support, candidate.heading, r->targetMarkup);
  bool apply = (jump->reaimFlags & pr::kApplyParabola) != 0;
  const bool finish = solved && (!alive || (jump->reaimFlags & pr::kFinishOnReaim) != 0);
  if (!solved) {
    // With the markup gone, v is applied even without the flag. With it alive and the finish flag
    // set, the zeroed flight time takes the fraction test above out of play until a new time is
    // set.
    if (!alive) {
      apply = true;
    } else if ((jump->reaimFlags & pr::kFinishOnReaim) != 0) {
      GetPlayerJumpSearch().RefreshTarget(*player->instance);
      candidate.flightTime = 0.0f;
    }
  }
  if (apply) {
    candidate.candidateVelocity = v;
    forces.SetGravity(kDefaultGravity, pr::kGravityReason);
    forces.SetBodyVelocity(v, PlayerForceTable::kFramePlayer, pr::kParabolaReason);
  } else {
    // When no parabola is applied, the finish below must use the velocity she really has.
    v = forces.GetBodyVelocity(PlayerForceTable::kFramePlayer);
  }
  if (finish) {
    candidate.remainingFlightTime = candidate.flightTime;
    candidate.candidateVelocity = v;
    pr::RestartFlight(ctx, *player, v);
  }
  if (solved) {
    r->latestValue = value;
    // Only the first solve sets the stamp, so later ones cannot extend the window.
    if (r->stamp == RetargetRecord::kNoStamp) r->stamp = r->timer;
  }
}

}  // namespace zyn
