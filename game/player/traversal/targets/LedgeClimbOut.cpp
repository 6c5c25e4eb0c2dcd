/*
 * Decides what kind of ledge top the player hangs under and stores the answer as a code on the
 * player. ClassifyClimbOut first requires a floor below, then casts a probe placed in the ledge's
 * attach frame, which must therefore be current before the call. A hit, or a parameter at a
 * segment joint, goes to ClassifyClimbOutAtObstacle, which settles corners and measures the ground
 * short of the obstacle. An open top is classified by two ground probes, one at the full probe
 * length and one halfway.
 */
#include "game/player/traversal/targets/LedgeClimbOut.h"

#include <cmath>

#include "engine/collision/CollisionWorld.h"
#include "engine/collision/rays/RayHitSurfaces.h"
#include "engine/core/math/Angles.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/handlers/markup/ClimbOutProbes.h"
#include "game/player/handlers/markup/LedgeSegments.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "game/player/handlers/markup/TraversalRays.h"
#include "game/player/statecontrol/PlayerActivityData.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace ledge_climb_out {

using namespace activity;

/// Tuning: the ground probes' low offset (also code 2's threshold), code 5's threshold, the
/// climb-out probe's start, length and rise angle (degrees), the ground probes' high offset.
constexpr uint32_t kGroundProbeLow = 16, kStepThreshold = 20, kProbeStart = 2162, kProbeLength = 2164,
                   kProbeRise = 2166, kGroundProbeHigh = 2172;
/// Static surfaces a climb-out probe may stand her against (the surface classes 1 and 2).
constexpr uint32_t kStandingSurfaces = 0x40 | 0x4;
/// Her forward against the ground normal at or below this faces into the surface.
constexpr float kFacingIntoSurface = 0.00001f;
/// The obstacle's ground probe stands this far short of the probe's end.
constexpr float kObstacleProbeShort = 20.0f;

const char kElevationVariable[] = "player_ledge_pullup_to_ground_elevation";

Vector3 InFrame(const Matrix& frame, float x, float y, float z) {
  Vector3 p = TransformPoint({x, y, z, 1.0f}, frame);
  p.w = 0.0f;
  return p;
}

// The ground below the point: a traversal ray from `high` above it to `low` (below 0) under it;
// the hit's height above the point, `low` when nothing is met.
float ProbeGroundDistance(Instance* owner, const Vector3& point, float low, float high) {
  Vector3 from = point, to = point;
  from.z += high;
  to.z += low;
  TraversalRayHit hit;
  return CastTraversalRay(owner, from, to, kTraversalProbeMask, &hit) ? hit.point.z - point.z : low;
}

float LedgeGroundDistanceAt(StateControl* ctx, const Player& player, const Vector3& point) {
  return ProbeGroundDistance(ctx->owner, point, TuningFloat(player, kGroundProbeLow),
                             static_cast<float>(TuningI16(player, kGroundProbeHigh)));
}

}  // namespace ledge_climb_out

// The record lives inside the activity data, so callers get a pointer into it and do not own it.
LedgeClimbOutRecord* GetLedgeClimbOut(const StateControl* ctx) {
  PlayerActivityData* data = GetActivityData(ctx);
  return data != nullptr ? &data->ledgeClimbOut : nullptr;
}

void Ledge::ClassifyClimbOut(StateControl* ctx, const Markup& markup, float x, bool cornerFlag) {
  using namespace ledge_climb_out;
  Player* player = PlayerOf(ctx);
  LedgeActivityState* ledge = GetLedgeState(ctx);
  LedgeClimbOutRecord* record = GetLedgeClimbOut(ctx);
  if (player == nullptr || ledge == nullptr || record == nullptr) return;
  Instance& owner = *ctx->owner;
  // Cleared before any probe, so that an early return cannot leave the flag of an earlier
  // classification standing. The ground distance gets no such reset: codes 8, 11 and 12 leave its
  // previous value, so it has no meaning with them.
  player->facingIntoSurface = 0;
  if (!ProbeFloorBelow(owner)) {
    player->ledgeClimbOutCode = kClimbOutNoFloor;
    return;
  }
  const Matrix& frame = ledge->attachFrame;
  const float w = static_cast<float>(TuningI16(*player, kProbeLength));
  Vector3 start, end;
  BuildProbeSegment(owner, &start, &end, w, static_cast<float>(TuningI16(*player, kProbeStart)));
  // The segment is built in local axes and has to be carried into the world by the attach frame
  // before the cast.
  start = InFrame(frame, start.x, start.y, start.z);
  end = InFrame(frame, end.x, end.y, end.z);
  SimpleRayHit found{};
  const bool hit = RayCastGameWorld(kTraversalProbeMask, start, end, &found, &owner);
  // From here on end is the obstacle's position if there is one, which the obstacle step uses to
  // measure its distance.
  if (hit) end = found.hit.point;

  // The whole part of x is the segment and the fraction the place along it, so a value such as 2.0
  // lies on a joint, where a corner can decide even without a hit. A false result is not final:
  // the steps below go on and may replace the code it stored.
  if (IsNearWholeNumber(x) && ClassifyClimbOutAtObstacle(markup, ctx, x, cornerFlag, end)) return;
  if (hit) {
    if (found.hit.kind == kRayHitStatic && RayHitHasSurfaceFlag(found.hit, kStandingSurfaces, 0)) {
      player->groundNormal = found.hit.normal;
      player->contactNormal = found.hit.normal;
      // A right angle counts as facing the surface: a level forward over a flat floor has a dot
      // product of 0, which sets the flag.
      player->facingIntoSurface = Dot3(ForwardOf(owner), player->groundNormal) <= kFacingIntoSurface ? 1 : 0;
    }
    ClassifyClimbOutAtObstacle(markup, ctx, x, cornerFlag, end);
    return;
  }

  const float a = static_cast<float>(TuningI16(*player, kProbeRise)) * kRadiansPerDegree;
  // The probe length is the slanted side here: a length of 100 at 30 degrees rises 50. The far
  // ground probe then starts 100 out along the frame's negative y and 50 up.
  const float rise = w * Sin(a);
  int32_t code = kClimbOutPlain;
  float q = 0.0f;
  if (GroundProbeInRange(ctx, InFrame(frame, 0.0f, -w, rise), &q)) {
    // Published as soon as the far probe succeeds, whichever code the nearer distance then leads
    // to.
    SetOwnerFloat(owner, kElevationVariable, WrapAnglePi(PitchOf({0.0f, w, q - rise, 0.0f})) * kDegreesPerRadian);
    const float j = LedgeGroundDistanceAt(ctx, *player, InFrame(frame, 0.0f, -w * 0.5f, 0.0f));
    record->groundDistance = j;
    if (j >= TuningFloat(*player, kGroundProbeLow)) {
      code = kClimbOutToGround;
    } else if (j >= TuningFloat(*player, kStepThreshold)) {
      code = kClimbOutToStep;
    }
  }
  player->ledgeClimbOutCode = code;
}

bool Ledge::ClassifyClimbOutAtObstacle(const Markup& markup, StateControl* ctx, float x, bool cornerFlag,
                                       const Vector3& probeEnd) {
  using namespace ledge_climb_out;
  Player* player = PlayerOf(ctx);
  LedgeActivityState* ledge = GetLedgeState(ctx);
  LedgeClimbOutRecord* record = GetLedgeClimbOut(ctx);
  if (player == nullptr || ledge == nullptr || record == nullptr) return false;
  const Matrix& frame = ledge->attachFrame;
  // A corner result that is neither clear nor blocked falls through to the plain measurement
  // below.
  if (cornerFlag) {
    const int32_t corner = CornerClimbOutProbe(ctx, frame, markup, x);
    if (corner == kClimbOutClear) {
      player->ledgeClimbOutCode = kClimbOutCorner;
      return true;
    }
    if (corner == kClimbOutBlocked) {
      player->ledgeClimbOutCode = kClimbOutCornerBlocked;
      return false;
    }
  }
  // Only the level distance from the frame's origin counts, because the ground probe is placed at
  // the ledge's own height. With d = 120 it stands at y = -100; with d = 15 it lands at y = 5, on
  // the other side of the origin.
  const float dx = probeEnd.x - frame.m[3][0], dy = probeEnd.y - frame.m[3][1];
  const float d = std::sqrt(dx * dx + dy * dy);
  record->groundDistance = LedgeGroundDistanceAt(ctx, *player, InFrame(frame, 0.0f, kObstacleProbeShort - d, 0.0f));
  player->ledgeClimbOutCode = kClimbOutPlain;
  return false;
}

}  // namespace zyn
