#include "net/kit/log/Log.h"

namespace Corvane {

namespace {
constexpr const char* kLevelNames[] = {"Debug", "Info", "Warning", "Error", "Fatal"};
}  // namespace

const char* GetLogLevelName(uint32_t level) {
  if (level >= kLogDebug && level <= kLogFatal) return kLevelNames[level - kLogDebug];
  if (level == kLogSilentLevel) return nullptr;
  return "Unknown";
}

Log::Log(uint32_t levelOrFlags) : device_(new LogDeviceConsole), levelOrFlags_(levelOrFlags) {}

Log::~Log() { delete device_; }

void Log::SetDevice(LogDevice* device, bool deleteOld) {
  if (deleteOld && device_ != device) delete device_;
  device_ = device;
}

void Log::PrintText(uint32_t level, const char16_t* text) {
  if (device_ == nullptr) return;
  StringStream line;
  line.Append("(");
  AppendLevel(line, level);
  // An empty header leaves no brackets; otherwise ") " replaces its last separator.
  if (line.GetLength() == 1) {
    line.Truncate(0);
  } else {
    line.Truncate(line.GetLength() - 1);
    line.Append(") ");
  }
  line.Append(text);
  device_->Output(String(line.GetText()));
}

EventLog& EventLog::GetInstance() {
  static EventLog log;
  return log;
}

void EventLog::Print(uint32_t level, const char16_t* text) {
  if (!Passes(level)) return;
  PrintText(level, text);
}

void EventLog::AppendLevel(StringStream& line, uint32_t level) const {
  const char* name = GetLogLevelName(level);
  if (name == nullptr) return;
  line.Append(name).Append("|");
}

TraceLog& TraceLog::GetInstance() {
  static TraceLog log;
  return log;
}

void Trace(uint32_t level, const StringStream& text) { EventLog::GetInstance().Print(level, text.GetText()); }

}  // namespace Corvane
