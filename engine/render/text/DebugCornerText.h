#pragma once
// Eight short debug texts pinned to the screen's corners, two lines a corner, kept between
// frames and queued as debug text each time they are drawn. The corner texts have a screen
// of their own whose width the reset sets; they are scaled from it onto the debug screen.
//
//   zyn::DebugCornerText::Reset();                          // all empty, width 1024
//   zyn::DebugCornerText::Set(zyn::DebugCornerText::kTopRight, "fps 60");
//   zyn::DebugCornerText::Draw();                           // once a frame: queued as debug text
//
// Texts longer than kMaxLength - 1 bytes are cut. Main thread only.

#include <cstdint>

namespace zyn {

namespace DebugCornerText {

/// Number of texts and bytes of each (with its terminating zero).
constexpr uint32_t kCount = 8;
constexpr uint32_t kMaxLength = 17;
/// The corner screen's width after a reset.
constexpr float kResetWidth = 1024.0f;
/// Slots: two lines in each corner, the first nearer the screen's edge.
enum Slot : uint32_t {
  kTopLeft = 0,
  kTopRight = 2,
  kBottomLeft = 4,
  kBottomRight = 6,
};

/// Where a text of `textWidth` debug-screen units is drawn, in debug-screen units.
struct Placement {
  float x, y;
};

/// Clears every text and sets the corner screen's width to 1024.
void Reset();
/// Sets one text (null clears it); an index outside 0-7 does nothing.
void Set(uint32_t index, const char* text);
/// The text of a slot ("" when empty or outside 0-7).
const char* Get(uint32_t index);
/// The corner screen's width.
float Width();
/// The place of slot `index` for a text `textWidth` units wide with lines `lineHeight` high,
/// both in debug-screen units.
Placement PlaceText(uint32_t index, float textWidth, float lineHeight);
/// Queues every non-empty text as debug text at its corner, leaving the debug-text state as
/// it found it; nothing while no debug font is loaded.
void Draw();

}  // namespace DebugCornerText

}  // namespace zyn
