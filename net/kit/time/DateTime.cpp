/*
 * Packs a date and time into one word by masking each field to its width, shifting it into place
 * and joining the parts with OR.
 */
#include "net/kit/time/DateTime.h"

#include "platform/system/Clock.h"

namespace Corvane {

DateTime DateTime::FromFields(uint32_t year, uint32_t month, uint32_t day, uint32_t hour, uint32_t minute,
                              uint32_t second) {
  // The fields do not overlap, so OR acts as addition: second 5 and minute 2 give 5 | (2 << 6) =
  // 133.
  return DateTime(Pack(second, kSecondShift, kSecondBits) | Pack(minute, kMinuteShift, kMinuteBits) |
                  Pack(hour, kHourShift, kHourBits) | Pack(day, kDayShift, kDayBits) |
                  Pack(month, kMonthShift, kMonthBits) | Pack(year, kYearShift, kYearBits));
}

DateTime DateTime::GetLocalDateTime() {
  const platform::LocalTime now = platform::GetLocalTime();
  return FromFields(now.year, now.month, now.day, now.hour, now.minute, now.second);
}

}  // namespace Corvane
