/*
 * Settles whether a request may enter an area from two bit tests, one on owner bits and one on
 * flags, each usable alone.
 */
#include "bfx/planner/search/AreaFilter.h"

#include "bfx/planner/mesh/MeshLayout.h"

namespace bfx {

bool MaskTestPasses(uint32_t ownerMask, const AreaFilter& filter) {
  const uint32_t block = static_cast<uint32_t>(filter.blockMask) & kAreaOwnerMask;
  const uint32_t matched = block & ownerMask & kAreaOwnerMask;
  // A zero block matches every owner mask under matchAll and none without it. Block 0x3 on owner
  // 0x1 fails the first way and passes the second.
  return filter.matchAll != 0 ? matched == block : matched != 0;
}

bool PassesMaskTest(const Area& area, const AreaFilter& filter) { return MaskTestPasses(area.costWord, filter); }

bool PassesFlagTest(const Area& area, const AreaFilter& filter) {
  return area.areaFlags == 0 || (area.areaFlags & filter.allowedFlags) != 0;
}

bool IsRestrictedFor(const Area& area, const AreaFilter& filter) {
  return (area.shape & kAreaRestricted) != 0 && PassesMaskTest(area, filter);
}

bool IsPassable(const Area& area, const AreaFilter& filter) {
  return PassesFlagTest(area, filter) && !IsRestrictedFor(area, filter);
}

}  // namespace bfx
