/*
 * Solves a jump as a ballistic arc against level markups and hands back the first landing that
 * passes every check. FindJumpTarget drives two stages: collection builds the world arc, asks the
 * volume index which markup segments lie along the arc's chord and turns each into timed
 * candidates, then validation tests each candidate against that same arc. During collection the
 * arc is solved in the frame of the moving markup, so a moving ledge can be treated as standing
 * still, while the candidates keep the world velocity. Validation then carries the hit forward to
 * the arrival time. Collection must run first because it also writes the arc that validation
 * reads.
 */
#include "game/player/traversal/search/JumpTargetSearch.h"

#include <algorithm>
#include <cmath>

#include "engine/collision/geometry/ArcClosestToSegment.h"
#include "engine/core/math/Angles.h"
#include "engine/core/math/Geometry.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/world/markup/Markup.h"
#include "engine/world/markup/MarkupVolumeIndex.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/player/Player.h"
#include "game/player/traversal/search/JumpSearchRules.h"
#include "game/player/traversal/markup/MarkupFacing.h"
#include "game/player/traversal/search/MarkupJumpProfile.h"
#include "game/player/traversal/markup/MarkupOperations.h"
#include "game/player/traversal/markup/MarkupTypes.h"
#include "game/player/traversal/search/ReachTests.h"
#include "game/player/traversal/search/SearchMath.h"

namespace zyn {

namespace jump_target_search {

using namespace search_math;

constexpr uint32_t kPointTarget = 0x20000;
constexpr uint32_t kBoxSurface = 0x10000;
constexpr uint32_t kSurfaceMarkup = 0x20000000;
constexpr uint32_t kLedgeMarkup = 0x40000000;
// Holds the kLedgeMarkup bit plus one more, and is tested with != 0, so every ledge markup also
// takes the corner paths.
constexpr uint32_t kCornerMarkups = 0x40004000;
constexpr uint32_t kBoxMarkup = 0x100000;
// Equals kSurfaceMarkup and kPointTarget together; either bit is enough to get the box corners in
// GetMarkupSegmentEnds.
constexpr uint32_t kBoxCornerMarkups = 0x20020000;
constexpr uint32_t kWholeMarkupSegment = 0xFFFF;
constexpr int32_t kWholeMarkupExclusion = -1;
// A markup point carried faster than this (units per frame-time unit) is not followed.
constexpr float kFastestCarriedPoint = 500.0f;
// The search's time horizon may be passed by this much.
constexpr float kHorizonSlack = 0.00001f;
// Below this the plane term of a patch test counts as absent.
constexpr float kPlaneTermFloor = 0.05f;
// A still arc over a patch is measured this long before its horizon.
constexpr float kHorizonBackoff = 0.01f;
// Arc results at most: two per end point, four per segment.
constexpr int kArcResults = 4;
constexpr uint32_t kPatchResults = 32;
// Size of the duplicate list, not a limit on offsets: a 17th distinct offset is still tried, it is
// just not remembered.
constexpr uint32_t kGrabOffsetsTried = 16;

struct SegmentEnds {
  Vector3 ends[4];  // raw first, raw second, inset first, inset second
};

bool SameOffset(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// An exclusion covers the whole markup when the markup has no points, when the hit stands for the
// whole markup, or when its parameter is -1. Otherwise it blocks one segment: parameter 3 rejects
// segment 3 and leaves segment 4 open.
bool Excluded(const JumpQuery& query, const Markup& markup, int32_t segment) {
  for (const JumpExclusion& e : query.exclusions) {
    if (e.markup != &markup) continue;
    if (markup.Points() == nullptr || segment == static_cast<int32_t>(kWholeMarkupSegment) ||
        e.parameter == kWholeMarkupExclusion || e.parameter == segment)
      return true;
  }
  return false;
}

// Runs before the profile lookup in CollectForHit. A query without a definition, or a definition
// without a type filter, lets every type through; exclusions still apply.
bool PassesCheapFilters(const JumpQuery& query, const Markup& markup, int32_t segment) {
  if (markup.data == nullptr || markup.data->kind != 0 || !markup.IsActive()) return false;
  const JumpDefinition* definition = query.definition;
  if (definition != nullptr && definition->typeFilter != nullptr &&
      !definition->typeFilter->Passes(markup.GetTypeByte()))
    return false;
  return !Excluded(query, markup, segment);
}

// The physics body of the owner a markup moves with; null for a markup that does not move
// with its owner or an owner without a body.
const PhysicsBody* CarryingBody(const Markup& markup) {
  if (markup.attached == 0 || markup.owner == nullptr) return nullptr;
  const RigidbodyComponent* rigid = FindRigidbodyComponent(markup.owner);
  return rigid != nullptr ? rigid->body : nullptr;
}

Vector3 BodyVelocityAt(const PhysicsBody& body, const Vector3& point) {
  Vector3 velocity;
  body.GetPointVelocity(&velocity, point);
  return velocity;
}

// Where a point of the body is at `time`, moving on at its velocity there.
Vector3 CarriedBy(const PhysicsBody& body, const Vector3& point, float time) {
  // The velocity is read once, at the given point, so the path is a straight line even if the body
  // turns: 4 units per time unit over 0.5 moves the point by 2.
  return Add(point, Scale(BodyVelocityAt(body, point), time));
}

// Only the facing part is turned into world space, by the full rotation or by the heading about Z;
// the direction part is added as it stands and so must already be in world axes.
Vector3 WorldLaunchVelocity(Instance& instance, const JumpQuery& query) {
  const Vector3 turned = query.UsesRotation() ? QuaternionRotate(instance.GetRotationQuaternion(), query.facing)
                                              : RotateVectorAboutZ(query.facing, query.Heading());
  return Add(turned, query.direction);
}

// Projects p onto both edges and accepts it when each fraction lies in 0 to 1: with edgeA (4,0,0)
// and an x offset of 3, u is 12/16 = 0.75. The distance from the plane is not tested, so callers
// must pass a point on it or accept the projection, which is what hit receives. An edge of zero
// length gives fraction 0 and passes.
bool Inside(const MarkupPatch& patch, const Vector3& p, Vector3* hit) {
  const Vector3 d = Sub(p, patch.origin);
  const float aa = Dot3(patch.edgeA, patch.edgeA);
  const float bb = Dot3(patch.edgeB, patch.edgeB);
  const float u = aa > 0.0f ? Dot3(d, patch.edgeA) / aa : 0.0f;
  const float w = bb > 0.0f ? Dot3(d, patch.edgeB) / bb : 0.0f;
  if (u < 0.0f || u > 1.0f || w < 0.0f || w > 1.0f) return false;
  *hit = Add(Add(patch.origin, Scale(patch.edgeA, u)), Scale(patch.edgeB, w));
  return true;
}

// Collects patch hits up to the capacity.
struct PatchHits {
  // Both arrays belong to the caller and must have room for capacity entries; hits beyond that are
  // dropped silently.
  float* times;
  Vector3* points;
  uint32_t capacity;
  uint32_t count = 0;

  void Add(float t, const Vector3& p) {
    if (count >= capacity) return;
    times[count] = t;
    points[count] = p;
    ++count;
  }
  // An arc point at time t within (0, T] that lies inside.
  void AddIfInside(const MarkupPatch& patch, const JumpArc& arc, float t) {
    Vector3 hit;
    // Time zero is refused here, so a caller that wants a hit at the start has to call Add itself.
    if (t > 0.0f && t <= arc.duration && Inside(patch, ArcPosition(arc, t), &hit)) Add(t, hit);
  }
};

// Step 3 of the patch test: the plane's roots, or the closest approaches to it.
void CurvedPatchHits(PatchHits& hits, const MarkupPatch& patch, const JumpArc& arc, float a, float b, float c) {
  // The height over the plane is c + b*t + a*t*t/2, so the caller must rule out a near zero before
  // the divisions below. With a = -10, b = 0, c = 5 the term d is 100 and the roots are -1 and 1;
  // only 1 passes the time test. A negative a puts the earlier root first, a positive one the
  // later, and candidates keep that order.
  const float d = b * b - 2.0f * a * c;
  if (d > 0.0f) {
    const float root = std::sqrt(d);
    hits.AddIfInside(patch, arc, (root - b) / a);
    hits.AddIfInside(patch, arc, (-b - root) / a);
    return;
  }
  const Vector3 o = Sub(arc.start, patch.origin);
  const Vector3 g = V(0.0f, 0.0f, arc.gravity);
  const Vector3 ua = search_math::FastUnitOr(patch.edgeA, {});
  const Vector3 ub = search_math::FastUnitOr(patch.edgeB, {});
  const Vector3& v = arc.velocity;
  const float ga = Dot3(g, ua), gb = Dot3(g, ub), va = Dot3(v, ua), vb = Dot3(v, ub);
  // This leading term cannot vanish, because a is gravity times the normal's z and the caller has
  // already found it to be clear of zero.
  const float k3 = arc.gravity * arc.gravity;
  const float k2 = 3.0f * (ga * va + gb * vb + Dot3(g, v));
  const float k1 = 2.0f * (Dot3(g, o) + Dot3(v, v) + va * va + vb * vb + ga * Dot3(o, ua) + gb * Dot3(o, ub));
  const float k0 = 2.0f * (Dot3(o, ua) * va + Dot3(o, ub) * vb + Dot3(v, o));
  float roots[3];
  const int count = SolveCubic(roots, k3, k2, k1, k0);
  for (int i = 0; i < count; ++i) hits.AddIfInside(patch, arc, roots[i]);
}

void EdgeHits(PatchHits& hits, const MarkupPatch& patch, const JumpArc& arc) {
  const Vector3 corners[] = {patch.origin, Add(patch.origin, patch.edgeA),
                             Add(Add(patch.origin, patch.edgeA), patch.edgeB), Add(patch.origin, patch.edgeB)};
  // The corners run round the rim and the modulo closes it, the last edge going from corner 3 back
  // to corner 0. With at most four results an edge this adds 16 hits, within the 32 that the patch
  // callers provide.
  for (int e = 0; e < 4; ++e) {
    float times[kArcResults];
    Vector3 points[kArcResults];
    const int n = ArcClosestToSegment(times, points, arc, corners[e], corners[(e + 1) % 4], false, true);
    for (int i = 0; i < n; ++i) hits.Add(times[i], points[i]);
  }
}

// Everything one grab offset of one {markup, segment} contributes.
struct OffsetTry {
  Instance& instance;
  const JumpQuery& query;
  Markup& markup;
  int32_t segment;
  const MarkupJumpProfile& profile;
  JumpArc working;   // {S', V', g, T}
  Vector3 velocity;  // V, without the markup's motion
  Vector3 offset;
  float lead;
  uint32_t definitionFlags;

  bool Flag(uint32_t bit) const { return (definitionFlags & bit) != 0; }

  // The hits were solved on the working arc, but the candidate records the launch velocity without
  // the markup's motion and ends its arc at the hit time. The start stays the shifted one, with
  // grab offset and lead applied. Clearing the motion fields keeps CheckJumpCandidate from
  // shifting the hit of a markup that is not tracked.
  void Append(JumpCandidateArray& out, JumpCandidate& c) const {
    if (query.IgnoresMotion() || GetJumpSearchRules().IsNoTracking(markup)) {
      c.motionShift = {};
      c.markupPointVelocity = {};
    }
    c.arc = {working.start, velocity, working.gravity, c.hitTime};
    out.PushBack(c);
  }

  SegmentEnds Ends() const {
    SegmentEnds e;
    GetMarkupSegmentEnds(instance, &e.ends[0], &e.ends[1], &e.ends[2], &e.ends[3], markup, segment);
    return e;
  }

  // Treats the markup as a single point by copying the first end over the second, both raw and
  // inset. Gives at most one candidate, whose hit point is the arc's own position at that time
  // rather than the target point.
  void PointTarget(JumpCandidateArray& out) const {
    SegmentEnds e = Ends();
    e.ends[1] = e.ends[0];
    e.ends[3] = e.ends[2];
    float times[kArcResults];
    Vector3 points[kArcResults];
    const int n = ArcClosestToPoint(times, points, working, e.ends[2], Flag(JumpDefinition::kAllowTimeZero));
    if (n == 0) return;
    // Of two closest approaches the earlier wins: times 0.8 and 0.3 give 0.3.
    const float t = (n == 2 && times[0] > times[1]) ? times[1] : times[0];
    JumpCandidate c;
    c.MakeSegment(&markup, static_cast<float>(segment), ArcPosition(working, t), t, lead, e.ends, offset);
    Append(out, c);
  }

  void Patch(JumpCandidateArray& out) const {
    MarkupPatch patch;
    BuildMarkupPatch(markup, &patch);
    float times[kPatchResults];
    Vector3 points[kPatchResults];
    const uint32_t n = IntersectArcWithPatch(times, points, kPatchResults, patch, working);
    for (uint32_t i = 0; i < n; ++i) {
      JumpCandidate c;
      c.MakeSurface(&markup, static_cast<float>(segment), points[i], times[i], lead, offset);
      Append(out, c);
    }
  }

  // Merges patch hits and closest approaches to the inset segment, then keeps the single result
  // whose point lies nearest to the arc at its own time. Patch hits are first moved onto the
  // segment's line, so both kinds are compared by the same measure.
  void PatchWithEdge(JumpCandidateArray& out) const {
    MarkupPatch patch;
    if ((markup.flags & kBoxSurface) != 0)
      BuildMarkupBoxPatch(markup, working, &patch);
    else
      BuildMarkupPatch(markup, &patch);
    const SegmentEnds e = Ends();
    float times[kPatchResults + kArcResults];
    Vector3 points[kPatchResults + kArcResults];
    uint32_t n = IntersectArcWithPatch(times, points, kPatchResults, patch, working);
    for (uint32_t i = 0; i < n; ++i) ClosestPointOnLine(&points[i], e.ends[2], e.ends[3], points[i], true);
    // Written behind the patch results, which is why both buffers have kArcResults extra entries.
    n += static_cast<uint32_t>(ArcClosestToSegment(times + n, points + n, working, e.ends[2], e.ends[3],
                                                   Flag(JumpDefinition::kSurfaceJump),
                                                   Flag(JumpDefinition::kAllowTimeZero)));
    if (n == 0) return;
    uint32_t best = 0;
    float bestDistance = LengthSquaredOf(0, times, points);
    for (uint32_t i = 1; i < n; ++i) {
      const float d = LengthSquaredOf(i, times, points);
      // The strict comparison keeps the earlier entry on a tie, so a patch hit wins over an
      // equally near edge result.
      if (d < bestDistance) {
        bestDistance = d;
        best = i;
      }
    }
    const float margin = (markup.flags & kLedgeMarkup) != 0 ? GetJumpSearchRules().LedgeMargin(instance) : 0.0f;
    // Segment number plus position along the segment: 0.25 of the way along segment 2 gives 2.25.
    const float parameter =
        static_cast<float>(segment) + ClampedSegmentParameter(points[best], e.ends[2], e.ends[3], margin);
    JumpCandidate c;
    c.MakeSurface(&markup, parameter, points[best], times[best], lead, offset);
    Append(out, c);
  }

  // Squared gap between a result's point and the arc at that result's time; the root is not needed
  // since the values are only compared with each other.
  float LengthSquaredOf(uint32_t i, const float* times, const Vector3* points) const {
    return Sub(points[i], ArcPosition(working, times[i])).LengthSquared();
  }

  // Aims at the raw ends from the markup, not the inset ones, and keeps every result for both
  // ends. A markup that cannot supply the segment adds nothing.
  void SegmentEndPoints(JumpCandidateArray& out) const {
    Vector3 ends[2];
    if (!markup.GetSegment(segment, &ends[0], &ends[1])) return;
    for (const Vector3& end : ends) {
      float times[kArcResults];
      Vector3 points[kArcResults];
      const int n = ArcClosestToPoint(times, points, working, end, Flag(JumpDefinition::kAllowTimeZero));
      for (int i = 0; i < n; ++i) {
        JumpCandidate c;
        c.MakeEnd(&markup, segment, end, times[i], lead, offset);
        Append(out, c);
      }
    }
  }

  void PlainSegment(JumpCandidateArray& out) const {
    const SegmentEnds e = Ends();
    JumpSearchRules& rules = GetJumpSearchRules();
    if (markup.HasType(static_cast<int8_t>(MarkupType::VehicleJumpTarget)) &&
        rules.IsMarkupBlocked(markup, working.start))
      return;
    float times[kArcResults];
    Vector3 points[kArcResults];
    // The arc is matched against the inset ends, where the player can grab, while the parameter
    // below is measured along the raw ends so that it refers to the whole segment.
    const int n = ArcClosestToSegment(times, points, working, e.ends[2], e.ends[3], Flag(JumpDefinition::kSurfaceJump),
                                      Flag(JumpDefinition::kAllowTimeZero));
    for (int i = 0; i < n; ++i) {
      const float base = static_cast<float>(segment);
      float parameter = base + ClampedSegmentParameter(points[i], e.ends[0], e.ends[1], 0.0f);
      // The order of the conditions matters: AdjustCornerParameter may change the parameter and
      // has to run before the ledge test. On a ledge that it accepts, its value is replaced by one
      // clamped with the ledge margin; on other corners its value stands.
      if ((markup.flags & kCornerMarkups) != 0 &&
          rules.AdjustCornerParameter(instance, markup, points[i], &parameter) && (markup.flags & kLedgeMarkup) != 0)
        parameter = base + ClampedSegmentParameter(points[i], e.ends[0], e.ends[1], rules.LedgeMargin(instance));
      JumpCandidate c;
      c.MakeSegment(&markup, parameter, points[i], times[i], lead, e.ends, offset);
      Append(out, c);
    }
  }

  void Run(JumpCandidateArray& out) const {
    // The point flag overrides whatever intersection kind the profile asks for.
    if ((markup.flags & kPointTarget) != 0) return PointTarget(out);
    switch (profile.intersectionKind) {
      case MarkupJumpProfile::kPatch: return Patch(out);
      case MarkupJumpProfile::kPatchWithEdge: return PatchWithEdge(out);
      case MarkupJumpProfile::kSegmentEnds: return SegmentEndPoints(out);
      default: return PlainSegment(out);
    }
  }
};

void CollectForHit(Instance& instance, const JumpQuery& query, const JumpArc& arc, Markup& markup, int32_t segment,
                   JumpCandidateArray& out) {
  if (!PassesCheapFilters(query, markup, segment)) return;
  const MarkupJumpProfile* profile = GetMarkupProfileForInstance(instance, markup);
  if (profile == nullptr || !profile->SegmentInWindow(segment)) return;
  static const JumpDefinition kNoDefinition;
  const JumpDefinition& definition = query.definition != nullptr ? *query.definition : kNoDefinition;
  Vector3 tried[kGrabOffsetsTried];
  uint32_t triedCount = 0;
  for (int32_t i = 0; i < profile->grabOffsetCount; ++i) {
    const Vector3 offset = GetGrabOffsetForProfile(instance, *profile, definition, i);
    // Equal offsets would give the same candidates again. The index also selects the velocity
    // scale further down, so among equal offsets the first one's scale is used.
    if (std::any_of(tried, tried + triedCount, [&](const Vector3& o) { return SameOffset(o, offset); })) continue;
    if (triedCount < kGrabOffsetsTried) tried[triedCount++] = offset;
    Vector3 start = Add(arc.start, offset);
    Vector3 motion = {};
    if (markup.attached != 0 && !query.IgnoresMotion() && !GetJumpSearchRules().IsNoTracking(markup)) {
      motion = GetMarkupPointVelocity(markup, markup.GetWorldPoint(segment));
      if (Length(motion) > kFastestCarriedPoint) continue;
    }
    // The markup moves on during the lead, so the start is set back by that distance instead. With
    // the markup moving at 3, a launch at 10 and a lead of 0.5, the start shifts by -1.5 and the
    // relative velocity below becomes 7.
    if (definition.leadTime > 0.0f) start = Sub(start, Scale(motion, definition.leadTime));
    Vector3 working = Sub(arc.velocity, motion);
    // The scale acts on the velocity relative to the markup, so it must follow the subtraction: 7
    // scaled by 0.5 is 3.5. The bound is needed because the profile may list more offsets than the
    // definition has entries.
    if (static_cast<uint32_t>(i) < definition.grabOffsetCount)
      working = Scale(working, definition.grabOffsets[i].velocityScale);
    const OffsetTry attempt{instance,        query,    markup,
                            segment,         *profile, {start, working, arc.gravity, arc.duration},
                            arc.velocity,    offset,   definition.leadTime,
                            definition.flags};
    attempt.Run(out);
  }
}

// Adapter for the index's callback: data must be the hit array given to VisitSegment, and the
// returned value goes back to the index.
bool VisitChordVolume(uint32_t key, const Vector3&, const Vector3&, void* data) {
  return CollectMarkupHit(key, *static_cast<Array<MarkupSegmentHit>*>(data));
}

float MarkupMargin(Instance& instance, const Markup& markup) {
  return (markup.flags & kLedgeMarkup) != 0 ? GetJumpSearchRules().LedgeMargin(instance) : 0.0f;
}

}  // namespace jump_target_search

bool FindJumpTarget(Instance& instance, const JumpQuery& query, JumpTarget* out) {
  using namespace jump_target_search;
  JumpCandidateArray candidates;
  JumpArc arc;
  CollectJumpCandidates(instance, query, candidates, &arc);
  JumpTargetArray results;
  // Every candidate is validated even after one has passed, and results keep collection order, so
  // the winner is the first collected, not the one hit soonest. When none passes, out is left
  // untouched.
  for (const JumpCandidate& candidate : candidates) {
    JumpTarget target;
    if (ValidateJumpCandidate(instance, query, candidate, &target, arc)) results.PushBack(target);
  }
  if (results.IsEmpty()) return false;
  *out = results[0];
  return true;
}

void CollectJumpCandidates(Instance& instance, const JumpQuery& query, JumpCandidateArray& candidates, JumpArc* arc) {
  using namespace jump_target_search;
  *arc = {query.start, WorldLaunchVelocity(instance, query), query.gravity, query.TimeHorizon()};
  Array<MarkupSegmentHit> hits;
  // The index gets the straight chord, not the curve. For a jump with upward speed 5, gravity -10
  // and horizon 1 the chord ends level with the start, while the arc peaks 1.25 above it. Hits are
  // gathered in full before any is processed.
  MarkupVolumeIndexSlot().Get().VisitSegment(arc->start, ArcPosition(*arc, arc->duration), VisitChordVolume, &hits);
  for (const MarkupSegmentHit& hit : hits) CollectForHit(instance, query, *arc, *hit.markup, hit.segment, candidates);
}

bool ValidateJumpCandidate(Instance& instance, const JumpQuery& query, const JumpCandidate& candidate, JumpTarget* out,
                           const JumpArc& arc) {
  using namespace jump_target_search;
  const Markup& markup = *candidate.markup;
  if (markup.data == nullptr) return false;
  const MarkupJumpProfile* profile = GetMarkupProfileForInstance(instance, markup);
  static const JumpDefinition kNoDefinition;
  const JumpDefinition& definition = query.definition != nullptr ? *query.definition : kNoDefinition;
  // Without a profile the offset is zero, and the landing checks then reject the candidate.
  const Vector3 offset = profile != nullptr ? GetGrabOffsetForProfile(instance, *profile, definition, 0) : Vector3{};
  // On the landing path this arc serves only to tell whether the jumper is rising relative to the
  // markup.
  const JumpArc relative = {Add(query.start, offset), Sub(arc.velocity, markup.velocity), query.gravity,
                            query.TimeHorizon()};
  if ((markup.flags & kSurfaceMarkup) != 0)
    return ValidateSurfaceJumpCandidate(instance, query, candidate, arc, relative, out);
  return ValidateLandingCandidate(instance, query, candidate, arc, relative, out);
}

bool ValidateLandingCandidate(Instance& instance, const JumpQuery& query, const JumpCandidate& candidate,
                              const JumpArc& arc, const JumpArc& relativeArc, JumpTarget* out) {
  using namespace jump_target_search;
  return CheckJumpCandidate(instance, candidate.hitTime, candidate.hitPoint, query, candidate, arc, relativeArc,
                            candidate.ends[0], candidate.ends[1], out);
}

// Runs its tests in turn and returns at the first failure; out is written only after all have
// passed. The hit and the segment's ends are first brought to where they will be at arrival, and
// most later tests use those moved points.
bool CheckJumpCandidate(Instance& instance, float t, const Vector3& hit, const JumpQuery& query,
                        const JumpCandidate& candidate, const JumpArc& arc, const JumpArc& relativeArc,
                        const Vector3& rawA, const Vector3& rawB, JumpTarget* out) {
  using namespace jump_target_search;
  Markup& markup = *candidate.markup;
  const MarkupJumpProfile* profile = GetMarkupProfileForInstance(instance, markup);
  if (profile == nullptr) return false;
  JumpSearchRules& rules = GetJumpSearchRules();
  // Taken before any motion is applied, while the hit and the raw ends still belong to the same
  // moment.
  const float parameter =
      static_cast<float>(candidate.segment) + ClampedSegmentParameter(hit, rawA, rawB, MarkupMargin(instance, markup));
  Vector3 a = Add(rawA, candidate.motionShift);
  Vector3 b = Add(rawB, candidate.motionShift);
  Vector3 h = Add(hit, candidate.motionShift);
  const PhysicsBody* body = CarryingBody(markup);
  // Applied on top of the motion shift. Each point is carried at its own velocity, so on a turning
  // body the two ends can move by different amounts.
  if (body != nullptr) {
    a = CarriedBy(*body, a, candidate.arrivalTime);
    b = CarriedBy(*body, b, candidate.arrivalTime);
    h = CarriedBy(*body, h, candidate.arrivalTime);
  }
  float before = 0.0f, after = 0.0f;
  rules.ProbeDistances(instance, &before, &after);
  const Vector3 d = body != nullptr ? BodyVelocityAt(*body, h) : candidate.markupPointVelocity;
  // The two probe values multiply a velocity and so act as times: a velocity of 4 with 0.1 before
  // and 0.2 after spans from 0.4 behind the hit to 0.8 ahead of it. On a still markup both probes
  // fall on the hit.
  const Vector3 probeA = Sub(h, Scale(d, before));
  const Vector3 probeB = Add(h, Scale(d, after));
  if (query.TimeHorizon() + kHorizonSlack < t) return false;
  // Moves the start along with the markup so that the shift cancels out in the direction to the
  // hit. With velocity 4 and arrival time 0.5, a hit carried from 5 to 7 and a start carried from
  // 0 to 2 are still 5 apart.
  const Vector3 origin = Add(query.start, Scale(d, candidate.arrivalTime));
  const float extraRadius = query.Relaxed() ? query.ExtraRadius() : 0.0f;
  const float extraForward = query.Relaxed() ? query.ExtraForward() : 0.0f;
  const float tilt = profile->maximumTilt * kRadiansPerDegree;
  // A maximum of zero switches the tilt limit off, and markups that are not attached are not
  // tested for it.
  if (markup.attached != 0 && tilt > 0.0f && markup.GetTiltAngle() > tilt) return false;
  const Vector3 raised = Add(h, V(0.0f, 0.0f, query.HeightRaise()));
  const Vector3 facing = GetMarkupFacing(instance, &markup, candidate.segment, raised);
  if (!IsSegmentInReachCapsule(*profile, ArcPosition(arc, t), query.Heading(), probeA, probeB, extraRadius,
                               extraForward, facing, origin))
    return false;
  if (!CheckApproachAngle(instance, candidate, arc, h, query.MaximumApproachAngle())) return false;
  Vector3 f = Sub(h, origin);
  // A hit straight above or below the start has no horizontal direction, so the heading stands in;
  // the side test and the target's heading both need one.
  if (FlatNearZero(f)) f = DirectionFromHeading(query.Heading());
  // Relaxed queries skip the facing and side tests and get a larger reach capsule above, but the
  // approach angle still binds them.
  if (!query.Relaxed() && (!CheckLandingFacing(instance, query, arc, candidate) ||
                           !CheckApproachSide(instance, candidate, f, arc.velocity, a, b, h)))
    return false;
  const uint32_t definitionFlags = query.definition != nullptr ? query.definition->flags : 0;
  if ((markup.flags & kCornerMarkups) != 0 && (definitionFlags & JumpDefinition::kTestCornerKind) != 0 &&
      !profile->InRange(query.KindParameter()))
    return false;
  if (t < query.MinimumHitTime()) return false;
  // Surface jumps are judged by the arc's height at the hit time instead of by reach from the
  // start.
  if ((definitionFlags & JumpDefinition::kSurfaceJump) == 0
          ? !rules.ReachTest(instance, h, candidate, query.start, query.ReachDistance())
          : !rules.ArcHeightBelow(arc, t))
    return false;
  // Relative to the markup: a jumper going up at 2 towards a markup going up at 3 has -1 and does
  // not count as rising.
  const bool rising = ArcVelocity(relativeArc, t).z > 0.0f;
  *out = JumpTarget(&markup, candidate.segment, t, candidate.arrivalTime - t, candidate.hitPoint, markup.velocity, arc,
                    0.0f, HeadingOf(Flat(f)), parameter, rising);
  return true;
}

bool CheckApproachAngle(Instance& instance, const JumpCandidate& candidate, const JumpArc& arc, const Vector3& point,
                        float maximum) {
  using namespace jump_target_search;
  const Markup& markup = *candidate.markup;
  // Vehicle targets are exempt from the angle limit.
  if (markup.HasType(static_cast<int8_t>(MarkupType::VehicleJumpTarget))) return true;
  const Player* player = Player::Of(&instance);
  const Vector3 grab = player != nullptr ? player->ComputeGrabPoint(candidate.segment, point, &markup, arc.velocity,
                                                                    candidate.kind, candidate.parameter)
                                         : point;
  const Vector3 way = Sub(grab, arc.start);
  // With the grab point at the start there is no direction to compare, so the check passes.
  if (NearZero(way)) return true;
  const Vector3 v = search_math::FastUnitOr(arc.velocity, V(0.0f, 0.0f, -1.0f));
  return std::fabs(WrapAnglePi(AngleBetweenVectors(way, v))) <= maximum;
}

// A real segment gives its stored ends, inset only when the instance is a player. Otherwise the
// ends come from the markup's box, and markups with neither data nor a box flag get zero vectors,
// so all four outputs are always written.
void GetMarkupSegmentEnds(Instance& instance, Vector3* rawA, Vector3* rawB, Vector3* a, Vector3* b,
                          const Markup& markup, int32_t segment) {
  using namespace jump_target_search;
  if (markup.GetSegment(segment, rawA, rawB)) {
    *a = *rawA;
    *b = *rawB;
    if (const Player* player = Player::Of(&instance)) player->InsetSegmentEnds(markup, segment, a, b);
    return;
  }
  *rawA = *rawB = *a = *b = {};
  if (markup.data == nullptr) return;
  const float* c = markup.data->centre;
  const float* lo = markup.data->boxMinimum;
  const float* hi = markup.data->boxMaximum;
  const Vector3 first = V(c[0] + lo[0], c[1] + lo[1], c[2] + lo[2]);
  const Vector3 second = V(c[0] + hi[0], c[1] + hi[1], c[2] + hi[2]);
  if ((markup.flags & kBoxMarkup) != 0) {
    *rawA = *a = first;
    *rawB = *b = second;
    // Only the inset end is flattened to the bottom of the box: with z from 0 to 2, rawB keeps 2
    // while b gets 0.
    b->z = first.z;
    return;
  }
  if ((markup.flags & kBoxCornerMarkups) == 0) return;
  Vector3 low = first, high = second;
  if (markup.attached != 0 && markup.owner != nullptr) {
    Matrix world;
    markup.owner->GetWorldMatrix(world);
    // A rotated box can have its extremes at any corner, so all eight are transformed and bounded.
    // Each bit of the index picks one axis: corner 5 takes second.x, first.y and second.z.
    for (int corner = 0; corner < 8; ++corner) {
      const Vector3 local =
          V((corner & 1) ? second.x : first.x, (corner & 2) ? second.y : first.y, (corner & 4) ? second.z : first.z);
      const Vector3 p = TransformPoint(local, world);
      // Discards the untransformed bounds, which would otherwise widen the world box.
      if (corner == 0) low = high = p;
      low = V(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
      high = V(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
    }
  }
  *rawA = *a = low;
  *rawB = *b = high;
}

uint32_t IntersectArcWithPatch(float* times, Vector3* points, uint32_t capacity, const MarkupPatch& patch,
                               const JumpArc& arc) {
  using namespace jump_target_search;
  PatchHits hits{times, points, capacity};
  const Vector3& n = patch.normal;
  const float c = Dot3(Sub(arc.start, patch.origin), n);
  const float b = Dot3(arc.velocity, n);
  const float a = arc.gravity * n.z;
  // With almost no curvature towards the plane, as for an upright patch, the height is treated as
  // linear: c = 3 and b = -6 meet at 0.5.
  if (std::fabs(a) < kPlaneTermFloor) {
    if (std::fabs(b) >= kPlaneTermFloor) {
      hits.AddIfInside(patch, arc, -c / b);
      if (hits.count > 0) return hits.count;
    } else {
      Vector3 hit;
      // Here the arc hardly changes its height over the plane, so it is sampled at its start and
      // just before the horizon. Add is called directly because AddIfInside refuses time zero.
      if (Inside(patch, arc.start, &hit)) hits.Add(0.0f, hit);
      const float late = arc.duration - kHorizonBackoff;
      if (Inside(patch, ArcPosition(arc, late), &hit)) hits.Add(late, hit);
    }
  } else {
    CurvedPatchHits(hits, patch, arc, a, b, c);
    if (hits.count > 0) return hits.count;
  }
  // Reached when the plane itself gave no hit, and also after the two samples of the still case,
  // whose hits are then followed by the edge results.
  EdgeHits(hits, patch, arc);
  return hits.count;
}

// The jumper is kept as a plain pointer that this state does not delete, so it must outlive the
// state's use of it. The query is given the same owner, and both candidate slots start out reset.
JumpSearchState::JumpSearchState(Instance* jumper) : instance(jumper) {
  query.owner = jumper;
  candidates[0].Reset();
  candidates[1].Reset();
}

}  // namespace zyn
