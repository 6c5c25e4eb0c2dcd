/*
 * Builds the flat patches that a jump arc is tested against and judges the resulting candidates by
 * reach, height, facing and approach side. The functions keep no state of their own: profile,
 * query, arc and candidate come in as arguments, and the questions that depend on game rules go to
 * the shared JumpSearchRules object. ValidateSurfaceJumpCandidate chains the height, apex and
 * facing tests and writes its target only after the last of them has passed. The remaining
 * functions do not depend on each other's results, so a caller may combine them in whatever order
 * it needs.
 */
#include "game/player/traversal/search/ReachTests.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/world/markup/Markup.h"
#include "engine/world/markup/MarkupManager.h"
#include "game/player/traversal/search/JumpSearchRecords.h"
#include "game/player/traversal/search/JumpSearchRules.h"
#include "game/player/traversal/search/MarkupJumpProfile.h"
#include "game/player/traversal/markup/MarkupOperations.h"
#include "game/player/traversal/markup/MarkupTypes.h"
#include "game/player/traversal/search/SearchMath.h"

namespace zyn {

namespace reach_tests {

using namespace search_math;

// Clears bits 0 to 12 except bit 4, which stays because 0x10 is itself one of the kinds
// CheckApproachSide tells apart.
constexpr uint32_t kKindIgnoredBits = 0x1FEF;
constexpr uint32_t kBoxMarkupFlag = 0x100000;
constexpr uint32_t kLevelSlideFlag = 0x1000000;
constexpr uint32_t kLowestKeyBits = 0xFFFF;
constexpr float kSmallestMarginFraction = 0.001f;
constexpr float kLargestMarginFraction = 0.5f;
constexpr float kSmallestBoxExtent = 1.0f;
constexpr float kLedgeApproachLimit = 0.2617994f;      // 15 degrees
constexpr float kFastLedgeApproachLimit = 0.5235988f;  // 30 degrees, for approach speeds above 1
constexpr float kUprightApproachLimit = 0.1f;

const Vector3 kUp = {0.0f, 0.0f, 1.0f, 0.0f};

// Row 1 of the world matrix serves as forward. It tilts with the instance and keeps any scale of
// the matrix, so GetGrabOffset normalises it before use.
Vector3 ForwardAxis(const Instance& instance) {
  Matrix world;
  instance.GetWorldMatrix(world);
  return V(world.m[1][0], world.m[1][1], world.m[1][2]);
}

Vector3 FlatUnit(const Vector3& v) {
  Vector3 f = Flat(v);
  f.NormalizeXYOrZero();
  f.z = 0.0f;
  return f;
}

// The result equals a case label only if a single kind bit is left. Flags 0x2005 reduce to 0x2000,
// but 0xA000 keeps two bits, matches no case and is refused.
uint32_t KindOf(const Markup& markup) { return markup.flags & ~kKindIgnoredBits; }

}  // namespace reach_tests

Vector3 GetGrabOffset(const Instance& instance, const JumpDefinition& definition, const JumpGrabOffset& entry) {
  using namespace reach_tests;
  // Entries are stored relative to the definition's base: entry.forward 30 with forwardBase 10
  // moves 20 along the forward axis. The vertical part is added on world z, even when the forward
  // axis is tilted.
  Vector3 out = Scale(search_math::FastUnitOr(ForwardAxis(instance), {}), entry.forward - definition.forwardBase);
  out.z += entry.vertical - definition.verticalBase;
  return out;
}

Vector3 GetGrabOffsetForProfile(const Instance& instance, const MarkupJumpProfile& profile,
                                const JumpDefinition& definition, int32_t index) {
  using namespace reach_tests;
  // The index is checked against the profile's count before the id table is read, so an index of
  // -1 simply yields no offset.
  if (index < 0 || index >= profile.grabOffsetCount || profile.grabOffsetIds.Get() == nullptr) return {};
  const int32_t id = profile.grabOffsetIds.Get()[index];
  for (uint32_t i = 0; i < definition.grabOffsetCount; ++i)
    if (definition.grabOffsets[i].id == id) return GetGrabOffset(instance, definition, definition.grabOffsets[i]);
  // An unknown id gives the same zero vector as a real zero offset; callers cannot tell the two
  // apart.
  return {};
}

bool CollectMarkupHit(uint32_t key, Array<MarkupSegmentHit>& list) {
  using namespace reach_tests;
  const MarkupManager* manager = GetMarkupManager();
  Markup* markup = manager != nullptr ? manager->GetMarkup(key & kLowestKeyBits) : nullptr;
  // A key of 0x00030012 names markup 0x12 and segment 3. Keys whose markup cannot be found are
  // dropped here, so entries in the list have a non-null markup.
  if (markup != nullptr && (markup->flags & kBoxMarkupFlag) == 0)
    list.PushBack({markup, static_cast<int32_t>(key >> 16)});
  return false;
}

void BuildMarkupPatch(const Markup& markup, MarkupPatch* out) {
  using namespace reach_tests;
  const Vector3 n = search_math::FastUnitOr(markup.GetNormal(0), {});
  // For a wall this is the horizontal direction within its plane. For a floor or ceiling the
  // normal is parallel to up and the product vanishes, so the first segment supplies the direction
  // instead.
  Vector3 t = Cross(kUp, n);
  if (t.IsNearZero()) {
    Vector3 a, b;
    if (markup.GetSegment(0, &a, &b)) t = Sub(b, a);
  }
  t = search_math::FastUnitOr(t, {});
  const Vector3 u = search_math::FastUnitOr(Cross(n, t), {});
  const Vector3 p0 = markup.GetWorldPoint(0);
  float minT = 0.0f, maxT = 0.0f, minU = 0.0f, maxU = 0.0f;
  // The loop includes segmentCount because n segments have n + 1 points. Point 0 is the origin of
  // the measurement, which is why the extents may start at zero.
  for (int32_t i = 1; i <= markup.segmentCount; ++i) {
    const Vector3 d = RemoveAlong(Sub(markup.GetWorldPoint(i), p0), n);
    const float alongT = Dot3(d, t);
    const float alongU = Dot3(d, u);
    minT = std::min(minT, alongT);
    maxT = std::max(maxT, alongT);
    minU = std::min(minU, alongU);
    maxU = std::max(maxU, alongU);
  }
  // The patch is the bounding rectangle of the points, so it can cover more than their outline. If
  // the points reach from -2 to 5 along t, the corner moves back by 2 and edgeB becomes 7 long.
  out->origin = Add(Add(p0, Scale(u, minU)), Scale(t, minT));
  out->edgeA = Scale(u, maxU - minU);
  out->edgeB = Scale(t, maxT - minT);
  out->normal = n;
}

void BuildMarkupBoxPatch(const Markup& markup, const JumpArc& arc, MarkupPatch* out) {
  using namespace reach_tests;
  Vector3 a = {}, b = {};
  markup.GetSegment(0, &a, &b);
  // f runs along the segment, m is horizontal and square to it, and v is the patch normal. For a
  // segment along +x, m is -y and v is -z, so the normal of a level segment points down.
  const Vector3 f = search_math::FastUnitOr(Sub(b, a), {});
  const Vector3 m = search_math::FastUnitOr(Cross(f, kUp), {});
  const Vector3 v = search_math::FastUnitOr(Cross(f, m), {});
  // Including both ends of the flight stretches the patch along the whole jump, not just along the
  // segment.
  const Vector3 measured[] = {b, arc.start, ArcPosition(arc, arc.duration)};
  float minF = 0.0f, maxF = 0.0f, minM = 0.0f, maxM = 0.0f;
  for (const Vector3& p : measured) {
    const Vector3 d = RemoveAlong(Sub(p, a), v);
    minF = std::min(minF, Dot3(d, f));
    maxF = std::max(maxF, Dot3(d, f));
    minM = std::min(minM, Dot3(d, m));
    maxM = std::max(maxM, Dot3(d, m));
  }
  // An arc that runs exactly above the segment has no width along m; the minimum extent keeps the
  // patch from collapsing into a line.
  const float extentF = std::max(maxF - minF, kSmallestBoxExtent);
  const float extentM = std::max(maxM - minM, kSmallestBoxExtent);
  out->origin = Add(Add(a, Scale(f, minF)), Scale(m, minM));
  out->edgeA = Scale(f, extentF);
  out->edgeB = Scale(m, extentM);
  out->normal = v;
}

float ClampedSegmentParameter(const Vector3& point, const Vector3& a, const Vector3& b, float margin) {
  using namespace reach_tests;
  const Vector3 d = Sub(b, a);
  if (NearZero(d)) return 0.0f;
  const float length = Length(d);
  // Capping the fraction at one half keeps the lower clamp bound from passing the upper one. On a
  // length of 10, a margin of 2 allows 0.2 to 0.8, while a margin of 8 is cut to 0.5 and always
  // gives the middle.
  const float e = std::min(margin > 0.0f ? margin / length : kSmallestMarginFraction, kLargestMarginFraction);
  const float u = Dot3(Sub(point, a), d) / Dot3(d, d);
  return std::clamp(u, e, 1.0f - e);
}

bool IsSegmentInReachCapsule(const MarkupJumpProfile& profile, const Vector3& base, float heading, const Vector3& p,
                             const Vector3& q, float extraRadius, float extraForward, const Vector3& facing,
                             const Vector3& origin) {
  using namespace reach_tests;
  const float* g = profile.reachHeadingOffset;
  // The capsule centre is the base plus three offsets, each in its own frame. This one turns with
  // the heading, and extraForward lengthens its y part.
  const Vector3 headingOffset = RotateVectorAboutZ(V(g[0], g[1] + extraForward, g[2]), heading);
  const float* k = profile.reachFacingOffset;
  // Without a horizontal facing there is no side direction, and the facing offset is then applied
  // along the world axes.
  const Vector3 side = Cross(facing, kUp);
  const Vector3 facingOffset =
      NearZero(side) ? V(k[0], k[1], k[2])
                     : Add(Add(Scale(search_math::FastUnitOr(side, {}), k[0]), Scale(search_math::FastUnitOr(facing, {}), k[1])), V(0.0f, 0.0f, k[2]));
  const float* j = profile.reachOriginOffset;
  // This frame points from the origin towards p. If p lies straight above or below the origin, the
  // whole offset is dropped, its height included. Index 0 counts along up x away here, the
  // opposite hand to the facing offset's facing x up.
  const Vector3 away = Flat(Sub(p, origin));
  const Vector3 originOffset =
      NearZero(away)
          ? Vector3{}
          : Add(Add(Scale(search_math::FastUnitOr(away, {}), j[1]), Scale(search_math::FastUnitOr(Cross(kUp, away), {}), j[0])), V(0.0f, 0.0f, j[2]));
  const Vector3 c = Add(Add(Add(base, headingOffset), facingOffset), originOffset);

  // Finds the point of the segment nearest to the capsule's centre, not to its axis; a segment of
  // no length is tested as the point p.
  const Vector3 pq = Sub(q, p);
  Vector3 x = p;
  if (!NearZero(pq)) {
    const float length = Length(pq);
    const float t = Dot3(Sub(c, p), pq) / length;
    if (t >= length)
      x = q;
    else if (t > 0.0f)
      x = Add(p, Scale(pq, t / length));
  }
  // capsuleLength is the straight part of an upright capsule and the round caps come on top. With
  // length 100, a point 60 above the centre is 10 from the upper cap's centre; beside the straight
  // part only horizontal distance counts.
  const float half = profile.capsuleLength * 0.5f;
  float distance;
  if (x.z > c.z + half)
    distance = Length(Sub(Add(c, V(0.0f, 0.0f, half)), x));
  else if (x.z < c.z - half)
    distance = Length(Sub(Sub(c, V(0.0f, 0.0f, half)), x));
  else
    distance = Length(Flat(Sub(x, c)));
  return distance <= profile.capsuleRadius + extraRadius;
}

bool IsBelowArcApex(const MarkupJumpProfile& profile, const Vector3& point, const JumpArc& arc) {
  using namespace reach_tests;
  // With an upward speed of 8 and gravity of -0.5 the apex comes at time 16. An arc that already
  // descends would give a negative time and is held at 0, so its start counts as the apex.
  const float apexTime = arc.gravity != 0.0f ? std::max(-arc.velocity.z / arc.gravity, 0.0f) : 0.0f;
  return point.z <= ArcPosition(arc, apexTime).z + profile.apexAllowance;
}

bool CheckLandingFacing(Instance& instance, const JumpQuery& query, const JumpArc& arc,
                        const JumpCandidate& candidate) {
  using namespace reach_tests;
  const MarkupJumpProfile* profile = GetMarkupProfileForInstance(instance, *candidate.markup);
  if (profile != nullptr && (profile->flags & MarkupJumpProfile::kSkipLandingFacing) != 0) return true;
  JumpSearchRules& rules = GetJumpSearchRules();
  // A candidate within step height that she can attach to as a ledge needs no particular facing,
  // so the heading work is skipped.
  if (rules.WithinStepHeight(instance, instance.position.z, candidate.hitPoint) &&
      rules.CanAttachToLedgeCandidate(instance, candidate, candidate.hitPoint))
    return true;
  // The start is moved by the markup's point velocity over the arrival time, so the landing
  // heading allows for a target that moves during the jump.
  const Vector3 reachOrigin = Add(query.start, Scale(candidate.markupPointVelocity, candidate.arrivalTime));
  const bool surface = query.definition != nullptr && query.definition->Has(JumpDefinition::kSurfaceJump);
  const float landing = rules.LandingHeading(instance, candidate, reachOrigin, arc.velocity, query.Heading(), surface);
  const Vector3 l = Flat(DirectionFromHeading(landing));
  if (NearZero(l)) return true;
  const float a = std::fabs(WrapAnglePi(AngleBetweenVectors(DirectionFromHeading(query.Heading()), l)));
  return a <= query.LandingFacingLimit();
}

bool CheckApproachSide(Instance& instance, const JumpCandidate& candidate, const Vector3& facing,
                       const Vector3& velocity, const Vector3& a, const Vector3& b, const Vector3& hit) {
  using namespace reach_tests;
  const Markup& markup = *candidate.markup;
  if (markup.unitRecord != nullptr && markup.HasType(static_cast<int8_t>(MarkupType::VehicleJumpTarget))) return true;
  // Velocity decides the side; facing only stands in when there is no horizontal motion. With
  // neither there is no approach to judge and the test passes.
  Vector3 p = Flat(velocity);
  if (FlatNearZero(p)) p = Flat(facing);
  if (FlatNearZero(p)) return true;
  JumpSearchRules& rules = GetJumpSearchRules();
  const Vector3 along = Sub(b, a);
  switch (KindOf(markup)) {
    case 0x10:
    case 0x10000:
    case 0x20000:
    case 0x80000:
    case 0x800000:
    case 0x2000000:
    case 0x4000000:
    case 0x20000000: return true;
    case 0x2000:
    // The motion needs a part along the segment turned by +90 degrees about z. Moving exactly
    // along the segment gives 0 and fails.
    case 0x40000: return DotXY(p, RotateVectorAboutZ(along, kHalfPi)) > 0.0f;
    case 0x8000:
    case 0x1000000:
      // Level slides can be entered from either end; otherwise she must move from the segment's
      // start towards its end.
      if ((markup.flags & kLevelSlideFlag) != 0 && rules.IsLevelSlideMarkup(markup)) return true;
      return DotXY(FlatUnit(p), FlatUnit(along)) > 0.0f;
    case 0x400000: return rules.PassesWaterApproachAngle(instance, DotXY(FlatUnit(p), markup.GetNormal(0)));
    case 0x4000:
    case 0x40000000: {
      const float base = instance.position.z + rules.LedgeHeightBias(instance);
      if (rules.WithinStepHeight(instance, base, hit) && rules.CanAttachToLedgeCandidate(instance, candidate, hit))
        return true;
      const Vector3 w = search_math::FastUnitOr(rules.LedgeAttachDirection(instance, markup, candidate.motionData, hit), {});
      const float limit = Length(candidate.markupPointVelocity) > 1.0f ? kFastLedgeApproachLimit : kLedgeApproachLimit;
      return DotXY(FlatUnit(p), w) <= limit;
    }
    case 0x8000000:
      // Only vertical markups have a side to respect. The motion must go against the normal or
      // nearly along the surface: 0.1 is the cosine of about 84 degrees.
      if (!rules.IsVerticalMarkup(markup)) return true;
      return DotXY(FlatUnit(p), FlatUnit(markup.GetNormal(candidate.segment))) < kUprightApproachLimit;
    default: return false;
  }
}

bool ValidateSurfaceJumpCandidate(Instance& instance, const JumpQuery& query, const JumpCandidate& candidate,
                                  const JumpArc& arc, const JumpArc& relativeArc, JumpTarget* out) {
  using namespace reach_tests;
  const Markup& markup = *candidate.markup;
  JumpSearchRules& rules = GetJumpSearchRules();
  if (rules.IsMarkupBlocked(markup, query.start)) return false;
  // Hit and ends get the same shift, so the tests below see the markup in one consistent place.
  const Vector3 h = Add(candidate.hitPoint, candidate.motionShift);
  const Vector3 a = Add(candidate.ends[0], candidate.motionShift);
  const Vector3 b = Add(candidate.ends[1], candidate.motionShift);
  const MarkupJumpProfile* profile = GetMarkupProfileForInstance(instance, markup);
  if (profile == nullptr) return false;
  // The tilt limit is stored in degrees and applies only to attached markups; a limit of zero or
  // less switches it off.
  if (markup.attached != 0 && profile->maximumTilt > 0.0f &&
      markup.GetTiltAngle() > profile->maximumTilt * kRadiansPerDegree)
    return false;
  const float t = candidate.hitTime;
  if (!IsHeightWithinMarkupBand(b, a, ArcPosition(arc, t), markup)) return false;
  if (!IsBelowArcApex(*profile, h, arc)) return false;
  // The facing runs from the start, advanced by the query direction over the hit time, to the
  // shifted hit. If the two coincide, the query's heading is used.
  Vector3 f = Sub(h, Add(query.start, Scale(query.direction, t)));
  if (NearZero(f)) f = DirectionFromHeading(query.Heading());
  if (!CheckLandingFacing(instance, query, arc, candidate)) return false;
  const float heading = HeadingOf(Flat(f));
  // Read from the relative arc, while the height and apex tests above use the plain arc; the two
  // may disagree on which way she moves at the hit.
  const bool rising = ArcVelocity(relativeArc, t).z > 0.0f;
  *out = JumpTarget(candidate.markup, candidate.segment, t, candidate.arrivalTime - t, h, markup.velocity, arc, 0.0f,
                    heading, 0.0f, rising);
  return true;
}

}  // namespace zyn
