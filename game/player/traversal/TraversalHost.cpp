/*
 * Answers the traversal search's questions from the player's record, her first controller, the
 * markups and the physics world. Methods that take an instance typically resolve it to a Player
 * and give a neutral answer when it is none. Gathering, reach and fit tests are forwarded to the
 * PlayerTraversal functions, with this host's limits supplied where they are needed. SetupContext
 * joins the motion stored on the player with those limits, and both limits and host are shared by
 * everyone who goes through the service slot.
 */
#include "game/player/traversal/TraversalHost.h"

#include <cmath>

#include "engine/instance/Instance.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/world/markup/Markup.h"
#include "engine/world/markup/MarkupRecords.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/families/water/WaterVolume.h"
#include "game/player/handlers/markup/ClimbOutProbes.h"
#include "game/player/handlers/markup/TraversalRays.h"
#include "engine/core/math/Angles.h"
#include "game/player/Player.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/conditions/ConditionClock.h"
#include "game/player/services/camera/PlayerCameraService.h"
#include "game/player/services/network/PlayerLinkNetwork.h"
#include "game/player/stick/PlayerStickInput.h"
#include "game/player/statecontrol/PlayerStateControl.h"
#include "game/player/statecontrol/StateControlRunCounters.h"
#include "game/player/traversal/markup/MarkupOperations.h"
#include "game/player/traversal/search/SearchMath.h"
#include "game/player/traversal/TraversalRecords.h"
#include "game/player/traversal/motion/TraversalMotion.h"
#include "game/player/traversal/search/TraversalSearch.h"
#include "game/player/views/PlayerLookSources.h"
#include "game/player/services/network/PlayerNetwork.h"

namespace zyn {

namespace {

// The game's gravity, units per 30 Hz frame squared.
constexpr float kGameGravity = -1.7888844f;

// One reader serves the three value types: the caller passes the matching Player getter, and Value
// follows from it and the output pointer. The getter takes the entry first and the controller
// last, the reverse of this signature. Entry numbers are narrowed to 16 bits, so they must not
// exceed 32767. Without a player the result is false and the output is untouched.
template <class Value>
bool ReadEntry(Instance& player, int32_t controller, int32_t entry, Value* out,
               bool (Player::*read)(int16_t, Value*, uint32_t) const) {
  const Player* owner = Player::Of(&player);
  return owner != nullptr && (owner->*read)(static_cast<int16_t>(entry), out, static_cast<uint32_t>(controller));
}

// Null when the instance is no player or has no state control, so callers must test the result.
const StateControl* FirstController(Instance& player) {
  const Player* owner = Player::Of(&player);
  return owner != nullptr && owner->stateControl != nullptr ? owner->stateControl->Controller(0) : nullptr;
}

}  // namespace

bool PlayerTraversalHost::HasNetworkObject(Instance& player) { return GetPlayerNetwork().HasNetPlayer(player); }

bool PlayerTraversalHost::HasAuthority(Instance& player) {
  const Player* owner = Player::Of(&player);
  // An instance without a network object has authority even if it is no player. With one, it must
  // be a player whose control kind is not remote.
  return !HasNetworkObject(player) || (owner != nullptr && owner->controlKind != Player::kControlRemote);
}

bool PlayerTraversalHost::EntryInt(Instance& player, int32_t controller, int32_t entry, int32_t* out) {
  return ReadEntry(player, controller, entry, out, &Player::GetStateControlInt);
}

bool PlayerTraversalHost::EntryFloat(Instance& player, int32_t controller, int32_t entry, float* out) {
  return ReadEntry(player, controller, entry, out, &Player::GetStateControlFloat);
}

bool PlayerTraversalHost::EntryBool(Instance& player, int32_t controller, int32_t entry, bool* out) {
  return ReadEntry(player, controller, entry, out, &Player::GetStateControlBool);
}

float PlayerTraversalHost::TimeInState(Instance& player) {
  const StateControl* first = FirstController(player);
  return first != nullptr ? first->timeInState : 0.0f;
}

uint32_t PlayerTraversalHost::FramesSinceTimingStamp(Instance& player) {
  const StateControl* first = FirstController(player);
  // Without a controller the answer is 0, which a caller cannot tell from a stamp set just now.
  return first != nullptr ? conditions::TimingStampFrames(*first) : 0;
}

bool PlayerTraversalHost::CameraView(Instance& player, Matrix* view, float* fieldOfView) {
  PlayerCameraView camera;
  // On failure both outputs keep the caller's values, so they may be read only after a true
  // return.
  if (!GetPlayerCameraService().GetView(player, &camera)) return false;
  *view = camera.view;
  *fieldOfView = camera.fieldOfView;
  return true;
}

bool PlayerTraversalHost::GravityContactSettled(Instance& player) {
  const Player* owner = Player::Of(&player);
  const StateControl* first = FirstController(player);
  // The owner needs no null test of its own: a controller is found only through a valid player,
  // and the && stops before the owner is used when there is none.
  return first != nullptr && conditions::GravityContactAged(*first) && !owner->IsTraversalLocked();
}

bool PlayerTraversalHost::ContactAngleWithin(const TraversalSearchContext& ctx, const Candidate& cand, float limit) {
  if (ctx.character == nullptr) return false;
  // This flag on the markup's data skips the angle test altogether, so the limit has no effect for
  // such a markup.
  if ((GetTraversalData(*ctx.character, cand.markup).flags & TraversalData::kContactAngleFree) != 0) return true;
  const float heading = TraversalSearch::CandidateContactHeading(ctx, cand);
  // The sign is dropped and the limit is inclusive: with a limit of 0.5, differences of -0.5 and
  // 0.5 both pass.
  return std::fabs(AngleDifference(ctx.heading, heading)) <= limit;
}

bool PlayerTraversalHost::CrossPlane(const SearchTrajectory& path, const Vector3& segmentStart,
                                     const Vector3& segmentEnd, float* height) {
  using namespace search_math;
  // The segment's vertical plane: through its start, across its horizontal direction.
  const Vector3 along = Flat(Sub(segmentEnd, segmentStart));
  // A vertical or zero-length segment has no horizontal direction to build a plane from.
  if (FlatNearZero(along)) return false;
  // A quarter turn of the horizontal direction gives the normal. A segment running along (3, 0)
  // yields (0, 3), scaled to (0, 1), so the plane holds both the segment and the vertical.
  const Vector3 normal = UnitOrZero(V(-along.y, along.x, 0.0f));
  const JumpArc arc = {path.start, path.velocity, path.gravity, path.duration};
  float time = 0.0f;
  Vector3 point;
  // Only the segment's start and the normal go in, so the crossing may lie beyond either end of
  // the segment. Callers that need it between the ends must check that themselves; the crossing
  // time is dropped.
  if (!ArcCrossPlane(&time, &point, segmentStart, normal, arc)) return false;
  *height = point.z;
  return true;
}

Vector3 PlayerTraversalHost::TotalVelocity(Instance& player) {
  const Player* owner = Player::Of(&player);
  return owner != nullptr ? owner->GetTotalVelocity() : Vector3{};
}

Vector3 PlayerTraversalHost::BodyVelocity(Instance& player) {
  const Player* owner = Player::Of(&player);
  return owner != nullptr ? owner->GetMoveVelocity() : Vector3{};
}

TraversalSticks PlayerTraversalHost::Sticks(Instance& player) {
  TraversalSticks sticks;
  const Player* owner = Player::Of(&player);
  if (owner == nullptr) return sticks;
  // Wrapping keeps the promised range: a stored heading of -pi/2 comes out as 3 pi/2. The raw
  // heading below is passed on unwrapped, and stays 0 without a stick input.
  sticks.stickHeading = WrapAngleTwoPi(owner->stickHeading);
  sticks.magnitude = owner->stickMagnitude;
  if (owner->stickInput != nullptr) sticks.rawHeading = owner->stickInput->live.stickHeading;
  return sticks;
}

bool PlayerTraversalHost::InCoverOrForcedCrouch(Instance& player) {
  const Player* owner = Player::Of(&player);
  if (owner == nullptr) return false;
  const PlayerCombat* combat = owner->combat.get();
  // The combat side is optional: without it the crouch check receives a null status and zero
  // flags.
  return GetPlayerLookSources().IsInCover(*owner) ||
         owner->cover.IsCrouchForced(combat != nullptr ? &combat->status : nullptr, combat != nullptr ? combat->flags : 0);
}

bool PlayerTraversalHost::CoverCrouch(Instance& player) {
  const Player* owner = Player::Of(&player);
  return owner != nullptr && owner->cover.IsCrouchCover();
}

bool PlayerTraversalHost::Target(Instance& player, TraversalTarget* out) {
  const Player* owner = Player::Of(&player);
  if (owner == nullptr) return false;
  // Written before the markup test because callers may use the normal even when the result is
  // false. In that case the markup is set to null, while position and attach point keep the
  // caller's values.
  out->attachNormal = owner->locomotion.attachNormal;
  out->markup = owner->GetTarget();
  if (out->markup == nullptr) return false;
  out->position = owner->attachParameter;
  out->attachPoint = owner->attachPoint;
  return true;
}

bool PlayerTraversalHost::HasPendingMarkup(Instance& player) {
  const Player* owner = Player::Of(&player);
  return owner != nullptr && owner->pendingLedgeMarkup != nullptr;
}

float PlayerTraversalHost::Gravity() { return kGameGravity; }

const PredictionRequest* PlayerTraversalHost::FindPredictionRequest(Instance& player, int32_t id) {
  const Player* p = Player::Of(&player);
  return p != nullptr ? p->FindPredictionRequest(id) : nullptr;
}

const PlayerTraversalData& PlayerTraversalHost::ObjectData(Instance&) {
  // Static because a reference is returned; it must outlive the call.
  static const PlayerTraversalData none = {};
  return none;
}

const TraversalData& PlayerTraversalHost::GetTraversalData(Instance&, const Markup* markup) {
  static const TraversalData none = {};
  const UnitMarkupRecord* record = markup != nullptr ? markup->unitRecord : nullptr;
  const TraversalData* own = record != nullptr ? record->traversal.Get() : nullptr;
  if (own == nullptr) return none;
  // Counts only reads that found a markup's own data; falling back to the defaults is not counted.
  ++GetStateControlRunCounters().markupTraversalReads;
  return *own;
}

Vector3 PlayerTraversalHost::ComputeLinkPoint(Instance&, const Markup& markup, float position, const Vector3&) {
  return markup.GetPointAt(position);
}

Vector3 PlayerTraversalHost::FrameZAt(const Markup& markup, float parameter) { return markup.GetFrameZAt(parameter); }

Vector3 PlayerTraversalHost::MarkupMoveDirection(Instance&, const Markup& markup, int32_t segment, const Vector3&) {
  return markup.GetSegmentDirection(segment, 0.0f);
}

void PlayerTraversalHost::BuildLedgeFrame(Instance&, Matrix* frame, const Markup&, float, const Vector3& point) {
  // Only the point enters the frame. The markup and parameter are ignored, so the frame does not
  // turn with the markup's direction.
  frame->BuildTranslation(point);
}

int32_t PlayerTraversalHost::ClassifyLedgeFrame(Instance& player, const Matrix& frame, const Markup& markup,
                                               float parameter) {
  const Player* owner = Player::Of(&player);
  const StateControl* first =
      owner != nullptr && owner->stateControl != nullptr ? owner->stateControl->Controller(0) : nullptr;
  // The probe runs on a controller, so without one the corner is reported as blocked.
  return first != nullptr ? Ledge::CornerClimbOutProbe(first, frame, markup, parameter) : Ledge::kClimbOutBlocked;
}

Vector3 PlayerTraversalHost::StoredReferenceDirection(Instance& player) {
  const Player* owner = Player::Of(&player);
  return owner != nullptr ? owner->traversalMotion.direction : Vector3{};
}

void PlayerTraversalHost::SetupMotion(Instance& player, const PredictionRequest& request, float heading) {
  TraversalSearch::SetupMotion(player, request, heading);
}

void PlayerTraversalHost::SetupContext(TraversalSearchContext& ctx, const PredictionRequest&, Instance& player) {
  ctx.origin = player.position;
  // Cleared before the origin is copied into the trajectory below, so both carry a w of 0.
  ctx.origin.w = 0.0f;
  const Player* owner = Player::Of(&player);
  // The request is not read here: heading, velocity and direction come from the motion stored on
  // the player, which must be current before this call. An instance that is no player gets a
  // default motion but still the full limits.
  const TraversalMotion motion = owner != nullptr ? owner->traversalMotion : TraversalMotion{};
  ctx.velocity = motion.velocity;
  ctx.heading = motion.heading;
  ctx.referenceDirection = motion.direction;
  ctx.timeLimit = limits.timeLimit;
  ctx.distanceLimit = limits.distanceLimit;
  ctx.angleLimit = limits.angleLimit;
  // Built last because it copies the origin and velocity set above. The time limit doubles as the
  // path's duration, so the path ends where the search does.
  ctx.trajectory = {ctx.origin, ctx.velocity, kGameGravity, limits.timeLimit};
}

bool PlayerTraversalHost::CastRay(uint32_t mask, const Vector3& from, const Vector3& to, Instance* ignore,
                                  TraversalHit* hit) {
  TraversalRayHit found{};
  // A miss leaves the caller's hit record untouched; it is reset only once something was struck.
  if (!CastTraversalRay(ignore, from, to, mask, &found)) return false;
  *hit = TraversalHit{};
  hit->position = found.point;
  hit->position.w = 0.0f;
  Instance* struck = found.instance;
  // A hit without an instance is still a hit: it has a position, zero velocities and no water.
  if (struck == nullptr) return true;
  // Water is tested before the rigid body and returns at once, so a water hit reports its level
  // and leaves the velocities at zero.
  if (const WaterVolume* water = FindWaterVolume(struck)) {
    hit->water = true;
    hit->waterLevel = water->level;
    return true;
  }
  const RigidbodyComponent* rigid = FindRigidbodyComponent(struck);
  if (rigid != nullptr && rigid->body != nullptr) {
    hit->linearVelocity = rigid->body->linearVelocity;
    hit->angularVelocity = rigid->body->angularVelocity;
  }
  return true;
}

Vector3 PlayerTraversalHost::MarkupPointVelocity(const Markup& markup, const Vector3& point) {
  // A markup that is not attached counts as still, whatever its velocity field holds.
  if (markup.attached == 0) return {};
  const RigidbodyComponent* rigid = markup.owner != nullptr ? FindRigidbodyComponent(markup.owner) : nullptr;
  // Without a body, the markup's one stored velocity is used for every point on it. With a body,
  // the result depends on the point asked for.
  if (rigid == nullptr || rigid->body == nullptr) return markup.velocity;
  Vector3 velocity;
  rigid->body->GetPointVelocity(&velocity, point);
  velocity.w = 0.0f;
  return velocity;
}

void PlayerTraversalHost::GatherCandidates(Instance& player, const TraversalSearchContext& ctx,
                                           SearchList<Candidate>& out) {
  PlayerTraversal::GatherCandidates(player, ctx, out);
}

bool PlayerTraversalHost::CandidateAllowed(const TraversalSearchContext& ctx, const Candidate& cand) {
  return PlayerTraversal::CandidateAllowed(ctx, cand);
}

bool PlayerTraversalHost::ReachTest(const TraversalSearchContext& ctx, const Candidate&, const Vector3& point,
                                    float heading, const Vector3& windowStart, const Vector3& windowEnd,
                                    const Vector3&) {
  return PlayerTraversal::ReachTest(ctx, point, heading, windowStart, windowEnd);
}

bool PlayerTraversalHost::SegmentFits(const TraversalSearchContext&, const Candidate&, const Vector3& a,
                                      const Vector3& b, const Vector3& segmentStart, const Vector3& segmentEnd,
                                      const Vector3&) {
  // The fit span comes from this host's limits, so changing them changes this test for all
  // searches using the host.
  return PlayerTraversal::SegmentFits(a, b, segmentStart, segmentEnd, limits.fitSpan);
}

ServiceSlot<TraversalHost>& TraversalHostSlot() {
  // The host is declared first so that it exists before the slot is constructed with it. Both are
  // built on the first call and live until the program ends.
  static PlayerTraversalHost host;
  static ServiceSlot<TraversalHost> slot(host, ServiceDefault::kReal);
  return slot;
}

}  // namespace zyn
