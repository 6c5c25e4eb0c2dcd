#include "online/feldra/core/ZDateTime.h"

#include <cctype>
#include <chrono>
#include <cstring>

#include "online/feldra/core/text/ZStringBuilder.h"

namespace Feldra {
namespace {

constexpr int32_t kSecondsPerHour = 3600;
constexpr int32_t kSecondsPerMinute = 60;
constexpr int32_t kEpochYear = 1970;
constexpr int32_t kFormattedDateCapacity = 40;
// Two-digit years of RFC 850 below this are in the 2000s.
constexpr int32_t kCenturyPivot = 50;

constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr const char* kShortDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
constexpr const char* kLongDays[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

bool IsLeap(int32_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }
int32_t DaysInYear(int32_t year) { return IsLeap(year) ? 366 : 365; }
int32_t DaysInMonth(int32_t year, int32_t month) {
  constexpr int32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// Reads a text left to right; every step fails once a step has failed.
class Reader {
 public:
  explicit Reader(const char* text) : p_(text) {}
  bool ok() const { return ok_; }
  const char* at() const { return p_; }

  int32_t Digits(int count) {
    int32_t value = 0;
    for (int i = 0; i < count && ok_; ++i) {
      if (*p_ < '0' || *p_ > '9') {
        ok_ = false;
        break;
      }
      value = value * 10 + (*p_++ - '0');
    }
    return value;
  }
  void Char(char ch) {
    if (ok_ && *p_ == ch)
      ++p_;
    else
      ok_ = false;
  }
  void Text(const char* text) {
    const size_t length = std::strlen(text);
    if (ok_ && std::strncmp(p_, text, length) == 0)
      p_ += length;
    else
      ok_ = false;
  }
  void Blank() {
    if (ok_ && *p_ && std::isspace(static_cast<unsigned char>(*p_)))
      ++p_;
    else
      ok_ = false;
  }
  bool Peek(char ch) const { return ok_ && *p_ == ch; }
  // The index of the name at the reader, or -1 (failing) when none of them is there.
  template <size_t N>
  int Name(const char* const (&names)[N]) {
    for (size_t i = 0; ok_ && i < N; ++i) {
      const size_t length = std::strlen(names[i]);
      if (std::strncmp(p_, names[i], length) == 0) {
        p_ += length;
        return static_cast<int>(i);
      }
    }
    ok_ = false;
    return -1;
  }
  int32_t Clock() {
    const int32_t hours = Digits(2);
    Char(':');
    const int32_t minutes = Digits(2);
    Char(':');
    const int32_t secs = Digits(2);
    return hours * kSecondsPerHour + minutes * kSecondsPerMinute + secs;
  }

 private:
  const char* p_;
  bool ok_ = true;
};

bool ParseIso(const char* text, ZDateTime& date) {
  Reader r(text);
  date.year = r.Digits(4);
  r.Char('-');
  date.month = r.Digits(2);
  r.Char('-');
  date.day = r.Digits(2);
  r.Char(r.Peek('t') ? 't' : 'T');
  date.seconds = r.Clock();
  if (!r.ok()) return false;
  if (r.Peek('.')) {
    r.Char('.');
    while (*r.at() >= '0' && *r.at() <= '9') r.Digits(1);
  }
  if (r.Peek('+') || r.Peek('-')) {
    const bool ahead = r.Peek('+');
    r.Char(*r.at());
    const int32_t hours = r.Digits(2);
    const int32_t minutes = r.Digits(2);
    if (!r.ok()) return false;
    const int32_t offset = (hours * 60 + minutes) * kSecondsPerMinute;
    date.seconds += ahead ? -offset : offset;  // to UTC
  }
  return true;  // "Z", the end or any other text is accepted
}

bool ParseRfc1123(const char* text, ZDateTime& date) {
  Reader weekday(text);
  weekday.Name(kShortDays);
  weekday.Text(", ");
  Reader r(weekday.ok() ? weekday.at() : text);
  date.day = r.Digits(2);
  r.Blank();
  date.month = r.Name(kMonths) + 1;
  r.Blank();
  date.year = r.Digits(4);
  r.Blank();
  date.seconds = r.Clock();
  r.Text(" GMT");
  return r.ok();
}

bool ParseRfc850(const char* text, ZDateTime& date) {
  Reader r(text);
  r.Name(kLongDays);
  r.Char(',');
  r.Blank();
  date.day = r.Digits(2);
  r.Char('-');
  date.month = r.Name(kMonths) + 1;
  r.Char('-');
  const int32_t year = r.Digits(2);
  date.year = year < kCenturyPivot ? 2000 + year : 1900 + year;
  r.Blank();
  date.seconds = r.Clock();
  r.Text(" GMT");
  return r.ok();
}

bool ParseAsctime(const char* text, ZDateTime& date) {
  Reader r(text);
  r.Name(kShortDays);
  r.Char(' ');
  date.month = r.Name(kMonths) + 1;
  r.Blank();
  if (r.ok() && std::isspace(static_cast<unsigned char>(*r.at()))) {
    r.Blank();
    date.day = r.Digits(1);
  } else {
    date.day = r.Digits(2);
  }
  r.Blank();
  date.seconds = r.Clock();
  r.Blank();
  date.year = r.Digits(4);
  return r.ok();
}

}  // namespace

ZDateTime ZDateTime::Now() {
  using namespace std::chrono;
  return FromSeconds(duration_cast<std::chrono::seconds>(system_clock::now().time_since_epoch()).count());
}

ZDateTime ZDateTime::FromSeconds(int64_t secondsSince1970) {
  ZDateTime date;
  int64_t rest = secondsSince1970;
  while (rest >= static_cast<int64_t>(DaysInYear(date.year)) * kSecondsPerDay) {
    rest -= static_cast<int64_t>(DaysInYear(date.year)) * kSecondsPerDay;
    ++date.year;
  }
  // The rest is the seconds of the day, whole days of it carried by Normalize (split here
  // first so a date before 1970 does not overflow the seconds).
  date.day += static_cast<int32_t>(rest / kSecondsPerDay);
  date.seconds = static_cast<int32_t>(rest % kSecondsPerDay);
  date.Normalize();
  return date;
}

int64_t ZDateTime::ToSeconds() const {
  int64_t days = 0;
  for (int32_t y = kEpochYear; y < year; ++y) days += DaysInYear(y);
  for (int32_t y = year; y < kEpochYear; ++y) days -= DaysInYear(y);
  for (int32_t m = 1; m < month && m <= 12; ++m) days += DaysInMonth(year, m);
  days += day - 1;
  return days * kSecondsPerDay + seconds;
}

void ZDateTime::Normalize() {
  // Seconds into days, then months into years, then days into months.
  int32_t carriedDays = seconds / kSecondsPerDay;
  seconds %= kSecondsPerDay;
  if (seconds < 0) {
    seconds += kSecondsPerDay;
    --carriedDays;
  }
  day += carriedDays;
  year += (month - 1) / 12;
  month = (month - 1) % 12 + 1;
  if (month < 1) {
    month += 12;
    --year;
  }
  while (day > DaysInMonth(year, month)) {
    day -= DaysInMonth(year, month);
    if (++month > 12) {
      month = 1;
      ++year;
    }
  }
  while (day < 1) {
    if (--month < 1) {
      month = 12;
      --year;
    }
    day += DaysInMonth(year, month);
  }
}

void ZDateTime::Parse(const ZString& text) {
  ZDateTime read;
  const char* t = text.CStr();
  if (text.HasContent() &&
      (ParseIso(t, read) || ParseRfc1123(t, read) || ParseRfc850(t, read) || ParseAsctime(t, read))) {
    read.Normalize();
    *this = read;
    return;
  }
  *this = Now();
}

ZString ZDateTime::FormatIso() const {
  ZStringBuilder text(kFormattedDateCapacity);
  text.AppendFormat("%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, seconds / kSecondsPerHour,
                    seconds / kSecondsPerMinute % 60, seconds % 60);
  return text.ToString();
}

ZString ZDateTime::FormatTime() const {
  ZStringBuilder text(kFormattedDateCapacity);
  text.AppendFormat("%02d:%02d:%02d", seconds / kSecondsPerHour, seconds / kSecondsPerMinute % 60, seconds % 60);
  return text.ToString();
}

}  // namespace Feldra
