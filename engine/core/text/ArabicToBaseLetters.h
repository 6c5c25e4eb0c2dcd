#pragma once
// Subtitle and display texts in Arabic are drawn from base letters: the presentation forms
// that shaping put into a text are turned back into the letters they stand for.
//
//   zyn::Utf8String plain;
//   zyn::ArabicToBaseLetters(shaped, &plain);

#include "engine/core/text/Utf8String.h"

namespace zyn {

/// Fills out with the code points of text, each presentation form U+FE81 to U+FEF4 replaced
/// by its base letter; text is not changed. Bytes that do not decode are copied as they are.
void ArabicToBaseLetters(const Utf8String& text, Utf8String* out);

}  // namespace zyn
