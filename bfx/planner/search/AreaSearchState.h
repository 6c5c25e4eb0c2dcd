#pragma once
// The state a flood or search leaves in the area records: the 16-bit stamp of the last one
// that reached the area, the best cost it found and the area it came from. The state means
// something only while the stamp is the running one, so no search clears it.
//
//   const uint32_t stamp = bfx::GetPlannerInstance()->NewSearchStamp();
//   if (!bfx::HasSearchStamp(*area, stamp)) { bfx::SetSearchStamp(*area, stamp); ... }

#include <cstdint>

#include "bfx/planner/mesh/MeshLayout.h"

namespace bfx {

inline bool HasSearchStamp(const Area& area, uint32_t stamp) {
  return (area.searchWord & kAreaStampMask) == (stamp & kAreaStampMask);
}
inline void SetSearchStamp(Area& area, uint32_t stamp) {
  area.searchWord = (area.searchWord & ~kAreaStampMask) | (stamp & kAreaStampMask);
}

}  // namespace bfx
