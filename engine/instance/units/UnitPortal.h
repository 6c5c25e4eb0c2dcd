#pragma once
// A portal of a unit (read in place from the unit's contents): the opening through which a
// link leads to a neighbour unit. Relocation fills the link indexes from the link whose own
// signal is the portal's id.

#include <cstddef>
#include <cstdint>

namespace zyn {

struct UnitPortal {
  static constexpr uint32_t kDynamic = 0x1;     // joined by connecting cell links, not a portal object
  static constexpr uint32_t kNotLinked = 0x2;   // the signal makes no scene link
  static constexpr uint32_t kModeShift = 2;     // bits 2-3: the scene portal's mode
  static constexpr uint32_t kModeMask = 0x3;

  uint8_t reserved0[64];
  uint32_t flags;              // +64
  uint32_t sceneWord;          // +68 kept by the scene with the portal
  uint16_t portalId;           // +72 the own signal of its link
  uint8_t reserved74[2];
  int32_t linkSettingsIndex;   // +76 -1: none
  int32_t linkIndex;           // +80
  uint8_t reserved84[12];
};
static_assert(sizeof(UnitPortal) == 96);
static_assert(offsetof(UnitPortal, portalId) == 72 && offsetof(UnitPortal, linkSettingsIndex) == 76);
static_assert(offsetof(UnitPortal, linkIndex) == 80);
static_assert(offsetof(UnitPortal, flags) == 64 && offsetof(UnitPortal, sceneWord) == 68);

/// The portal's link has link settings.
inline bool UnitPortalHasLinkSettings(const UnitPortal& portal) { return portal.linkSettingsIndex != -1; }

}  // namespace zyn
