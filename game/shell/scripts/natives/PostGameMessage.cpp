/*
 * Puts one integer into a printf-style text by parsing the conversion itself, so the format is
 * never passed to a C formatting function. FormatWithOneInteger copies characters until
 * IntegerConversionLength accepts a '%', then appends what FormatInteger builds. Later conversions
 * and other types, such as %s, stay as written.
 */
#include "game/shell/scripts/natives/PostGameMessage.h"

#include <cstring>
#include <string>

namespace zyn {

namespace {

constexpr const char* kConversionFlags = "-+ #0";
// Widths beyond this are taken as written text, not as a conversion.
constexpr size_t kMaxSpecLength = 8;

// The length of an integer conversion starting at `at` ('%'), or 0 when there is none.
size_t IntegerConversionLength(const char* at) {
  size_t length = 1;
  while (at[length] != '\0' && strchr(kConversionFlags, at[length]) != nullptr) ++length;
  while (at[length] >= '0' && at[length] <= '9') ++length;
  // The length counts '%', flags and width: "%1234567d" has 8 and passes, "%12345678d" has 9 and
  // stays text. This also bounds the padding.
  if (length > kMaxSpecLength) return 0;
  const char type = at[length];
  return type == 'd' || type == 'i' || type == 'u' ? length + 1 : 0;
}

// The number as the conversion `spec` (length bytes from '%' to its type) writes it.
std::string FormatInteger(const char* spec, size_t length, int32_t value) {
  bool left = false, zero = false, plus = false, space = false;
  size_t at = 1;
  for (; strchr(kConversionFlags, spec[at]) != nullptr; ++at) {
    left = left || spec[at] == '-';
    zero = zero || spec[at] == '0';
    plus = plus || spec[at] == '+';
    space = space || spec[at] == ' ';
  }
  size_t width = 0;
  for (; spec[at] >= '0' && spec[at] <= '9'; ++at) width = width * 10 + static_cast<size_t>(spec[at] - '0');
  const bool isUnsigned = spec[length - 1] == 'u';
  // With 'u', -1 becomes 4294967295. The 64-bit type also lets the lowest int32_t be negated
  // without overflow.
  const int64_t number = isUnsigned ? static_cast<int64_t>(static_cast<uint32_t>(value)) : value;
  std::string sign = number < 0 ? "-" : (!isUnsigned && plus ? "+" : (!isUnsigned && space ? " " : ""));
  std::string digits = std::to_string(number < 0 ? -number : number);
  const size_t used = sign.size() + digits.size();
  if (width <= used) return sign + digits;
  // For -42, "%5d" gives two spaces and "-42", "%05d" gives "-0042", and '-' overrides '0', so
  // "%-05d" pads with spaces on the right.
  const std::string pad(width - used, zero && !left ? '0' : ' ');
  if (left) return sign + digits + pad;
  return zero ? sign + pad + digits : pad + sign + digits;
}

}  // namespace

void FormatWithOneInteger(const char* format, int32_t value, char* text, size_t size) {
  if (text == nullptr || size == 0) return;
  std::string out;
  bool substituted = false;
  for (const char* at = format != nullptr ? format : ""; *at != '\0';) {
    const size_t length = *at == '%' && !substituted ? IntegerConversionLength(at) : 0;
    if (length == 0) {
      out += *at++;
      continue;
    }
    out += FormatInteger(at, length, value);
    substituted = true;
    at += length;
  }
  // Keeps one byte for the terminator: 12345 in a buffer of 4 becomes "123".
  const size_t kept = out.size() < size - 1 ? out.size() : size - 1;
  memcpy(text, out.data(), kept);
  text[kept] = '\0';
}

}  // namespace zyn
