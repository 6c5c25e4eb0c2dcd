/*
 * Copies the debug-text state out through the getters and back through the setters. Depth is not
 * part of the snapshot, so code that changes it has to put it back with SetDepth.
 */
#include "engine/render/text/DebugTextState.h"

#include "engine/render/text/DebugText.h"

namespace zyn {

DebugTextState DebugTextState::Capture() {
  DebugTextState state;
  DebugText::GetOrigin(&state.originH, &state.originV);
  DebugText::GetScale(&state.horizontalScale, &state.verticalScale);
  DebugText::GetCursor(&state.cursorH, &state.cursorV);
  state.colour = DebugText::GetColor();
  state.fixedAdvance = DebugText::GetFixedAdvance();
  return state;
}

// Prints made since the capture leave no trace in the cursor.
uint32_t DebugTextState::Restore() const {
  DebugText::SetColorWord(colour);
  DebugText::SetCursor(cursorH, cursorV);
  DebugText::SetOrigin(originH, originV);
  DebugText::SetScale(horizontalScale, verticalScale);
  DebugText::SetFixedAdvance(fixedAdvance);
  return colour;
}

}  // namespace zyn
