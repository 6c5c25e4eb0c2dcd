#pragma once
// The jump-target search: follows the ballistic arc of a jump, gathers every place where it
// meets a markup segment the player could catch (in the order the markup volume index walks
// the arc's chord), then validates them in that order and keeps the first that passes.
//
//   zyn::JumpTarget target;
//   if (zyn::FindJumpTarget(instance, query, &target)) land on target.markup at target.parameter

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "game/player/traversal/search/JumpRecords.h"
#include "game/player/traversal/search/JumpSearchRecords.h"

namespace zyn {

class Instance;

/// Candidates in collection order, then the first that validates; false when none does.
bool FindJumpTarget(Instance& instance, const JumpQuery& query, JumpTarget* out);
/// Appends the places where the query's arc meets the markups along its chord; writes the
/// query's world arc {start, world velocity, g, T}.
void CollectJumpCandidates(Instance& instance, const JumpQuery& query, JumpCandidateArray& candidates, JumpArc* arc);
/// Validates one candidate against the query's world arc; writes the target when it passes.
bool ValidateJumpCandidate(Instance& instance, const JumpQuery& query, const JumpCandidate& candidate, JumpTarget* out,
                           const JumpArc& arc);
/// The landing checks of a candidate on a markup that is not a surface (0x20000000).
bool ValidateLandingCandidate(Instance& instance, const JumpQuery& query, const JumpCandidate& candidate,
                              const JumpArc& arc, const JumpArc& relativeArc, JumpTarget* out);
/// The landing checks at hit time t, with the segment's ends and the hit point where the
/// markup's motion takes them by the arrival (and the owner's physics body, for a markup that
/// moves with a body that has one).
bool CheckJumpCandidate(Instance& instance, float t, const Vector3& hit, const JumpQuery& query,
                        const JumpCandidate& candidate, const JumpArc& arc, const JumpArc& relativeArc,
                        const Vector3& a, const Vector3& b, JumpTarget* out);
/// The way from the arc's start to the grab point lies within `maximum` radians of the
/// arc's velocity (straight down for a still arc).
bool CheckApproachAngle(Instance& instance, const JumpCandidate& candidate, const JumpArc& arc, const Vector3& point,
                        float maximum);
/// The segment's raw ends and the ends inset for grabbing (boxes give their corners).
void GetMarkupSegmentEnds(Instance& instance, Vector3* rawA, Vector3* rawB, Vector3* a, Vector3* b,
                          const Markup& markup, int32_t segment);
/// Times and points (at most `capacity`) where the arc enters the patch; returns the count.
uint32_t IntersectArcWithPatch(float* times, Vector3* points, uint32_t capacity, const MarkupPatch& patch,
                               const JumpArc& arc);

/// What the traversal code keeps for a running search.
struct JumpSearchState {
  explicit JumpSearchState(Instance* jumper);

  Instance* instance;
  JumpQuery query;
  JumpTarget target;
  JumpCandidate candidates[2];
};

}  // namespace zyn
