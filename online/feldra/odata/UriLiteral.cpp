#include "online/feldra/odata/UriLiteral.h"

#include "online/feldra/core/text/ZStringBuilder.h"

namespace Feldra {
namespace {

constexpr uint32_t kInitialEscapeRoom = 256;
constexpr const char* kHexDigits = "0123456789ABCDEF";
constexpr const char* kDoubledQuote = "%27%27";

// Bytes a literal cannot carry as they are: the URL's own delimiters and blanks, and
// besides them '%' (it would start an escape), '#' (it would cut the URL at a fragment),
// '"' and every byte outside ASCII.
bool NeedsEscape(unsigned char byte) {
  switch (byte) {
    case '\n': case '\r': case ' ': case '!': case '$': case '&': case '(': case ')':
    case '*': case '+': case ',': case '/': case ':': case ';': case '=': case '?':
    case '@': case '[': case ']': case '%': case '#': case '"':
      return true;
    default:
      return byte >= 0x80;
  }
}

}  // namespace

ZString EscapeUriLiteral(const ZString& text, bool keepQuotes) {
  if (text.IsNull()) return ZString();
  ZStringBuilder escaped(kInitialEscapeRoom);
  const char* bytes = text.CStr();
  for (int32_t i = 0; i < text.Length(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte == '\'' && !keepQuotes) {
      escaped.AppendText(kDoubledQuote);
    } else if (NeedsEscape(byte)) {
      escaped.AppendByte('%');
      escaped.AppendByte(kHexDigits[byte >> 4]);
      escaped.AppendByte(kHexDigits[byte & 0xF]);
    } else {
      escaped.AppendByte(byte);
    }
  }
  return escaped.ToString();
}

bool SplitQualifiedName(const ZString& text, ZString& namespaceOut, ZString& nameOut) {
  const int32_t point = text.IndexOf('.', 0);
  if (point <= 0) return false;
  namespaceOut = text.Substring(0, point);
  nameOut = text.Substring(point + 1);
  return true;
}

}  // namespace Feldra
