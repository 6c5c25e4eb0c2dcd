#pragma once
// A local date and time packed in one 64-bit word, as the kit's log headers and records
// carry it: second in bits 0-5, minute 6-11, hour 12-16, day 17-21, month 22-25, year
// 26-39, the rest zero.
//
//   Corvane::DateTime now = Corvane::DateTime::GetLocalDateTime();
//   int year = now.GetYear();

#include <cstdint>

namespace Corvane {

class DateTime {
 public:
  DateTime() = default;
  explicit DateTime(uint64_t packed) : value_(packed) {}
  /// Packs the fields; each is cut to its bit width.
  static DateTime FromFields(uint32_t year, uint32_t month, uint32_t day, uint32_t hour, uint32_t minute,
                             uint32_t second);
  /// The operating system's local time.
  static DateTime GetLocalDateTime();

  uint64_t GetValue() const { return value_; }
  uint32_t GetYear() const { return Field(kYearShift, kYearBits); }
  uint32_t GetMonth() const { return Field(kMonthShift, kMonthBits); }
  uint32_t GetDay() const { return Field(kDayShift, kDayBits); }
  uint32_t GetHour() const { return Field(kHourShift, kHourBits); }
  uint32_t GetMinute() const { return Field(kMinuteShift, kMinuteBits); }
  uint32_t GetSecond() const { return Field(kSecondShift, kSecondBits); }

 private:
  static constexpr uint32_t kSecondShift = 0, kSecondBits = 6;
  static constexpr uint32_t kMinuteShift = 6, kMinuteBits = 6;
  static constexpr uint32_t kHourShift = 12, kHourBits = 5;
  static constexpr uint32_t kDayShift = 17, kDayBits = 5;
  static constexpr uint32_t kMonthShift = 22, kMonthBits = 4;
  static constexpr uint32_t kYearShift = 26, kYearBits = 14;

  uint32_t Field(uint32_t shift, uint32_t bits) const {
    return static_cast<uint32_t>((value_ >> shift) & ((uint64_t{1} << bits) - 1));
  }
  static uint64_t Pack(uint32_t value, uint32_t shift, uint32_t bits) {
    return (uint64_t{value} & ((uint64_t{1} << bits) - 1)) << shift;
  }

  uint64_t value_ = 0;
};

}  // namespace Corvane
