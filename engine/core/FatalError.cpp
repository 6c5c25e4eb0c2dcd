#include "engine/core/FatalError.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

#include <unistd.h>

#include "engine/core/log/Log.h"
#include "platform/system/MessageBox.h"
#include "platform/system/Process.h"
#include "platform/threads/Thread.h"

namespace zyn {
namespace {
constexpr int kFatalBufferSize = 2048;
constexpr uint32_t kNoReporter = 0;
char g_fatalBuffer[kFatalBufferSize];
std::atomic<FatalErrorHandler> g_fatalHandler{nullptr};
// The thread that is reporting a fatal error. Acquire/release: a second thread that sees
// the reporter gone may reuse the buffer the first one wrote.
std::atomic<uint32_t> g_reporter{kNoReporter};

// Lets another report start when a handler leaves by an exception (tests do that).
struct ReporterRelease {
  ~ReporterRelease() { g_reporter.store(kNoReporter, std::memory_order_release); }
};

[[noreturn]] void ReportToStandardErrorAndExit(const char* message) {
  platform::ShowMessageBox("Fatal error", message);
  platform::ExitProcess(1);
}
}  // namespace

void FatalError(const char* format, ...) {
  const uint32_t self = platform::GetCurrentThreadId();
  uint32_t expected = kNoReporter;
  while (!g_reporter.compare_exchange_weak(expected, self, std::memory_order_acquire)) {
    // A fatal error inside the report (the handler or the log failing) ends at once.
    if (expected == self) ReportToStandardErrorAndExit("fatal error while reporting a fatal error");
    // Another thread is reporting and will end the process: wait for it.
    expected = kNoReporter;
    platform::SleepMs(10);
  }
  ReporterRelease release;

  va_list args;
  va_start(args, format);
  // vsnprintf cuts and terminates; its return value (the length it wanted) is not used.
  vsnprintf(g_fatalBuffer, sizeof(g_fatalBuffer), format, args);
  va_end(args);

  Log("Fatal error: %s", g_fatalBuffer);
  fputs("Call stack of the fatal error:\n", stderr);
  fflush(stderr);
  platform::WriteCallStack(STDERR_FILENO);
  // Relaxed suffices: the handler is a plain function set up before it is needed.
  if (FatalErrorHandler handler = g_fatalHandler.load(std::memory_order_relaxed)) handler(g_fatalBuffer);
  ReportToStandardErrorAndExit(g_fatalBuffer);
}

void SetFatalErrorHandler(FatalErrorHandler handler) { g_fatalHandler.store(handler, std::memory_order_relaxed); }

const char* GetLastFatalError() { return g_fatalBuffer; }

}  // namespace zyn
