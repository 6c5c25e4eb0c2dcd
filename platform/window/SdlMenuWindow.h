#pragma once
// A small borderless window that shows a vertical menu of text over a plain background
// and reports the keys and pointer moves a menu needs. The launcher draws itself with it.
// Text is drawn in a built-in 5 x 7 pixel font (capitals, digits and common punctuation;
// lower case shows as capitals and other characters as '?').
//
//   platform::MenuWindow window;
//   if (window.Open("Vallorn", 800, 460)) {
//     window.Draw(items, count, "v1.00.101.0", 720, 425);
//     platform::MenuEvent event;
//     while (window.WaitEvent(&event, 100)) ...
//   }

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/window/Desktop.h"

namespace platform {

struct MenuItemView {
  std::string text;
  Rect rect;       // where the text is drawn (its measured size)
  uint32_t color;  // 0xRRGGBB
};

enum class MenuEventKind { None, Up, Down, Left, Right, Enter, Escape, OtherKey, MouseMove, MouseUp, Close };

struct MenuEvent {
  MenuEventKind kind;
  int32_t x;
  int32_t y;
};

class MenuWindow {
 public:
  MenuWindow() = default;
  ~MenuWindow() { Close(); }
  MenuWindow(const MenuWindow&) = delete;
  MenuWindow& operator=(const MenuWindow&) = delete;

  /// Opens the window centred on the primary monitor; false without video.
  bool Open(const char* title, int32_t width, int32_t height);
  /// Closes it.
  void Close();
  /// Size of a text drawn at the scale (pixels per font dot).
  static void MeasureText(const std::string& text, int32_t scale, int32_t* width, int32_t* height);
  /// Draws the background, the items at scale 2 and the corner text at scale 1.
  void Draw(const MenuItemView* items, size_t count, const std::string& cornerText, int32_t cornerX, int32_t cornerY);
  /// Waits up to the timeout for an event of this window; false when none came.
  bool WaitEvent(MenuEvent* event, int32_t timeoutMs);

 private:
  void DrawText(const std::string& text, int32_t x, int32_t y, int32_t scale, uint32_t color);

  void* window_ = nullptr;
  void* renderer_ = nullptr;
  uint32_t windowId_ = 0;
  int32_t width_ = 0;
  int32_t height_ = 0;
};

}  // namespace platform
