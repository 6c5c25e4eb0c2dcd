#include "game/shell/shell/PCGameShell.h"

#include <cstdio>

#include "engine/render/DeviceManager.h"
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

float PCGameShell::GetAspectRatio() {
  ComputeAspect();
  return displayAspect_;
}

float PCGameShell::GetPhysicalAspect() {
  ComputeAspect();
  return physicalAspect_;
}

void PCGameShell::ComputeAspect() {
  if (displayAspect_ >= 0.0f) return;
  physicalAspect_ = -1.0f;
  DeviceManager* manager = GetDeviceManager();
  if (settings_.aspectRatio != 0) {
    if (manager != nullptr) manager->SetLetterboxEnabled(false);
    displayAspect_ = static_cast<float>(settings_.aspectRatio) / 10000.0f;
  } else {
    const platform::Rect client = platform::GetWindowClientRect(GetGameWindow());
    const MonitorInfo monitor = FindMonitorInfo(platform::MonitorFromRect(client));
    // Without a physical size the pixels are taken as square.
    const bool hasSize = monitor.widthMm > 0 && monitor.heightMm > 0 && monitor.widthPixels > 0 && monitor.heightPixels > 0;
    if (!settings_.fullscreen) {
      const float width = static_cast<float>(client.Width() > 0 ? client.Width() : 1);
      const float height = static_cast<float>(client.Height() > 0 ? client.Height() : 1);
      const float correction = hasSize ? static_cast<float>(monitor.widthPixels) * monitor.heightMm /
                                             (static_cast<float>(monitor.heightPixels) * monitor.widthMm)
                                       : 1.0f;
      physicalAspect_ = width / height * correction;
      displayAspect_ = physicalAspect_;
      if (manager != nullptr) {
        LetterboxViewport& viewport = manager->GetViewport();
        UpdateLetterbox(&viewport, client.Width(), client.Height());
        if (manager->IsLetterboxEnabled() && viewport.letterboxed && viewport.height > 0) {
          displayAspect_ = static_cast<float>(viewport.width) / static_cast<float>(viewport.height) * correction;
        }
      }
    } else if (manager != nullptr && manager->IsFullscreen() && hasSize) {
      physicalAspect_ = static_cast<float>(monitor.widthMm) / static_cast<float>(monitor.heightMm);
      const DeviceParams& mode = manager->GetDeviceParams();
      const float imageWidth = static_cast<float>(mode.width) * monitor.widthMm / monitor.widthPixels;
      const float imageHeight = static_cast<float>(mode.height) * monitor.heightMm / monitor.heightPixels;
      displayAspect_ = imageHeight > 0.0f ? imageWidth / imageHeight : physicalAspect_;
    } else {
      displayAspect_ = monitor.physicalRatio > 0.0f ? monitor.physicalRatio : 16.0f / 9.0f;
    }
  }
  if (physicalAspect_ < 0.0f) physicalAspect_ = displayAspect_;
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
