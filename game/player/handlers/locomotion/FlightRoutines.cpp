/*
 * Works out velocity changes for a player in the air and writes them to her force table. The wall
 * slide reads her velocity and first contact normal and refills the gravity slot with the change
 * that turns her along the surface. The moving-target routine chooses between two cases: a live
 * target markup gets a new launch toward its predicted point, otherwise the platform under her
 * passes on its change of velocity. These routines also update the candidate record, and the carry
 * stored there is read back on the next call, so the platform case depends on its own last result.
 */
#include "game/player/handlers/locomotion/FlightRoutines.h"

#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/world/markup/Markup.h"
#include "game/player/markup/MarkupKindTuning.h"
#include "game/player/Player.h"
#include "game/player/PlayerFamily.h"
#include "game/player/markup/PlayerJumpSearch.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/services/world/PlayerFallWorld.h"
#include "game/player/services/input/StateControlOwner.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/traversal/TraversalHost.h"
#include "game/player/traversal/search/SearchMath.h"

namespace zyn {

namespace flight_routines {

using namespace activity;

// The steepness blend: 0 at a 50-degree surface, 1 at a vertical one.
constexpr float kBlendStartAngle = 0.87266463f;
constexpr float kBlendAngleRange = 0.69813174f;
// A contact normal at least this upright counts as ground: the slide leaves the forces alone.
constexpr float kGroundNormalZ = 0.95f;
// The share of her speed into the surface the slide turns down the slope.
constexpr float kSlideShare = 0.75f;
constexpr uint32_t kFirstLayer = 0;
constexpr uint32_t kBlendInput0 = 1;  // layer parameter 1 is the animation set's blend input 0
constexpr uint32_t kSlideSource = 3;
constexpr uint32_t kTrackingSource = 1;
// The default tracking speed limit for moving targets.
constexpr uint32_t kTuningTrackingLimit = 4280;
// Bit 4 of a jump kind's flag word: its facing rule.
constexpr uint32_t kFacingRuleFlag = 1u << 4;

const Vector3 kUp = {0.0f, 0.0f, 1.0f, 0.0f};
const Vector3 kSlideFallbackAcross = {-1.0f, 0.0f, 0.0f, 0.0f};
const Vector3 kSlideFallbackDown = {0.0f, -1.0f, 0.0f, 0.0f};

constexpr const char* kSlideClearReason = "Wall Slide Process: Zero out Old Physics Values";
constexpr const char* kSlideSetReason = "Wall Slide Process: Use Own Gravity Calculated";
constexpr const char* kSlideIdleReason = "Wall Slide Process: No Gravity, Not actually moving";
constexpr const char* kTrackingReason = "VelFromDynMarkupIfNeeded: Apply Moving Markup Tracking Force";
constexpr const char* kPlatformReason = "VelFromDynMarkupIfNeeded: Attached Moving Markup Speed";

Vector3 Add(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, 0.0f}; }

// The launch that meets the moving point where it will be after t frames, from where she
// would be after t frames of her current flight.
Vector3 TrackingLaunch(const Vector3& q, const Vector3& w, const Vector3& attachOffset, const Vector3& pos,
                       const Vector3& velocity, float t, float g) {
  // The goal is a place for her position, not for the markup point: the attach offset is taken off
  // so that the offset point meets the markup.
  const Vector3 goal = Sub(AddScaled(q, w, t), attachOffset);
  const Vector3 flight = {pos.x + velocity.x * t, pos.y + velocity.y * t, pos.z + velocity.z * t + 0.5f * g * t * t,
                          0.0f};
  // The miss is spread evenly over the t frames. With velocity 2, t = 10 and a goal 30 ahead, the
  // flight reaches 20, misses by 10 and gains 1, and 3 x 10 = 30. The division needs t above 0,
  // which VelFromDynMarkupIfNeeded checks first.
  return AddScaled(velocity, Sub(goal, flight), 1.0f / t);
}

bool TrackMovingMarkup(Player& player, Instance& owner, const Markup& markup, const Vector3& velocity, float t) {
  TraversalTargetRecord& c = player.candidateTarget;
  const MarkupKindTuning* kind = GetPlayerJumpSearch().GetMarkupKindTuning(owner, static_cast<int32_t>(c.jumpKind));
  const float kindLimit = kind != nullptr ? GetPlayerFallWorld().TrackingSpeedLimit(owner, *kind) : 0.0f;
  // A kind the player data does not list tracks like one without a limit of its own.
  const float limit = kindLimit > 0.0f ? kindLimit : TuningFloat(player, kTuningTrackingLimit);
  // At or above the limit her flight stays untouched and the record isn't written.
  if (!(velocity.LengthSquared() < limit * limit)) return false;
  const Vector3 q = markup.GetPointAt(c.parameter);
  const Vector3 w = GetTraversalHost().MarkupPointVelocity(markup, q);
  Vector3 p = TrackingLaunch(q, w, c.attachOffset, owner.position, velocity, t, kDefaultGravity);
  // A capped launch keeps its direction but is too slow to arrive within t; a later call can
  // correct it from her new position.
  if (p.LengthSquared() > limit * limit) {
    p.Normalize();
    p = Scale(p, limit);
  }
  p.w = 0.0f;
  const bool faceFlag = kind != nullptr && (kind->flags & kFacingRuleFlag) != 0;
  // The heading is chosen before the record takes its new velocities and point, so the call sees
  // those from before this launch.
  const float h = GetPlayerFallWorld().JumpHeading(owner, c, p, owner.rotation.z, faceFlag);
  c.heading = h;
  c.rotation = Quaternion::FromAxisAngle(kUp, h);
  const Vector3 l = player.forceTable.ToPlayerFrame(p);
  player.AddSourceVector(l, kTrackingSource);
  player.forceTable.SetGravityAndBodyVelocity(PlayerForceTable::kFramePlayer, kDefaultGravity, l.x, l.y, l.z,
                                              kTrackingReason);
  c.markupVelocity = w;
  c.candidateVelocity = l;
  c.worldVelocity = p;
  c.point = q;
  return true;
}

void FollowPlatform(Player& player, Instance& owner, const Vector3& velocity) {
  TraversalTargetRecord& c = player.candidateTarget;
  const InstanceHandle handle = c.support.handle;
  Instance* platform = handle.IsSet() ? FindInstance(handle.slotIndex, handle.uniqueId) : nullptr;
  if (platform == nullptr) return;
  Vector3 s = {};
  if (!GetPlayerFallWorld().PlatformPointVelocity(owner, *platform, c.support.matrixIndex, FrameStep(), &s)) return;
  s.w = 0.0f;
  // A platform that stopped still takes back last frame's carry once.
  if (s.IsNearZero() && c.supportVelocity.IsNearZero()) return;
  // Last frame's carry is assumed to be part of `velocity` already, so only the difference is
  // added: velocity 5 with an old carry of 2 and a platform now at 3 gives 5 + 3 - 2 = 6. Without
  // the subtraction the carry would pile up frame after frame.
  const Vector3 e = Sub(Add(velocity, s), c.supportVelocity);
  const Vector3 l = player.forceTable.ToPlayerFrame(e);
  player.AddSourceVector(l, kTrackingSource);
  player.forceTable.SetGravityAndBodyVelocity(PlayerForceTable::kFramePlayer, kDefaultGravity, l.x, l.y, l.z,
                                              kPlatformReason);
  // Stored only after the new velocity is computed, since that sum needs the previous carry.
  c.supportVelocity = s;
  c.worldVelocity = e;
  Quaternion inverse;
  QuaternionConjugate(&inverse, c.rotation);
  // The record's local launch is expressed in the candidate's rotation here, while the force table
  // above took the player's frame.
  c.candidateVelocity = QuaternionRotate(inverse, e);
}

}  // namespace flight_routines


void WallSlideProcess(StateControl* ctx, bool recordLaunch) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return;
  const Vector3 v = player->forceTable.GetBodyVelocity(PlayerForceTable::kFrameWorld);
  Vector3 n = player->locomotion.groundNormals[0];
  n.w = 0.0f;
  float blend = 0.0f;
  // A zero normal stays zero (the estimate would make it NaN): blend 0, fallback directions.
  if (!n.IsNearZero()) {
    n.Normalize();
    // The angle between the normal and straight up, mapped over 40 degrees: a 70-degree surface
    // gives (70 - 50) / 40 = 0.5. The clamp holds gentler slopes at 0 and overhangs at 1.
    blend = (SafeAcos(n.z) - flight_routines::kBlendStartAngle) / flight_routines::kBlendAngleRange;
    blend = blend > 0.0f ? (blend < 1.0f ? blend : 1.0f) : 0.0f;
  }
  if (StateAnimLayer* layer = GetStateControlOwner().Layer(*ctx->owner, flight_routines::kFirstLayer)) {
    layer->SetParameter(flight_routines::kBlendInput0, blend);
  }
  // Runs before the ground test, so the launch is recorded on flat ground too.
  if (recordLaunch) {
    TraversalTargetRecord& c = player->candidateTarget;
    c.candidateVelocity = player->forceTable.ToPlayerFrame(v);
    c.worldVelocity = v;
    c.heading = HeadingOf(activity::Negate(n));
  }
  // A zero normal has z = 0 and passes this test; the steps below then add plain gravity.
  if (n.z >= flight_routines::kGroundNormalZ) return;
  const float g = kDefaultGravity;
  // Downward gravity has a part of -|g| x n.z along the normal, and adding |g| x n.z along it
  // cancels that part. On a vertical wall n.z is 0 and gravity stays whole.
  Vector3 a = activity::AddScaled(flight_routines::Add(v, {0.0f, 0.0f, g, 0.0f}), n, std::fabs(g) * n.z);
  const float d = Dot3(a, n);
  // Across runs level along the surface and the second cross product points down the slope: a
  // normal of (1, 0, 0) gives (0, -1, 0) and then (0, 0, -1). A normal along the up axis has no
  // across direction, hence the fallbacks.
  const Vector3 across = search_math::FastUnitOr(Cross(n, flight_routines::kUp), flight_routines::kSlideFallbackAcross);
  const Vector3 down = search_math::FastUnitOr(Cross(n, across), flight_routines::kSlideFallbackDown);
  if (d < 0.0f && n.z < 1.0f) {
    // A negative d is speed into the surface. With d = -4, 3 is added along the normal and 3 down
    // the slope, so 1 still presses her against the wall and keeps contact.
    a = activity::AddScaled(a, flight_routines::Add(down, n), flight_routines::kSlideShare * -d);
  }
  a.w = 0.0f;
  const Vector3 delta = activity::Sub(a, v);
  if (delta.LengthSquared() > 0.0f) {
    // Cleared before it is set, so that last frame's slide or gravity doesn't remain in the slot.
    // The slot takes the change of velocity, not the new velocity itself.
    player->forceTable.ClearSlot(PlayerForceTable::kGravitySlot, flight_routines::kSlideClearReason);
    player->forceTable.SetForce(PlayerForceTable::kGravitySlot, PlayerForceTable::kFrameWorld, delta.x, delta.y,
                                delta.z, flight_routines::kSlideSetReason, 1.0f);
    player->AddSourceVector(a, flight_routines::kSlideSource);
  } else {
    player->forceTable.ClearSlot(PlayerForceTable::kGravitySlot, flight_routines::kSlideIdleReason);
  }
}

bool VelFromDynMarkupIfNeeded(StateControl* ctx, const Vector3& velocity, float flightTimeLeft) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return false;
  Vector3 v = velocity;
  v.w = 0.0f;
  if (const Markup* target = activity::TargetMarkup(*player)) {
    // A live target that isn't dynamic, or has no flight time left, ends the call here; the
    // platform is not tried instead.
    if (GetTraversalHost().DynamicMarkupData(*target) == nullptr || !(flightTimeLeft > 0.0f)) return false;
    return flight_routines::TrackMovingMarkup(*player, *ctx->owner, *target, v, flightTimeLeft);
  }
  flight_routines::FollowPlatform(*player, *ctx->owner, v);
  // The result is false even when the platform changed her velocity, so callers can't use it to
  // detect a carry.
  return false;
}

// Without a player the heading is 0. The floor wraps negative headings too: -pi/2 gives -pi/2 + 2
// pi = 3 pi/2.
void GetMoveInputDirection(const StateControl* ctx, float* sine, float* cosine, float* heading) {
  const Player* player = activity::PlayerOf(ctx);
  const float h = player != nullptr ? player->stickHeading : 0.0f;
  Vector3 d = DirectionFromHeading(h);
  d.NormalizeXYOrZero();
  *sine = d.x;
  *cosine = -d.y;
  *heading = h - std::floor(h / zyn::kTwoPi) * zyn::kTwoPi;
}

}  // namespace zyn
