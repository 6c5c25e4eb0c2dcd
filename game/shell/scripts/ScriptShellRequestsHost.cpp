/*
 * Forwards screenshot and raw input reset requests from script natives to the shell's services,
 * through one static host that must be installed first and outlives the install call.
 */
#include "game/shell/scripts/ScriptShellRequestsHost.h"

#include "engine/script/natives/ScriptShellRequests.h"
#include "game/player/services/input/PlayerRawInput.h"
#include "game/shell/screenshots/Screenshots.h"

namespace zyn {

namespace {

class ScriptShellRequestsHost final : public ScriptShellRequests {
 public:
  void TakeScreenshot() override { Screenshots::RequestScreenshot(); }
  void ResetRawInput() override { GetPlayerRawInput().ResetRawInput(); }
};

}  // namespace

void InstallScriptShellRequestsHost() {
  static ScriptShellRequestsHost host;
  ScriptShellRequestsSlot().Install(host);
}

}  // namespace zyn
