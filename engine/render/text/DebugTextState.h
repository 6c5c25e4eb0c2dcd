#pragma once
// A snapshot of the debug-text drawing state, so code that queues debug text with its own
// colour, scale and cursor can put back what it found.
//
//   zyn::DebugTextState saved = zyn::DebugTextState::Capture();
//   zyn::DebugText::SetColor(255, 0, 0);  ... print ...
//   saved.Restore();

#include <cstdint>

namespace zyn {

struct DebugTextState {
  float originH = 0.0f, originV = 0.0f;
  float horizontalScale = 0.0f, verticalScale = 0.0f;
  float cursorH = 0.0f, cursorV = 0.0f;
  float fixedAdvance = 0.0f;
  uint32_t colour = 0;  ///< 0xAABBGGRR

  /// Reads origin, scale, cursor, colour and fixed advance.
  static DebugTextState Capture();
  /// Writes back colour, cursor, origin, scale and fixed advance; returns the colour word.
  uint32_t Restore() const;
};

}  // namespace zyn
