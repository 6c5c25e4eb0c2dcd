/*
 * Holds a fixed set of short debug texts and prints the non-empty ones at the screen's corners,
 * two lines to a corner. Set copies a text into its slot, and Draw places each through PlaceText,
 * under a text state it borrows and puts back.
 */
#include "engine/render/text/DebugCornerText.h"

#include <cstring>

#include "engine/render/text/DebugText.h"
#include "engine/render/text/DebugTextState.h"

namespace zyn::DebugCornerText {
namespace {

/// Margin between a text and the screen's edges, in corner-screen units.
constexpr float kEdgeMargin = 16.0f;

char gTexts[kCount][kMaxLength] = {};
float gWidth = kResetWidth;

/// Debug-screen units of one corner-screen unit.
float Scale() { return gWidth > 0.0f ? kDebugScreenWidth / gWidth : 1.0f; }

}  // namespace

void Reset() {
  std::memset(gTexts, 0, sizeof gTexts);
  gWidth = kResetWidth;
}

void Set(uint32_t index, const char* text) {
  if (index >= kCount) return;
  char* slot = gTexts[index];
  std::memset(slot, 0, kMaxLength);
  // The slot was zeroed and its last byte is left alone here, so a longer text is cut but still
  // terminated.
  if (text != nullptr) std::strncpy(slot, text, kMaxLength - 1);
}

const char* Get(uint32_t index) { return index < kCount ? gTexts[index] : ""; }

float Width() { return gWidth; }

// Bit 0 of the index picks the line, bit 1 the right side. With margin 16 and line height 10, top
// lines start at 16 and 26, bottom ones 26 and 36 above the lower edge.
Placement PlaceText(uint32_t index, float textWidth, float lineHeight) {
  const float margin = kEdgeMargin * Scale();
  const bool right = (index & 2u) != 0;
  const bool bottom = index >= kBottomLeft;
  const float line = static_cast<float>(index & 1u) * lineHeight;
  Placement at;
  at.x = right ? kDebugScreenWidth - margin - textWidth : margin;
  // The first line of a bottom corner is the lowest.
  at.y = bottom ? kDebugScreenHeight - margin - lineHeight - line : margin + line;
  return at;
}

void Draw() {
  DebugFont* font = DebugText::GetFont();
  if (font == nullptr) return;
  // Captured after the font test, so the early return has nothing to restore.
  const DebugTextState saved = DebugTextState::Capture();
  const float scale = Scale();
  DebugText::SetOrigin(0.0f, 0.0f);
  DebugText::SetScale(scale, scale);
  DebugText::SetFixedAdvance(0.0f);
  const float lineHeight = font->GetLineHeight();
  for (uint32_t i = 0; i < kCount; ++i) {
    if (gTexts[i][0] == '\0') continue;
    const Placement at = PlaceText(i, font->GetTextWidth(gTexts[i]), lineHeight);
    DebugText::SetCursor(at.x, at.y);
    font->Print(gTexts[i]);
  }
  saved.Restore();
}

}  // namespace zyn::DebugCornerText
