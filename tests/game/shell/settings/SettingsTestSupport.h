#pragma once
// Shared fixture helpers of the settings tests: a machine of known monitors and adapters,
// and message boxes caught instead of shown.

#include <string>
#include <vector>

#include "engine/render/DeviceManager.h"
#include "platform/d3d/D3DSystem.h"
#include "platform/system/MessageBox.h"
#include "platform/window/Desktop.h"
#include "tests/game/shell/startup/RenderApiTestSupport.h"

namespace test {

/// One 1920 x 1080 monitor at 60 Hz (531 x 299 mm), no window frame, the default adapter.
inline void UseStandardDesktop() {
  const platform::Monitor monitor{1, {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 531, 299, 60};
  platform::SetMonitors(&monitor, 1);
  platform::SetWindowFrame({0, 0, 0, 0});
  platform::d3d::ResetD3DSystem();
  zyn::StopRenderDeviceManagers();
}

/// Catches message boxes for the scope of the object.
class CaughtMessages {
 public:
  CaughtMessages() {
    Messages().clear();
    platform::SetMessageBoxHandler([](const char* title, const char* text) {
      Messages().push_back(std::string(title) + ": " + text);
      return true;
    });
  }
  ~CaughtMessages() { platform::SetMessageBoxHandler(nullptr); }
  static std::vector<std::string>& Messages() {
    static std::vector<std::string> messages;
    return messages;
  }
};

}  // namespace test
