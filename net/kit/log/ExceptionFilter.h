#pragma once
// What a kit thread does with a fault that leaves its body: by default nothing of its
// own (the fault goes on to the process's handling); with fault reporting on, the stack
// tracer's dump runs and the thread ends as if its body had returned.
//
//   Corvane::KitExceptionFilter::SetFaultReporting(true);
//   ...
//   if (Corvane::KitExceptionFilter::Filter(code) == Corvane::ExceptionAction::kContinueSearch) rethrow;
//
// Nothing in this program turns reporting or the fatal exit on.

#include <cstdint>

namespace Corvane {

/// The code of a breakpoint fault, reported only when asked.
constexpr uint32_t kBreakpointException = 0x80000003u;
/// The code a C++ exception leaving a kit thread's body is filtered with.
constexpr uint32_t kCppException = 0xE06D7363u;

enum class ExceptionAction { kContinueSearch, kExecuteHandler };

class KitExceptionFilter {
 public:
  /// Clears the floating-point status, then decides: continue the search while reporting
  /// is off or for a breakpoint while breakpoints are not reported; else dump the stack
  /// tracer and handle the fault.
  static ExceptionAction Filter(uint32_t code);
  static void SetFaultReporting(bool on);
  static void SetBreakpointReporting(bool on);

  /// When the fatal exit is on, marks the kit as exiting and ends the process with
  /// exit code 1; else nothing.
  static void FatalExit();
  static void SetFatalExit(bool on);
  static bool IsExiting();
};

}  // namespace Corvane
