#pragma once
// printf-style formatting of a format text that comes from data (the localized string
// table), with the arguments given by type instead of through varargs: a format that asks
// for more arguments, or for other types, than the caller passes can never read past them.
//
//   std::string line = zyn::SafeFormat(GetText(19), {outputNumber, adapterName});  // "Display %d (%s)"
//   std::string fps = zyn::SafeFormat("%.1f / %.1f", {current, average});
//
// Conversions d i u x X o c, e E f F g G a A, s and %% are understood with their flags,
// width and precision (both at most 2 digits); length modifiers are skipped. Each
// conversion takes the next argument, converted to what it asks for (a number asked for as
// text reads as its decimal form, a text asked for as a number as 0); a conversion without
// an argument writes nothing, and anything else (a '*' width, say) is copied as it stands.

#include <cstdint>
#include <initializer_list>
#include <string>

namespace zyn {

/// One argument of SafeFormat.
struct FormatArg {
  enum class Kind { Integer, Real, Text };
  FormatArg(int value) : kind(Kind::Integer), integer(value) {}
  FormatArg(unsigned value) : kind(Kind::Integer), integer(value) {}
  FormatArg(int64_t value) : kind(Kind::Integer), integer(value) {}
  FormatArg(double value) : kind(Kind::Real), real(value) {}
  FormatArg(const char* value) : kind(Kind::Text), text(value != nullptr ? value : "") {}
  FormatArg(const std::string& value) : kind(Kind::Text), text(value.c_str()) {}

  Kind kind;
  int64_t integer = 0;
  double real = 0.0;
  const char* text = "";
};

/// Formats the data-given format with the arguments (see above).
std::string SafeFormat(const char* format, std::initializer_list<FormatArg> args);

}  // namespace zyn
