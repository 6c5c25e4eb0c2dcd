#pragma once
// The two reference vectors the traversal rules read most, inline for the condition loop
// (TraversalSearch::GetReferenceVector gives every kind).

#include <cstdint>

#include "game/player/traversal/search/SearchMath.h"
#include "game/player/traversal/search/SearchRecords.h"

namespace zyn::reference_vectors {

inline constexpr uint32_t kMovedPoint = 4;
inline constexpr uint32_t kFromOrigin = 24;

/// The candidate point moved with its markup until she reaches it.
inline Vector3 MovedPoint(const Candidate& cand) { return search_math::Add(cand.point, cand.markupShift); }
/// The candidate point from the search's origin.
inline Vector3 FromOrigin(const Candidate& cand, const TraversalSearchContext& ctx) {
  return search_math::Sub(cand.point, ctx.origin);
}

}  // namespace zyn::reference_vectors
