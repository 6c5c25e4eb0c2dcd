#pragma once
// The kit's two process-wide logs. The event log passes messages at or above its level
// (Debug 1 to Fatal 5) and counts warnings, errors and fatal messages; the trace log
// passes traces whose flag bits are all in its mask. Each composes one line, with the
// header its output format switches on ("(Level) message" for the event log by default),
// and hands it to its device.
//
//   if (Corvane::EventLog::GetInstance().Passes(Corvane::kLogError)) {
//     Corvane::StringStream text;
//     text.Append("ByteStream limit is exceeded by request of ").Append(n);
//     Corvane::Trace(Corvane::kLogError, text);
//   }
//
// Tests replace the device to read what was written.

#include <cstdarg>
#include <cstdint>

#include "net/kit/errors/Result.h"
#include "net/kit/log/LogDevice.h"
#include "net/kit/log/OutputFormat.h"
#include "net/kit/statistics/RateCounter.h"
#include "net/kit/text/StringStream.h"

namespace Corvane {

constexpr uint32_t kLogDebug = 1;
constexpr uint32_t kLogInfo = 2;
constexpr uint32_t kLogWarning = 3;
constexpr uint32_t kLogError = 4;
constexpr uint32_t kLogFatal = 5;
/// A level with no name: its lines have no header.
constexpr uint32_t kLogSilentLevel = 6;

/// "Debug" to "Fatal"; null for the silent level; "Unknown" for others.
const char* GetLogLevelName(uint32_t level);

/// Decides whether a log writes at all just now.
class LogFilter : public RootObject {
 public:
  virtual bool IsOutputAllowed() = 0;
};

class Log {
 public:
  /// Characters of the first composing area; a line that does not fit is composed again
  /// in areas twice as large, up to kMaxLineCapacity, and then printed cut.
  static constexpr uint32_t kLineCapacity = 4096;
  static constexpr uint32_t kMaxLineCapacity = 131072;

  explicit Log(uint32_t levelOrFlags);
  virtual ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  /// Installs a device (the log owns it); the previous one is deleted when asked.
  void SetDevice(LogDevice* device, bool deleteOld);
  LogDevice* GetDevice() const { return device_; }
  /// Installs an output format (the log owns it, null: nothing is printed); the previous
  /// one is deleted.
  void SetOutputFormat(OutputFormat* format);
  OutputFormat* GetOutputFormat() const { return format_; }
  /// Installs a filter (the log owns it, null: none); the previous one is deleted.
  void SetFilter(LogFilter* filter);
  /// Nothing is written while the output is off (the trace log's, until the kit starts).
  void SetOutputEnabled(bool on) { outputEnabled_ = on; }
  bool IsOutputEnabled() const { return outputEnabled_; }
  /// The event log's level threshold or the trace log's flag mask.
  uint32_t GetLevel() const { return levelOrFlags_; }
  void SetLevel(uint32_t levelOrFlags) { levelOrFlags_ = levelOrFlags; }

  /// Prints a printf-style message at level 0.
  void Print(const char* format, ...) __attribute__((format(printf, 2, 3)));
  /// Prints a printf-style message at a level.
  void Print(uint32_t level, const char* format, ...) __attribute__((format(printf, 3, 4)));
  void PrintV(uint32_t level, const char* format, va_list args);
  /// Prints a composed message at a level.
  virtual void PrintText(uint32_t level, const char16_t* text);

 protected:
  /// Writes the level's part of the header, each piece ending with "|".
  virtual void AppendLevel(LogLine& line, uint32_t level) const = 0;

 private:
  /// Composes the header and message into the line; false when it was cut.
  bool Compose(LogLine& line, uint32_t level, const char16_t* text, uint32_t length);

  LogDevice* device_;
  OutputFormat* format_;
  LogFilter* filter_ = nullptr;
  uint32_t levelOrFlags_;
  bool outputEnabled_ = true;
};

class EventLog : public Log {
 public:
  EventLog();
  static EventLog& GetInstance();
  /// True when a message at the level would be written.
  bool Passes(uint32_t level) const { return level >= GetLevel(); }
  /// Counts warnings, errors and fatal messages, then writes the message when it passes
  /// (and through the trace log too while echo is on).
  void PrintText(uint32_t level, const char16_t* text) override;
  void SetEcho(uint32_t echo) { echo_ = echo; }
  uint32_t GetEcho() const { return echo_; }

  /// The counters of the messages at levels 3, 4 and 5.
  static RateCounter& GetWarningEvents();
  static RateCounter& GetErrorEvents();
  static RateCounter& GetFatalEvents();

 protected:
  void AppendLevel(LogLine& line, uint32_t level) const override;

 private:
  uint32_t echo_ = 0;
};

class TraceLog : public Log {
 public:
  /// Its output stays off until the first kit start switches it on.
  TraceLog() : Log(kInitialFlags) { SetOutputEnabled(false); }
  static TraceLog& GetInstance();
  /// True when every bit of the flags is in the mask.
  bool IsEnabled(uint32_t flags) const { return (GetLevel() & flags) == flags; }

 protected:
  void AppendLevel(LogLine&, uint32_t) const override {}

 private:
  static constexpr uint32_t kInitialFlags = 1;
};

/// Prints a message through the event log at the level.
void Trace(uint32_t level, const StringStream& text);
/// Prints a printf-style message through the event log at the level.
void Trace(uint32_t level, const char* format, ...) __attribute__((format(printf, 2, 3)));
/// Prints the text through the event log when the level passes; answers the result as
/// it came.
Result TraceResult(uint32_t level, const Result& result, const char16_t* text);

}  // namespace Corvane
