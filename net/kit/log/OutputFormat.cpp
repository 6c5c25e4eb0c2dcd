/*
 * Writes the parts of a log line in the order the log asks for them: opening bracket, header
 * pieces, closing, indent, message. Each header piece brings its own trailing separator, which
 * lets Close finish the header without knowing which pieces were on. The switches belong to one
 * format object, while the callbacks that supply values are shared by all of them.
 */
#include "net/kit/log/OutputFormat.h"

#include <cstdio>

#include "net/kit/threads/ThreadVariable.h"
#include "net/kit/time/DateTime.h"
#include "net/kit/time/KitClock.h"
#include "platform/system/Process.h"

namespace Corvane {

namespace {

// Each header piece is formatted here before it joins the line.
constexpr size_t kHeaderPieceArea = 256;

LogHeaderCallback gStationCallback = nullptr;
LogHeaderCallback gElapsedTimeCallback = nullptr;
LogHeaderCallback gCIDCallback = nullptr;
LogHeaderCallback gPIDCallback = nullptr;
LogHeaderCallback gConnectionCallback = nullptr;
LogNameCallback gThreadNameCallback = nullptr;

void AppendNumber(LogLine& line, const char* format, uint32_t value) {
  char piece[kHeaderPieceArea];
  std::snprintf(piece, sizeof(piece), format, value);
  line.Append(piece);
}

// "<label>%d|", or "<label>unknown|" when the callback is missing or answers 0.
void AppendKnown(LogLine& line, const char* label, const char* format, LogHeaderCallback callback) {
  // Zero stands for "unknown", so a callback has no way to report a real value of 0.
  const uint32_t value = callback != nullptr ? callback() : 0;
  line.Append(label);
  if (value == 0) {
    line.Append("unknown|");
  } else {
    AppendNumber(line, format, value);
  }
}

// "Th:<name>|", or "Th:unknown|" when the callback is missing or names nothing.
void AppendThreadName(LogLine& line) {
  const char16_t* name = gThreadNameCallback != nullptr ? gThreadNameCallback() : nullptr;
  line.Append("Th:");
  line.Append(name != nullptr && *name != u'\0' ? name : u"unknown");
  line.Append("|");
}

uint32_t LowKitTime() { return static_cast<uint32_t>(GetKitTime()); }

}  // namespace

OutputFormat::OutputFormat() : creationTime_(LowKitTime()) {}

void OutputFormat::Begin(LogLine& line) { line.Clear(); }

void OutputFormat::Open(LogLine& line) { line.Append("("); }

void OutputFormat::AppendHeader(LogLine& line) {
  if (name_ != nullptr) {
    // Goes straight into the line, so the 256-character piece area does not limit the name.
    line.Append(name_);
    line.Append("|");
  }
  if (processId_) AppendNumber(line, "P:%x|", platform::GetCurrentProcessId());
  // Ends with a comma where the other pieces end with a bar; Close removes either, as it drops one
  // character unseen.
  if (threadId_) AppendNumber(line, "%x,", GetCurrentThreadID());
  if (threadName_) AppendThreadName(line);
  // The count moves on with every header written, so a line composed again would take a new number
  // unless the caller sets the count back first.
  if (lineCount_ != 0) AppendNumber(line, "#:%d|", lineCount_++);
  if (date_) {
    const DateTime now = DateTime::GetLocalDateTime();
    char piece[kHeaderPieceArea];
    std::snprintf(piece, sizeof(piece), "Da:%4u-%02u-%02u %02u:%02u:%02u|", now.GetYear(), now.GetMonth(), now.GetDay(),
                  now.GetHour(), now.GetMinute(), now.GetSecond());
    line.Append(piece);
  }
  // Unsigned subtraction stays right when the clock's low word wraps once: 0x10 - 0xFFFFFFF0 gives
  // 0x20, or 32.
  if (elapsedTime_) AppendNumber(line, "Ti:%d|", LowKitTime() - creationTime_);
  // Unlike the pieces below, this one is left out when its callback is missing, and it carries the
  // same "Ti:" label as the elapsed time.
  if (callbackTime_ && gElapsedTimeCallback != nullptr) AppendNumber(line, "Ti:%d|", gElapsedTimeCallback());
  if (station_) AppendKnown(line, "S:", "%x|", gStationCallback);
  if (cid_) AppendKnown(line, "CID:", "%d|", gCIDCallback);
  if (pid_) AppendKnown(line, "PID:", "%d|", gPIDCallback);
  if (connection_) AppendKnown(line, "Co:", "%d|", gConnectionCallback);
}

void OutputFormat::Close(LogLine& line) {
  if (line.GetLength() == 1) {
    line.Clear();
    return;
  }
  // "(Error|" has 7 characters; cut to 6 and closed, it becomes "(Error) ".
  line.Truncate(line.GetLength() - 1);
  line.Append(") ");
}

void OutputFormat::Indent(LogLine& line) {
  // The limit applies to the spaces written, not to the stored indent: at 30 a line gets 25, and
  // decreasing by 10 then gives 20.
  if (indent_ != 0) line.AppendSpaces(indent_ < kMaxIndent ? indent_ : kMaxIndent);
}

void OutputFormat::AppendMessage(LogLine& line, const char16_t* message, uint32_t length) { line.Append(message, length); }

void OutputFormat::SetStationCallback(LogHeaderCallback callback) { gStationCallback = callback; }
void OutputFormat::SetElapsedTimeCallback(LogHeaderCallback callback) { gElapsedTimeCallback = callback; }
void OutputFormat::SetCIDCallback(LogHeaderCallback callback) { gCIDCallback = callback; }
void OutputFormat::SetPIDCallback(LogHeaderCallback callback) { gPIDCallback = callback; }
void OutputFormat::SetConnectionCallback(LogHeaderCallback callback) { gConnectionCallback = callback; }
void OutputFormat::SetThreadNameCallback(LogNameCallback callback) { gThreadNameCallback = callback; }

}  // namespace Corvane
