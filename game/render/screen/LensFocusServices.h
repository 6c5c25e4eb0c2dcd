#pragma once
// What the lens effect's high-quality depth of field asks of the player and the menus: where
// the first player's focus entity stands, and whether the menus zoom onto it. The player and
// menu layers install the real answers; the least one has no focus entity and no zoom.
//
//   zyn::Vector3 focus;
//   if (zyn::GetLensFocusServices().FocusEntityPosition(&focus)) ...
//   zyn::ScopedService<zyn::LensFocusServices> use(zyn::LensFocusServicesSlot(), fake);  // tests

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class LensFocusServices {
 public:
  virtual ~LensFocusServices() = default;
  /// The position of player 0's focus entity into `out`; false (out untouched) without one.
  virtual bool FocusEntityPosition(Vector3* out) = 0;
  /// True while the menus zoom onto player 0's focus entity.
  virtual bool IsFocusZoomed() = 0;
};

/// The services in force (the least: no focus entity, no zoom).
ServiceSlot<LensFocusServices>& LensFocusServicesSlot();
LensFocusServices& GetLensFocusServices();

}  // namespace zyn
