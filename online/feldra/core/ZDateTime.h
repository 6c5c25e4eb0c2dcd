#pragma once
// A UTC date on the Gregorian calendar: year, month (1-12), day and seconds of the day,
// as HTTP and the data services read and write them.
//
//   Feldra::ZDateTime date;
//   date.Parse("Tue, 14 May 2013 15:46:41 GMT");   // ISO 8601, RFC 1123, RFC 850, asctime
//   date.FormatIso();                              // "2013-05-14T15:46:41"

#include <cstdint>

#include "online/feldra/core/text/ZString.h"

namespace Feldra {

class ZDateTime : public ZObject {
 public:
  static constexpr int32_t kSecondsPerDay = 86400;

  /// The system clock's current date.
  static ZDateTime Now();
  /// The date `seconds` after 1970-01-01T00:00:00.
  static ZDateTime FromSeconds(int64_t seconds);

  ZDateTime() = default;
  ZDateTime(int32_t year, int32_t month, int32_t day, int32_t seconds)
      : year(year), month(month), day(day), seconds(seconds) {}

  /// Seconds since 1970-01-01T00:00:00.
  int64_t ToSeconds() const;
  /// Carries fields out of their range into the next larger one.
  void Normalize();
  /// Reads the first of the four forms that fits; a text that fits none (or is empty)
  /// gives the current date.
  void Parse(const ZString& text);
  /// "YYYY-MM-DDTHH:MM:SS".
  ZString FormatIso() const;
  /// "HH:MM:SS".
  ZString FormatTime() const;

  int32_t year = 1970;
  int32_t month = 1;
  int32_t day = 1;
  int32_t seconds = 0;
};

}  // namespace Feldra
