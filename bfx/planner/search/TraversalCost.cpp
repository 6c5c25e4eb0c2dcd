/*
 * Prices steps between areas in saturating integers, so an oversized sum sticks at the top instead
 * of wrapping round to a cheap one. MakeSearchFilter has to run first, since the step cost reads
 * whole percents and a scale rather than the request's fractions. TraversalCost then prices a
 * link, a stored edge or a pair of centres. PathCost repeats the centre form along a finished
 * path, and PathHasCostlyAreas looks for a reason why a path could cost more than plain walking.
 */
#include "bfx/planner/search/TraversalCost.h"

#include <algorithm>

#include "bfx/planner/links/LinkBase.h"
#include "bfx/planner/links/LinkFlow.h"
#include "bfx/planner/mesh/MeshLayout.h"
#include "bfx/planner/search/AreaFilter.h"
#include "bfx/runtime/handles/AreaHandle.h"
#include "bfx/runtime/system/SystemContext.h"

namespace bfx {
namespace {

constexpr float kPercent = 100.0f;
constexpr uint32_t kWholePercent = 100;
/// A link's occupancy counts four times an area's.
constexpr float kLinkOccupancyWeight = 4.0f;
// The agents holding the area's handle block.
uint32_t Holders(const Area& area) {
  const AreaHandleBlock* block = area.handleBlock;
  // A missing block and a count of zero or below both give 0, so the cast cannot turn a negative
  // count into a huge one.
  return block != nullptr && block->GetCount() > 0 ? static_cast<uint32_t>(block->GetCount()) : 0;
}

bool MaskPasses(const Area& area, const SearchFilter& filter) {
  AreaFilter plain;
  plain.matchAll = filter.matchAll;
  plain.blockMask = filter.blockMask;
  return PassesMaskTest(area, plain);
}

// trunc(value) + 1, saturating.
uint32_t CostPlusOne(float value) { return SaturatingAdd(SaturatingCost(value), 1); }

// The added occupancy fraction: penalty x count, at most the cap when there is one.
float OccupancyFraction(const SearchFilter& filter, float count) {
  float added = static_cast<float>(filter.penaltyPercent) / kPercent * count;
  // A cap of 0 means uncapped. Penalty 25 with count 3 adds 0.75; a cap of 50 cuts that to 0.5.
  if (filter.capPercent != 0) added = std::min(static_cast<float>(filter.capPercent) / kPercent, added);
  return added;
}

// c x numerator / denominator in integers, saturating.
uint32_t Scaled(uint32_t cost, uint64_t numerator, uint64_t denominator) {
  // The product is formed in 64 bits because a large cost times a percentage can pass 32 bits
  // before the division brings it down.
  const uint64_t scaled = static_cast<uint64_t>(cost) * numerator / denominator;
  return scaled > kLargestEdgeCost ? kLargestEdgeCost : static_cast<uint32_t>(scaled);
}

}  // namespace

SearchFilter MakeSearchFilter(const AreaFilter& filter) {
  return {filter.matchAll,
          filter.blockMask,
          filter.allowedFlags,
          filter.linkKinds,
          filter.useOccupancy,
          SaturatingCost(filter.occupancyPenalty * kPercent),
          SaturatingCost(filter.occupancyCap * kPercent),
          kCostPerUnitLength / GetWorldScale()};
}

uint32_t CostLimit(const AreaFilter& filter, float scale) {
  // Written as a negated comparison so that a NaN limit, like zero or a negative one, also means
  // no limit.
  if (!(filter.lengthLimit > 0.0f)) return kLargestEdgeCost;
  return SaturatingCost(filter.lengthLimit * scale);
}

uint32_t TraversalCost(const AreaEdge* edge, const Area& from, const Area& to, const SearchFilter& filter,
                       const LinkBase* link, bool useStored) {
  if (link != nullptr) {
    // A link step ignores both areas' cost factors and the block mask; only distance, the link's
    // multiplier and its occupancy count.
    float t = Vec3Length(to.centre - from.centre) * filter.scale * link->params.m_penaltyMult;
    if (filter.useOccupancy != 0) {
      t *= 1.0f + OccupancyFraction(filter, static_cast<float>(AgentsOnLink(*link)) * kLinkOccupancyWeight);
    }
    return CostPlusOne(t);
  }
  const uint32_t holders = Holders(to);
  const uint32_t factor = from.CostFactor();
  const uint32_t raised = from.RaisedCostFactor();
  if (edge != nullptr && useStored) {
    // The stored cost already covers distance, so only occupancy and the raised factor are
    // applied. For cost 1000, three holders at 25 percent add 75 and give 1750; a cap of 50 gives
    // 1500.
    uint32_t c = edge->cost;
    if (filter.useOccupancy != 0 && holders > 0) {
      uint64_t added = static_cast<uint64_t>(holders) * filter.penaltyPercent;
      if (filter.capPercent != 0 && filter.capPercent < added) added = filter.capPercent;
      c = Scaled(c, added + kWholePercent, kWholePercent);
    }
    // A factor of 0 from broken data scales as plain ground instead of dividing by zero.
    if (MaskPasses(from, filter) && factor < raised) c = Scaled(c, raised, std::max(factor, kPlainCostFactor));
    return c;
  }
  // FindAreaPath puts the true start and goal points into the two end areas' centres while it
  // runs, so this distance is measured from and to them.
  float d = Vec3Length(to.centre - from.centre);
  if (filter.useOccupancy != 0 && holders > 0) d *= 1.0f + OccupancyFraction(filter, static_cast<float>(holders));
  // The step pays the mean of both factors, unless the mask matches the area being left and its
  // raised factor is at least that mean. Factors 1 and 3 give 2; over distance 5 at scale 1000 the
  // cost is 10001.
  float f = static_cast<float>(factor + to.CostFactor()) * 0.5f;
  if (MaskPasses(from, filter) && static_cast<float>(raised) >= f) f = static_cast<float>(raised);
  return CostPlusOne(f * d * filter.scale);
}

uint32_t Heuristic(const Area& area, const Vec3& goal, float scale) {
  const uint32_t h = SaturatingCost(Vec3Length(goal - area.centre) * scale);
  // Steps round up by one and the estimate down by one, so rounding does not push the estimate
  // above the cost of plain ground. The zero check keeps the subtraction from wrapping.
  return h != 0 ? h - 1 : 0;
}

uint32_t PathCost(const Path& path, const AreaFilter& filter) {
  const SearchFilter working = MakeSearchFilter(filter);
  uint32_t total = 0;
  for (int32_t i = 0; i + 1 < path.GetCount(); ++i) {
    // Passing no edge and no link prices a step made over a link as ground between the two centres
    // too.
    total = SaturatingAdd(total, TraversalCost(nullptr, *path.GetArea(i), *path.GetArea(i + 1), working, nullptr, false));
  }
  return total;
}

bool PathHasCostlyAreas(const Path& path, const AreaFilter& filter) {
  for (int32_t i = 0; i < path.GetCount(); ++i) {
    const Area& area = *path.GetArea(i);
    if (area.CostFactor() > kPlainCostFactor) return true;
    if (area.RaisedCostFactor() > kPlainCostFactor && PassesMaskTest(area, filter)) return true;
    // A single holder does not make a path costly here, although TraversalCost charges from the
    // first one.
    if (filter.useOccupancy != 0 && Holders(area) > 1) return true;
  }
  return false;
}

}  // namespace bfx
