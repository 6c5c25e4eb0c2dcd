#pragma once
// The unit a camera looks from: a playing cinematic's unit, else the unit of the instance
// the camera follows, else the current unit; a unit found is replaced by another loaded
// unit whose cells hold the camera target, when the scene knows one.
//
//   zyn::StreamUnit* unit = zyn::GetCameraStreamUnit({.target = followed});

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
struct StreamUnit;

/// What the camera answers for the unit it looks from.
struct CameraUnitView {
  bool cinematicActive = false;
  int32_t cinematicUnitId = -1;      ///< -1: the cinematic names no unit
  const Instance* target = nullptr;  ///< the controller's target, else the camera component's instance
};

/// The scene's cells by position. Until the scene lands, the least one finds none.
class UnitCellLocator {
 public:
  virtual ~UnitCellLocator() = default;
  /// A loaded unit other than `unit` whose cells contain `point`, or null.
  virtual StreamUnit* FindOtherUnitContaining(const StreamUnit& unit, const Vector3& point) = 0;
};
ServiceSlot<UnitCellLocator>& UnitCellLocatorSlot();

StreamUnit* GetCameraStreamUnit(const CameraUnitView& camera);

}  // namespace zyn
