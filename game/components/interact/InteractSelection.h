#pragma once
// The order of interact candidates: a lower kind byte first (an entry without profile last),
// then the owner nearer the player on the ground plane (a stale owner furthest). The sort is an
// introspective sort: median-of-three partitions while more than 32 remain and the depth
// limit lasts, heap sort when it runs out, insertion sort for the rest.
//
//   zyn::SortInteractCandidates(list.begin(), list.end(), list.Count(), player);

#include <cstdint>

namespace zyn {

class Instance;
struct InteractProfileEntry;

/// Orders [first, last) in candidate order for the player.
void SortInteractCandidates(InteractProfileEntry** first, InteractProfileEntry** last, uint32_t depthLimit,
                            const Instance& player);

}  // namespace zyn
