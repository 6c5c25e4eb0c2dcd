#include <cstdarg>

#include "engine/core/log/Log.h"
#include "engine/core/log/WideFormat.h"
#include "engine/core/text/Utf16.h"

namespace zyn {
namespace {
constexpr size_t kWideLineUnits = 4096;
// What is left of a line for text once the prefix and CR LF have their room.
constexpr size_t kWideTextUnits = 4064;
// Every UTF-16 unit takes at most three UTF-8 bytes (a pair of units takes four).
constexpr size_t kUtf8TextBytes = kWideTextUnits * 3 + 1;
}  // namespace

void LogWide(const char16_t* format, ...) {
  if (!IsLogOpen()) return;  // skips formatting only: Log checks again under the lock
  char16_t text[kWideLineUnits];
  va_list args;
  va_start(args, format);
  FormatWideV(text, kWideTextUnits + 1, format, args);
  va_end(args);
  // UTF-8 is this system's 8-bit text; the room above always holds the converted text.
  char utf8[kUtf8TextBytes];
  if (Utf16ToUtf8(text, -1, utf8, static_cast<int>(sizeof(utf8))) == 0) utf8[0] = '\0';
  Log("%s", utf8);  // a percent sign in the text is not read again
}

}  // namespace zyn
