#pragma once
// The player code's steps of the traversal target search: the candidates it gathers along her
// predicted path, its own test of a candidate, the reach test of a point against a markup's
// window and the segment-fit test. The limits of a search (how long a path is followed, how
// far from it a markup may lie, the angle and the span a segment needs) are parameters of the
// search; the player's host fills them into the context.
//
//   zyn::TraversalSearchLimits limits;                      // the least limits
//   zyn::PlayerTraversal::GatherCandidates(player, ctx, lists.gathered);
//   if (zyn::PlayerTraversal::CandidateAllowed(ctx, cand)) ...

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "game/player/traversal/search/SearchRecords.h"

namespace zyn {

class Instance;
struct Markup;

/// The limits a search runs with. The least ones: a second of her path, a markup point within
/// her reach of it (her path is her feet's: a grown character's hands, 180 tall, reach some 230
/// above them when she stretches, and a ledge a little over that is still caught on a jump's
/// rise), a contact within a quarter turn of her heading, and any segment fits.
struct TraversalSearchLimits {
  float timeLimit = 30.0f;       ///< frames of her path followed (and the time limit of kind 13)
  float distanceLimit = 280.0f;  ///< how far from her path a markup point may lie; her reach
  float angleLimit = 1.5707964f; ///< radians either side of her heading
  float fitSpan = 0.0f;          ///< the span a segment must show across her approach
};

namespace PlayerTraversal {

/// A candidate of the markup at `position` (segment index plus fraction): the segment, its
/// ends, the reach time (time + lead), the markup's velocity at the point and its shift, class
/// 13 (not classified).
Candidate BuildCandidate(Markup* markup, float position, const Vector3& point, float time, float lead,
                         const Vector3& reachOffset);
/// Fills `out` with the nearest point of each active markup segment that her path (the
/// context's trajectory, over its duration) passes within the distance limit of, with the time
/// she passes it; stops when the list is full. Markups the search excludes, boxes and markups
/// without segments are left out.
void GatherCandidates(Instance& player, const TraversalSearchContext& ctx, SearchList<Candidate>& out);
/// A candidate on a markup, reached within the time limit, met within the angle limit of her
/// heading (the contact angle test).
bool CandidateAllowed(const TraversalSearchContext& ctx, const Candidate& cand);
/// The window (start to end: where the markup point lies over her lead and lag frames) comes
/// within the distance limit of `point`, and its nearest point is not outside the angle limit
/// of `heading`.
bool ReachTest(const TraversalSearchContext& ctx, const Vector3& point, float heading, const Vector3& windowStart,
               const Vector3& windowEnd);
/// The segment spans at least `span` across the horizontal direction `a` (`b` when `a` has no
/// horizontal length); false when neither has one.
bool SegmentFits(const Vector3& a, const Vector3& b, const Vector3& segmentStart, const Vector3& segmentEnd, float span);

}  // namespace PlayerTraversal

}  // namespace zyn
