// The library's printf-style formatter (ZStringBuilder::AppendFormat). Its quirks are the
// library's own and its texts rely on them: padding always goes on the left, zero padding
// comes before the sign ("%05d" of -42 is "00-42"), '+' and ' ' sign unsigned values too,
// 'H'/'h' texts are UTF-8, and doubles print in their exact binary form.

#include <cstring>

#include "online/feldra/core/text/ZStringBuilder.h"
#include "online/feldra/core/text/ZTextDecoder.h"

namespace Feldra {
namespace {

enum class Length { k8, k16, k32, k64 };

constexpr const char* kDecimal = "0123456789";
constexpr const char* kLowerHex = "0123456789abcdef";
constexpr const char* kUpperHex = "0123456789ABCDEF";
constexpr const char* kNullText = "(null)";

struct Spec {
  char sign = 0;  // '+' or ' ' for non-negative numbers
  bool alternate = false;
  char pad = ' ';
  int32_t width = 0;
  int32_t precision = -1;  // unset
  Length length = Length::k32;
};

class Arguments {
 public:
  Arguments(const FormatArgument* arguments, uint32_t count) : arguments_(arguments), count_(count) {}

  const FormatArgument* Next() { return next_ < count_ ? &arguments_[next_++] : nullptr; }
  int64_t Signed() {
    const FormatArgument* a = Next();
    if (!a) return 0;
    if (a->kind == FormatArgument::Kind::kSigned) return a->i;
    if (a->kind == FormatArgument::Kind::kUnsigned) return static_cast<int64_t>(a->u);
    return 0;
  }
  uint64_t Unsigned() { return static_cast<uint64_t>(Signed()); }
  double Double() {
    const FormatArgument* a = Next();
    if (!a) return 0.0;
    if (a->kind == FormatArgument::Kind::kDouble) return a->d;
    if (a->kind == FormatArgument::Kind::kSigned) return static_cast<double>(a->i);
    if (a->kind == FormatArgument::Kind::kUnsigned) return static_cast<double>(a->u);
    return 0.0;
  }
  const char* Text() {
    const FormatArgument* a = Next();
    return a && a->kind == FormatArgument::Kind::kText ? a->text : nullptr;
  }
  uintptr_t Pointer() {
    const FormatArgument* a = Next();
    if (!a) return 0;
    if (a->kind == FormatArgument::Kind::kPointer) return reinterpret_cast<uintptr_t>(a->pointer);
    if (a->kind == FormatArgument::Kind::kText) return reinterpret_cast<uintptr_t>(a->text);
    return 0;
  }
  int32_t* CountOut() {
    const FormatArgument* a = Next();
    return a && a->kind == FormatArgument::Kind::kCountOut ? a->countOut : nullptr;
  }

 private:
  const FormatArgument* arguments_;
  uint32_t count_;
  uint32_t next_ = 0;
};

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

int32_t ReadNumber(const char*& p) {
  int64_t value = 0;
  for (; IsDigit(*p); ++p)
    if (value < INT32_MAX) value = value * 10 + (*p - '0');
  return static_cast<int32_t>(value > INT32_MAX ? INT32_MAX : value);
}

int64_t SignExtend(int64_t value, Length length) {
  switch (length) {
    case Length::k8: return static_cast<int8_t>(value);
    case Length::k16: return static_cast<int16_t>(value);
    case Length::k32: return static_cast<int32_t>(value);
    default: return value;
  }
}

uint64_t ZeroExtend(uint64_t value, Length length) {
  switch (length) {
    case Length::k8: return static_cast<uint8_t>(value);
    case Length::k16: return static_cast<uint16_t>(value);
    case Length::k32: return static_cast<uint32_t>(value);
    default: return value;
  }
}

// Padding, then the sign or prefix, then zeros up to the precision, then the digits.
void AppendInteger(ZStringBuilder& out, const Spec& spec, uint64_t magnitude, const char* lead, uint32_t base,
                   const char* digitSet) {
  char digits[24];
  uint32_t d = 0;
  do {
    digits[d++] = digitSet[magnitude % base];
    magnitude /= base;
  } while (magnitude != 0);
  const int64_t precision = spec.precision < 0 ? 1 : spec.precision;
  const int64_t n = precision > d ? precision : d;
  const int64_t leadLength = static_cast<int64_t>(std::strlen(lead));
  for (int64_t i = n + leadLength; i < spec.width; ++i) out.AppendByte(spec.pad);
  out.AppendText(lead);
  for (int64_t i = d; i < n; ++i) out.AppendByte('0');
  while (d > 0) out.AppendByte(digits[--d]);
}

void AppendFormattedText(ZStringBuilder& out, const Spec& spec, const char* text) {
  if (!text) {
    if (spec.precision == 0) return;
    text = kNullText;
  }
  const bool utf8 = spec.length == Length::k8 || spec.length == Length::k16;
  uint32_t units = utf8 ? CountUtf8Chars(text) : static_cast<uint32_t>(std::strlen(text));
  if (spec.precision >= 0 && static_cast<uint32_t>(spec.precision) < units) units = static_cast<uint32_t>(spec.precision);
  for (int64_t i = units; i < spec.width; ++i) out.AppendByte(' ');
  if (utf8)
    out.AppendUtf8(text, Utf8ByteLength(text, units));
  else
    out.AppendBytes(text, units);
}

}  // namespace

void ZStringBuilder::AppendFormatted(const char* format, const FormatArgument* arguments, uint32_t count) {
  if (!format) return;
  Arguments args(arguments, count);
  const uint32_t start = Length();
  for (const char* p = format; *p;) {
    if (*p != '%') {
      AppendByte(*p++);
      continue;
    }
    ++p;
    Spec spec;
    for (; p[0] && p[1]; ++p) {
      if (*p == '-') {
      } else if (*p == '+' || *p == ' ') {
        spec.sign = *p;
      } else if (*p == '#') {
        spec.alternate = true;
      } else if (*p == '0') {
        spec.pad = '0';
      } else {
        break;
      }
    }
    if (*p == '*') {
      const int64_t width = args.Signed();
      spec.width = width < 0 ? 0 : static_cast<int32_t>(width > INT32_MAX ? INT32_MAX : width);
      ++p;
    } else {
      spec.width = ReadNumber(p);
    }
    if (*p == '.') {
      ++p;
      if (*p == '*') {
        const int64_t precision = args.Signed();
        spec.precision = precision < 0 ? -1 : static_cast<int32_t>(precision > INT32_MAX ? INT32_MAX : precision);
        ++p;
      } else {
        spec.precision = ReadNumber(p);
      }
    }
    if (*p == 'H') {
      spec.length = Length::k8;
      ++p;
    } else if (*p == 'h') {
      spec.length = Length::k16;
      ++p;
    } else if (*p == 'l') {
      ++p;
    } else if (*p == 'L') {
      spec.length = Length::k64;
      ++p;
    }
    const char conversion = *p;
    if (!conversion) break;  // a '%' that ends the format appends nothing
    ++p;
    const char signLead[2] = {spec.sign, '\0'};
    switch (conversion) {
      case '%':
        AppendByte('%');
        break;
      case 'c':
        AppendByte(static_cast<int32_t>(args.Signed() & 0xFF));
        break;
      case 'd':
      case 'i': {
        const int64_t value = SignExtend(args.Signed(), spec.length);
        const uint64_t magnitude = value < 0 ? 0u - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
        AppendInteger(*this, spec, magnitude, value < 0 ? "-" : signLead, 10, kDecimal);
        break;
      }
      case 'u':
        AppendInteger(*this, spec, ZeroExtend(args.Unsigned(), spec.length), signLead, 10, kDecimal);
        break;
      case 'x':
      case 'X': {
        const uint64_t value = ZeroExtend(args.Unsigned(), spec.length);
        const char* prefix = spec.alternate && value != 0 ? (conversion == 'x' ? "0x" : "0X") : "";
        AppendInteger(*this, spec, value, prefix, 16, conversion == 'x' ? kLowerHex : kUpperHex);
        break;
      }
      case 'p': {
        Spec plain;
        AppendInteger(*this, plain, args.Pointer(), "", 16, kUpperHex);
        break;
      }
      case 'n':
        if (int32_t* countOut = args.CountOut()) *countOut = static_cast<int32_t>(Length() - start);
        break;
      case 's':
        AppendFormattedText(*this, spec, args.Text());
        break;
      case 'e':
      case 'E':
      case 'f':
      case 'g':
      case 'G':
        AppendDouble(args.Double());
        break;
      default:
        AppendByte(conversion);
        break;
    }
  }
}

}  // namespace Feldra
