/*
 * Measures wide text before converting it, so a text that is too long leaves an empty buffer and
 * not a cut one, and makes heap copies of C strings.
 */
#include "engine/core/text/WideToUtf8.h"

#include <climits>
#include <cstring>

#include "engine/core/text/Utf16.h"

namespace zyn {

char* WideToUtf8(const char16_t* text, char* buffer, size_t size) {
  if (size == 0) return nullptr;
  const int needed = Utf16ToUtf8(text, -1, nullptr, 0);
  // The converted length, terminator included, must stay strictly below the size.
  if (static_cast<size_t>(needed) >= size) {
    buffer[0] = '\0';
    return buffer;
  }
  Utf16ToUtf8(text, -1, buffer, needed);
  return buffer;
}

char* NewCString(char** holder, const char* text) {
  char* copy = nullptr;
  if (text != nullptr) {
    const size_t length = strlen(text);
    copy = new char[length + 1];
    memcpy(copy, text, length + 1);
  }
  *holder = copy;
  return copy;
}

}  // namespace zyn
