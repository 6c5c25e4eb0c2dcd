#include "platform/system/CrashSignals.h"

#include <signal.h>
#include <ucontext.h>

#include <atomic>
#include <cstdlib>

namespace platform {
namespace {
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT};
// Room for the handler even when the fault is a stack overflow.
constexpr size_t kAlternateStackSize = 64 * 1024;
alignas(16) char g_alternateStack[kAlternateStackSize];
// Relaxed suffices: set once at start-up, long before any crash reads it.
std::atomic<CrashCallback> g_callback{nullptr};

// x86-64 page-fault error code: bit 1 set for a write.
constexpr uint64_t kPageFaultWriteBit = 2;

void OnSignal(int signal, siginfo_t* info, void* context) {
  CrashInfo crash{};
  crash.signal = signal;
  crash.code = ExceptionCodeFromSignal(signal, info->si_code);
#if defined(__x86_64__)
  const mcontext_t& machine = static_cast<ucontext_t*>(context)->uc_mcontext;
  const greg_t* regs = machine.gregs;
  const int order[kCrashRegisterCount] = {REG_RAX, REG_RBX, REG_RCX, REG_RDX, REG_RSI,
                                          REG_RDI, REG_RIP, REG_RSP, REG_RBP};
  for (int i = 0; i < kCrashRegisterCount; ++i) crash.registers[i] = static_cast<uint64_t>(regs[order[i]]);
  crash.address = crash.registers[kRegIP];
  if (crash.code == kExceptionAccessViolation) {
    crash.parameters[0] = (static_cast<uint64_t>(regs[REG_ERR]) & kPageFaultWriteBit) != 0 ? 1 : 0;
  }
#else
  (void)context;
#endif
  if (crash.code == kExceptionAccessViolation) crash.parameters[1] = reinterpret_cast<uint64_t>(info->si_addr);
  if (CrashCallback callback = g_callback.load(std::memory_order_relaxed)) callback(crash);
  // The handler was installed to reset itself: the default action runs when the signal
  // comes again, at once for a fault re-executed on return, or on return for a raised one.
  raise(signal);
}
}  // namespace

uint32_t ExceptionCodeFromSignal(int signal, int signalCode) {
  switch (signal) {
    case SIGSEGV: return kExceptionAccessViolation;
    case SIGBUS: return signalCode == BUS_ADRALN ? kExceptionDataMisalignment : kExceptionPageError;
    case SIGILL: return signalCode == ILL_PRVOPC || signalCode == ILL_PRVREG ? kExceptionPrivilegedInstruction
                                                                             : kExceptionIllegalInstruction;
    case SIGTRAP: return signalCode == TRAP_TRACE ? kExceptionSingleStep : kExceptionBreakpoint;
    case SIGFPE:
      switch (signalCode) {
        case FPE_INTDIV: return kExceptionIntegerDivideByZero;
        case FPE_INTOVF: return kExceptionIntegerOverflow;
        case FPE_FLTDIV: return kExceptionFloatDivideByZero;
        case FPE_FLTOVF: return kExceptionFloatOverflow;
        case FPE_FLTUND: return kExceptionFloatUnderflow;
        case FPE_FLTRES: return kExceptionFloatInexact;
        case FPE_FLTSUB: return kExceptionFloatDenormal;
        default: return kExceptionFloatInvalid;
      }
    default: return kExceptionSignalBase + static_cast<uint32_t>(signal);
  }
}

void InstallCrashHandler(CrashCallback callback) {
  g_callback.store(callback, std::memory_order_relaxed);
  stack_t stack{};
  stack.ss_sp = g_alternateStack;
  stack.ss_size = sizeof(g_alternateStack);
  sigaltstack(&stack, nullptr);
  struct sigaction action{};
  action.sa_sigaction = &OnSignal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (int signal : kSignals) sigaction(signal, &action, nullptr);
}

}  // namespace platform
