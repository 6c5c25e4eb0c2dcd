#include "engine/core/log/WideFormat.h"

#include <cstdint>
#include <cstdio>

#include "engine/core/text/Utf8.h"

namespace zyn {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
// Widths and precisions beyond any line the callers build are clamped.
constexpr int kMaxFieldWidth = 4096;

// Appends units while there is room, always leaving one for the terminator.
class WideWriter {
 public:
  WideWriter(char16_t* text, size_t capacity) : text_(text), capacity_(capacity) {}
  void Put(char16_t unit) {
    if (used_ + 1 < capacity_) text_[used_++] = unit;
  }
  void PutCodePoint(char32_t point) {
    if (point >= 0x10000) {
      point -= 0x10000;
      Put(static_cast<char16_t>(0xD800 + (point >> 10)));
      Put(static_cast<char16_t>(0xDC00 + (point & 0x3FF)));
    } else {
      Put(static_cast<char16_t>(point));
    }
  }
  void Pad(int count) {
    for (int i = 0; i < count; ++i) Put(u' ');
  }
  size_t Finish() {
    text_[used_] = u'\0';
    return used_;
  }

 private:
  char16_t* text_;
  size_t capacity_;
  size_t used_ = 0;
};

size_t CountUnits(char32_t point) { return point >= 0x10000 ? 2 : 1; }

// One string argument with width and precision (precision counts UTF-16 units).
void PutString(WideWriter& out, const void* value, bool narrow, int width, int precision, bool left) {
  if (value == nullptr) {
    value = narrow ? static_cast<const void*>("(null)") : static_cast<const void*>(u"(null)");
  }
  const size_t limit = precision < 0 ? SIZE_MAX : static_cast<size_t>(precision);
  // First pass measures, second writes: padding on the left needs the length first.
  for (int pass = 0; pass < 2; ++pass) {
    size_t units = 0;
    if (narrow) {
      for (const char* text = static_cast<const char*>(value); *text != 0;) {
        const Utf8Char decoded = Utf8DecodeLead(text);
        text += decoded.length > 0 ? decoded.length : 1;
        const bool valid = decoded.length > 0 && decoded.codePoint <= 0x10FFFF &&
                           (decoded.codePoint < 0xD800 || decoded.codePoint > 0xDFFF);
        const char32_t point = valid ? decoded.codePoint : kReplacement;
        if (units + CountUnits(point) > limit) break;
        units += CountUnits(point);
        if (pass == 1) out.PutCodePoint(point);
      }
    } else {
      for (const auto* text = static_cast<const char16_t*>(value); *text != 0 && units < limit; ++text, ++units) {
        if (pass == 1) out.Put(*text);
      }
    }
    const int padding = width > static_cast<int>(units) ? width - static_cast<int>(units) : 0;
    if (pass == 0 && !left) out.Pad(padding);
    if (pass == 1 && left) out.Pad(padding);
  }
}

enum class Length { None, Char, Short, Long, LongLong, Size, IntMax, PtrDiff, LongDouble, Wide };

Length ParseLength(const char16_t*& cursor) {
  auto at = [&cursor](const char16_t* text) {
    size_t i = 0;
    for (; text[i] != 0; ++i) {
      if (cursor[i] != text[i]) return false;
    }
    cursor += i;
    return true;
  };
  if (at(u"hh")) return Length::Char;
  if (at(u"h")) return Length::Short;
  if (at(u"ll") || at(u"I64")) return Length::LongLong;
  if (at(u"l")) return Length::Long;
  if (at(u"I32")) return Length::None;
  if (at(u"I") || at(u"z")) return Length::Size;
  if (at(u"j")) return Length::IntMax;
  if (at(u"t")) return Length::PtrDiff;
  if (at(u"L")) return Length::LongDouble;
  if (at(u"w")) return Length::Wide;
  return Length::None;
}

const char* LengthText(Length length) {
  switch (length) {
    case Length::Char: return "hh";
    case Length::Short: return "h";
    case Length::Long: return "l";
    case Length::LongLong: return "ll";
    case Length::Size: return "z";
    case Length::IntMax: return "j";
    case Length::PtrDiff: return "t";
    case Length::LongDouble: return "L";
    default: return "";
  }
}

bool IsIntegerConversion(char16_t c) {
  return c == u'd' || c == u'i' || c == u'u' || c == u'o' || c == u'x' || c == u'X';
}
bool IsFloatConversion(char16_t c) {
  return c == u'e' || c == u'E' || c == u'f' || c == u'F' || c == u'g' || c == u'G' || c == u'a' || c == u'A';
}

// Numbers and pointers are formatted by the C library through an 8-bit format.
void PutNumber(WideWriter& out, const char* flags, int width, int precision, Length length, char16_t conversion,
               va_list* args) {
  char format[48];
  char widthText[16] = "";
  char precisionText[16] = "";
  if (width >= 0) snprintf(widthText, sizeof(widthText), "%d", width);
  if (precision >= 0) snprintf(precisionText, sizeof(precisionText), ".%d", precision);
  const bool isFloat = IsFloatConversion(conversion);
  snprintf(format, sizeof(format), "%%%s%s%s%s%c", flags, widthText, precisionText,
           isFloat ? (length == Length::LongDouble ? "L" : "") : (conversion == u'p' ? "" : LengthText(length)),
           static_cast<char>(conversion));

  char digits[kMaxFieldWidth * 2];
  int written;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  if (conversion == u'p') {
    written = snprintf(digits, sizeof(digits), format, va_arg(*args, void*));
  } else if (isFloat) {
    written = length == Length::LongDouble ? snprintf(digits, sizeof(digits), format, va_arg(*args, long double))
                                           : snprintf(digits, sizeof(digits), format, va_arg(*args, double));
  } else {
    switch (length) {
      case Length::Long: written = snprintf(digits, sizeof(digits), format, va_arg(*args, long)); break;
      case Length::LongLong: written = snprintf(digits, sizeof(digits), format, va_arg(*args, long long)); break;
      case Length::Size: written = snprintf(digits, sizeof(digits), format, va_arg(*args, size_t)); break;
      case Length::IntMax: written = snprintf(digits, sizeof(digits), format, va_arg(*args, intmax_t)); break;
      case Length::PtrDiff: written = snprintf(digits, sizeof(digits), format, va_arg(*args, ptrdiff_t)); break;
      default: written = snprintf(digits, sizeof(digits), format, va_arg(*args, int)); break;
    }
  }
#pragma GCC diagnostic pop
  // snprintf returns the length it wanted: only what it wrote is copied.
  if (written < 0) return;
  const size_t length8 = static_cast<size_t>(written) < sizeof(digits) ? static_cast<size_t>(written) : sizeof(digits) - 1;
  for (size_t i = 0; i < length8; ++i) out.Put(static_cast<unsigned char>(digits[i]));
}

}  // namespace

size_t FormatWideV(char16_t* text, size_t capacity, const char16_t* format, va_list args) {
  if (text == nullptr || capacity == 0) return 0;
  WideWriter out(text, capacity);
  va_list local;
  va_copy(local, args);
  for (const char16_t* cursor = format; cursor != nullptr && *cursor != 0;) {
    if (*cursor != u'%') {
      out.Put(*cursor++);
      continue;
    }
    ++cursor;
    char flags[8] = "";
    size_t flagCount = 0;
    bool left = false;
    for (; *cursor == u'-' || *cursor == u'+' || *cursor == u' ' || *cursor == u'#' || *cursor == u'0'; ++cursor) {
      if (*cursor == u'-') left = true;
      if (flagCount + 1 < sizeof(flags)) flags[flagCount++] = static_cast<char>(*cursor);
    }
    int width = -1;
    if (*cursor == u'*') {
      width = va_arg(local, int);
      ++cursor;
      if (width < 0) {
        left = true;
        if (flagCount + 1 < sizeof(flags)) flags[flagCount++] = '-';
        width = width == INT32_MIN ? kMaxFieldWidth : -width;
      }
    } else {
      for (; *cursor >= u'0' && *cursor <= u'9'; ++cursor) {
        width = (width < 0 ? 0 : width) * 10 + (*cursor - u'0');
        if (width > kMaxFieldWidth) width = kMaxFieldWidth;
      }
    }
    if (width > kMaxFieldWidth) width = kMaxFieldWidth;
    int precision = -1;
    if (*cursor == u'.') {
      ++cursor;
      precision = 0;
      if (*cursor == u'*') {
        precision = va_arg(local, int);
        ++cursor;
      } else {
        for (; *cursor >= u'0' && *cursor <= u'9'; ++cursor) {
          precision = precision * 10 + (*cursor - u'0');
          if (precision > kMaxFieldWidth) precision = kMaxFieldWidth;
        }
      }
      if (precision > kMaxFieldWidth) precision = kMaxFieldWidth;
    }
    const Length length = ParseLength(cursor);
    const char16_t conversion = *cursor;
    if (conversion == 0) break;
    ++cursor;

    const bool wideForm = length == Length::Long || length == Length::Wide;
    switch (conversion) {
      case u'%':
        out.Put(u'%');
        break;
      case u'c':
      case u'C': {
        const bool narrow = conversion == u'C' ? !wideForm : length == Length::Short;
        const int value = va_arg(local, int);
        const char16_t unit = narrow ? static_cast<char16_t>(static_cast<unsigned char>(value)) : static_cast<char16_t>(value);
        if (!left) out.Pad(width - 1);
        out.Put(unit);
        if (left) out.Pad(width - 1);
        break;
      }
      case u's':
      case u'S': {
        const bool narrow = conversion == u'S' ? !wideForm : length == Length::Short;
        PutString(out, va_arg(local, const void*), narrow, width, precision, left);
        break;
      }
      case u'n':
        (void)va_arg(local, void*);  // never writes through a pointer from the arguments
        break;
      default:
        if (IsIntegerConversion(conversion) || IsFloatConversion(conversion) || conversion == u'p') {
          PutNumber(out, flags, width, precision, length, conversion, &local);
        } else {
          out.Put(u'%');
          out.Put(conversion);
        }
        break;
    }
  }
  va_end(local);
  return out.Finish();
}

size_t FormatWide(char16_t* text, size_t capacity, const char16_t* format, ...) {
  va_list args;
  va_start(args, format);
  const size_t written = FormatWideV(text, capacity, format, args);
  va_end(args);
  return written;
}

}  // namespace zyn
