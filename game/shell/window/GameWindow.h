#pragma once
// The game window and its message handling. The window layer's events become window
// messages: what must be answered at once is answered where they arrive, the rest waits in
// a queue that the main thread's pump drains in arrival order, handing each to the raw
// keyboard and mouse and then to HandleWindowMessage. The same handling switches between
// windowed and full-screen modes, keeps the settings' placement and adapter current,
// shows, hides and confines the cursor, and collects typed characters.
//
//   zyn::CreateGameWindow();                    // start-up, after the shell exists
//   each frame, in the service step:
//     if (zyn::PumpWindowMessages()) ...        // the quit was seen
//   zyn::DestroyGameWindow();
//
// Main thread only. At most one Alt+Enter is handled per pump.

#include <cstdint>

#include "game/shell/settings/GraphicsSettings.h"
#include "game/shell/settings/WindowPlacement.h"
#include "game/shell/window/WindowDevice.h"
#include "platform/window/Desktop.h"
#include "platform/window/SdlWindow.h"

namespace zyn {

/// Window messages, numbered as the raw input devices know them.
enum class WindowMessage : uint32_t {
  Move = 0x3,
  Size = 0x5,
  Activate = 0x6,
  Close = 0x10,
  Char = 0x102,
  SysKeyDown = 0x104,
  ExitSizeMove = 0x232,
};

/// wParam of a Size message.
constexpr uint64_t kSizeRestored = 0;
constexpr uint64_t kSizeMaximized = 2;
/// wParam of a SysKeyDown message.
constexpr uint64_t kKeyEnter = 13;
constexpr uint64_t kKeyF4 = 0x73;

/// One physical monitor as the aspect computation reads it.
struct MonitorInfo {
  platform::MonitorHandle handle;
  int32_t widthMm;
  int32_t heightMm;
  int32_t widthPixels;
  int32_t heightPixels;
  float physicalRatio;  // snapped
};

/// Creates the window when none exists; false when it could not be created.
bool CreateGameWindow();
/// Destroys the window.
void DestroyGameWindow();
/// The window layer's id of the game window; 0 when there is none.
uint32_t GetGameWindow();
/// Hides the window (before a fatal error's dialog in exclusive full screen).
void HideGameWindow();
/// Shows the window again after HideGameWindow.
void ShowGameWindow();
/// The render device's parameters for the game window from a settings record: the
/// full-screen mode, or the window's client size.
DeviceParams DeviceParamsFor(const GraphicsSettings& settings);

/// Takes the window layer's events, drains the queue and handles every message; true once
/// the quit has been posted.
bool PumpWindowMessages();
/// Posts the quit: the next pump reports it.
void PostQuit();
/// Listens for second starts asking this instance to come to the front (once the
/// single-instance lock is held); each pump raises the window for them.
void ListenForActivation();
/// Stops listening (shutdown).
void StopListeningForActivation();
/// The window procedure for one event of the window layer (answers and queues).
void OnWindowEvent(const platform::WindowEvent& event);
/// Queues a message for the next pump's drain.
void QueueWindowMessage(WindowMessage message, uint64_t wParam, int64_t lParam,
                        const WindowPlacement* placement = nullptr);
/// Handles one message on the main thread.
void HandleWindowMessage(WindowMessage message, uint64_t wParam, int64_t lParam, const WindowPlacement* placement);
/// Gives out the pump's one Alt+Enter: false the first time, true until the pump ends.
bool TakeAltEnterToken();
/// Allows or forbids Alt+Enter.
void SetAltEnterAllowed(bool allowed);

/// Puts the window in the settings' mode: on the chosen monitor, full screen or windowed
/// with the stored placement.
void ApplyWindowMode();
/// Applies the settings' display choices to the window and the device.
void ApplyDisplaySettings();
/// True when the window has no sizable frame.
bool IsWindowFrameless();
/// True with no window, a minimized or unfocused one, or a device that is not usable.
bool IsGameInBackground();
/// Tells the window whether the store's overlay is shown (activation then keeps input paused).
void SetOverlayShown(bool shown);

/// Cursor: shown, hidden and confined from the window's state and the capture and mode.
void RefreshCursorState();
void RequestCursorRefresh();
void SetCursorCapture(bool capture);
bool GetCursorCapture();
void SetCursorMode(int32_t mode, int32_t lock);
bool ReleaseCursorModeLock();
int32_t GetCursorMode();
void CenterCursor();
void GetCursorPositionNormalized(float* x, float* y);

/// Rebuilds the monitor table from the desktop.
void ReadMonitorTable();
/// The monitor's record, or the first record when the handle is not in the table.
MonitorInfo FindMonitorInfo(platform::MonitorHandle handle);

/// Forgets the window state (tests).
void ResetGameWindowState();

}  // namespace zyn
