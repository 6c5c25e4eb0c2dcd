#pragma once
// The tests that decide whether a jump can take a markup: the grab offsets of a jump, the
// markup query's hit collector, the plane patches of surface markups, the clamped segment
// parameter, the reach capsule, the apex, landing-facing and approach-side tests, and the
// whole validation of surface jumps (markups flagged 0x20000000).
//
//   const float u = zyn::ClampedSegmentParameter(hit, a, b, margin);   // in [e, 1 - e]
//   if (zyn::IsSegmentInReachCapsule(profile, base, heading, p, q, 0, 0, facing, origin)) ...

#include <cstdint>

#include "engine/core/containers/Array.h"
#include "engine/core/math/Vector.h"
#include "game/player/traversal/search/JumpRecords.h"

namespace zyn {

class Instance;
struct JumpQuery;
struct MarkupJumpProfile;

/// One segment the markup query passed: {markup, segment}.
struct MarkupSegmentHit {
  Markup* markup;
  int32_t segment;
};

/// The world offset of one grab-offset entry along the instance's forward axis and up.
Vector3 GetGrabOffset(const Instance& instance, const JumpDefinition& definition, const JumpGrabOffset& entry);
/// The offset of the profile's grab-offset index; zero when the definition lists no such id.
Vector3 GetGrabOffsetForProfile(const Instance& instance, const MarkupJumpProfile& profile,
                                const JumpDefinition& definition, int32_t index);
/// Appends {markup, segment} of a proxy key (markup index low 16 bits, segment high 16 bits)
/// unless the markup is a box (flag 0x100000) or unknown; always false, so the walk goes on.
bool CollectMarkupHit(uint32_t key, Array<MarkupSegmentHit>& list);
/// The patch spanned by the markup's points in the plane of segment 0's normal.
void BuildMarkupPatch(const Markup& markup, MarkupPatch* out);
/// The patch of a box markup (flag 0x10000) around segment 0, the arc's start and its end.
void BuildMarkupBoxPatch(const Markup& markup, const JumpArc& arc, MarkupPatch* out);
/// The parameter of the point along a-b, kept `margin` (or 0.001 of the length) from each end
/// and never past the middle.
float ClampedSegmentParameter(const Vector3& point, const Vector3& a, const Vector3& b, float margin);
/// The segment p-q passes within the profile's reach capsule around the player at `base`.
bool IsSegmentInReachCapsule(const MarkupJumpProfile& profile, const Vector3& base, float heading, const Vector3& p,
                             const Vector3& q, float extraRadius, float extraForward, const Vector3& facing,
                             const Vector3& origin);
/// The point lies no higher than the arc's apex plus the profile's allowance.
bool IsBelowArcApex(const MarkupJumpProfile& profile, const Vector3& point, const JumpArc& arc);
/// The landing on the candidate faces within the query's limit of its heading.
bool CheckLandingFacing(Instance& instance, const JumpQuery& query, const JumpArc& arc, const JumpCandidate& candidate);
/// The approach along `velocity` (or `facing`) comes from the side the markup's kind takes.
bool CheckApproachSide(Instance& instance, const JumpCandidate& candidate, const Vector3& facing,
                       const Vector3& velocity, const Vector3& a, const Vector3& b, const Vector3& hit);
/// The whole validation of a surface jump's candidate; writes the target when it passes.
bool ValidateSurfaceJumpCandidate(Instance& instance, const JumpQuery& query, const JumpCandidate& candidate,
                                  const JumpArc& arc, const JumpArc& relativeArc, JumpTarget* out);

}  // namespace zyn
