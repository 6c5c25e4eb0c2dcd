/*
 * Messages are formatted on the stack, then go straight to standard output or, for warnings, to
 * the installed device under the middleware lock.
 */
#include "bfx/runtime/debug/LogDevice.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "bfx/runtime/system/MiddlewareLock.h"
#include "bfx/runtime/system/SystemContext.h"

namespace bfx {

void StdoutLog::Write(const char* text, size_t) { std::fputs(text, stdout); }

void LogMessage(const char* format, ...) {
  // Bounded: a message longer than the buffer is cut rather than written past its end.
  char buffer[kLogMessageMaxLength + 1];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(buffer, sizeof buffer, format, arguments);
  va_end(arguments);
  std::fputs(buffer, stdout);
}

void LogWarning(const char* format, ...) {
  char buffer[kLogMessageMaxLength + 1];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(buffer, sizeof buffer, format, arguments);
  va_end(arguments);
  // Taken after formatting, and held over both the pointer's read and the Write, so SetWarningLog
  // cannot swap the device in between.
  const MiddlewareLock lock;
  // Measured from the buffer because vsnprintf returns the uncut length, such as 2,000 where 1,023
  // characters are held.
  g_system->warningLog->Write(buffer, std::strlen(buffer));
}

void SetWarningLog(LogDevice* device) {
  const MiddlewareLock lock;
  g_system->warningLog = device;
}

}  // namespace bfx
