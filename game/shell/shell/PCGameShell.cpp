#include "game/shell/shell/PCGameShell.h"

#include <cstdio>

#include "game/shell/settings/GraphicsSettingsStore.h"
#include "game/shell/settings/SettingsDialog.h"
#include "game/shell/startup/FailureDialog.h"
#include "game/shell/window/GameWindow.h"
#include "platform/registry/SettingsFile.h"
#include "platform/store/StoreClient.h"
#include "platform/system/Clock.h"

namespace zyn {
namespace {
PCGameShell* g_shell = nullptr;
}  // namespace

void GameShell::SetCurrentUnitName(const char* name) {
  snprintf(currentUnitName_, sizeof(currentUnitName_), "%s", name != nullptr ? name : "");
}

void PCGameShell::ShowFatalError(const char* message, uint32_t) {
  if (settings_.IsExclusiveFullscreen()) HideGameWindow();
  ShowFailureDialog(message);
  EmergencyExit();
}

bool PCGameShell::ServiceStep(float) {
  if (quitSeen_) return false;
  if (IsQuitRequested()) {
    SetQuitFlag(true);
    PostQuit();
  }
  platform::StoreClient::RunCallbacks();
  if (PumpWindowMessages()) {
    quitSeen_ = true;
    return false;
  }
  return true;
}

void PCGameShell::RequestQuit() {
  if (quitBlockMask_ != 0) return;
  SetQuitFlag(true);
  PostQuit();
}

void PCGameShell::UnblockQuit(uint32_t bits) {
  quitBlockMask_ &= ~bits;
  if (quitBlockMask_ == 0 && IsQuitRequested()) {
    SetQuitFlag(true);
    PostQuit();
  }
}

void PCGameShell::SetQuitFlag(bool value) {
  if (value == quitRequested_) return;
  quitRequested_ = value;
  quitFlagTime_ = static_cast<uint32_t>(platform::ReadMonotonicMicroseconds() / 1000);
}

void PCGameShell::RequestQuitNow() {
  SetQuitFlag(true);
  PostQuit();
}

PCGameShell* GetPCGameShell() { return g_shell; }

void SetPCGameShell(PCGameShell* shell) { g_shell = shell; }

void SaveShellGraphicsSettings() {
  if (g_shell == nullptr) return;
  platform::SettingsFile store(platform::SettingsFile::DefaultPath());
  SaveGraphicsSettings(store, kGraphicsSettingsKey, g_shell->GetSettings());
}

bool EditShellGraphicsSettings() {
  if (g_shell == nullptr || !ShowGraphicsSettingsDialog(&g_shell->GetSettings())) return false;
  SaveShellGraphicsSettings();
  return true;
}

}  // namespace zyn
