/*
 * Turns the move stick into a steering force, one update at a time. The stick direction is brought
 * into the player's own frame and scaled to a wanted velocity, and the body's current velocity is
 * subtracted from it. That difference is capped per axis by the record's accelerations, divided by
 * the frame step, turned back to world space and set in the movement force slot. The ledge state's
 * latch carries over between updates and, with the record's gate, decides whether steering may
 * begin.
 */
#include "game/player/traversal/air/AirSteering.h"

#include <algorithm>
#include <cmath>

#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "game/player/services/input/PlayerControlState.h"
#include "game/player/statecontrol/PlayerActivityData.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace air_steering {

constexpr const char* kReason = "Air Steering Process: Air Steer Movement";
constexpr int16_t kEntryObeySpeedLimit = 196;
constexpr const char* kSpeedLimitFactor = "speedlimitmult";
/// A stick pulled back further than this is stretched toward full reverse.
constexpr float kBackPullThreshold = -0.75f;
constexpr float kBackPullStretch = 1.1f;
/// Below this stick magnitude she counts as giving no input.
constexpr float kNoInput = 1.1920929e-7f;
constexpr uint32_t kFacingSource = 0;

// One axis of the step: the acceleration toward the difference, no further than it.
float Step(float difference, float acceleration) {
  // The caller gives the acceleration the sign of the difference. A difference of 0.3 with an
  // acceleration of 0.5 yields 0.3, so the wanted velocity is not overshot; -2 with -0.5 yields
  // -0.5.
  return std::fabs(difference) < std::fabs(acceleration) ? difference : acceleration;
}

}  // namespace air_steering

AirSteerRecord* GetAirSteerRecord(const StateControl* ctx) {
  PlayerActivityData* data = GetActivityData(ctx);
  return data != nullptr ? &data->airSteer : nullptr;
}

void AirSteering_Update(StateControl* ctx) {
  namespace as = air_steering;
  Player* player = activity::PlayerOf(ctx);
  AirSteerRecord* record = GetAirSteerRecord(ctx);
  LedgeActivityState* ledge = GetLedgeState(ctx);
  if (player == nullptr || record == nullptr || ledge == nullptr) return;
  const Instance& owner = *ctx->owner;
  PlayerForceTable& forces = player->forceTable;

  Vector3 s = forces.ToPlayerFrame(ReadControl(owner, kControlMoveDirection).direction);
  const float m = ReadControl(owner, kControlStickMagnitude).value;
  // The latch must be set before the gate test, so the first update with stick input already
  // steers. Letting the stick go later does not clear it here.
  if (m > 0.0f) ledge->airSteerLatch = 1;
  if (record->gate != 0 && ledge->airSteerLatch == 0) return;

  float limit = 1.0f;
  if (activity::ReadBool(ctx, as::kEntryObeySpeedLimit, false)) {
    const float factor = activity::OwnerFloat(owner, as::kSpeedLimitFactor);
    // A factor of zero or less counts as 1, so it can neither stop nor reverse the wanted speed.
    limit = factor > 0.0f ? factor : 1.0f;
  }
  player->AddSourceVector(activity::NormalOrZero(forces.ToWorld({s.x * m, s.y * m, 0.0f, 0.0f})), as::kFacingSource);
  // The facing vector above uses the unstretched stick. Here -0.8 becomes -0.88, and -0.95 would
  // become -1.045 but is held at -1.
  if (s.y < as::kBackPullThreshold) s.y = std::max(-1.0f, as::kBackPullStretch * s.y);

  // Forward is negative y, hence the subtraction: full magnitude, s.y of -0.5 and a baseForward of
  // 0.2 give -0.7.
  Vector3 v = {m * s.x + record->baseLateral, m * s.y - record->baseForward, 0.0f, 0.0f};
  if (v.y < 0.0f && record->forwardScale >= 0.0f) {
    v.y *= record->forwardScale * limit;
  } else if (record->backwardScale >= 0.0f) {
    v.y *= record->backwardScale;
  }
  if (record->lateralScale >= 0.0f) v.x *= record->lateralScale;

  Vector3 body = forces.GetBodyVelocity(PlayerForceTable::kFramePlayer);
  const Vector3 d = {v.x - body.x, v.y - body.y, 0.0f, 0.0f};
  Vector3 a = d;
  if (d.x * d.x + d.y * d.y > 0.0f) {
    const bool input = m >= as::kNoInput;
    const float forward = input ? record->inputForward : record->idleForward;
    const float backward = input ? record->inputBackward : record->idleBackward;
    const float lateral = input ? record->inputLateral : record->idleLateral;
    float ay = d.y < 0.0f ? -forward : backward;
    float ax = d.x < 0.0f ? -lateral : lateral;
    // With input, each axis accelerates in proportion to its own stick component. A purely
    // sideways stick gives ay of 0 and leaves the forward speed alone.
    if (input) {
      ay *= std::fabs(s.y);
      ax *= std::fabs(s.x);
    }
    const float step = activity::FrameStep();
    a = {as::Step(d.x, ax), as::Step(d.y, ay), 0.0f, 0.0f};
    // The capped difference is a velocity change for this step; dividing makes it a rate. A zero
    // step skips the division.
    if (step != 0.0f) a = {a.x / step, a.y / step, 0.0f, 0.0f};
  }
  const Vector3 world = forces.ToWorld(a);
  forces.SetForce(PlayerForceTable::kMovementSlot, PlayerForceTable::kFrameWorld, world.x, world.y, 0.0f, as::kReason,
                  1.0f);
}

}  // namespace zyn
