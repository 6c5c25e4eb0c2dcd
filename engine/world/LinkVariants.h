#pragma once
// A link's variants: downloadable content may put another unit behind a link. When a unit
// arrives, each link takes the first variant of its link settings whose content is
// available: its unit id, peer signal and name, and the loaded slot of that id as its
// neighbour. The least availability answers that no content is installed.
//
//   zyn::PickLinkVariants(arrivedData);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

struct UnitData;

/// The downloadable-content query a variant names (its two argument words).
class ContentAvailability {
 public:
  virtual ~ContentAvailability() = default;
  virtual bool IsAvailable(uint32_t first, uint32_t second) = 0;
};
ServiceSlot<ContentAvailability>& ContentAvailabilitySlot();

/// Rewrites every link with an available variant (data already checked).
void PickLinkVariants(UnitData& data);

}  // namespace zyn
