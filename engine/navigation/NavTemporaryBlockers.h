#pragma once
// Short-lived blockers on the navigation: boxes that keep other movers' paths off a place for
// a few seconds (an NPC traversing a link blocks both of its ends, so no one walks into the
// climb or the landing). The least default places none.
//
//   zyn::GetNavTemporaryBlockers().Place(point, 100.0f, 2.5f);
//   // a test:  Fake fake;  zyn::ScopedService<zyn::NavTemporaryBlockers> use(zyn::NavTemporaryBlockersSlot(), fake);
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class NavTemporaryBlockers {
 public:
  virtual ~NavTemporaryBlockers() = default;
  /// A blocker of edge `size` at `position` that goes once `seconds` have passed.
  virtual void Place(const Vector3& position, float size, float seconds) = 0;
};

/// The slot of the blockers in force (none placed by default).
ServiceSlot<NavTemporaryBlockers>& NavTemporaryBlockersSlot();
/// The blockers in force; never null.
NavTemporaryBlockers& GetNavTemporaryBlockers();

}  // namespace zyn
