// The attached-markup facings (entries 116-118): while she hangs on, holds or moves along
// her target markup, she faces its surface, along or across it by her input, or along it on
// the side she already turns to.

#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/activities/movement/PlayerTurn.h"
#include "game/player/activities/movement/TurningActivities.h"
#include "game/player/services/input/PlayerControlState.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace attached_markup {

using namespace activity;

/// Entries: face along or against the attach normal (144) or direction (145); choose the
/// parallel side by the slope (340).
constexpr int16_t kOrthoNormal = 144, kOrthoDirection = 145, kParallelBySlope = 340;
/// Target markup flags: the attach direction replaces the normal; a corner.
constexpr uint32_t kNormalIsDirection = 0x1000000;
constexpr uint32_t kCorner = 0x10000;
/// Below this stick magnitude Parallel takes her body's motion instead of the input.
constexpr float kParallelStickFloor = 0.1f;
/// Sectors of StateControl::ClassifyHeading.
constexpr uint32_t kFront = 1, kBack = 2, kLeft = 4, kRight = 8;
constexpr int32_t kSideAlong = 1, kSideAgainst = 2;

// The control of entry 182 when the stick is pushed, else her heading's direction.
Vector3 InputDirection(const StateControl* ctx) {
  const Instance& owner = *ctx->owner;
  if (ReadControl(owner, kControlStickMagnitude).value != 0.0f) {
    return ReadControl(owner, PlayerTurn::BoundControl(ctx)).direction;
  }
  return DirectionFromHeading(owner.rotation.z);
}

void FaceSide(Player& player, bool along) {
  const Vector3& a = player.attachDirection;
  player.facing.FaceDirection(along ? a : Negate(a));
}

}  // namespace attached_markup


// The turn is set up first, then Update runs at once, so that she can get her facing target on
// entering and not only a frame later.
void AttachedMarkup_Normal_Enter(StateControl* ctx) {
  using namespace attached_markup;
  PlayerTurn::SetUp(ctx, "AttachedMarkup_Normal");
  AttachedMarkup_Normal_Update(ctx);
}

void AttachedMarkup_Normal_Update(StateControl* ctx) {
  using namespace attached_markup;
  Player* player = PlayerOf(ctx);
  if (player == nullptr || !PlayerTurn::CanTurn(ctx)) return;
  PlayerTurn::ApplyTurnRate(ctx);
  // The normal is negated because she looks against it, towards the surface.
  player->facing.FaceDirection(Negate(player->locomotion.attachNormal));
}

void AttachedMarkup_Ortho_Enter(StateControl* ctx) {
  using namespace attached_markup;
  PlayerTurn::SetUp(ctx, "AttachedMarkup_Ortho");
  AttachedMarkup_Ortho_Update(ctx);
}

void AttachedMarkup_Ortho_Update(StateControl* ctx) {
  using namespace attached_markup;
  Player* player = PlayerOf(ctx);
  if (player == nullptr || !PlayerTurn::CanTurn(ctx)) return;
  PlayerTurn::ApplyTurnRate(ctx);
  Vector3 a = player->attachDirection;
  Vector3 b = Negate(a);
  Vector3 n = player->locomotion.attachNormal;
  const Markup* target = TargetMarkup(*player);
  const uint32_t flags = target != nullptr ? target->flags : 0;
  if ((flags & kNormalIsDirection) != 0) n = a;
  // The corner case comes last and overwrites all three directions, so it wins when both flags are
  // set.
  if ((flags & kCorner) != 0) {
    const float first = ctx->work.activity.cornerHeadings[0], second = ctx->work.activity.cornerHeadings[1];
    a = DirectionFromHeading(first);
    b = DirectionFromHeading(second);
    const float mid = WrapAnglePi((first + second) * 0.5f);
    n = DirectionFromHeading(mid);
    // Keeps n on the negative-angle side of a, the side that kRight takes below. With corner
    // headings 0 and 1, mid is 0.5, a positive turn from a, so n is reversed; with 1 and 0 the
    // turn is -0.5 and n stays.
    if (WrapAnglePi(mid - first) > 0.0f) n = Negate(n);
  }
  const Vector3 input = InputDirection(ctx);
  Vector3 result = {};
  // Entry 145 is tested before 144 and wins when both are set. In either branch an input exactly
  // square to the axis keeps the unreversed direction.
  if (ReadBool(ctx, kOrthoDirection, false)) {
    result = Dot3(input, b) > Dot3(input, a) ? b : a;
  } else if (ReadBool(ctx, kOrthoNormal, false)) {
    result = Dot3(input, n) < 0.0f ? Negate(n) : n;
  } else {
    const float m = WrapAnglePi(HeadingOf(input) - HeadingOf(a));
    switch (StateControl::ClassifyHeading(ctx, m)) {
      case kFront: result = a; break;
      case kBack: result = b; break;
      case kLeft: result = Negate(n); break;
      case kRight: result = n; break;
      default: break;
    }
  }
  // A heading in none of the four sectors leaves the result zero, which names no direction, so her
  // earlier facing target stays.
  if (!result.IsNearZero()) player->facing.FaceDirection(result);
}

// Decides which way along the markup she faces and stores it as a side and an angle offset. The
// slope, her motion or the input only supplies a vector v, of which just the sign against the
// attach direction counts. Without a target the stored side and offset stay as they were.
void AttachedMarkup_Parallel_Enter(StateControl* ctx) {
  using namespace attached_markup;
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  PlayerTurn::SetUp(ctx, "AttachedMarkup_Parallel");
  const Markup* target = TargetMarkup(*player);
  if (target == nullptr) return;
  const Instance& owner = *ctx->owner;
  Vector3 v = {};
  if (ReadBool(ctx, kParallelBySlope, false)) {
    Vector3 first, second;
    // The whole part of the attach parameter is the segment's index, so 2.7 looks at segment 2. v
    // then points to the lower end; level ends give her heading, and a failed lookup leaves v zero
    // for the fallback below.
    if (target->GetSegment(static_cast<int32_t>(std::floor(player->attachParameter)), &first, &second)) {
      if (first.z < second.z) v = Sub(first, second);
      else if (second.z < first.z) v = Sub(second, first);
      else v = DirectionFromHeading(owner.rotation.z);
    }
    v = NormalOrZero(v);
  } else if (ReadControl(owner, kControlStickMagnitude).value < kParallelStickFloor) {
    v = player->forceTable.GetBodyVelocity(PlayerForceTable::kFrameWorld);
    v.z = 0.0f;
    // Horizontal motion of length 1 or less counts as none, so that a slight drift does not choose
    // the side.
    v = v.LengthSquared() > 1.0f ? NormalOrZero(v) : Vector3{};
  } else {
    v = InputDirection(ctx);
  }
  if (v.IsZero()) v = DirectionFromHeading(owner.rotation.z);
  // A v square to the markup gives 0 and counts as along, so one of the two sides always results.
  const bool along = Dot3(player->attachDirection, v) >= 0.0f;
  FaceSide(*player, along);
  player->locomotion.attachedSide = along ? kSideAlong : kSideAgainst;
  player->locomotion.facingOffset = along ? 0.0f : zyn::kPi;
}

void AttachedMarkup_Parallel_Update(StateControl* ctx) {
  using namespace attached_markup;
  Player* player = PlayerOf(ctx);
  if (player == nullptr || !PlayerTurn::CanTurn(ctx)) return;
  // The direction she was already asked to face (forward is minus Y) is snapped to the nearer side
  // of the current attach direction. She thus keeps her side while the markup bends, as long as it
  // turns less than a right angle between updates; the input is not read.
  const Matrix o = player->facing.GetTargetOrientation(*ctx->owner);
  const Vector3 asked = {-o.m[1][0], -o.m[1][1], -o.m[1][2], 0.0f};
  FaceSide(*player, Dot3(asked, player->attachDirection) >= 0.0f);
}

}  // namespace zyn
