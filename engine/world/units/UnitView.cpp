/*
 * Keeps the id of the unit being viewed and begins its view through a replaceable set of services.
 * Until others are installed, beginning a view just records the unit, since the default services
 * do nothing and report no current view.
 */
#include "engine/world/units/UnitView.h"

#include "engine/instance/streaming/StreamUnit.h"
#include "engine/world/lights/SunLight.h"

namespace zyn {
namespace {

class LeastUnitViewServices final : public UnitViewServices {
 public:
  void RecentreScene(void*) override {}
  bool HasCurrentView() override { return false; }
  void CopyViewRecord(void*) override {}
  void ComputeVisibility(void*) override {}
};

int32_t& CurrentViewUnit() {
  static int32_t unitId = -1;
  return unitId;
}

}  // namespace

ServiceSlot<UnitViewServices>& UnitViewServicesSlot() {
  static LeastUnitViewServices least;
  static ServiceSlot<UnitViewServices> slot(least);
  return slot;
}

void SetCurrentViewUnitId(int32_t unitId) { CurrentViewUnit() = unitId; }
int32_t GetCurrentViewUnitId() { return CurrentViewUnit(); }

void BeginUnitView(int32_t unitId, void* viewData, bool keepOrigin) {
  SetCurrentViewUnitId(unitId);
  UnitViewServices& services = UnitViewServicesSlot().Get();
  if (!keepOrigin) {
    const StreamUnit* unit = FindStreamUnit(unitId);
    // An id with no stream unit recentres on null.
    services.RecentreScene(unit != nullptr ? unit->cellGroup : nullptr);
  }
  // The steps above take effect even without a current view; the sun selection does not.
  if (!services.HasCurrentView()) return;
  services.CopyViewRecord(viewData);
  SelectUnitSun(unitId);
  services.ComputeVisibility(viewData);
}

}  // namespace zyn
