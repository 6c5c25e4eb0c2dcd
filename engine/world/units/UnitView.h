#pragma once
// The unit a view is rendered for: the game renderer's view code begins each view with its
// unit, which re-centres the scene on the unit, selects the unit's sun and has the scene
// work out what the view sees. The terrain callbacks compare nodes against this unit.
//
//   zyn::BeginUnitView(unitId, &viewData, false);
//   int32_t viewUnit = zyn::GetCurrentViewUnitId();

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

/// What beginning a unit's view needs of the scene and the render device.
class UnitViewServices {
 public:
  virtual ~UnitViewServices() = default;
  /// The scene's origin moves to the cell group's.
  virtual void RecentreScene(void* cellGroup) = 0;
  /// True when the render device has a current view.
  virtual bool HasCurrentView() = 0;
  /// The device's view record copied into the caller's view data.
  virtual void CopyViewRecord(void* viewData) = 0;
  /// The scene works out the visibility of the view.
  virtual void ComputeVisibility(void* viewData) = 0;
};

/// The services in force; the least ones have no current view.
ServiceSlot<UnitViewServices>& UnitViewServicesSlot();

/// The unit of the view being rendered; -1 for none.
void SetCurrentViewUnitId(int32_t unitId);
int32_t GetCurrentViewUnitId();

/// Makes the unit the current view unit; unless `keepOrigin`, re-centres the scene on its
/// cell group; with a current view: copies the view record, selects the unit's sun and has
/// the scene compute the view's visibility.
void BeginUnitView(int32_t unitId, void* viewData, bool keepOrigin);

}  // namespace zyn
