#pragma once
// The lights of a unit's parts: while a part is active its lights are in the world's light
// manager, each light record keeping its slot (+136, -1 while it has none). A light belongs
// to a part when its unit light entry (+168) is added by a controller and that controller
// is the part.
//
//   zyn::ApplyPartLights(unit, part, true);   // a part became active

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

struct StreamUnit;

class PartLights {
 public:
  virtual ~PartLights() = default;
  /// True when the unit's light-table entry belongs to `part`.
  virtual bool IsLightOwnedBy(const StreamUnit& unit, uint32_t lightEntry, int32_t part) = 0;
  /// Adds the light of a unit's light record; its handle (-1 when it could not be added).
  virtual int32_t AddLight(StreamUnit& unit, uint8_t* lightRecord) = 0;
  virtual void ReleaseLight(int32_t handle) = 0;
};
ServiceSlot<PartLights>& PartLightsSlot();

/// Adds the part's lights that have no handle (active) or releases those that have one.
void ApplyPartLights(StreamUnit& unit, int32_t part, bool active);

}  // namespace zyn
