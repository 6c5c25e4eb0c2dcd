#pragma once
// Builds the library's texts byte by byte: URLs, header values, JSON, dates and numbers,
// through its own printf-style formatter.
//
//   Feldra::ZStringBuilder text(64);
//   text.AppendFormat("%s:%d", host, port);     // formats are literals in the code
//   Feldra::ZString joined = text.ToString();
//
// The formatter's arguments are typed when the call is made: an argument of another kind
// than its conversion asks for reads as 0 (or a null text), and a missing one likewise.

#include <cstdint>
#include <type_traits>

#include "online/feldra/core/containers/TList.h"
#include "online/feldra/core/text/ZString.h"

namespace Feldra {

/// One formatter argument, tagged with what the caller passed.
struct FormatArgument {
  enum class Kind : uint8_t { kSigned, kUnsigned, kDouble, kText, kPointer, kCountOut };
  Kind kind;
  union {
    int64_t i;
    uint64_t u;
    double d;
    const char* text;
    const void* pointer;
    int32_t* countOut;
  };

  template <typename T>
  static FormatArgument Of(T value) {
    FormatArgument argument{};
    if constexpr (std::is_same_v<T, int32_t*>) {
      argument.kind = Kind::kCountOut;
      argument.countOut = value;
    } else if constexpr (std::is_convertible_v<T, const char*>) {
      argument.kind = Kind::kText;
      argument.text = value;
    } else if constexpr (std::is_pointer_v<T>) {
      argument.kind = Kind::kPointer;
      argument.pointer = value;
    } else if constexpr (std::is_floating_point_v<T>) {
      argument.kind = Kind::kDouble;
      argument.d = value;
    } else if constexpr (std::is_signed_v<T>) {
      argument.kind = Kind::kSigned;
      argument.i = value;
    } else {
      static_assert(std::is_unsigned_v<T>, "format integers, doubles, texts and pointers only");
      argument.kind = Kind::kUnsigned;
      argument.u = value;
    }
    return argument;
  }
};

class ZStringBuilder : public ZObject {
 public:
  explicit ZStringBuilder(uint32_t capacity) : bytes_(capacity) {}

  uint32_t Length() const { return bytes_.Count(); }
  /// The bytes (not NUL-terminated); null when empty.
  const char* Data() const { return Length() ? bytes_.begin() : nullptr; }
  /// A string of the bytes; an empty builder gives the empty string, not the null one.
  ZString ToString() const;

  void AppendByte(int32_t value) { bytes_.Add(static_cast<char>(value)); }
  void AppendText(const char* text);
  void AppendText(const ZString& text) { AppendText(text.CStr()); }
  void AppendBytes(const char* bytes, uint32_t n) { bytes_.AddRange(bytes, n); }
  void AppendString(const ZString& string) { AppendBytes(string.CStr(), static_cast<uint32_t>(string.Length())); }
  /// Decodes the bytes as UTF-8 and appends each character's low 8 bits.
  void AppendUtf8(const char* bytes, uint32_t n);
  void AppendInt(int32_t value) { AppendInt64(value); }
  void AppendInt64(int64_t value);
  void AppendUInt(uint32_t value) { AppendUInt64(value); }
  void AppendUInt64(uint64_t value);
  /// The exact binary form of the double: 10.0 gives "1.01b*2^3".
  void AppendDouble(double value);

  template <typename... Args>
  void AppendFormat(const char* format, Args... args) {
    const FormatArgument arguments[sizeof...(Args) + 1] = {FormatArgument::Of(args)..., FormatArgument::Of(0)};
    AppendFormatted(format, arguments, sizeof...(Args));
  }

 private:
  void AppendFormatted(const char* format, const FormatArgument* arguments, uint32_t count);

  TList<char> bytes_;
};

}  // namespace Feldra
