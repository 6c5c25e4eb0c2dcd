#pragma once
// The game's top-level windows through SDL: video start-up (the dummy driver when
// headless) with the desktop's monitors, windows with their position, size, show state
// and frame, the window events the shell handles, the cursor, message boxes and opening
// pages or folders. Game code reaches SDL only through here and SdlInput.h.
//
//   platform::InitVideo();                       // fills Desktop.h, installs message boxes
//   uint32_t window = platform::CreateTopWindow("Vallorn", rect, true);
//   platform::WindowEvent events[64];
//   size_t count = platform::PollWindowEvents(events, 64);
//   platform::DestroyTopWindow(window);
//   platform::ShutdownVideo();
//
// Window events are taken from SDL's queue; keyboard and mouse events stay there for the
// input layer (PumpSdlInput). Main thread only.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/window/Desktop.h"

namespace platform {

enum class WindowEventKind : uint32_t {
  Moved,          // x, y: the client area's new top-left corner
  Resized,        // x, y: the new client size
  Minimized,
  Maximized,
  Restored,
  FocusGained,
  FocusLost,
  CloseRequested,
  Text,           // text: one character typed, UTF-8
  AltEnter,       // Alt+Enter pressed
  AltF4,          // Alt+F4 pressed
  Quit,           // the application was asked to end
};

struct WindowEvent {
  WindowEventKind kind;
  uint32_t window;
  int32_t x;
  int32_t y;
  char text[8];
};

/// Starts video (the dummy driver when headless), reads the monitors into the desktop and
/// shows message boxes through SDL when there is a display. False when video cannot start.
bool InitVideo();
/// Stops video.
void ShutdownVideo();
/// True between InitVideo and ShutdownVideo.
bool IsVideoRunning();

/// Creates a top-level window with the client rectangle; borderless when not sizable.
/// Returns its id, 0 on failure.
uint32_t CreateTopWindow(const char* title, const Rect& client, bool sizable);
/// Destroys the window.
void DestroyTopWindow(uint32_t window);
/// The client rectangle on the desktop.
Rect GetWindowClientRect(uint32_t window);
/// Moves and sizes the client area.
void SetWindowClientRect(uint32_t window, const Rect& client);
/// Frame: with a sizable frame or without any.
void SetWindowSizable(uint32_t window, bool sizable);
bool IsWindowSizable(uint32_t window);
enum class ShowState { Hidden, Normal, Minimized, Maximized };
void SetWindowShowState(uint32_t window, ShowState state);
ShowState GetWindowShowState(uint32_t window);
/// Shows the window (restored when minimized) in front of the others.
void RaiseWindow(uint32_t window);
/// Covers the monitor as a borderless window (true) or leaves that mode.
void SetWindowFullscreenDesktop(uint32_t window, bool fullscreen);
/// True when the window has the keyboard focus.
bool HasWindowFocus(uint32_t window);
/// Starts or stops text events for the window.
void SetTextInput(bool on);

/// Takes up to `capacity` window events from the queue; returns how many.
size_t PollWindowEvents(WindowEvent* events, size_t capacity);

/// Shows or hides the cursor.
void ShowCursor(bool show);
/// What ShowCursor was last told (true before any call).
bool IsCursorShown();
/// Keeps the cursor inside the window (true) or frees it.
void ConfineCursor(uint32_t window, bool confine);
/// Moves the cursor to a point of the window's client area.
void WarpCursor(uint32_t window, int32_t x, int32_t y);
/// The cursor position in the window's client area.
void GetCursorPosition(uint32_t window, int32_t* x, int32_t* y);

/// Opens a web page or a folder with the desktop's default program; false when it cannot.
bool OpenWithDesktop(const std::string& target);

}  // namespace platform
