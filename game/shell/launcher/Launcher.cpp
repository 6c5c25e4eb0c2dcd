#include "game/shell/launcher/Launcher.h"

#include "engine/core/log/Log.h"
#include "game/shell/startup/ShellTexts.h"

namespace zyn {

std::vector<std::string> GetLauncherLabels() {
  std::vector<std::string> labels;
  for (int32_t key : {16, 17, 18, 21, 22, 23, 19, 24}) labels.push_back(GetShellText(key));
  return labels;
}

bool RunLauncher() {
  Log("[Launcher] The launcher window is not available in this build; starting the game.");
  return true;
}

}  // namespace zyn
