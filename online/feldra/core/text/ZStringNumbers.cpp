// The strings built through the text builder: numbers and UTF-8 texts.

#include <cstring>

#include "online/feldra/core/text/ZString.h"
#include "online/feldra/core/text/ZStringBuilder.h"

namespace Feldra {
namespace {

// The builder capacities the library uses for 32-bit and 64-bit numbers.
constexpr uint32_t kNumberCapacity = 16;
constexpr uint32_t kWideNumberCapacity = 24;

}  // namespace

ZString ZString::FromInt(int32_t value) {
  ZStringBuilder text(kNumberCapacity);
  text.AppendInt(value);
  return text.ToString();
}

ZString ZString::FromUInt(uint32_t value) {
  ZStringBuilder text(kNumberCapacity);
  text.AppendUInt(value);
  return text.ToString();
}

ZString ZString::FromInt64(int64_t value) {
  ZStringBuilder text(kWideNumberCapacity);
  text.AppendInt64(value);
  return text.ToString();
}

ZString ZString::FromUInt64(uint64_t value) {
  ZStringBuilder text(kWideNumberCapacity);
  text.AppendUInt64(value);
  return text.ToString();
}

ZString ZString::FromUtf8(const char* text, uint32_t count) {
  if (!text) return ZString();
  ZStringBuilder decoded(count);
  decoded.AppendUtf8(text, count);
  return decoded.ToString();
}

ZString ZString::FromUtf8(const char* text) {
  return text ? FromUtf8(text, static_cast<uint32_t>(std::strlen(text))) : ZString();
}

}  // namespace Feldra
