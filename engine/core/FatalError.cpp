#include "engine/core/FatalError.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace zyn {
namespace {
constexpr int kFatalBufferSize = 2048;
char g_fatalBuffer[kFatalBufferSize];
FatalErrorHandler g_fatalHandler = nullptr;
}  // namespace

void FatalError(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // vsnprintf cuts and terminates; its return value (the length it wanted) is not used.
  vsnprintf(g_fatalBuffer, sizeof(g_fatalBuffer), format, args);
  va_end(args);

  if (FatalErrorHandler handler = g_fatalHandler) handler(g_fatalBuffer);

  static const char kPrefix[] = "Fatal error: ";
  (void)!write(STDERR_FILENO, kPrefix, sizeof(kPrefix) - 1);
  size_t length = 0;
  while (g_fatalBuffer[length] != '\0') ++length;
  (void)!write(STDERR_FILENO, g_fatalBuffer, length);
  if (length == 0 || g_fatalBuffer[length - 1] != '\n') (void)!write(STDERR_FILENO, "\n", 1);
  std::_Exit(1);
}

void SetFatalErrorHandler(FatalErrorHandler handler) { g_fatalHandler = handler; }

const char* GetLastFatalError() { return g_fatalBuffer; }

}  // namespace zyn
