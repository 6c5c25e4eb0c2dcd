/*
 * Builds and edits short strings in buffers that the caller owns and sizes. Ratios go through the
 * decimal formatter, which prints with a point and then swaps it by language. Ratio fallbacks and
 * movie paths share the truncating copy and format helpers. Splitting and letter substitution
 * change the given text itself, so they need writable memory.
 */
#include "game/ui/utilities/UiText.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "engine/core/text/Utf8.h"
#include "engine/file/Language.h"

namespace zyn {
namespace {

/// The languages that write a decimal comma: French, German, Italian, Spanish, Portuguese, Dutch.
constexpr int32_t kDecimalCommaLanguages[] = {1, 2, 3, 4, 6, 11};

/// Characters the UI fonts do not draw, and what stands for each (same position).
constexpr char kSubstitutedLetters[] = "`{}|~^";
constexpr char kSubstituteLetters[] = "'()/-'";
// The lookup uses an index found in the first table to read the second, so both must have the same
// length.
static_assert(sizeof(kSubstitutedLetters) == sizeof(kSubstituteLetters));

constexpr char kLevelRoot[] = "_root._level0.";

}  // namespace

void CopyUtf8Truncated(char* out, uint32_t size, const char* text) {
  if (size == 0) return;
  uint32_t used = 0;
  while (text != nullptr && text[used] != '\0') {
    int length = Utf8SequenceLength(static_cast<uint8_t>(text[used]));
    if (length == 0) length = 1;  // a stray byte is copied on its own
    // The extra 1 is the terminating zero. With size 4 and "ab" before a three-byte character, 2 +
    // 3 + 1 exceeds 4 and the copy ends after "ab".
    if (used + static_cast<uint32_t>(length) + 1 > size) break;
    bool whole = true;
    // A text that ends inside a character is cut before it, so nothing past its zero is read.
    for (int i = 1; i < length && whole; ++i) whole = text[used + i] != '\0';
    if (!whole) break;
    used += static_cast<uint32_t>(length);
  }
  std::memcpy(out, text, used);
  out[used] = '\0';
}

void FormatDecimalForLanguage(int32_t language, float value, char* buffer, uint32_t length) {
  if (length == 0) return;
  std::snprintf(buffer, length, "%.2f", static_cast<double>(value));
  bool comma = false;
  for (int32_t id : kDecimalCommaLanguages) comma = comma || id == language;
  if (!comma) return;
  for (uint32_t i = 0; i < length && buffer[i] != '\0'; ++i)
    if (buffer[i] == '.') {
      buffer[i] = ',';
      return;
    }
}

void FormatDecimal(float value, char* buffer, uint32_t length) {
  FormatDecimalForLanguage(GetCurrentLanguage(), value, buffer, length);
}

void FormatRatio(int32_t a, int32_t b, char* buffer, uint32_t length) {
  // Both counts become floats first; an integer division of 5 by 2 would print 2.00 instead of
  // 2.50.
  if (b != 0)
    FormatDecimal(static_cast<float>(a) / static_cast<float>(b), buffer, length);
  else if (a != 0)
    FormatStringTruncated(buffer, length, "%d:0", a);
  else
    CopyStringTruncated(buffer, "-", length);
}

bool NamesEqualNoCase(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

// Writing the zero at size - 1 unconditionally would write before the buffer for size 0.
void CopyStringTruncated(char* destination, const char* source, uint32_t size) {
  if (size == 0) return;
  // strncpy adds no zero when the source has size or more characters, hence the explicit one in
  // the last byte.
  std::strncpy(destination, source, size);
  destination[size - 1] = '\0';
}

int FormatStringTruncated(char* buffer, uint32_t size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  // The count is the length of the full text without its zero, so a result of size or more means
  // that the text was cut.
  const int count = std::vsnprintf(size == 0 ? nullptr : buffer, size, format, args);
  va_end(args);
  return count;
}

void SplitString(Array<char*>& result, char* text, const char* delimiters) {
  char* state = nullptr;
  // strtok_r overwrites delimiters with zeros and skips runs of them: "a,,b" split at commas gives
  // two tokens, not three. The stored pointers lead into text and last only as long as it does.
  for (char* token = strtok_r(text, delimiters, &state); token != nullptr; token = strtok_r(nullptr, delimiters, &state))
    result.PushBack(token);
}

void SubstituteLetters(char* text) {
  for (; *text != '\0'; ++text)
    if (const char* found = std::strchr(kSubstitutedLetters, *text))
      *text = kSubstituteLetters[found - kSubstitutedLetters];
}

void ResolveMoviePath(char* out, int32_t size, const char* path) {
  if (size <= 0) return;
  if (path == nullptr)
    out[0] = '\0';
  else if (path[0] == '~')
    FormatStringTruncated(out, static_cast<uint32_t>(size), "%s%s", kLevelRoot, path + 1);
  else
    CopyStringTruncated(out, path, static_cast<uint32_t>(size));
}

void ReplaceInString(char* out, uint32_t size, const char* text, const char* pattern, const char* replacement) {
  if (out == nullptr || text == nullptr || pattern == nullptr || replacement == nullptr) return;
  const size_t textLength = std::strlen(text), patternLength = std::strlen(pattern);
  const size_t replacementLength = std::strlen(replacement);
  // The unsigned comparison of the text's, pattern's and replacement's lengths with the size.
  if (textLength - patternLength + replacementLength >= size) return;
  const char* found = std::strstr(text, pattern);
  // A pattern longer than the text can pass the size test by wrapping around, as 3 - 5 + 4 gives
  // 2, but it cannot be found and ends here.
  if (found == nullptr) return;
  const size_t before = static_cast<size_t>(found - text);
  std::memcpy(out, text, before);
  std::memcpy(out + before, replacement, replacementLength);
  // The tail brings its own zero along. out and text must not overlap.
  std::strcpy(out + before + replacementLength, found + patternLength);
}

}  // namespace zyn
