#include "engine/instance/components/NavAgentGlue.h"

namespace zyn {
namespace {

float g_navigationSetting = kDefaultNavigationSetting;

}  // namespace

float NavigationSettingValue() { return g_navigationSetting; }
void SetNavigationSettingValue(float value) { g_navigationSetting = value; }

NavAgentGlue::NavAgentGlue() {
  const float x = kExtentShare * NavigationSettingValue();
  extent = Vector3{x, x / kExtentNarrowing, x / kExtentNarrowing, 0.0f};
}

}  // namespace zyn
