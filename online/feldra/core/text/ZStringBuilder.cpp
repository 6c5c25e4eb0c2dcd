#include "online/feldra/core/text/ZStringBuilder.h"

#include <bit>
#include <cstring>

#include "online/feldra/core/text/ZTextDecoder.h"

namespace Feldra {
namespace {

constexpr int kFractionBits = 52;
constexpr uint64_t kFractionMask = (uint64_t{1} << kFractionBits) - 1;
constexpr int kExponentAllOnes = 0x7FF;
constexpr int kExponentBias = 1023;
constexpr int kSubnormalExponent = -1022;

}  // namespace

ZString ZStringBuilder::ToString() const { return ZString(Length() ? bytes_.begin() : "", Length()); }

void ZStringBuilder::AppendText(const char* text) {
  if (text) AppendBytes(text, static_cast<uint32_t>(std::strlen(text)));
}

void ZStringBuilder::AppendUtf8(const char* bytes, uint32_t n) {
  if (!bytes) return;
  ZTextDecoder decoder(ZString("utf-8"));
  for (uint32_t i = 0; i < n; ++i) {
    if (decoder.Current() != -1) AppendByte(decoder.Current());
    decoder.Feed(static_cast<uint8_t>(bytes[i]));
  }
  if (decoder.Current() != -1) AppendByte(decoder.Current());
}

void ZStringBuilder::AppendInt64(int64_t value) { AppendFormat("%Ld", value); }

void ZStringBuilder::AppendUInt64(uint64_t value) { AppendFormat("%Lu", value); }

void ZStringBuilder::AppendDouble(double value) {
  const uint64_t bits = std::bit_cast<uint64_t>(value);
  const int exponentBits = static_cast<int>((bits >> kFractionBits) & kExponentAllOnes);
  const uint64_t fraction = bits & kFractionMask;
  if (bits >> 63) AppendByte('-');
  const bool nan = exponentBits == kExponentAllOnes && fraction != 0;
  int exponent = 0;
  if (exponentBits == kExponentAllOnes) {
    if (fraction == 0) {
      AppendText("inf");
      return;
    }
    AppendText("nan#");
  } else if (exponentBits == 0) {
    AppendText("0.");
    exponent = kSubnormalExponent;
  } else {
    AppendText("1.");
    exponent = exponentBits - kExponentBias;
  }
  for (uint64_t rest = fraction, bit = uint64_t{1} << (kFractionBits - 1); rest != 0; bit >>= 1) {
    AppendByte(fraction & bit ? '1' : '0');
    rest &= ~bit;
  }
  AppendByte('b');
  if (nan || exponent == 0) return;
  AppendText("*2");
  if (exponent != 1) {
    AppendByte('^');
    AppendInt(exponent);
  }
}

}  // namespace Feldra
