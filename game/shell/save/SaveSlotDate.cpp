/*
 * Stamps the local clock into a slot info's date block and turns that block into text for the
 * menus. FillDate takes one clock reading and derives both the FILETIME halves and the separate
 * fields from it, so the two forms agree. FormatSlotDate reads only the separate fields.
 */
#include "game/shell/save/SaveSlotDate.h"

#include <cstdio>
#include <ctime>

#include "platform/system/Clock.h"

namespace zyn {
namespace {

// Days from 1970-01-01 to the civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t year, uint32_t month, uint32_t day) {
  // January and February count as months 10 and 11 of the year before, so a leap day falls at the
  // end of its year.
  year -= month <= 2;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t yearOfEra = year - era * 400;
  const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // 1601-01-01 gives 4 * 146097 + 306 - 719468 = -134774, which kDaysFrom1601To1970 brings to 0.
  return era * 146097 + dayOfEra - 719468;
}

constexpr int64_t kDaysFrom1601To1970 = 134774;
constexpr uint64_t kTicksPerMillisecond = 10000;

}  // namespace

uint64_t MakeFileTime(uint32_t year, uint32_t month, uint32_t day, uint32_t hour, uint32_t minute,
                      uint32_t second, uint32_t millisecond) {
  const int64_t days = DaysFromCivil(year, month, day) + kDaysFrom1601To1970;
  const int64_t milliseconds = ((days * 24 + hour) * 60 + minute) * 60000 + int64_t{second} * 1000 + millisecond;
  // A date before 1601 gives 0, as its negative count would turn into a huge unsigned one.
  return milliseconds < 0 ? 0 : static_cast<uint64_t>(milliseconds) * kTicksPerMillisecond;
}

void FillDate(SaveSlotInfo* info) {
  const platform::LocalTime now = platform::GetLocalTime();
  const uint64_t fileTime = MakeFileTime(now.year, now.month, now.day, now.hour, now.minute, now.second, now.millisecond);
  info->fileTimeLow = static_cast<uint32_t>(fileTime);
  info->fileTimeHigh = static_cast<uint32_t>(fileTime >> 32);
  info->year = now.year;
  info->millisecond = now.millisecond;
  info->month = static_cast<uint8_t>(now.month);
  info->dayOfWeek = static_cast<uint8_t>(now.dayOfWeek);
  info->day = static_cast<uint8_t>(now.day);
  info->hour = static_cast<uint8_t>(now.hour);
  info->minute = static_cast<uint8_t>(now.minute);
  info->second = static_cast<uint8_t>(now.second);
}

void FormatSlotDate(char* buffer, size_t capacity, const SaveSlotInfo& info) {
  if (capacity == 0) return;
  tm date{};
  date.tm_year = info.year - 1900;
  date.tm_mon = info.month - 1;
  date.tm_mday = info.day;
  const bool plausible = info.month >= 1 && info.month <= 12 && info.day >= 1 && info.day <= 31;
  // strftime answers 0 when the text does not fit and leaves the buffer undefined, so the fallback
  // writes it anew.
  if (plausible && strftime(buffer, capacity, "%x", &date) > 0) return;
  snprintf(buffer, capacity, "%04d/%02d/%02d", info.year, info.month, info.day);
}

}  // namespace zyn
