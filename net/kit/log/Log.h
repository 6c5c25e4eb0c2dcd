#pragma once
// The kit's two process-wide logs. The event log passes messages at or above its level
// (Debug 1 to Fatal 5); the trace log passes traces whose flag bits are all in its mask.
// Each composes one line, "(Level) message" for the event log, and hands it to its device.
//
//   if (Corvane::EventLog::GetInstance().Passes(Corvane::kLogError)) {
//     Corvane::StringStream text;
//     text.Append("ByteStream limit is exceeded by request of ").Append(n);
//     Corvane::Trace(Corvane::kLogError, "%s", text);
//   }
//
// Tests replace the device to read what was written.

#include <cstdint>

#include "net/kit/log/LogDevice.h"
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

class Log {
 public:
  explicit Log(uint32_t levelOrFlags);
  virtual ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  /// Installs a device (the log owns it); the previous one is deleted when asked.
  void SetDevice(LogDevice* device, bool deleteOld);
  LogDevice* GetDevice() const { return device_; }
  /// The event log's level threshold or the trace log's flag mask.
  uint32_t GetLevel() const { return levelOrFlags_; }
  void SetLevel(uint32_t levelOrFlags) { levelOrFlags_ = levelOrFlags; }

  /// Composes the line for a message at the level and writes it to the device.
  void PrintText(uint32_t level, const char16_t* text);

 protected:
  /// Writes the level's part of the header, each piece ending with "|".
  virtual void AppendLevel(StringStream& line, uint32_t level) const = 0;

 private:
  LogDevice* device_;
  uint32_t levelOrFlags_;
};

class EventLog : public Log {
 public:
  EventLog() : Log(kLogInfo) {}
  static EventLog& GetInstance();
  /// True when a message at the level would be written.
  bool Passes(uint32_t level) const { return level >= GetLevel(); }
  /// Writes a message that passes.
  void Print(uint32_t level, const char16_t* text);

 protected:
  void AppendLevel(StringStream& line, uint32_t level) const override;
};

class TraceLog : public Log {
 public:
  TraceLog() : Log(kInitialFlags) {}
  static TraceLog& GetInstance();
  /// True when every bit of the flags is in the mask.
  bool IsEnabled(uint32_t flags) const { return (GetLevel() & flags) == flags; }

 protected:
  void AppendLevel(StringStream&, uint32_t) const override {}

 private:
  static constexpr uint32_t kInitialFlags = 1;
};

/// Prints a message through the event log at the level.
void Trace(uint32_t level, const StringStream& text);

}  // namespace Corvane
