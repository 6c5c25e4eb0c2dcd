// The heading a prediction request asks for, the trajectory solves, and the launch towards a
// chosen contact.

#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/world/markup/Markup.h"
#include "game/player/markup/MarkupLink.h"
#include "game/player/traversal/search/SearchMath.h"
#include "game/player/traversal/TraversalHost.h"
#include "game/player/traversal/search/TraversalSearch.h"

namespace zyn {

namespace traversal_launch {

using namespace search_math;

// Half the width of the two side sectors in kind 11, so a stick within 45 degrees of either side
// direction snaps to it.
constexpr float kQuarterPi = kPi * 0.25f;
constexpr float kDegrees = kPi / 180.0f;
// Compared with squared speeds, so a markup moving at 0.1 units per second or slower counts as
// standing still.
constexpr float kStillMarkupSquared = 0.01f;
constexpr float kLowestRise = 0.1f;

// Turns a request kind into a heading in radians. Kinds 1 to 4 are quarter turns from the
// character's own heading, 5 to 8 the same turns from the stick's. Kinds 9 and 10 use the stick,
// falling back to behind or ahead of her when it is at rest. Sums are mostly left unwrapped,
// because PredictHeading wraps the final value.
float BaseHeading(Instance& character, const MarkupLink* link, int32_t kind) {
  TraversalHost& host = GetTraversalHost();
  const float h0 = character.rotation.z;
  const TraversalSticks sticks = host.Sticks(character);
  const float hs = sticks.stickHeading;
  const bool stick = sticks.magnitude != 0.0f;
  TraversalTarget target;
  const bool hasTarget = host.Target(character, &target);
  const Vector3& n = target.attachNormal;
  switch (kind) {
    case 1: return h0;
    case 2: return h0 + kHalfPi;
    case 3: return h0 - kHalfPi;
    case 4: return h0 + kPi;
    case 5: return hs;
    case 6: return hs + kHalfPi;
    case 7: return hs - kHalfPi;
    case 8: return hs + kPi;
    case 9: return stick ? hs : h0 + kPi;
    case 10: return stick ? hs : h0;
    case 11: {
      // The heading into the surface, opposite to the attach normal. A stick pointing roughly
      // along the surface picks that side; any other stick, or none, gives hn + kPi, straight away
      // from the surface.
      const float hn = HeadingOf(Scale(n, -1.0f));
      if (!stick) return hn + kPi;
      if (std::fabs(WrapAnglePi(hn + kHalfPi - hs)) < kQuarterPi) return hn + kHalfPi;
      if (std::fabs(WrapAnglePi(hn - kHalfPi - hs)) < kQuarterPi) return hn - kHalfPi;
      return hn + kPi;
    }
    case 12: return link != nullptr ? link->heading : 0.0f;
    case 13: return link != nullptr && host.LinkedInstanceValid(*link) ? h0 : hs;
    case 14: case 15: case 16: case 17: {
      if (!hasTarget && !host.HasPendingMarkup(character)) return h0;
      // Indexed by kind - 14: kind 14 is the normal's own heading, 15 a quarter turn on, 16 its
      // opposite, 17 a quarter turn back.
      const float turns[] = {0.0f, kHalfPi, kPi, -kHalfPi};
      return WrapAnglePi(HeadingOf(n) + turns[kind - 14]);
    }
    case 18: return 0.0f;
    case 19: {
      Vector3 r = Flat(host.StoredReferenceDirection(character));
      if (r.HasLengthXY()) r.NormalizeXYOrZero();
      return HeadingOf(r);
    }
    default:
      return link != nullptr ? host.LinkHeading(character, *link) : h0;
  }
}

}  // namespace traversal_launch

float MarkupPrediction::PredictHeading(Instance& character, const MarkupLink* link, int32_t kind, float a, float b,
                                       float c) {
  using namespace traversal_launch;
  const float h0 = character.rotation.z;
  float h = BaseHeading(character, link, kind);
  // The tolerances come in degrees and 0 switches one off. With a = 10, a heading 8 degrees off
  // her own becomes exactly her own.
  if (a > 0.0f && std::fabs(WrapAnglePi(h - h0)) <= a * kDegrees) h = h0;
  if (b > 0.0f) {
    // One distance serves both sides, since a heading near the opposite side lies almost kPi from
    // this one. With b = 20, a heading 80 degrees to the minus side gives d = 170, which is at
    // least 160, so it snaps to h0 - kHalfPi.
    const float d = std::fabs(WrapAnglePi(h - (h0 + kHalfPi)));
    if (d <= b * kDegrees) {
      h = h0 + kHalfPi;
    } else if (d >= kPi - b * kDegrees) {
      h = h0 - kHalfPi;
    }
  }
  if (c > 0.0f && std::fabs(WrapAnglePi(h - (h0 + kPi))) <= a * kDegrees) h = h0 + kPi;
  return WrapAngleTwoPi(h);
}

// Solves d.z = s * t + g * t * t / 2 for the time, with g negative for a downward pull, then
// spreads d.x and d.y evenly over it. Only the z of the current velocity matters. On false,
// velocity and time keep their values.
bool Trajectory::SolveFlightTime(Vector3& velocity, float& time, const Vector3& current, const Vector3& d, float g,
                                 bool preferUpward, float minimumTime) {
  using namespace traversal_launch;
  // Read before velocity is written, because LaunchTowardContact passes the same vector for both.
  float s = current.z;
  // For a level target the earlier crossing is the launch itself at time 0, so only the later one
  // is used, and a small upward speed guarantees a flight of some length.
  if (d.z == 0.0f) {
    preferUpward = false;
    if (s <= kLowestRise) s = kLowestRise;
  }
  float r;
  // Too slow to rise to d.z, so the speed is raised until the target is the top of the arc. With g
  // = -10, d.z = 5 and s = 0, s becomes 10 and t = 1.
  if (-2.0f * g * d.z > s * s) {
    s = std::sqrt(-2.0f * g * d.z);
    r = 0.0f;
  } else {
    r = std::sqrt(s * s + 2.0f * g * d.z);
  }
  float t = (-s - r) / g;
  // The crossing on the way up. With g = -10, d.z = 5 and s = 15, r is about 11.18, giving 0.38
  // instead of the later 2.62.
  if (preferUpward && r < s) t = (r - s) / g;
  if (!(t > 0.0f)) return false;
  if (t <= minimumTime) {
    t = minimumTime;
    // The longer time needs a new vertical speed, or the arc would miss d.z.
    s = d.z / minimumTime - minimumTime * g / 2.0f;
  }
  velocity = V(d.x / t, d.y / t, s);
  time = t;
  return true;
}

void Trajectory::VelocityForTime(Vector3& velocity, float t, const Vector3& d, float gravity) {
  using namespace traversal_launch;
  velocity = V(d.x / t, d.y / t, (d.z - t * t * gravity / 2.0f) / t);
}

void Trajectory::VelocityForRatio(Vector3& out, float& ratio, const Vector3& a, const Vector3& b) {
  using namespace traversal_launch;
  // The ratio is also the time needed to cover b at speed |a|: lengths 4 and 12 give 3, and out
  // keeps length 4 along b. It is computed before out is written, as out may be a itself.
  ratio = b.Length() / a.Length();
  out = Scale(b, 1.0f / ratio);
}

Vector3 Trajectory::Divide(const Vector3& displacement, float t) {
  using namespace traversal_launch;
  return Scale(displacement, 1.0f / t);
}

bool Trajectory::SpeedAboveLimit(Instance& player, const TraversalLaunchSettings& settings, const Vector3& v,
                                 const Markup& markup) {
  using namespace traversal_launch;
  return !GetTraversalHost().SpeedLimitExcluded(player, markup) && settings.speedLimit > v.LengthXY();
}

void TraversalSearch::LaunchTowardContact(Instance& character, Contact& contact, const Vector3& start,
                                          const Vector3& offset, const TraversalLaunchSettings& settings) {
  using namespace traversal_launch;
  if (contact.markup == nullptr) return;
  TraversalHost& host = GetTraversalHost();
  Vector3 v = contact.path.velocity;
  if (!settings.aim.IsNearZero()) v = Add(settings.aim, offset);
  const Vector3 dir = FastUnitOr(DirectionFromHeading(contact.heading), V(0.0f, -1.0f, 0.0f));
  const Vector3 attach =
      host.ComputeAttachPoint(character, contact.parameter, contact.point, *contact.markup, dir, contact.cls);
  const Vector3 disp = Sub(Add(attach, contact.markupShift), start);
  float t = contact.time;
  // Without kSolve or a positive time, the velocity stays as chosen above and the time is only
  // raised to the minimum.
  if ((settings.flags & TraversalLaunchSettings::kSolve) != 0 && t > 0.0f) {
    if ((settings.flags & TraversalLaunchSettings::kAimSpeed) != 0) {
      // A still markup lets the time follow from the aim's speed; a moving one keeps the predicted
      // time and the velocity adapts to it.
      if (contact.markup->velocity.LengthSquared() <= kStillMarkupSquared && v.Length() > 0.0f) {
        Trajectory::VelocityForRatio(v, t, v, disp);
      } else {
        v = Trajectory::Divide(disp, t);
      }
    } else if (host.MarkupPointVelocity(*contact.markup, contact.point).LengthSquared() <= kStillMarkupSquared) {
      Trajectory::SolveFlightTime(v, t, v, disp, host.Gravity(),
                                  Trajectory::SpeedAboveLimit(character, settings, disp, *contact.markup),
                                  settings.minimumTime);
    } else {
      Trajectory::VelocityForTime(v, t, disp, host.Gravity());
    }
  }
  if (t < settings.minimumTime) t = settings.minimumTime;
  // Swaps the old flight time for the new within the total, so it must run before contact.time
  // changes. A reach time of 1.5 with flight 0.5 becoming 0.8 gives 1.8.
  contact.reachTime = contact.reachTime - contact.time + t;
  contact.time = t;
  contact.launchPath.start = start;
  contact.launchPath.velocity = v;
  contact.launchPath.gravity = contact.path.gravity;
  contact.launchPath.duration = t;
}

}  // namespace zyn
