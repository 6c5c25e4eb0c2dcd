/*
 * Turns the stick into a world velocity, that velocity into a force, and a speed into a gait goal.
 * ComputeStickVelocity applies the speed band, script limits, cones, stagger and target axis in
 * that order, each step working on the result of the one before. ApplyMoveVelocity compares the
 * wanted velocity with the body's and writes the movement force slot. SelectGait keeps its choice
 * in the player's locomotion record and reads it back as the memory for its hysteresis. The
 * stagger's offset and rate live in the state's work area between frames.
 */
#include "game/player/activities/movement/PlayerMove.h"

#include <cmath>

#include "engine/anim/graph/states/AnimGoals.h"
#include "engine/core/math/Angles.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/random/Random.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/services/PlayerAnimationService.h"
#include "game/player/services/input/PlayerControlState.h"
#include "game/player/services/network/PlayerNetwork.h"
#include "game/player/services/input/StateControlOwner.h"
#include "game/player/statecontrol/StateControl.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace player_move {

using namespace activity;
using namespace PlayerMove::Entry;

/// The root-motion mode in which the body does not move by the stick.
constexpr int32_t kRootMotionHeld = 3;
/// Spin directions of entry 323.
constexpr int32_t kSpinReversed = 1, kSpinNoFlag = 2;
constexpr float kDefaultLimitFactor = 0.7f;
constexpr float kGaitTolerance = 0.001f;

// The speed limit of the owner's script variables (step 4.1-4.2): the limited speed, the
// ratio of the limit to the highest speed (0 without one).
float LimitSpeedOf(const StateControl* ctx, float speed, float lowest, float highest, float* ratio) {
  const Instance& owner = *ctx->owner;
  float limit = highest;
  *ratio = 0.0f;
  // A positive absolute limit wins over the multiplier. With highest 6, a speedlimit of 3 gives
  // limit 3 and ratio 0.5, while one of 9 is cut to 6 with ratio 1.
  const float s = OwnerFloat(owner, "speedlimit");
  if (s > 0.0f) {
    limit = s < highest ? s : highest;
    *ratio = limit / highest;
  } else {
    const float m = OwnerFloat(owner, "speedlimitmult");
    *ratio = m;
    if (m > 0.0f) limit = m * highest;
  }
  // Only the limit is raised to the lowest speed, not the ratio. With lowest 1, highest 5 and
  // speedlimit 0.5 the limit becomes 1, yet the turn rates are still scaled by 0.1.
  if (limit < lowest) limit = lowest;
  return speed > limit ? limit : speed;
}

// The turn and spin rates scaled by a limited speed (steps 4.3-4.4).
void ApplyLimitedRates(StateControl* ctx, Player& player, float ratio) {
  const float spin = ReadFloat(ctx, kSpin, 0.0f);
  const float factor = ReadFloat(ctx, kLimitFactor, kDefaultLimitFactor);
  // The spin is set only while a limit is in force (ratio above 0); otherwise the facing keeps the
  // spin it had.
  if (spin > 0.0f && ratio > 0.0f && ReadBool(ctx, kSpinOn, false)) {
    float rate = std::fabs(spin * kRadiansPerDegree) * ratio * factor;
    bool flag = true;
    const int32_t direction = ReadInt(ctx, kSpinDirection, 0);
    if (direction == kSpinReversed) {
      rate = -rate;
      flag = false;
    } else if (direction == kSpinNoFlag) {
      flag = false;
    }
    player.facing.SetSpin(rate, flag);
  }
  float r1 = ReadFloat(ctx, kTurnRate, 0.0f);
  float r2 = ReadFloat(ctx, kSecondTurnRate, 0.0f);
  // The turn rates are written on every call, unscaled when no limit applies. At ratio 0.5 and
  // factor 0.7 a rate of 180 degrees becomes 63.
  if (ratio > 0.0f) {
    r1 *= ratio * factor;
    r2 *= ratio * factor;
  }
  player.facing.SetTurnRate(r1 * kRadiansPerDegree);
  player.facing.SetSecondTurnRate(r2 * kRadiansPerDegree);
}

// The cones of entries 183 and 184 (step 7).
Vector3 ApplyCones(const StateControl* ctx, Player& player, Vector3 v, const Vector3& d, float stick, float cone,
                   float backCone) {
  const Instance& owner = *ctx->owner;
  const Vector3 n = NormalOrZero(v);
  const Vector3 f = ForwardOf(owner), u = UpOf(owner), r = RightOf(owner);
  const float dF = Dot3(n, f), dU = Dot3(n, u), dR = Dot3(n, r);
  // An unset cone gets cosine -1, the lowest value a dot product of unit vectors reaches, which
  // switches its test off.
  const float cosCone = cone > 0.0f ? Cos(cone * kRadiansPerDegree) : -1.0f;
  const float cosBack = backCone > 0.0f ? Cos(backCone * kRadiansPerDegree) : -1.0f;
  // The back cone comes first because it cancels the motion outright. At 150 degrees the cosine is
  // about -0.87, so a direction nearly straight behind yields no velocity, but the stick's wish is
  // still recorded as a source vector.
  if (std::fabs(dF) >= std::fabs(dU) && dF < cosBack) {
    if (stick > 0.0f) player.AddSourceVector(Scale(d, stick), 0);
    return {};
  }
  // Outside the forward cone the direction moves to the nearer edge and keeps its speed. With a
  // cone of 60 degrees a push straight to the right (dF 0, below 0.5) becomes forward turned by
  // +60.
  if (std::fabs(dU) <= std::fabs(dF) && dF < cosCone) {
    const float angle = dR > 0.0f ? cone * kRadiansPerDegree : -cone * kRadiansPerDegree;
    return Scale(RotateVectorAboutZ(f, angle), v.Length());
  }
  return v;
}

// Entry 124 holds a value that is not a true boolean.
bool KeepsTargetAxis(const StateControl* ctx) {
  const StateControlValue* value = ctx->Entry(kTargetAxis).value;
  // No value means the velocity is left free; a boolean false, like any non-boolean value, still
  // holds it to the axis.
  if (value == nullptr) return false;
  return !(value->type == StateControlValue::kBool && (value->payload & 0xFF) != 0);
}

/// The network gait byte of a goal other than the three.
constexpr uint8_t kOtherGait = 127;

// The network's say (step 6): the master copy writes its choice; a remote copy takes the
// master's gait when it names one of the three.
int32_t ReplicateGait(StateControl* ctx, int32_t choice) {
  Instance& owner = *ctx->owner;
  uint8_t gait = 0;
  if (!GetPlayerNetwork().ReplicatedGait(owner, &gait)) return choice;
  // The master keeps its own choice whatever the network holds. A choice of no gait goes out as
  // 127, which fails the remote copy's range test, so that copy falls back on its own choice.
  if (ctx->HasAuthority()) {
    GetPlayerNetwork().SetReplicatedGait(owner, choice >= 0 ? static_cast<uint8_t>(choice) : kOtherGait);
    return choice;
  }
  if (!owner.IsNetMaster() && gait <= PlayerLocomotion::kSprint) return gait;
  return choice;
}

// The gait indexes the table directly and must be 0 to 2; SelectGait returns before this call when
// there is no gait. The ids are looked up once, on the first call.
uint32_t GaitGoal(int32_t gait) {
  static const uint32_t goals[3] = {AnimGoalStateId("Move_Walk"), AnimGoalStateId("Move_Run"),
                                    AnimGoalStateId("Move_Sprint")};
  return goals[gait];
}

}  // namespace player_move

// Gives the limit alone, without the changes to spin and turn rates that ComputeStickVelocity
// makes along with it.
float PlayerMove::LimitedSpeed(const StateControl* ctx, float speed, float lowest, float highest, float* ratio) {
  return player_move::LimitSpeedOf(ctx, speed, lowest, highest, ratio);
}

int32_t PlayerMove::BoundControl(const StateControl* ctx, int32_t fallback) {
  return activity::ReadInt(ctx, Entry::kControl, fallback);
}

Vector3* PlayerMove::ComputeStickVelocity(Vector3* out, StateControl* ctx, int32_t control) {
  using namespace activity;
  *out = {};
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return out;
  const Instance& owner = *ctx->owner;
  const float lowest = ReadFloat(ctx, Entry::kLowest, 0.0f);
  const float highest = ReadFloat(ctx, Entry::kHighest, 1.0f);
  const float cone = ReadFloat(ctx, Entry::kCone, 0.0f);
  const float backCone = ReadFloat(ctx, Entry::kBackCone, 0.0f);
  const float stick = ReadControl(owner, kControlStickMagnitude).value;
  const Vector3 d = ReadControl(owner, control).direction;

  // The stick blends between the two ends of the band: lowest 2, highest 6 and a half-pushed stick
  // give 4.
  float speed = lowest + stick * (highest - lowest);
  if (ReadBool(ctx, Entry::kObeyLimits, false)) {
    float ratio = 0.0f;
    speed = player_move::LimitSpeedOf(ctx, speed, lowest, highest, &ratio);
    player_move::ApplyLimitedRates(ctx, *player, ratio);
  }
  Vector3 v = Scale(d, speed);
  // With a speed of 0 the velocity carries no direction, so the stick's wish is recorded
  // separately.
  if (stick > 0.0f && speed == 0.0f) player->AddSourceVector(Scale(d, stick), 0);
  if (cone > 0.0f || backCone > 0.0f) v = player_move::ApplyCones(ctx, *player, v, d, stick, cone, backCone);
  ApplyMortalWoundStagger(&v, ctx, v, TuningFloat(*player, kStaggerAngle) * kRadiansPerDegree);
  if (player_move::KeepsTargetAxis(ctx) && TargetMarkup(*player) != nullptr) {
    const Vector3& t = player->locomotion.targetAxis;
    // Only the part of the velocity along the axis survives, with its sign, so she can move both
    // ways on it but not across it.
    v = Scale(t, Dot3(t, v));
  }
  *out = v;
  return out;
}

Vector3* PlayerMove::ApplyMortalWoundStagger(Vector3* out, StateControl* ctx, const Vector3& direction, float angle) {
  using namespace activity;
  // The copy is needed because ComputeStickVelocity passes the same vector as input and output.
  const Vector3 d = direction;
  *out = d;
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return out;
  StaggerState& st = ctx->work.activity.stagger;
  const uint32_t now = NowMs();
  if (!OwnerBool(*ctx->owner, "mortally_wounded") || !ReadBool(ctx, Entry::kStagger, false)) {
    // Clearing the offset and rate here makes a later stagger start from a straight course.
    st = {0.0f, 0.0f, now};
    return out;
  }
  if (d.IsNearZero()) return out;

  Quaternion turn;
  turn.FromTwoVectors(ForwardOf(*ctx->owner), NormalOrZero(d));
  Vector3 axis = {0.0f, 0.0f, 1.0f, 0.0f};
  // The bend happens about the axis that turns the owner's forward onto the direction, or about
  // world up when the two already agree. Flipping the axis to a non-negative z keeps a positive
  // offset bending to the same side whichever way she moves.
  if (!(turn.x == 0.0f && turn.y == 0.0f && turn.z == 0.0f && turn.w == 1.0f)) {
    float unused = 0.0f;
    turn.ToAxisAngle(&axis, &unused);
    axis.w = 0.0f;
    if (axis.IsNearZero()) axis = {0.0f, 0.0f, 1.0f, 0.0f};
    if (axis.z < 0.0f) axis = Negate(axis);
  }
  float noise = 0.0f;
  const float noiseTuning = TuningFloat(*player, kStaggerNoise);
  if (noiseTuning > 0.0f) {
    // The difference of two equal draws lies between minus and plus the tuning value and is most
    // often near 0, so the noise has no preferred side.
    const float r1 = GlobalRandom().NextFloatInRange(0.0f, noiseTuning);
    const float r2 = GlobalRandom().NextFloatInRange(0.0f, noiseTuning);
    noise = r1 - r2;
  }
  // The offset advances once per clock value; another call at the same time reuses it and does not
  // speed up the sway.
  if (st.stamp != now) {
    const float away = TuningFloat(*player, kStaggerPushAway), back = TuningFloat(*player, kStaggerPushBack);
    float k = 0.0f;
    // Moving outward is pushed further out, moving inward or resting off centre is pulled back, so
    // the course swings from side to side.
    if (st.offset > 0.0f) k = st.rate > 0.0f ? away : -back;
    else if (st.offset < 0.0f) k = st.rate < 0.0f ? -away : back;
    const float step = FrameStep();
    const float newRate = st.rate * TuningFloat(*player, kStaggerDamping) + noise + k;
    const float newOffset = ClampFloat(st.offset + step * newRate, -1.0f, 1.0f);
    // The rate is taken from the step really made, so hitting the limit uses it up. From offset
    // 0.98 with rate 0.5 and step 0.1 the offset stops at 1 and the rate becomes 0.2; the next
    // outward step leaves rate 0, after which the pull back takes over.
    st.rate = step > 0.0f ? (newOffset - st.offset) / step : newRate;
    st.offset = newOffset;
  }
  st.stamp = now;
  // The offset is a share of the angle: 0.5 with an angle of 10 degrees bends the direction by 5
  // and leaves its length alone.
  if (st.offset != 0.0f && std::fabs(angle) > 0.0f) {
    *out = QuaternionRotate(Quaternion::FromAxisAngle(axis, st.offset * angle), d);
  }
  return out;
}

void PlayerMove::ApplyMoveVelocity(StateControl* ctx, const Vector3& velocity, const char* reason) {
  using namespace activity;
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  player->AddSourceVector(velocity, 0);
  Vector3 v = velocity;
  // The wish was recorded above with its full velocity; only the force is aimed at standstill in
  // this mode.
  if (GetPlayerAnimation().RootMotionMode(*ctx->owner) == player_move::kRootMotionHeld) v = {};
  PlayerForceTable& table = player->forceTable;
  const Vector3 body = table.GetBodyVelocity(PlayerForceTable::kFrameWorld);
  const Vector3 delta = Sub(v, body);
  // Once the body has the wanted velocity, the slot is switched off so that the last force does
  // not go on pushing.
  if (delta.IsNearZero()) {
    table.SetForce(PlayerForceTable::kMovementSlot, PlayerForceTable::kFrameOff, delta.x, delta.y, delta.z, reason,
                   1.0f);
    return;
  }
  float accel = ReadFloat(ctx, Entry::kAccel, 0.0f);
  float decel = ReadFloat(ctx, Entry::kDecel, 0.0f);
  // During a delay the limit turns negative, which below means no force at all, whereas a limit of
  // 0 means no cap.
  if (ctx->timeInState < ReadFloat(ctx, Entry::kAccelDelay, 0.0f)) accel = -1.0f;
  if (ctx->timeInState < ReadFloat(ctx, Entry::kDecelDelay, 0.0f)) decel = -1.0f;
  // A change along the present motion, or from rest, counts as acceleration. Going from 4 to 6
  // uses accel; going from 4 to 3, or reversing, uses decel.
  const float limit = Dot3(body, delta) > 0.0f || body.IsNearZero() ? accel : decel;
  const float step = FrameStep();
  // A paused or fully slowed frame has no step to divide by: the force stays as it was.
  if (step == 0.0f) return;
  // This force would close the whole gap in one step. A gap of 2 with step 0.5 asks for 4, which a
  // limit of 3 cuts to 3 in the same direction.
  Vector3 force = Scale(delta, 1.0f / step);
  if (limit < 0.0f) {
    force = {};
  } else if (limit > 0.0f && force.Length() > limit) {
    force = Scale(NormalOrZero(delta), limit);
  }
  table.SetForce(PlayerForceTable::kMovementSlot, PlayerForceTable::kFrameWorld, force.x, force.y, force.z, reason,
                 1.0f);
}

void PlayerMove::SelectGait(StateControl* ctx, float v) {
  using namespace activity;
  Player* player = PlayerOf(ctx);
  const StateControlValue* gate = ctx->Entry(Entry::kGaitGate).value;
  if (player == nullptr || gate == nullptr || gate->type != kGaitGateType) return;
  const int32_t current = player->locomotion.gait;
  const float walkLow = ReadFloat(ctx, Entry::kWalkLow, 2.0f), walkHigh = ReadFloat(ctx, Entry::kWalkHigh, 6.0f);
  const float runLow = ReadFloat(ctx, Entry::kRunLow, 8.0f), runHigh = ReadFloat(ctx, Entry::kRunHigh, 12.0f);
  const float sprintLow = ReadFloat(ctx, Entry::kSprintLow, 14.0f);
  const float sprintHigh = ReadFloat(ctx, Entry::kSprintHigh, 16.0f);
  const float h = ReadFloat(ctx, Entry::kGaitHysteresis, 0.5f);
  // The thresholds are pulled apart so that neighbouring bands stay at least the hysteresis away
  // from each other. Walk up to 8 and run from 7 with hysteresis 0.5 become walk up to 6.5 and run
  // from 8.5; speeds between them match no band and keep the current gait.
  const float sprintFrom = std::fmax(sprintLow, runHigh + h), runTo = std::fmin(runHigh, sprintLow - h);
  const float runFrom = std::fmax(runLow, walkHigh + h), walkTo = std::fmin(walkHigh, runLow - h);
  int32_t choice = current;
  if (sprintFrom <= v && sprintHigh >= v - player_move::kGaitTolerance) {
    choice = PlayerLocomotion::kSprint;
  } else if (v >= runFrom && runTo >= v - player_move::kGaitTolerance) {
    choice = PlayerLocomotion::kRun;
  } else if (v >= walkLow && v - player_move::kGaitTolerance <= walkTo) {
    choice = PlayerLocomotion::kWalk;
  } else if (v > 0.0f && current == PlayerLocomotion::kNoGait) {
    choice = v > runHigh ? PlayerLocomotion::kSprint : v > walkHigh ? PlayerLocomotion::kRun : PlayerLocomotion::kWalk;
  }
  choice = player_move::ReplicateGait(ctx, choice);
  if (choice == PlayerLocomotion::kNoGait) return;
  player->locomotion.gait = choice;
  GetStateControlOwner().SetAnimGoal(*ctx->owner, StateControlOwner::kState, player_move::GaitGoal(choice));
}

Vector3* StateControl::BuildMoveRequest(Vector3* out, StateControl* ctx, int32_t control) {
  return PlayerMove::ComputeStickVelocity(out, ctx, control);
}

void StateControl::ApplyMoveRequest(StateControl* ctx, const Vector3& velocity, const char* reason) {
  PlayerMove::ApplyMoveVelocity(ctx, velocity, reason);
}

Vector3 PlayerMove::ScaledStickVelocity(StateControl* ctx) {
  Vector3 v;
  ComputeStickVelocity(&v, ctx, BoundControl(ctx, kControlMoveDirection));
  const Player* player = activity::PlayerOf(ctx);
  // The scale comes after the band and the limits, so a speed held to 4 with a scale of 1.5 leaves
  // here as 6.
  return activity::Scale(v, player != nullptr ? player->locomotion.speedScale : 1.0f);
}

}  // namespace zyn
