// The option-driven follow of the player along her current markup (see PathFollowOptions.h).
#include "game/player/traversal/markup/PathFollowOptions.h"

#include <cmath>

#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "engine/core/math/Angles.h"
#include "engine/core/math/Euler.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Quaternion.h"
#include "engine/instance/Instance.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/world/markup/Markup.h"
#include "engine/world/markup/MarkupServices.h"
#include "game/player/Player.h"
#include "game/player/motion/PlayerMotionState.h"
#include "game/player/services/network/PlayerNetwork.h"
#include "game/player/traversal/markup/MarkupFacing.h"
#include "game/player/traversal/search/SearchMath.h"

namespace zyn {

namespace path_follow {

using Options = PathFollowOptions;
using search_math::AddScaled;
using search_math::Scale;
using search_math::Sub;

// A markup whose frame she orients to, and one the climbing alignment runs on.
constexpr uint32_t kOrientedMarkupFlag = 0x40000000;
constexpr uint32_t kClimbAlignMarkupFlag = 0x400000;
// A turn toward the markup smaller than about 0.1 degree is not applied.
constexpr float kLeastMarkupTurn = 0.0017453294f;
constexpr Vector3 kUp = {0.0f, 0.0f, 1.0f, 0.0f};

bool On(const Options& options, Options::Option option) { return options.on[option] != 0; }

// Records the vector under a source and moves her by the same vector, so that source's entry
// matches the move.
void MoveOnPath(Player& player, const Vector3& by, uint32_t source) {
  player.AddSourceVector(by, source);
  player.MoveBy(by, source);
}

Vector3 PivotOrPosition(Player& player) {
  Vector3 pivot;
  if (GetPathFollowServices().PivotBonePosition(player, &pivot)) return pivot;
  return player.instance->position;
}

// The point of the markup at a parameter: its segment's ends interpolated by the fraction.
Vector3 PointAt(const Markup& markup, float parameter) {
  // Parameter 2.25 gives segment 2 and fraction 0.25, a quarter of the way from a to b. When the
  // markup yields no such segment, its own GetPointAt decides.
  const float segment = std::floor(parameter);
  Vector3 a, b;
  if (!markup.GetSegment(static_cast<int32_t>(segment), &a, &b)) return markup.GetPointAt(parameter);
  return AddScaled(a, Sub(b, a), parameter - segment);
}

// Turns her so her up axis lies along the markup from its second point to its first.
void TurnTowardMarkup(Player& player, const Markup& markup) {
  Vector3 first, second;
  if (!markup.GetSegment(0, &first, &second)) return;
  Vector3 along = Sub(first, second);
  // Coinciding points give no direction to turn to, so she keeps her rotation.
  if (along.IsNearZero()) return;
  along.NormalizeOrZero();
  Matrix world;
  player.instance->GetWorldMatrix(world);
  const Vector3 up = {world.m[2][0], world.m[2][1], world.m[2][2], 0.0f};
  Quaternion q;
  q.FromTwoVectors(up, along);
  Matrix turn;
  turn.FromQuaternion(q);
  Euler e;
  MatrixToEuler(&e, turn, kEulerOrderDefault);
  // Squares are compared, which spares a square root and ignores the sign of the angles.
  if (e.x * e.x + e.y * e.y + e.z * e.z > kLeastMarkupTurn * kLeastMarkupTurn) player.RotateBy(e, kSourceMarkupOwner);
}

// Option 4's frame on an oriented markup: across the path side, with the up axis recomputed
// square to it; she faces away from the side.
void FaceMarkupFrame(Player& player) {
  // A level side (0, 1, 0) gives x = (1, 0, 0) and up = (0, 0, 1). A leaning side (0, 0.8, 0.6)
  // gives the same x but up = (0, -0.6, 0.8), which is why up is recomputed rather than taken as
  // kUp.
  Vector3 x = Cross(player.pathSide, kUp);
  x.NormalizeOrZero();
  Vector3 up = Cross(x, player.pathSide);
  up.NormalizeOrZero();
  player.facing.FaceDirectionWithUp(Scale(player.pathSide, -1.0f), up);
}

// Applies the orientation options in two stages, first the markup's frame or carried turn, then
// the heading along the path or away from the side. The second stage starts from the rotation the
// first one left. Options are taken by value because the mirrored case rewrites them for this call
// only.
void Orient(Player& player, Options options, const Markup& markup, const Euler& carriedTurn) {
  PathFollowServices& services = GetPathFollowServices();
  const bool oriented = (markup.flags & kOrientedMarkupFlag) != 0;
  // On an oriented markup a mirrored player trades the full orientation for the mirrored one,
  // which rules out FaceMarkupFrame and leaves just the heading part of the carried turn below.
  if (On(options, Options::kOrientToMarkup) && oriented && services.Mirrored(player)) {
    options.on[Options::kOrientToMarkup] = 0;
    options.on[Options::kMirroredOrient] = 1;
  }
  if (On(options, Options::kOrientToMarkup) && oriented && services.AcceptsForcedMovement(player)) {
    FaceMarkupFrame(player);
  } else if (On(options, Options::kOrientToMarkup) || On(options, Options::kMirroredOrient)) {
    // With both options on, kOrientToMarkup wins and the whole carried turn is applied.
    const bool headingOnly = !On(options, Options::kOrientToMarkup);
    player.RotateBy(Euler{headingOnly ? 0.0f : carriedTurn.x, headingOnly ? 0.0f : carriedTurn.y, carriedTurn.z,
                          kEulerOrderDefault},
                    kSourceMarkupOwner);
    if (oriented) player.facing.FaceDirection(Scale(player.pathSide, -1.0f));
  }
  if (On(options, Options::kHeadAlongPath)) {
    const Euler& at = player.instance->rotation;
    const float heading = HeadingOf(player.markupAttachment.direction) + player.headingOffset;
    // RotateBy takes a turn, not a target, so the current angles are subtracted: a wanted heading
    // of 1.0 at a current 0.25 turns her by 0.75, while x and y are cancelled.
    player.RotateBy(Euler{-at.x, -at.y, heading - at.z, at.order}, kSourceForces);
  } else if (On(options, Options::kFaceAwayFromSide)) {
    player.facing.FaceDirection(Scale(player.pathSide, -1.0f));
  }
}

}  // namespace path_follow

// Runs one follow step in a fixed order: carry by the markup, move along it, refresh the point and
// path vectors, place her, orient her, then update the carrier motion and hierarchy. Later steps
// read what earlier ones wrote, so reordering changes the result. Within each else-if chain the
// first option that is on wins.
void Player::ApplyPathFollowOptions(const PathFollowOptions& options) {
  namespace pf = path_follow;
  using Options = PathFollowOptions;
  Markup* current = GetCurrentMarkup();
  if (current == nullptr) {
    // Without a markup her path velocity is cleared only if neither a hierarchy parent nor a
    // linked instance remains.
    if (HierarchyParentOf(instance) == nullptr && GetLinkedInstance() == nullptr) pathVelocity = {};
    return;
  }
  PathFollowServices& services = GetPathFollowServices();
  // Taken before anything can move her, so the hierarchy update at the end covers the whole step.
  const Vector3 start = instance->position;
  Vector3 displacement, carriedPosition;
  Euler carriedTurn;
  // Comes first because the snap needs the carried position and Orient needs the carried turn.
  FollowMovingMarkup(current, &displacement, &carriedPosition, &carriedTurn);

  const float speed = GetPlayerNetwork().IsOffline() ? 0.0f : services.PathSpeed(*this);
  const Vector3 step = speed != 0.0f
                           ? pf::Scale(markupAttachment.direction, MarkupServicesSlot().Get().FrameTimeScale() * speed)
                           : Vector3{};
  const bool transfer = pf::On(options, Options::kMoveTransfer);
  const bool inset = pf::On(options, Options::kMoveInset);
  if (pf::On(options, Options::kMoveByCollisionOffset)) {
    const CollideComponent* collide = FindCollideComponent(instance);
    // Without a collide component the displacement is zero, but the transfer and inset options are
    // still passed on.
    MoveAlongMarkup(current, transfer, inset, nullptr, collide != nullptr ? collide->accumulatedOffset : Vector3{});
  } else if (pf::On(options, Options::kMoveByMarkupPoint)) {
    // The displacement runs from the markup's point at her parameter to her pivot, or to her
    // position when no pivot is found.
    MoveAlongMarkup(current, transfer, inset, nullptr,
                    pf::Sub(pf::PivotOrPosition(*this), pf::PointAt(*current, markupAttachment.parameter)));
  } else if (pf::On(options, Options::kMoveByStep)) {
    MoveAlongMarkup(current, transfer, inset, nullptr, step);
  }
  // The moves above may have changed the parameter, so the point is worked out again before the
  // offset placement uses it. Without a target the old point stays.
  if (const Markup* target = GetTarget()) markupAttachment.point = pf::PointAt(*target, markupAttachment.parameter);

  // Has to precede Orient, which faces her by pathSide and heads her along the direction.
  if (pf::On(options, Options::kRefreshPathVectors)) {
    const int32_t segment = static_cast<int32_t>(std::floor(markupAttachment.parameter));
    pathSide = GetMarkupFacing(*instance, current, segment, instance->position);
    markupAttachment.direction = GetMarkupSegmentDirection(*instance, current, markupAttachment.parameter);
  }

  if (pf::On(options, Options::kMoveByOffset)) {
    Matrix frame;
    frame.FromEuler(instance->rotation);
    // The offset is in her own frame and is turned by her rotation as it stands before Orient
    // runs.
    const Vector3 offset = TransformVector(secondPathOffset, frame);
    // Moves her by the gap between goal and pivot: a goal at x = 11 with the pivot at 10.5 moves
    // her 0.5, so repeating it once she is there adds nothing.
    pf::MoveOnPath(*this, pf::Sub(pf::AddScaled(markupAttachment.point, offset, 1.0f), pf::PivotOrPosition(*this)),
                   kSourceForces);
  } else if (pf::On(options, Options::kSnapToAttachOrigin)) {
    Vector3 scratch;
    pf::MoveOnPath(*this, pf::Sub(GetMarkupAttachOrigin(&scratch), instance->position), kSourceForces);
  } else if (pf::On(options, Options::kSnapToPoint)) {
    const Vector3 snap = pf::Sub(carriedPosition, instance->position);
    // A snap that counts as zero neither moves her nor reaches TakeSnap.
    if (!snap.IsNearZero()) {
      pf::MoveOnPath(*this, snap, kSourceMarkupOwner);
      services.TakeSnap(*this, snap);
    }
  }
  if (pf::On(options, Options::kInAirVelocity)) pf::MoveOnPath(*this, services.InAirVelocity(*this), kSourceForces);

  pf::Orient(*this, options, *current, carriedTurn);
  if (pf::On(options, Options::kFaceMarkup)) pf::TurnTowardMarkup(*this, *current);
  float alignment = 0.0f;
  // The service is asked only when both the option and the markup's flag are set; if it declines,
  // both offsets keep their x. The offset placement has already run, so a new secondPathOffset.x
  // takes effect there on the next call.
  if (pf::On(options, Options::kClimbAlign) && (current->flags & pf::kClimbAlignMarkupFlag) != 0 &&
      services.ClimbAlignment(*this, *current, &alignment)) {
    pathOffset.x = alignment;
    secondPathOffset.x = alignment;
  }
  UpdateCarrierMotion(current);
  MoveAttachedHierarchy(start);
}

ServiceSlot<PathFollowServices>& PathFollowServicesSlot() {
  // Declared before the slot that is built on it; function statics are destroyed in reverse order,
  // so it also outlives the slot.
  static LeastPathFollowServices least;
  static ServiceSlot<PathFollowServices> slot(least);
  return slot;
}

}  // namespace zyn
