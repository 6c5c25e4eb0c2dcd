#pragma once
// Small text helpers of the menus and the HUD: bounded copies and formats (UTF-8 aware where
// it matters), decimals with the language's separator, ratios, case-blind names, in-place
// splitting and letter substitution, and the movie-path and pattern helpers of the menu manager.
//
//   char kd[16];  zyn::FormatRatio(kills, deaths, kd, sizeof kd);   // "2.50", "3:0" or "-"
//   zyn::CopyUtf8Truncated(label, sizeof label, playerName);        // never half a character

#include <cstdarg>
#include <cstdint>

#include "engine/core/containers/Array.h"

namespace zyn {

/// Copies whole UTF-8 characters while they and the terminating zero fit in `size` bytes.
void CopyUtf8Truncated(char* out, uint32_t size, const char* text);
/// "%.2f", its first '.' within `length` characters a ',' in the languages that write one.
void FormatDecimal(float value, char* buffer, uint32_t length);
/// FormatDecimal in a given language.
void FormatDecimalForLanguage(int32_t language, float value, char* buffer, uint32_t length);
/// a / b as a decimal; "a:0" when only b is 0; "-" when both are.
void FormatRatio(int32_t a, int32_t b, char* buffer, uint32_t length);
bool NamesEqualNoCase(const char* a, const char* b);
/// Copies at most size - 1 characters and ends them with a zero; size 0 writes nothing.
void CopyStringTruncated(char* destination, const char* source, uint32_t size);
/// Formats into at most `size` bytes, always ended by a zero (nothing written for size 0);
/// returns the formatter's count.
int FormatStringTruncated(char* buffer, uint32_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));
/// Splits `text` in place at any of the delimiters and appends each token's start to `result`.
void SplitString(Array<char*>& result, char* text, const char* delimiters);
/// Replaces in place each character of the source table by its partner in the replacement table.
void SubstituteLetters(char* text);

/// A path as movies take it: "~rest" becomes "_root._level0.rest", null the empty text; cut
/// to size - 1 characters.
void ResolveMoviePath(char* out, int32_t size, const char* path);
/// text with its first `pattern` replaced; nothing written when an argument is null, the
/// pattern is not in the text or the result and its zero would not fit in `size`.
void ReplaceInString(char* out, uint32_t size, const char* text, const char* pattern, const char* replacement);

}  // namespace zyn
