// The markup angles and distances of the player's animation graph: how the segment she holds
// (or is about to hold) turns and tilts against her, and how far the attach point, the
// candidate point and the target node lie from her and from each other.
#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/handlers/markup/LedgeSegments.h"
#include "game/player/handlers/graph/PlayerGraphNames.h"
#include "game/player/handlers/graph/PlayerGraphValueGetters.h"
#include "game/player/statecontrol/PlayerAnimationVariables.h"
#include "game/player/traversal/air/InAirFlight.h"

namespace zyn {

namespace markup_getters {

constexpr float kGraphDegreesPerRadian = 57.295776f;
/// Markup flags: the ledge kind, the balance-beam kind, the zipline kind.
constexpr uint32_t kLedgeFlag = 0x40000000u;
constexpr uint32_t kBeamFlag = 0x10000u;
constexpr uint32_t kZiplineFlag = 0x1000000u;
/// A near-vertical segment seen end-on reads a right angle.
constexpr float kSteepSegment = 0.99f;
constexpr float kEndOn = 0.01f;
constexpr float kRightAngleDegrees = 90.0f;
const Vector3 kUp = {0.0f, 0.0f, 1.0f, 0.0f};

/// An angle above pi/2 less pi, below -pi/2 plus pi.
float Fold(float a) {
  if (a > kHalfPi) return a - kPi;
  if (a < -kHalfPi) return a + kPi;
  return a;
}

/// -(d x up): the direction a ledge segment faces.
Vector3 AcrossSegment(const Vector3& d) { return activity::Negate(Cross(d, kUp)); }

/// Her axes turned by her heading: forward, right and the local x axis.
struct HeadingAxes {
  Vector3 forward, right, x;
};

HeadingAxes AxesOf(float heading) {
  const Quaternion turn = Quaternion::FromAxisAngle(kUp, heading);
  return {QuaternionRotate(turn, {0.0f, -1.0f, 0.0f, 0.0f}), QuaternionRotate(turn, {-1.0f, 0.0f, 0.0f, 0.0f}),
          QuaternionRotate(turn, {1.0f, 0.0f, 0.0f, 0.0f})};
}

/// How far an owner-relative markup's owner leans along a horizontal direction: the owner's
/// up axis off vertical, times the cosine between its horizontal part and the direction's.
float OwnerTiltAlong(const Markup& markup, const Vector3& direction) {
  if (markup.attached == 0 || markup.owner == nullptr) return 0.0f;
  Matrix world;
  markup.owner->GetWorldMatrix(world);
  const Vector3 up = {world.m[2][0], world.m[2][1], world.m[2][2], 0.0f};
  const Vector3 upFlat = {up.x, up.y, 0.0f, 0.0f};
  const Vector3 dirFlat = {direction.x, direction.y, 0.0f, 0.0f};
  if (upFlat.IsNearZero() || dirFlat.IsNearZero()) return 0.0f;
  const float cosine = Dot3(upFlat, dirFlat) / (upFlat.LengthXY() * dirFlat.LengthXY());
  return SafeAcos(up.z) * cosine;
}

/// The markup records the values read: her target T, the candidate C with its live markup,
/// the committed record R and her segment direction d.
struct MarkupScene {
  Player& player;
  const Instance& owner;
  Markup* target;
  Markup* candidate;
  Vector3 d;
  HeadingAxes axes;
};

float FacingDifference(MarkupScene& s, bool dynamic) {
  TraversalTargetRecord& committed = s.player.graphInputs.committedTarget;
  const float heading = s.owner.rotation.z;
  const Markup* last = s.player.lastAttachedMarkup;
  float h = heading;
  const Markup* f = nullptr;
  if (s.target != nullptr && (s.target->flags & kLedgeFlag) != 0 && last != nullptr && (last->flags & kBeamFlag) != 0) {
    f = s.target;
  } else if (s.target != nullptr) {
    h = committed.commitHeading;
    f = s.target;
  } else if (s.candidate != nullptr) {
    h = s.player.candidateTarget.commitHeading;
    f = s.candidate;
  }
  if (dynamic) {
    h = heading;
    if (s.target != nullptr) committed.commitHeading = heading;
  }
  if (s.d.IsNearZero()) return 0.0f;
  if (f == nullptr || (f->flags & kLedgeFlag) == 0) return Fold(WrapAnglePi(HeadingOf(s.d) - h)) * kGraphDegreesPerRadian;
  return WrapAnglePi(HeadingOf(AcrossSegment(s.d)) - h) * kGraphDegreesPerRadian;
}

float JumpDirectionDifference(const MarkupScene& s) {
  const Markup* m = s.target != nullptr ? s.target : s.candidate;
  Vector3 g = {};
  if (s.target != nullptr) {
    g = s.player.graphInputs.committedTarget.worldVelocity;
  } else if (s.candidate != nullptr) {
    g = s.player.candidateTarget.worldVelocity;
  }
  g.z = 0.0f;
  if (m == nullptr || s.d.IsNearZero() || g.IsNearZero()) return 0.0f;
  float angle = 0.0f;
  if ((m->flags & kLedgeFlag) != 0) {
    angle = WrapAnglePi(HeadingOf(AcrossSegment(s.d)) - HeadingOf(g));
  } else if ((m->flags & kZiplineFlag) == 0) {
    angle = Fold(WrapAnglePi(HeadingOf(s.d) - HeadingOf(g)));
  } else {
    angle = WrapAnglePi(HeadingOf(s.d) - HeadingOf(g));
    if (s.d.z < 0.0f) angle = -angle;
  }
  return angle * kGraphDegreesPerRadian;
}

float AttachedAngle(const MarkupScene& s, const Vector3& axis) {
  if (s.d.IsNearZero()) return 0.0f;
  Vector3 flat = {s.d.x, s.d.y, 0.0f, 0.0f};
  flat.NormalizeOrZero();
  const float o = Dot3(axis, flat);
  if (s.d.z > kSteepSegment && o < kEndOn) return kRightAngleDegrees;
  return -SafeAsin(s.d.z) * o * kGraphDegreesPerRadian;
}

float AttachedTilt(const MarkupScene& s, const Vector3& axis) {
  const Markup* m = s.target != nullptr ? s.target : s.candidate;
  return m != nullptr ? OwnerTiltAlong(*m, axis) * kGraphDegreesPerRadian : 0.0f;
}

float Elevation(const MarkupScene& s) {
  if (s.d.IsNearZero()) return 0.0f;
  Vector3 unit = s.d;
  unit.NormalizeOrZero();
  return std::fabs(SafeAsin(unit.z)) * kGraphDegreesPerRadian;
}

}  // namespace markup_getters

namespace PlayerVars {

float GetMarkupValue(void* data) {
  static GraphNames names({"markup_jumptarget_timetoattach", "markup_facing_zrotdiff", "markup_facing_zrotdiff_dynamic",
                           "markup_jumpdir_zrotdiff", "markup_attachedanglefb", "markup_attachedanglelr",
                           "markup_attachedtiltfb", "markup_attachedtiltlr", "markup_attachedelevationangle",
                           "markup_to_tnode_deltaxy", "markup_to_tnode_forward", "markup_to_tnode_right",
                           "markup_to_markup_deltaz", "markup_to_markup_absdeltaxy", "markup_to_markup_deltaright",
                           "markup_to_markup_deltaforward"});
  const auto* context = static_cast<const PlayerVariableContext*>(data);
  Player* player = context != nullptr ? Player::Of(context->instance) : nullptr;
  const int32_t index = player != nullptr ? names.IndexOf(context->symbol) : -1;
  if (index < 0) return 0.0f;
  const Instance& owner = *player->instance;
  markup_getters::MarkupScene s{*player, owner, player->GetTarget(), LiveCandidateMarkup(*player), Ledge::GetSegmentDirection(*player),
                markup_getters::AxesOf(owner.rotation.z)};
  const Vector3& position = owner.position;
  const Vector3& attach = player->attachPoint;
  const Vector3& candidatePoint = player->candidateTarget.point;
  switch (index) {
    case 0: return player->candidateTarget.flightTime;
    case 1: return markup_getters::FacingDifference(s, false);
    case 2: return markup_getters::FacingDifference(s, true);
    case 3: return markup_getters::JumpDirectionDifference(s);
    case 4: return markup_getters::AttachedAngle(s, s.axes.forward);
    case 5: return markup_getters::AttachedAngle(s, s.axes.x);
    case 6: return markup_getters::AttachedTilt(s, s.axes.forward);
    case 7: return markup_getters::AttachedTilt(s, s.axes.x);
    case 8: return markup_getters::Elevation(s);
    case 9: case 10: case 11: {
      const Vector3& node = s.target != nullptr ? attach : (s.candidate != nullptr ? candidatePoint : position);
      const Vector3 delta = activity::Sub(node, position);
      if (index == 9) return delta.LengthXY();
      return Dot3(index == 10 ? s.axes.forward : s.axes.right, delta);
    }
    case 12: return std::fabs(candidatePoint.z - attach.z);
    case 13: return activity::Sub(candidatePoint, attach).LengthXY();
    default: {
      const Vector3& a = s.candidate != nullptr ? candidatePoint : position;
      const Vector3& b = s.target != nullptr ? attach : position;
      return Dot3(index == 14 ? s.axes.right : s.axes.forward, activity::Sub(a, b));
    }
  }
}

}  // namespace PlayerVars

}  // namespace zyn
