#pragma once
// The request parameters every 2D planner query carries, and the two tests they make of an
// area: whether the request's block mask matches the area's owner mask, and whether the
// area's flags allow the request. A restricted area the block mask matches is impassable.
//
//   bfx::AreaFilter filter;
//   filter.blockMask = 0x1;
//   if (bfx::IsPassable(*area, filter)) ...

#include <cstdint>

namespace bfx {

struct Area;

struct AreaFilter {
  /// Non-zero: the block mask matches when all its bits are in the owner mask; zero: any.
  int32_t matchAll = 0;
  /// Compared with an area's owner mask (low 16 bits used).
  int32_t blockMask = 0;
  /// An area with flags is usable only when they share a bit with this mask.
  uint32_t allowedFlags = 0;
  /// A link is usable only when its kinds share a bit with this mask.
  uint32_t linkKinds = 0;
  /// Costs grow with the agents sharing an area or a link.
  uint8_t useOccupancy = 0;
  /// Added cost per sharing agent, as a fraction of the step cost.
  float occupancyPenalty = 0.0f;
  /// Upper bound of the added fraction; 0: none.
  float occupancyCap = 0.0f;
  /// Largest route cost accepted, as a walking distance; 0 or less: none.
  float lengthLimit = 0.0f;
};

/// The block mask matches an owner mask (an area's or an island's).
bool MaskTestPasses(uint32_t ownerMask, const AreaFilter& filter);
/// The block mask matches the area's owner mask.
bool PassesMaskTest(const Area& area, const AreaFilter& filter);
/// The area has no flags, or flags the filter allows.
bool PassesFlagTest(const Area& area, const AreaFilter& filter);
/// Passes the flag test and is not restricted for the filter's block mask.
bool IsPassable(const Area& area, const AreaFilter& filter);
/// Restricted, and the block mask matches.
bool IsRestrictedFor(const Area& area, const AreaFilter& filter);

}  // namespace bfx
