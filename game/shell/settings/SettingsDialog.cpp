#include "game/shell/settings/SettingsDialog.h"

#include "engine/core/log/Log.h"

namespace zyn {

bool ShowGraphicsSettingsDialog(GraphicsSettings* settings) {
  if (settings->benchmark && !settings->loop) return true;
  Log("[Settings] The graphics settings dialog is not available; it answers cancel.");
  return false;
}

}  // namespace zyn
