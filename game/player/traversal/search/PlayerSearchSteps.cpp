/*
 * Finds the markup points that a player's predicted path passes near, and offers the tests that
 * decide whether one can be used. GatherCandidates samples the trajectory into chords, grows their
 * bounding box by the reach, and measures each usable segment that touches the box against the
 * chords. The closest approach, when within reach, becomes a candidate through BuildCandidate and
 * goes into the caller's list until that is full. CandidateAllowed, ReachTest and SegmentFits are
 * separate tests, with their limits taken from the context or the arguments.
 */
#include "game/player/traversal/search/PlayerSearchSteps.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Geometry.h"
#include "engine/world/markup/Markup.h"
#include "engine/world/markup/MarkupManager.h"
#include "game/player/traversal/search/SearchMath.h"
#include "game/player/traversal/TraversalHost.h"
#include "game/player/traversal/TraversalRecords.h"

namespace zyn {

namespace player_search_steps {

using namespace search_math;

// Her path is followed in chords of this many frames (the clearance sweep's step).
constexpr float kPathStep = 3.0f;
// Her path never has more chords than this (a longer path takes longer chords).
constexpr int32_t kMaxChords = 64;

// Overlaps compares the box with the segment's own bounding box, edges included. It can let
// through a slanted segment that misses the box, which costs only time, since the exact distance
// is measured afterwards.
struct PathBox {
  Vector3 minimum, maximum;
  bool Overlaps(const Vector3& a, const Vector3& b) const {
    return std::max(a.x, b.x) >= minimum.x && std::min(a.x, b.x) <= maximum.x && std::max(a.y, b.y) >= minimum.y &&
           std::min(a.y, b.y) <= maximum.y && std::max(a.z, b.z) >= minimum.z && std::min(a.z, b.z) <= maximum.z;
  }
};

// The closest points of the chords p0-p1 and q0-q1: their parameters s (on p) and t (on q),
// each in [0, 1]; returns the squared distance.
float ClosestOfChords(const Vector3& p0, const Vector3& p1, const Vector3& q0, const Vector3& q1, float* s, float* t) {
  const Vector3 d1 = Sub(p1, p0), d2 = Sub(q1, q0), r = Sub(p0, q0);
  const float a = Dot3(d1, d1), e = Dot3(d2, d2), f = Dot3(d2, r);
  // Chords of almost no length are treated as points, which avoids dividing by a zero a or e.
  if (a <= FLT_MIN && e <= FLT_MIN) {
    *s = *t = 0.0f;
  } else if (a <= FLT_MIN) {
    *s = 0.0f;
    *t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    const float c = Dot3(d1, r);
    if (e <= FLT_MIN) {
      *t = 0.0f;
      *s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      // A denom of zero means parallel chords, so s starts from 0 and t follows from it.
      const float b = Dot3(d1, d2), denom = a * e - b * b;
      *s = denom > 0.0f ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      *t = (b * *s + f) / e;
      // Clamping t moves the point on q, so s must be solved again for that end. With p from
      // (0,0,0) to (10,0,0) and q from (12,5,0) to (12,15,0), t comes out as -0.5 and becomes 0, s
      // is 1 and the squared distance 29.
      if (*t < 0.0f) {
        *t = 0.0f;
        *s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (*t > 1.0f) {
        *t = 1.0f;
        *s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  const Vector3 gap = Sub(AddScaled(p0, d1, *s), AddScaled(q0, d2, *t));
  return Dot3(gap, gap);
}

struct Path {
  Vector3 points[kMaxChords + 1];
  float times[kMaxChords + 1];
  int32_t chords = 0;
  PathBox box;
};

void SamplePath(const SearchTrajectory& trajectory, float reach, Path& path) {
  const float duration = std::max(trajectory.duration, 0.0f);
  // A duration of 30 gives 10 chords of 3 frames; 300 would need 100, so it gets 64 of about 4.7.
  // A zero duration still gives one chord, of no length, which ClosestOfChords handles as a point.
  const int32_t chords = std::clamp(static_cast<int32_t>(std::ceil(duration / kPathStep)), 1, kMaxChords);
  path.chords = chords;
  for (int32_t i = 0; i <= chords; ++i) {
    const float t = duration * static_cast<float>(i) / static_cast<float>(chords);
    path.times[i] = t;
    path.points[i] = trajectory.At(t);
  }
  Vector3 lo = path.points[0], hi = path.points[0];
  for (int32_t i = 1; i <= chords; ++i) {
    const Vector3& p = path.points[i];
    lo = V(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
    hi = V(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
  }
  // Growing the box by the reach keeps Overlaps from throwing out a segment that lies beside the
  // path but within reach.
  path.box = {V(lo.x - reach, lo.y - reach, lo.z - reach), V(hi.x + reach, hi.y + reach, hi.z + reach)};
}

// Each usable segment of the markup that her path passes within reach of gives a candidate;
// false once the list is full.
bool GatherMarkup(Instance& player, const TraversalSearchContext& ctx, const Path& path, float reach, Markup& markup,
                  SearchList<Candidate>& out) {
  TraversalHost& host = GetTraversalHost();
  // A skipped markup returns true, because false tells the callers to stop the whole gathering.
  if (!markup.IsActive() || (markup.flags & Markup::kBoxMarkup) != 0 || markup.segmentCount < 1) return true;
  if (host.IsExcludedForSearch(markup)) return true;
  const float lead = markup.attached != 0 ? static_cast<float>(host.ObjectData(player).leadFrames) : 0.0f;
  const float reachSquared = reach * reach;
  for (int32_t segment = 0; segment < markup.segmentCount; ++segment) {
    Vector3 a, b;
    if (!markup.GetSegment(segment, &a, &b) || !path.box.Overlaps(a, b)) continue;
    float best = FLT_MAX, bestTime = 0.0f, bestFraction = 0.0f;
    for (int32_t i = 0; i < path.chords; ++i) {
      float s = 0.0f, f = 0.0f;
      const float d = ClosestOfChords(path.points[i], path.points[i + 1], a, b, &s, &f);
      // The strict comparison keeps the earliest chord on a tie. The time is interpolated within
      // the chord: s of 0.5 between times 6 and 9 gives 7.5.
      if (d < best) {
        best = d;
        bestTime = path.times[i] + s * (path.times[i + 1] - path.times[i]);
        bestFraction = f;
      }
    }
    if (best > reachSquared) continue;
    Candidate cand = PlayerTraversal::BuildCandidate(&markup, static_cast<float>(segment) + bestFraction,
                                                     AddScaled(a, Sub(b, a), bestFraction), bestTime, lead, Vector3{});
    cand.trajectory = ctx.trajectory;
    if (!out.Push(cand)) return false;
  }
  return true;
}

bool GatherList(Instance& player, const TraversalSearchContext& ctx, const Path& path, float reach,
                const MarkupList& list, SearchList<Candidate>& out) {
  for (Markup* m = list.First(); m != nullptr; m = m->next) {
    if (!GatherMarkup(player, ctx, path, reach, *m, out)) return false;
  }
  return true;
}

}  // namespace player_search_steps

Candidate PlayerTraversal::BuildCandidate(Markup* markup, float position, const Vector3& point, float time, float lead,
                                          const Vector3& reachOffset) {
  using namespace player_search_steps;
  Candidate cand;
  cand.markup = markup;
  cand.segment = static_cast<int32_t>(position);
  cand.parameter = position;
  cand.point = point;
  cand.time = time;
  cand.reachTime = time + lead;
  cand.reachOffset = reachOffset;
  if (markup != nullptr) {
    markup->GetSegment(cand.segment, &cand.segmentStart, &cand.segmentEnd);
    cand.markupVelocity = GetTraversalHost().MarkupPointVelocity(*markup, point);
  }
  // The reach time scales the shift, not the passing time: time 12, lead 4 and a velocity of 2
  // move the markup by 32.
  cand.markupShift = Scale(cand.markupVelocity, cand.reachTime);
  cand.cls = kUnclassified;
  return cand;
}

void PlayerTraversal::GatherCandidates(Instance& player, const TraversalSearchContext& ctx,
                                       SearchList<Candidate>& out) {
  using namespace player_search_steps;
  const MarkupManager* markups = GetMarkupManager();
  const float reach = ctx.distanceLimit;
  if (markups == nullptr || !(reach >= 0.0f)) return;
  Path path;
  SamplePath(ctx.trajectory, reach, path);
  // World markups come first; when they fill the list, the attached ones are not looked at.
  if (GatherList(player, ctx, path, reach, markups->WorldList(), out)) {
    GatherList(player, ctx, path, reach, markups->AttachedList(), out);
  }
}

bool PlayerTraversal::CandidateAllowed(const TraversalSearchContext& ctx, const Candidate& cand) {
  if (cand.markup == nullptr || ctx.character == nullptr) return false;
  if (!(cand.time <= ctx.timeLimit)) return false;
  return GetTraversalHost().ContactAngleWithin(ctx, cand, ctx.angleLimit);
}

bool PlayerTraversal::ReachTest(const TraversalSearchContext& ctx, const Vector3& point, float heading,
                                const Vector3& windowStart, const Vector3& windowEnd) {
  using namespace player_search_steps;
  Vector3 nearest;
  ClosestPointOnLine(&nearest, windowStart, windowEnd, point, true);
  nearest.w = 0.0f;
  const Vector3 toWindow = Sub(nearest, point);
  if (!(Length(toWindow) <= ctx.distanceLimit)) return false;
  // A window point straight above or below has no heading to compare, so distance alone decides.
  // The distance test counts height, while the angle test uses only the horizontal part.
  if (FlatNearZero(toWindow)) return true;
  return std::fabs(AngleDifference(heading, HeadingOf(Flat(toWindow)))) <= ctx.angleLimit;
}

bool PlayerTraversal::SegmentFits(const Vector3& a, const Vector3& b, const Vector3& segmentStart,
                                  const Vector3& segmentEnd, float span) {
  using namespace player_search_steps;
  const Vector3 direction = FastUnitOr(Flat(a), FastUnitOr(Flat(b), Vector3{}));
  if (direction.IsZero()) return false;
  const Vector3 along = Sub(segmentEnd, segmentStart);
  // The direction has unit length, so this cross product is the segment's horizontal extent at
  // right angles to it. Direction (1, 0) and a segment running (30, 40) give 40; a segment running
  // along the direction gives 0.
  const float across = std::fabs(along.x * direction.y - along.y * direction.x);
  return across >= span;
}

}  // namespace zyn
