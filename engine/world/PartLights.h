#pragma once
// The lights of a unit's parts: while a part is active its lights are in the world's light
// manager, each light record keeping its handle (+136, -1 while it has none). Which part owns
// a light record's light-table entry (+168) and the light manager itself are the lights'
// side; until they land no light is owned by a part and nothing is switched.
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
  /// Adds the light of a unit light record; its handle.
  virtual int32_t AddLight(uint8_t* lightRecord) = 0;
  virtual void ReleaseLight(int32_t handle) = 0;
};
ServiceSlot<PartLights>& PartLightsSlot();

/// Adds the part's lights that have no handle (active) or releases those that have one.
void ApplyPartLights(StreamUnit& unit, int32_t part, bool active);

}  // namespace zyn
