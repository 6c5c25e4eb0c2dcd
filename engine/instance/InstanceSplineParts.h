#pragma once
// An instance's spline component as the instance layer reaches it: made at birth for a
// placement that rides a path, run by the per-frame update, destroyed at removal. The spline
// layer sits above this one and installs its parts; until then no instance rides a path.
//
//   if ((record.birthFlags & zyn::kIntroFollowsSpline) != 0)
//     zyn::InstanceSplinePartsSlot().Get().CreateAtBirth(*instance, record);

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
struct IntroRecord;

/// Placement record byte +124: the instance rides the placement's path.
inline constexpr unsigned kIntroFollowsSpline = 0x80;

class InstanceSplineParts {
 public:
  virtual ~InstanceSplineParts() = default;
  /// Makes the instance's spline component from the placement's path (and the saved play
  /// state when the save holds one) and places the instance on it; none for an object whose
  /// flags byte has 0x40.
  virtual void CreateAtBirth(Instance& instance, const IntroRecord& placement) = 0;
  /// The per-frame step of the instance's spline component, when it has one that plays.
  virtual void Update(Instance& instance) = 0;
  /// Deletes the instance's spline component and clears the pointer.
  virtual void Destroy(Instance& instance) = 0;
};

/// The parts in force.
ServiceSlot<InstanceSplineParts>& InstanceSplinePartsSlot();

}  // namespace zyn
