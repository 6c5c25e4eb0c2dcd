#include "game/shell/loop/GameNetShellServices.h"

#include <cstdio>

#include "engine/render/text/DebugText.h"
#include "game/net/services/NetShellServices.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/shell/PCGameShell.h"
#include "game/shell/telemetry/GameMetrics.h"
#include "game/shell/tracker/MainTracker.h"
#include "game/ui/MenuLayer.h"
#include "online/OLAPI.h"

namespace zyn {
namespace {

/// The shell's quit blocker of kind 2, the store sessions' one.
constexpr uint32_t kStoreLobbyQuitBlocker = 1u << 2;

class GameNetShell final : public NetShellServices {
 public:
  bool FindGameModeLimits(uint32_t /*mode*/, GameModeLimits& /*limits*/) override { return false; }
  // The game flow's record carries no inactivity limits: a match removes no idle player.
  bool FindInactivitySeconds(float* /*seconds*/) override { return false; }
  void SetGameLevelName(const char* name) override {
    if (PCGameShell* shell = GetPCGameShell(); shell != nullptr && name != nullptr) shell->SetCurrentUnitName(name);
  }
  void SetLevelNameBuffer(const char* name) override {
    if (name == nullptr) return;
    std::snprintf(GetGameFlowState().nextLevelName, sizeof GetGameFlowState().nextLevelName, "%s", name);
  }
  // The text goes where the cursor is put; a line that moved the cursor no further (no font
  // loaded) still takes its height.
  void DrawDebugLine(const char* text, int32_t x, int32_t& y) override {
    DebugText::SetCursor(static_cast<float>(x), static_cast<float>(y));
    DebugPrintf("%s\n", text != nullptr ? text : "");
    float after = 0.0f;
    DebugText::GetCursor(nullptr, &after);
    const int32_t next = static_cast<int32_t>(after);
    y = next > y ? next : y + LeastNetShellServices::kDebugLineHeight;
  }
  bool IsUserSignedInOnline() override {
    const OLAPI* online = GetCreatedOLAPI();
    return online != nullptr && online->GetSigninState(OLAPI::kNoUser) == OLAPI::kSignedInOnline;
  }
  bool IsLeavingNetGame() override { return GetMainTracker().currentState == MainTracker::kLeaveNetGame; }
  void ReturnToMainMenu(int32_t kind, int32_t reason) override { GetMainTracker().ReturnToMainMenu(kind, reason); }
  const char* LocalizeString(const char* textId) override {
    if (textId == nullptr) return "";
    const char* text = GetMenuManager().LocalizeString(textId);
    return text != nullptr ? text : textId;
  }
  void NotifySessionEvent(uint32_t event) override { GameMetrics::OnSessionNotification(event); }
  void HoldStoreLobbyQuitBlocker(bool held) override {
    PCGameShell* shell = GetPCGameShell();
    if (shell == nullptr) return;
    if (held) {
      shell->BlockQuit(kStoreLobbyQuitBlocker);
    } else {
      shell->UnblockQuit(kStoreLobbyQuitBlocker);
    }
  }
};

}  // namespace

NetShellServices& GetGameNetShellServices() {
  static GameNetShell services;
  return services;
}

void InstallGameNetShellServices() { NetShellServicesSlot().Install(GetGameNetShellServices()); }

}  // namespace zyn
