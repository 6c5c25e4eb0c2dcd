/*
 * Turns a message into one composed line and hands it to a device. Printf-style calls meet in
 * PrintV, which formats UTF-8, converts it to UTF-16 and calls the virtual PrintText; there the
 * event log counts the message and applies its threshold before the base class composes the line
 * through the output format. Trace, TraceResult and the echo join this path through function-local
 * singletons. Formatting and composing both start on the stack and move to kit blocks for longer
 * text.
 */
#include "net/kit/log/Log.h"

#include <algorithm>

#include "engine/core/text/Utf16.h"
#include "net/kit/memory/MemoryManager.h"
#include "net/kit/text/KitFormat.h"
#include "net/kit/time/KitClock.h"

namespace Corvane {

namespace {

constexpr const char* kLevelNames[] = {"Debug", "Info", "Warning", "Error", "Fatal"};
// The two characters of the area that composing keeps free.
constexpr uint32_t kComposeReserve = 2;
// A message is formatted up to the bytes of the largest line (a UTF-16 unit takes at
// most three UTF-8 bytes).
constexpr size_t kMaxMessageBytes = size_t{Log::kMaxLineCapacity} * 3 + 1;

uint32_t TextLength16(const char16_t* text) {
  uint32_t length = 0;
  while (text[length] != u'\0') ++length;
  return length;
}

// A kit block that is freed when the scope ends (none for 0 bytes).
class ScopedBlock {
 public:
  explicit ScopedBlock(size_t bytes)
      : block_(bytes != 0 ? MemoryManager::Allocate(MemoryManager::GetDefault(), bytes) : nullptr) {}
  ~ScopedBlock() { MemoryManager::Free(MemoryManager::GetDefault(), block_); }
  ScopedBlock(const ScopedBlock&) = delete;
  ScopedBlock& operator=(const ScopedBlock&) = delete;
  template <typename T>
  T* As() const { return static_cast<T*>(block_); }

 private:
  void* block_;
};

}  // namespace

const char* GetLogLevelName(uint32_t level) {
  // The names start at Debug, so level 3 reads entry 3 - 1 = 2, "Warning".
  if (level >= kLogDebug && level <= kLogFatal) return kLevelNames[level - kLogDebug];
  if (level == kLogSilentLevel) return nullptr;
  return "Unknown";
}

Log::Log(uint32_t levelOrFlags) : device_(new LogDeviceConsole), format_(new OutputFormat), levelOrFlags_(levelOrFlags) {}

Log::~Log() {
  delete device_;
  delete format_;
  delete filter_;
}

void Log::SetDevice(LogDevice* device, bool deleteOld) {
  // Installing the device already in place must not delete it. With deleteOld false the log
  // forgets the old device, so a caller who wants to free it has to keep its pointer.
  if (deleteOld && device_ != device) delete device_;
  device_ = device;
}

void Log::SetOutputFormat(OutputFormat* format) {
  if (format_ != format) delete format_;
  format_ = format;
}

void Log::SetFilter(LogFilter* filter) {
  if (filter_ != filter) delete filter_;
  filter_ = filter;
}

void Log::Print(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // Level 0 lies below the event log's starting threshold of 2, so that log writes such a message
  // only after SetLevel(0).
  PrintV(0, format, args);
  va_end(args);
}

void Log::Print(uint32_t level, const char* format, ...) {
  va_list args;
  va_start(args, format);
  PrintV(level, format, args);
  va_end(args);
}

void Log::PrintV(uint32_t level, const char* format, va_list args) {
  // Short messages are formatted on the stack; a longer one once more in a block of its
  // size, as far as the largest line can hold.
  char area[kLineCapacity];
  va_list again;
  // The first formatting uses up args, so a second one needs a copy taken beforehand.
  va_copy(again, args);
  const int needed = FormatUtf8V(area, sizeof(area), format, args);
  // The count leaves out the terminator: 4095 bytes fit the area, while 4096 ask for a block of
  // 4097. If the block cannot be had, the text in the area is used.
  const size_t longerBytes = needed >= static_cast<int>(sizeof(area)) ? std::min(size_t(needed) + 1, kMaxMessageBytes) : 0;
  ScopedBlock longer(longerBytes);
  const char* utf8 = area;
  if (longer.As<char>() != nullptr) {
    FormatUtf8V(longer.As<char>(), longerBytes, format, again);
    utf8 = longer.As<char>();
  }
  va_end(again);
  const int units = zyn::Utf8ToUtf16(utf8, -1, nullptr, 0);
  char16_t stackText[kLineCapacity];
  // Declared at function level because text may point into this block until PrintText returns.
  ScopedBlock heapText(units > static_cast<int>(kLineCapacity) ? size_t(units) * sizeof(char16_t) : 0);
  char16_t* text = units > static_cast<int>(kLineCapacity) ? heapText.As<char16_t>() : stackText;
  if (text == nullptr || units <= 0) {
    PrintText(level, u"");
    return;
  }
  zyn::Utf8ToUtf16(utf8, -1, text, units);
  PrintText(level, text);
}

bool Log::Compose(LogLine& line, uint32_t level, const char16_t* text, uint32_t length) {
  format_->Begin(line);
  format_->Open(line);
  AppendLevel(line, level);
  format_->AppendHeader(line);
  // Close works on the end of the line, so it has to run while the line holds only the header,
  // before the indent and message follow.
  format_->Close(line);
  format_->Indent(line);
  format_->AppendMessage(line, text, length);
  format_->Finish(line);
  return !line.WasCut();
}

void Log::PrintText(uint32_t level, const char16_t* text) {
  if (!outputEnabled_ || device_ == nullptr || format_ == nullptr) return;
  if (filter_ != nullptr && !filter_->IsOutputAllowed()) return;
  if (text == nullptr) text = u"";
  const uint32_t length = TextLength16(text);
  // A line composed again keeps the number of its first try.
  const uint32_t lineNumber = format_->GetLineCount();
  char16_t area[kLineCapacity];
  LogLine first(area, kLineCapacity - kComposeReserve);
  if (Compose(first, level, text, length)) {
    device_->Output(String(first.GetText()));
    return;
  }
  // The line did not fit: compose it again in areas twice as large, and print the last
  // try as it stands.
  for (uint32_t capacity = kLineCapacity * 2; capacity <= kMaxLineCapacity; capacity *= 2) {
    ScopedBlock block(size_t{capacity} * sizeof(char16_t));
    if (block.As<char16_t>() == nullptr) break;
    if (lineNumber != 0) format_->SetLineCount(lineNumber);
    LogLine line(block.As<char16_t>(), capacity - kComposeReserve);
    if (Compose(line, level, text, length) || capacity == kMaxLineCapacity) {
      device_->Output(String(line.GetText()));
      return;
    }
  }
  // Reached when a larger area could not be allocated; the cut first try is still intact on the
  // stack.
  device_->Output(String(first.GetText()));
}

EventLog::EventLog() : Log(kLogInfo) {}

EventLog& EventLog::GetInstance() {
  static EventLog log;
  return log;
}

RateCounter& EventLog::GetWarningEvents() {
  // Built on first use, with the kit time of that moment.
  static RateCounter counter(u"Warning Event", GetKitTime(), true);
  return counter;
}

RateCounter& EventLog::GetErrorEvents() {
  static RateCounter counter(u"Error Event", GetKitTime(), true);
  return counter;
}

RateCounter& EventLog::GetFatalEvents() {
  static RateCounter counter(u"Fatal Event", GetKitTime(), true);
  return counter;
}

void EventLog::PrintText(uint32_t level, const char16_t* text) {
  // Counting comes before the threshold, so with the level at 4 a warning is still counted though
  // not written.
  if (level == kLogWarning) GetWarningEvents().Add(1, GetKitTime());
  if (level == kLogError) GetErrorEvents().Add(1, GetKitTime());
  if (level == kLogFatal) GetFatalEvents().Add(1, GetKitTime());
  if (!Passes(level)) return;
  Log::PrintText(level, text);
  // Only messages that passed are echoed; the trace log's own output switch and filter then apply.
  if (echo_ != 0) TraceLog::GetInstance().PrintText(level, text);
}

void EventLog::AppendLevel(LogLine& line, uint32_t level) const {
  const char* name = GetLogLevelName(level);
  // Without a name nothing is added, so if the format adds no piece either, Close finds a lone "("
  // and empties it.
  if (name == nullptr) return;
  line.Append(name);
  line.Append("|");
}

TraceLog& TraceLog::GetInstance() {
  static TraceLog log;
  return log;
}

void Trace(uint32_t level, const StringStream& text) { EventLog::GetInstance().PrintText(level, text.GetText()); }

void Trace(uint32_t level, const char* format, ...) {
  va_list args;
  va_start(args, format);
  EventLog::GetInstance().PrintV(level, format, args);
  va_end(args);
}

Result TraceResult(uint32_t level, const Result& result, const char16_t* text) {
  EventLog& log = EventLog::GetInstance();
  // The level is checked ahead of PrintText, so a message below the threshold is not counted here,
  // unlike one sent through Trace.
  if (log.Passes(level)) log.PrintText(level, text);
  return result;
}

}  // namespace Corvane
