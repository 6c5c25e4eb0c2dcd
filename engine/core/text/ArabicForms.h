#pragma once
// Contextual letter forms of Arabic, used when subtitles and menu texts are shaped for
// display, and the reverse mapping of a presentation form to its base letter.
//
//   uint32_t shaped = zyn::ArabicPresentationForm(0x0628, joinsPrevious, joinsNext, previous);
//   if (zyn::IsArabicShapingLetter(codePoint)) ...
//
// The forms are those of Unicode's Arabic Presentation Forms-B (U+FE81 to U+FEF4) for the
// letters U+0622 to U+064A; right-joining letters have only the isolated and final forms.

#include <cstdint>

namespace zyn {

/// The contextual form of a letter: isolated, final (joins the previous letter only),
/// medial (both) or initial (next only). The previous-join flag counts only when the
/// previous letter can join forward. Letters without that form come back unchanged.
uint32_t ArabicPresentationForm(uint32_t letter, bool joinsPrevious, bool joinsNext, uint32_t previousLetter);

/// Whether a code point takes part in Arabic shaping.
bool IsArabicShapingLetter(uint32_t codePoint);

/// The base letter of a presentation form U+FE81 to U+FEF4; any other code point unchanged.
uint32_t ArabicBaseLetter(uint32_t codePoint);

}  // namespace zyn
