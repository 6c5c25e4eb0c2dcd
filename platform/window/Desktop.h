#pragma once
// The desktop the game window lives on: its monitors (bounds, work areas, physical size)
// and the frame the window system draws around a sizable window.
//
//   platform::DesktopMode mode;
//   if (platform::GetDesktopMode(&mode)) settings.fullscreenWidth = mode.width;
//   const platform::Monitor& primary = platform::GetMonitors()[0];
//
// The SDL window layer fills it when video starts (SdlWindow.h); until then, and in tests
// that set their own, it holds what was last given. Monitor handles are small nonzero
// numbers, stable for the life of the process.

#include <cstddef>
#include <cstdint>

namespace platform {

/// A rectangle in desktop pixels; right and bottom are exclusive.
struct Rect {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;

  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
  bool operator==(const Rect&) const = default;
};

/// A monitor handle: 0 means none.
using MonitorHandle = uint32_t;

struct Monitor {
  MonitorHandle handle;
  Rect bounds;        // the monitor's area on the desktop
  Rect workArea;      // less the panels and docks
  int32_t widthMm;    // physical size; 0 when the monitor does not say
  int32_t heightMm;
  uint8_t refreshRate;  // Hz of the current mode
};

/// The desktop's current display mode (the primary monitor's).
struct DesktopMode {
  uint16_t width;
  uint16_t height;
  uint8_t refreshRate;
};

/// Thickness of the frame around a sizable window's client area, per side.
struct WindowFrame {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
};

/// Most monitors the desktop describes.
constexpr size_t kMaxMonitors = 16;

/// Replaces the monitor list (the first is the primary); extra monitors are dropped.
void SetMonitors(const Monitor* monitors, size_t count);
/// The monitors, primary first; count receives how many.
const Monitor* GetMonitors(size_t* count);
/// The monitor with the handle, or null.
const Monitor* FindMonitor(MonitorHandle handle);
/// The monitor that shares most area with the rectangle (the nearest when none does).
MonitorHandle MonitorFromRect(const Rect& rect);
/// The virtual screen: the bounding box of every monitor.
Rect GetVirtualScreen();
/// The primary monitor's current mode; false while no monitor is known.
bool GetDesktopMode(DesktopMode* mode);

/// Sets the frame the window system adds around a sizable window.
void SetWindowFrame(const WindowFrame& frame);
/// The frame around a sizable window (zero where the window system draws none).
WindowFrame GetWindowFrame();

}  // namespace platform
