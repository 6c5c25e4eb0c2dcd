/*
 * Decides what becomes of a fault and whether the process may be ended for it. The setters, Filter
 * and FatalExit share only four process-wide flags, which start false and are read and written
 * relaxed because no other data is handed over through them.
 */
#include "net/kit/log/ExceptionFilter.h"

#include <atomic>
#include <cfenv>

#include "net/kit/log/StackTracer.h"
#include "platform/system/Process.h"

namespace Corvane {

namespace {

constexpr int kFatalExitCode = 1;

std::atomic<bool> gFaultReporting{false};
std::atomic<bool> gBreakpointReporting{false};
std::atomic<bool> gFatalExit{false};
std::atomic<bool> gExiting{false};

}  // namespace

ExceptionAction KitExceptionFilter::Filter(uint32_t code) {
  // Runs ahead of both checks, so the floating-point status is cleared even for a fault that is
  // passed on.
  std::feclearexcept(FE_ALL_EXCEPT);
  if (!gFaultReporting.load(std::memory_order_relaxed)) return ExceptionAction::kContinueSearch;
  if (code == kBreakpointException && !gBreakpointReporting.load(std::memory_order_relaxed)) {
    return ExceptionAction::kContinueSearch;
  }
  if (StackTracer* tracer = StackTracer::GetInstance()) tracer->Dump();
  return ExceptionAction::kExecuteHandler;
}

void KitExceptionFilter::SetFaultReporting(bool on) { gFaultReporting.store(on, std::memory_order_relaxed); }
void KitExceptionFilter::SetBreakpointReporting(bool on) { gBreakpointReporting.store(on, std::memory_order_relaxed); }

void KitExceptionFilter::FatalExit() {
  if (!gFatalExit.load(std::memory_order_relaxed)) return;
  // Set before the process ends, so IsExiting answers true to code that still runs meanwhile.
  gExiting.store(true, std::memory_order_relaxed);
  platform::ExitProcess(kFatalExitCode);
}

void KitExceptionFilter::SetFatalExit(bool on) { gFatalExit.store(on, std::memory_order_relaxed); }
bool KitExceptionFilter::IsExiting() { return gExiting.load(std::memory_order_relaxed); }

}  // namespace Corvane
