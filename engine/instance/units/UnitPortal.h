#pragma once
// A portal of a unit (read in place from the unit's contents): the opening through which a
// link leads to a neighbour unit. Relocation fills the link indexes from the link whose own
// signal is the portal's id.

#include <cstddef>
#include <cstdint>

namespace zyn {

struct UnitPortal {
  uint8_t reserved0[72];
  uint16_t portalId;           // +72 the own signal of its link
  uint8_t reserved74[2];
  int32_t linkSettingsIndex;   // +76 -1: none
  int32_t linkIndex;           // +80
  uint8_t reserved84[12];
};
static_assert(sizeof(UnitPortal) == 96);
static_assert(offsetof(UnitPortal, portalId) == 72 && offsetof(UnitPortal, linkSettingsIndex) == 76);
static_assert(offsetof(UnitPortal, linkIndex) == 80);

/// The portal's link has link settings.
inline bool UnitPortalHasLinkSettings(const UnitPortal& portal) { return portal.linkSettingsIndex != -1; }

}  // namespace zyn
