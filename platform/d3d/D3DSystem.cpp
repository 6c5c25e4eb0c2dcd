/*
 * Holds the process's one graphics system and builds its default machine from the current
 * monitors. GetD3DSystem builds it on first use, and ResetD3DSystem overwrites the same global, so
 * a reference to the system then shows the new contents.
 */
#include "platform/d3d/D3DSystem.h"

#include <algorithm>

#include "platform/d3d/InjectedFailures.h"

namespace platform::d3d {
namespace {
D3DSystem g_system;
bool g_built = false;

// Ascending by width, then height: DefaultModesFor keeps this order and sorts only after adding a
// monitor's own size.
constexpr uint16_t kUsualSizes[][2] = {{800, 600},   {1024, 768},  {1280, 720},  {1280, 1024}, {1366, 768},
                                       {1600, 900},  {1920, 1080}, {2560, 1440}, {3840, 2160}};
}  // namespace

// A 1440x900 monitor gets 800x600, 1024x768, 1280x720 and 1366x768 from the table, then its own
// 1440x900; 1280x1024 is too tall.
std::vector<DisplayMode> DefaultModesFor(const Monitor& monitor) {
  std::vector<DisplayMode> modes;
  std::vector<uint8_t> rates{60};
  // A rate of 0 adds nothing and 60 is not listed twice: 75 gives {60, 75}, 50 gives {50, 60}
  // after the sort.
  if (monitor.refreshRate != 0 && monitor.refreshRate != 60) rates.push_back(monitor.refreshRate);
  std::sort(rates.begin(), rates.end());
  bool hasOwnSize = false;
  for (const auto& size : kUsualSizes) {
    if (size[0] > monitor.bounds.Width() || size[1] > monitor.bounds.Height()) continue;
    modes.push_back(DisplayMode{size[0], size[1], rates, false, false});
    hasOwnSize |= size[0] == monitor.bounds.Width() && size[1] == monitor.bounds.Height();
  }
  if (!hasOwnSize && monitor.bounds.Width() > 0 && monitor.bounds.Height() > 0) {
    modes.push_back(DisplayMode{static_cast<uint16_t>(monitor.bounds.Width()),
                                static_cast<uint16_t>(monitor.bounds.Height()), rates, false, false});
    std::sort(modes.begin(), modes.end(), [](const DisplayMode& a, const DisplayMode& b) {
      return a.width != b.width ? a.width < b.width : a.height < b.height;
    });
  }
  return modes;
}

// Injected failures are cleared too, so none carries over to the rebuilt machine. References to
// the former adapters do not survive this.
void ResetD3DSystem() {
  ClearInjectedFailures();
  g_system = D3DSystem{true, true, false, 0, 0, {}};
  Adapter adapter{"Vallorn Reference Adapter", 0x1D17, 0x0001, kFeatureLevel11_0, true, {}};
  size_t count = 0;
  const Monitor* monitors = GetMonitors(&count);
  for (size_t i = 0; i < count; ++i) adapter.outputs.push_back(Output{monitors[i].handle, DefaultModesFor(monitors[i])});
  g_system.adapters.push_back(std::move(adapter));
  g_built = true;
}

D3DSystem& GetD3DSystem() {
  if (!g_built) ResetD3DSystem();
  return g_system;
}

}  // namespace platform::d3d
