#pragma once
// Arabic text put into display order: runs of Arabic characters (with the spaces between
// them) are reversed, everything else keeps its place.
//
//   zyn::Utf8String text(localized);
//   zyn::ReverseArabicRuns(text);   // "a A1 A2 b" -> "a A2 A1 b"

#include <cstdint>

#include "engine/core/text/Utf8String.h"

namespace zyn {

/// Whether a code point lies in one of the Arabic blocks (U+0600-U+06FF, U+0750-U+077F,
/// U+08A0-U+08FF, U+FB50-U+FDFF, U+FE70-U+FEFF, U+10E60-U+10E7F, U+1EE00-U+1EEFF).
bool IsArabicCodePoint(uint32_t codePoint);

/// Reverses, in place, each run that starts at an Arabic character and extends over the
/// following Arabic characters and spaces up to its last Arabic character. Bytes that do
/// not decode count as characters that are not Arabic.
void ReverseArabicRuns(Utf8String& text);

}  // namespace zyn
