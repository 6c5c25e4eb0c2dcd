#pragma once
// Keeping every repulsor's neighbourhood small: the proxies of repulsors with few
// neighbours grow back towards their full reach by a tenth of it per round, and each
// crowded proxy shrinks the neighbour (or itself) with the most room to spare by a tenth.
// A changed reach takes effect when the repulsor next moves, so the broad phase's pairs
// change gradually. The space's navigator component runs a round four times a second.
//
//   bfx::GrowNeighbourhoods(repulsors, 20);
//   bfx::ShrinkNeighbourhoods(repulsors, 20);

#include <cstdint>

#include "bfx/runtime/containers/Array.h"

namespace bfx {

class RepulsorImpl;

/// Every repulsor whose proxy overlaps at most `limit` others: reach = min(fullReach,
/// reach + fullReach / 10).
void GrowNeighbourhoods(const Array<RepulsorImpl*>& repulsors, int32_t limit);
/// Every repulsor whose proxy overlaps more than `limit` others: among its filtered
/// neighbours and itself (when more than `limit`), the first with the largest slack above
/// its smallest reach gives up a tenth of its full reach, never below that smallest reach.
void ShrinkNeighbourhoods(const Array<RepulsorImpl*>& repulsors, int32_t limit);

}  // namespace bfx
