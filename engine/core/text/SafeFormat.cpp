/*
 * Formats printf-style text from typed arguments instead of C varargs. SafeFormat parses each
 * directive, and AppendFormatted rebuilds it with a length modifier of its own and converts the
 * argument to the type the conversion needs. A mismatch between format and argument therefore
 * changes the output but never makes snprintf read a wrong type.
 */
#include "engine/core/text/SafeFormat.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace zyn {
namespace {

constexpr const char* kFlags = "-+ #0";
constexpr const char* kLengthModifiers = "hlLqjzt";

void AppendFormatted(std::string* out, const char* directive, char conversion, const FormatArg& arg) {
  char buffer[512];
  int length = 0;
  if (strchr("diouxXc", conversion) != nullptr) {
    const long long value = arg.kind == FormatArg::Kind::Integer ? arg.integer
                            : arg.kind == FormatArg::Kind::Real  ? static_cast<long long>(arg.real)
                                                                 : 0;
    // The value is always a long long here, so "%5d" arrives as "%5" and becomes "%5lld"; 'c'
    // takes an int and gets no modifier.
    std::string full = std::string(directive) + (conversion == 'c' ? "" : "ll") + conversion;
    length = conversion == 'c' ? snprintf(buffer, sizeof(buffer), full.c_str(), static_cast<int>(value))
                               : snprintf(buffer, sizeof(buffer), full.c_str(), value);
  } else if (strchr("eEfFgGaA", conversion) != nullptr) {
    const double value = arg.kind == FormatArg::Kind::Real      ? arg.real
                         : arg.kind == FormatArg::Kind::Integer ? static_cast<double>(arg.integer)
                                                                : 0.0;
    length = snprintf(buffer, sizeof(buffer), (std::string(directive) + conversion).c_str(), value);
  } else {  // 's'
    std::string text = arg.kind == FormatArg::Kind::Text      ? arg.text
                       : arg.kind == FormatArg::Kind::Integer ? std::to_string(arg.integer)
                                                              : std::to_string(arg.real);
    length = snprintf(buffer, sizeof(buffer), (std::string(directive) + 's').c_str(), text.c_str());
    // Precision has at most two digits, so a result this long had none to cut it, and its width of
    // at most 99 added no padding. Appending the text directly loses nothing.
    if (length >= static_cast<int>(sizeof(buffer))) {  // a long text is copied whole
      out->append(text);
      return;
    }
  }
  if (length > 0) out->append(buffer, std::min<size_t>(static_cast<size_t>(length), sizeof(buffer) - 1));
}

// Counts up to two digits at text; false when there are more.
bool SkipDigits(const char*& text) {
  // On a third digit the caller drops its scan position, so the digits already passed are not
  // lost.
  int count = 0;
  while (*text >= '0' && *text <= '9') {
    ++text;
    if (++count > 2) return false;
  }
  return true;
}
}  // namespace

std::string SafeFormat(const char* format, std::initializer_list<FormatArg> args) {
  std::string out;
  if (format == nullptr) return out;
  const FormatArg* next = args.begin();
  const char* at = format;
  while (*at != '\0') {
    if (*at != '%') {
      out += *at++;
      continue;
    }
    if (at[1] == '%') {
      out += '%';
      at += 2;
      continue;
    }
    const char* scan = at + 1;
    while (*scan != '\0' && strchr(kFlags, *scan) != nullptr) ++scan;
    bool valid = SkipDigits(scan);
    if (valid && *scan == '.') {
      ++scan;
      valid = SkipDigits(scan);
    }
    // Length modifiers are skipped but left out of the directive: "%5.2lld" passes on "%5.2".
    const char* directiveEnd = scan;
    while (valid && *scan != '\0' && strchr(kLengthModifiers, *scan) != nullptr) ++scan;
    const char conversion = *scan;
    // The zero test is needed because strchr also finds the terminator. For "%123d" only the '%'
    // is copied here; the rest follows as plain text and no argument is used up.
    if (!valid || conversion == '\0' || strchr("diouxXceEfFgGaAs", conversion) == nullptr) {
      out += *at++;  // not a conversion we take: copied as it stands
      continue;
    }
    // A directive with no argument left produces nothing, and surplus arguments are ignored.
    if (next != args.end()) {
      AppendFormatted(&out, std::string(at, directiveEnd).c_str(), conversion, *next);
      ++next;
    }
    at = scan + 1;
  }
  return out;
}

}  // namespace zyn
