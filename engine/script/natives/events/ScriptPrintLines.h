#pragma once
// The two lines that script prints build up: the log line, emptied when it ends (its text
// goes nowhere), and the screen line, shown as debug text when it ends.
//
//   zyn::AppendScreenLine("score ", 2.0f, false);
//   zyn::AppendScreenLine("12", 2.0f, true);      // "[Script] score 12" in the log, 60 frames

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

/// Where finished screen lines are shown; the least one shows nothing.
class ScriptDebugText {
 public:
  virtual ~ScriptDebugText() = default;
  virtual void Show(const char* line, int32_t frames) = 0;
};

class LeastScriptDebugText final : public ScriptDebugText {
 public:
  void Show(const char*, int32_t) override {}
};

ServiceSlot<ScriptDebugText>& ScriptDebugTextSlot();

/// Logs "[Script] <line>" and hands the line to the debug text for `frames` frames.
void ShowDebugText(const char* line, int32_t frames);
/// Appends to the log line; `end` empties it.
void AppendLogLine(const char* text, bool end);
/// The log line built so far, not yet ended ("" when empty).
const char* OpenLogLine();
/// Appends to the screen line; `end` shows it for `seconds` and empties it.
void AppendScreenLine(const char* text, float seconds, bool end);
/// Prints a text whose "\n" escapes end lines (cut at 511 characters); `end` also ends the
/// line after its last piece.
void ScreenPrintText(const char* text, float seconds, bool end);
/// Empties both lines.
void ClearPrintLines();

}  // namespace zyn
