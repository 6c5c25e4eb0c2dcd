#pragma once
// How a kit log line begins: an optional bracketed header of switched pieces, then the
// indent, then the message.
//
//   (Warning|P:1f2|#:7|S:unknown|)   message      ->   "(Warning|P:1f2|#:7|S:unknown) message"
//
//   Corvane::OutputFormat& format = *Corvane::EventLog::GetInstance().GetOutputFormat();
//   format.SetStation(true);
//   Corvane::OutputFormat::SetStationCallback(&CurrentStationId);
//
// The header callbacks are process-wide and answer 0 (a name: null) for "unknown".

#include <cstdint>

#include "net/kit/log/LogLine.h"
#include "net/kit/memory/RootObject.h"

namespace Corvane {

/// A value for a header piece; 0 means unknown.
using LogHeaderCallback = uint32_t (*)();
/// A name for a header piece; null or empty means unknown.
using LogNameCallback = const char16_t* (*)();

class OutputFormat : public RootObject {
 public:
  /// Spaces an indent writes at most.
  static constexpr uint32_t kMaxIndent = 25;

  OutputFormat();
  OutputFormat(const OutputFormat&) = delete;
  OutputFormat& operator=(const OutputFormat&) = delete;

  /// Empties the line.
  virtual void Begin(LogLine& line);
  /// Writes "(".
  virtual void Open(LogLine& line);
  /// Writes the switched header pieces, each ending with its separator.
  virtual void AppendHeader(LogLine& line);
  /// Empties a header that is just "(", else turns its last separator into ") ".
  virtual void Close(LogLine& line);
  /// Writes the indent, at most kMaxIndent spaces.
  virtual void Indent(LogLine& line);
  /// Writes the message with the room left.
  virtual void AppendMessage(LogLine& line, const char16_t* message, uint32_t length);
  virtual void Finish(LogLine& /*line*/) {}

  void SetThreadId(bool on) { threadId_ = on; }
  void SetProcessId(bool on) { processId_ = on; }
  void SetElapsedTime(bool on) { elapsedTime_ = on; }
  void SetDate(bool on) { date_ = on; }
  void SetCallbackTime(bool on) { callbackTime_ = on; }
  void SetStation(bool on) { station_ = on; }
  void SetConnection(bool on) { connection_ = on; }
  void SetCID(bool on) { cid_ = on; }
  void SetPID(bool on) { pid_ = on; }
  /// "Th:<name>|" with the thread-name callback's name, after the thread id.
  void SetThreadName(bool on) { threadName_ = on; }
  /// A name written first in the header (null: none); not copied.
  void SetName(const char16_t* name) { name_ = name; }
  /// Numbers the lines from `first` on; 0 writes no number.
  void SetLineCount(uint32_t first) { lineCount_ = first; }
  uint32_t GetLineCount() const { return lineCount_; }

  void IncreaseIndent(uint32_t n) { indent_ += n; }
  /// Never below 0.
  void DecreaseIndent(uint32_t n) { indent_ = n > indent_ ? 0 : indent_ - n; }
  uint32_t GetIndent() const { return indent_; }

  static void SetStationCallback(LogHeaderCallback callback);
  static void SetElapsedTimeCallback(LogHeaderCallback callback);
  static void SetCIDCallback(LogHeaderCallback callback);
  static void SetPIDCallback(LogHeaderCallback callback);
  static void SetConnectionCallback(LogHeaderCallback callback);
  static void SetThreadNameCallback(LogNameCallback callback);

 private:
  uint32_t indent_ = 0;
  uint32_t lineCount_ = 0;
  bool threadId_ = false;
  bool processId_ = false;
  bool elapsedTime_ = false;
  bool date_ = false;
  bool callbackTime_ = false;
  bool station_ = false;
  bool connection_ = false;
  bool cid_ = false;
  bool pid_ = false;
  bool threadName_ = false;
  const char16_t* name_ = nullptr;
  uint32_t creationTime_;  // low word of the kit clock
};

}  // namespace Corvane
