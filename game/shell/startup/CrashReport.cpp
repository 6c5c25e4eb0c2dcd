/*
 * Turns a crash into one log entry. InstallCrashReport stores the local time offset and registers
 * OnCrash, which first asks the store client for a dump and then builds the text in a single
 * static buffer: a time and thread prefix, the summary from FormatExceptionSummary and a line end.
 * The text goes through SafeText, which writes into memory it is given and drops what does not
 * fit. CurrentCrashTime does its own calendar arithmetic on the stored offset, so the install must
 * come before the time is first needed.
 */
#include "game/shell/startup/CrashReport.h"

#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>

#include "engine/core/log/Log.h"
#include "game/shell/startup/ProcessValues.h"
#include "platform/store/StoreClient.h"

namespace zyn {
namespace {

struct ExceptionName {
  uint32_t code;
  const char* text;
};
// Searched in this order; code 0 ends the table.
constexpr ExceptionName kExceptionNames[] = {
    {0xC0000005, "Access violation"},
    {0x80000002, "Data misalignment"},
    {0x80000003, "A breakpoint was encountered"},
    {0x80000004, "Single step"},
    {0xC000008C, "Array bounds exceeded"},
    {0xC000008D, "Floating point denormal"},
    {0xC000008E, "Floating point division by zero"},
    {0xC000008F, "Floating point inexact result"},
    {0xC0000090, "Floating point invalid operation"},
    {0xC0000091, "Floating point overflow"},
    {0xC0000092, "Floating point stack overflow or underflow"},
    {0xC0000093, "Floating point underflow"},
    {0xC0000094, "Integer divide by zero"},
    {0xC0000095, "Integer overflow"},
    {0xC0000096, "Priviledged instruction"},
    {0xC0000006, "Page error"},
    {0xC000001D, "Illegal instruction"},
    {0xC0000025, "Non continuable"},
    {0xC00000FD, "Stack overflow"},
    {0xC0000026, "Invalid disposition"},
    {0x80000001, "Guard page"},
    {0xC0000008, "Invalid handle"},
    {0, nullptr},
};

// Text building without the C library's formatting, which is not async-signal-safe.
class SafeText {
 public:
  SafeText(char* out, size_t capacity) : out_(out), capacity_(capacity) {
    if (capacity_ > 0) out_[0] = '\0';
  }
  void Append(const char* text) {
    while (*text != '\0') Put(*text++);
  }
  // Decimal with at least `width` digits, zero-padded.
  void Decimal(uint64_t value, int width) {
    // Digits come out lowest first, so they are stored and then put out backwards: 7 with width 3
    // is stored as 7, 0, 0 and written as 007. A 64-bit value has at most 20 digits, so they fit;
    // width must not exceed the 24 of the array.
    char digits[24];
    int count = 0;
    do {
      digits[count++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value != 0);
    while (count < width) digits[count++] = '0';
    while (count > 0) Put(digits[--count]);
  }
  // Lower-case hexadecimal with at least 8 digits; a 64-bit value keeps all of its digits.
  void Hex(uint64_t value) {
    // 16 digits are exactly what 64 bits need. The loop body runs once even for 0, and the padding
    // then makes it 00000000.
    char digits[16];
    int count = 0;
    do {
      digits[count++] = "0123456789abcdef"[value & 0xF];
      value >>= 4;
    } while (value != 0);
    while (count < 8) digits[count++] = '0';
    while (count > 0) Put(digits[--count]);
  }
  size_t Length() const { return length_; }

 private:
  // One byte is kept back for the terminator, which is rewritten after each character, so the text
  // is complete at every moment. Characters beyond the capacity are dropped, and with capacity 0
  // nothing is written.
  void Put(char c) {
    if (length_ + 1 >= capacity_) return;
    out_[length_++] = c;
    out_[length_] = '\0';
  }
  char* out_;
  size_t capacity_;
  size_t length_ = 0;
};

// Seconds east of UTC, taken at install: localtime is not async-signal-safe.
long g_utcOffsetSeconds = 0;

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void CivilFromDays(int64_t days, int* year, int* month, int* day) {
  // Moves day 0 to 1 March of year 0, which puts the leap day at the end of the counted year. Day
  // 0 of 1970 becomes 719468: era 4, day of era 135080, year of era 369, day of year 306, month
  // index 10, which gives day 1, month 1 and year 369 + 1600 + 1 = 1970.
  days += 719468;
  // Integer division cuts toward zero, so negative days are shifted first to round down: -1 gives
  // era -1, not 0.
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t dayOfEra = days - era * 146097;
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Months count from March as 0; five of them in a row from March make 153 days.
  const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
  *day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
  *month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
  *year = static_cast<int>(yearOfEra + era * 400 + (*month <= 2 ? 1 : 0));
}

CrashTime CurrentCrashTime() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const int64_t seconds = now.tv_sec + g_utcOffsetSeconds;
  int64_t days = seconds / 86400;
  int64_t secondOfDay = seconds % 86400;
  // The remainder takes the sign of the dividend: a clock one second before 1970 gives -1, which
  // becomes second 86399 of the day before.
  if (secondOfDay < 0) {
    secondOfDay += 86400;
    --days;
  }
  CrashTime time{};
  CivilFromDays(days, &time.year, &time.month, &time.day);
  time.hour = static_cast<int>(secondOfDay / 3600);
  time.minute = static_cast<int>(secondOfDay / 60 % 60);
  time.second = static_cast<int>(secondOfDay % 60);
  time.millisecond = static_cast<int>(now.tv_nsec / 1000000);
  return time;
}

void OnCrash(const platform::CrashInfo& info) {
  const ProcessValues& values = GetProcessValues();
  platform::StoreClient::SetMiniDumpComment(values.buildText);
  platform::StoreClient::WriteMiniDump(info.code, &info, values.buildNumber);

  const CrashTime time = CurrentCrashTime();
  static char line[4096];  // the alternate stack is small; one crash report at a time
  SafeText prefix(line, sizeof(line));
  prefix.Decimal(static_cast<uint64_t>(time.hour), 2);
  prefix.Append(":");
  prefix.Decimal(static_cast<uint64_t>(time.minute), 2);
  prefix.Append(":");
  prefix.Decimal(static_cast<uint64_t>(time.second), 2);
  prefix.Append(":");
  prefix.Decimal(static_cast<uint64_t>(time.millisecond), 3);
  prefix.Append(" (");
  prefix.Decimal(static_cast<uint64_t>(syscall(SYS_gettid)), 4);
  prefix.Append(") > ");
  size_t length = prefix.Length();
  // The summary continues right behind the prefix. Its capacity leaves two bytes for the line end,
  // and its length excludes the terminator, so both writes below stay inside the buffer. The first
  // of them replaces the terminator: from here on the length alone bounds the entry.
  length += FormatExceptionSummary(info, time, line + length, sizeof(line) - length - 2);
  line[length++] = '\r';
  line[length++] = '\n';
  WriteLogFromSignalHandler(line, length);
}
}  // namespace

const char* GetExceptionName(uint32_t code) {
  // The zero entry ends the search, so code 0 itself is reported as unknown, with null.
  for (const ExceptionName* entry = kExceptionNames; entry->code != 0; ++entry) {
    if (entry->code == code) return entry->text;
  }
  return nullptr;
}

size_t FormatExceptionSummary(const platform::CrashInfo& info, const CrashTime& time, char* out, size_t capacity) {
  SafeText text(out, capacity);
  text.Append("Exception at: ");
  text.Decimal(static_cast<uint64_t>(time.day), 2);
  text.Append("/");
  text.Decimal(static_cast<uint64_t>(time.month), 2);
  text.Append("/");
  text.Decimal(static_cast<uint64_t>(time.year), 1);
  text.Append(" at ");
  text.Decimal(static_cast<uint64_t>(time.hour), 2);
  text.Append(":");
  text.Decimal(static_cast<uint64_t>(time.minute), 2);
  text.Append(":");
  text.Decimal(static_cast<uint64_t>(time.second), 2);
  text.Append("\r\n");
  if (const char* name = GetExceptionName(info.code)) {
    text.Append("Exception code: ");
    text.Append(name);
    text.Append(" (");
    text.Hex(info.code);
    text.Append("): ");
    // Only an access violation has its parameters read: the first tells a write (not 0) from a
    // read, the second is the address touched.
    if (info.code == platform::kExceptionAccessViolation) {
      text.Append(info.parameters[0] != 0 ? " (Write to address: " : " (Read of address: ");
      text.Append("0x");
      text.Hex(info.parameters[1]);
      text.Append(")\r\n");
    }
  } else {
    text.Append("Exception code: 0x");
    text.Hex(info.code);
    text.Append("\r\n");
  }
  text.Append("Exception address: 0x");
  text.Hex(info.address);
  text.Append("\r\n\r\n\r\n");
  text.Append("CPU info:\r\n---------\r\n");
  // Names and values are paired by index alone, so this order must follow that of info.registers.
  static const char* const kNames[platform::kCrashRegisterCount] = {"EAX", "EBX", "ECX", "EDX", "ESI",
                                                                     "EDI", "EIP", "ESP", "EBP"};
  for (int i = 0; i < platform::kCrashRegisterCount; ++i) {
    text.Append(kNames[i]);
    text.Append(" = 0x");
    text.Hex(info.registers[i]);
    text.Append("\r\n");
  }
  text.Append("\r\n");
  return text.Length();
}

void InstallCrashReport() {
  const time_t now = time(nullptr);
  tm local{};
  // Taken before the handler is installed, so that even an immediate crash finds it set. It stays
  // 0, and times are in UTC, when the conversion fails; a later change of the clock's offset is
  // not followed.
  if (localtime_r(&now, &local) != nullptr) g_utcOffsetSeconds = local.tm_gmtoff;
  platform::InstallCrashHandler(&OnCrash);
}

}  // namespace zyn
