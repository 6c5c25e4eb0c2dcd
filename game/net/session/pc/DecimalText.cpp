/*
 * Builds a number digit by digit and hands it over only at the end.
 */
#include "game/net/session/pc/DecimalText.h"

namespace zyn {
namespace {

constexpr uint64_t kDecimalBase = 10;

}  // namespace

bool ParseDecimalDigits(const char* text, size_t count, uint64_t largest, uint64_t& value) {
  if (text == nullptr || count == 0) return false;
  uint64_t number = 0;
  for (size_t i = 0; i < count; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return false;
    const uint64_t digit = static_cast<uint64_t>(c - '0');
    // With `largest` 255, "256" stops at its last digit: 25 is more than (255 - 6) / 10 = 24.
    if (number > (largest - digit) / kDecimalBase) return false;
    number = number * kDecimalBase + digit;
  }
  value = number;
  return true;
}

}  // namespace zyn
