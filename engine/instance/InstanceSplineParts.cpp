/*
 * Supplies spline parts that do nothing and the slot that holds them, so callers need no check for
 * an installed spline layer.
 */
#include "engine/instance/InstanceSplineParts.h"

namespace zyn {

namespace {

class LeastInstanceSplineParts final : public InstanceSplineParts {
 public:
  void CreateAtBirth(Instance&, const IntroRecord&) override {}
  void Update(Instance&) override {}
  void Destroy(Instance&) override {}
};

}  // namespace

ServiceSlot<InstanceSplineParts>& InstanceSplinePartsSlot() {
  static LeastInstanceSplineParts least;
  static ServiceSlot<InstanceSplineParts> slot(least);
  return slot;
}

}  // namespace zyn
