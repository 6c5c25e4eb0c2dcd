#include "game/shell/startup/FailureDialog.h"

#include <atomic>
#include <string>

#include "engine/render/DeviceManager.h"
#include "engine/sound/SoundLayer.h"
#include "game/shell/input/Input.h"
#include "game/shell/startup/ProcessValues.h"
#include "game/shell/startup/ShellTexts.h"
#include "game/shell/window/GameWindow.h"
#include "platform/system/MessageBox.h"
#include "platform/system/Process.h"

namespace zyn {
namespace {
// Acquire/release: the thread that clears it hands the dialog over whole.
std::atomic<bool> g_dialogShown{false};
constexpr int32_t kCaptionText = 0;
constexpr int32_t kDetailsText = 1;
constexpr int32_t kMessageText = 2;
}  // namespace

bool ShowFailureDialog(const char* message) {
  if (g_dialogShown.exchange(true, std::memory_order_acquire)) return false;
  const bool capture = GetCursorCapture();
  SetCursorCapture(false);
  const std::string text =
      GetShellText(kMessageText) + "\n\n" + GetShellText(kDetailsText) + ":\n" + (message != nullptr ? message : "");
  platform::ShowMessageBox(GetShellText(kCaptionText).c_str(), text.c_str());
  SetCursorCapture(capture);
  g_dialogShown.store(false, std::memory_order_release);
  return false;  // the box has no "Debug" answer
}

void EmergencyExit() {
  if (!IsMainThread()) platform::ExitProcess(kFatalErrorOtherThreadExitCode);
  // Each step on its own: a failure in one must not keep the next from running.
  try {
    ShutdownRenderDeviceManagers();
  } catch (...) {
  }
  try {
    GetSoundLayer().Shutdown();
  } catch (...) {
  }
  try {
    Input::Shutdown();
  } catch (...) {
  }
  DestroyGameWindow();
  platform::ExitProcess(kFatalErrorExitCode);
}

}  // namespace zyn
