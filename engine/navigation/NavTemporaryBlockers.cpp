// The least temporary blockers: nothing is placed until the navigation installs its own.
#include "engine/navigation/NavTemporaryBlockers.h"

namespace zyn {
namespace {

class LeastNavTemporaryBlockers final : public NavTemporaryBlockers {
 public:
  void Place(const Vector3&, float, float) override {}
};

}  // namespace

ServiceSlot<NavTemporaryBlockers>& NavTemporaryBlockersSlot() {
  static LeastNavTemporaryBlockers least;
  static ServiceSlot<NavTemporaryBlockers> slot(least);
  return slot;
}

NavTemporaryBlockers& GetNavTemporaryBlockers() { return NavTemporaryBlockersSlot().Get(); }

}  // namespace zyn
