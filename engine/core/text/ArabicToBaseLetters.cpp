/*
 * Decodes a text one code point at a time and rebuilds it with presentation forms mapped to base
 * letters.
 */
#include "engine/core/text/ArabicToBaseLetters.h"

#include "engine/core/text/ArabicForms.h"
#include "engine/core/text/Utf8.h"

namespace zyn {

void ArabicToBaseLetters(const Utf8String& text, Utf8String* out) {
  // Building into a local lets out point to text itself.
  Utf8String result;
  const char* at = text.CStr();
  while (*at != '\0') {
    const Utf8Char c = Utf8DecodeLead(at);
    if (c.length == 0) {
      const char raw[2] = {*at, '\0'};
      result.AppendText(raw);
      ++at;
      continue;
    }
    result.AppendChar(ArabicBaseLetter(c.codePoint));
    at += c.length;
  }
  *out = static_cast<Utf8String&&>(result);
}

}  // namespace zyn
