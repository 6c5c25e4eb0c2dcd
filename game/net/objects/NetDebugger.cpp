#include "game/net/objects/NetDebugger.h"

#include <cstdarg>
#include <cstdio>

namespace zyn {

int AppendNetDebugText(NetDebugText& text, const char* format, ...) {
  if (text.IsFull()) return -1;
  const size_t room = static_cast<size_t>(NetDebugText::kCapacity - text.count);
  va_list arguments;
  va_start(arguments, format);
  const int written = std::vsnprintf(text.chars + text.count, room, format, arguments);
  va_end(arguments);
  // vsnprintf always terminates; text that needed the last byte or more did not fit.
  if (written < 0 || static_cast<size_t>(written) >= room) {
    text.chars[text.count] = '\0';
    text.count = NetDebugText::kCapacity;
    return -1;
  }
  text.count += written;
  return written;
}

}  // namespace zyn
