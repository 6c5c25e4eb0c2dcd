/*
 * Formats a message into a 512-byte buffer, cutting longer text to 511 characters, and logs it
 * behind its channel's name.
 */
#include "game/player/statecontrol/StateControlLog.h"

#include <cstdarg>
#include <cstdio>

#include "engine/core/log/Log.h"

namespace zyn {

namespace {

constexpr size_t kLineBytes = 512;

}  // namespace

void LogOn(const LogChannel& channel, const char* format, ...) {
  char line[kLineBytes];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  Log("%s: %s", channel.GetName(), line);
}

}  // namespace zyn
