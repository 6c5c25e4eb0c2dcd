/*
 * Builds two static text lines from script print calls: appended pieces gather until a call passes
 * `end`, which resets the line. The log line is dropped at that point, while the screen line first
 * goes through ShowDebugText to the log and the installed debug text. Both lines outlive the
 * calls, so a piece left open is joined to whatever is printed next.
 */
#include "engine/script/natives/events/ScriptPrintLines.h"

#include <cstdio>
#include <cstring>

#include "engine/core/log/Log.h"
#include "engine/core/text/SharedString.h"

namespace zyn {

namespace {

constexpr float kDebugTextFramesPerSecond = 30.0f;
constexpr size_t kScreenTextBufferSize = 512;

SharedString& LogLine() {
  static SharedString line;
  return line;
}

SharedString& ScreenLine() {
  static SharedString line;
  return line;
}

}  // namespace

ServiceSlot<ScriptDebugText>& ScriptDebugTextSlot() {
  static LeastScriptDebugText least;
  static ServiceSlot<ScriptDebugText> slot(least);
  return slot;
}

void ShowDebugText(const char* line, int32_t frames) {
  Log("[Script] %s", line);
  ScriptDebugTextSlot().Get().Show(line, frames);
}

void AppendLogLine(const char* text, bool end) {
  LogLine().Append(text != nullptr ? text : "");
  if (end) LogLine() = SharedString();
}

const char* OpenLogLine() { return LogLine().CStr(); }

void AppendScreenLine(const char* text, float seconds, bool end) {
  ScreenLine().Append(text != nullptr ? text : "");
  if (!end) return;
  // Frames are truncated: 2.0 seconds gives 60 frames, 0.05 gives 1.
  ShowDebugText(ScreenLine().CStr(), static_cast<int32_t>(seconds * kDebugTextFramesPerSecond));
  ScreenLine() = SharedString();
}

void ScreenPrintText(const char* text, float seconds, bool end) {
  char buffer[kScreenTextBufferSize] = {};
  if (text != nullptr) strncpy(buffer, text, kScreenTextBufferSize - 1);
  uint32_t escapes = 0;
  for (char* at = buffer; at[0] != '\0' && at[1] != '\0'; ++at) {
    if (at[0] != '\\' || at[1] != 'n') continue;
    // The two characters of the escape become a space and a newline, so the text keeps its length
    // and the piece before an escape is not empty.
    at[0] = ' ';
    at[1] = '\n';
    ++escapes;
    puts(buffer);
  }
  uint32_t piece = 0;
  for (char* start = buffer; *start != '\0';) {
    char* stop = strchr(start, '\n');
    const size_t length = stop != nullptr ? static_cast<size_t>(stop - start) : strlen(start);
    if (length != 0) {
      const char kept = start[length];
      start[length] = '\0';
      // With "a\nb" there is one escape: piece 0 ("a ") ends its line, and piece 1 ("b") stays
      // open unless `end` is set.
      AppendScreenLine(start, seconds, piece < escapes || end);
      start[length] = kept;
      ++piece;
    }
    start += length + (stop != nullptr ? 1 : 0);
  }
}

void ClearPrintLines() {
  LogLine() = SharedString();
  ScreenLine() = SharedString();
}

}  // namespace zyn
