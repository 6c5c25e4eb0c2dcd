#pragma once
// Catches the signals of a crash (a fault, a bad instruction, an arithmetic trap, an
// abort) on an alternate stack and describes them as exceptions: a code in the Windows
// numbering the crash report reads, the two access parameters, the faulting address and
// the registers. The handler runs in signal context: it may only do async-signal-safe
// work. When it returns, the signal's default action follows (the process ends, with a
// core dump where the system keeps them).
//
//   platform::InstallCrashHandler(&OnCrash);   // early in start-up
//   void OnCrash(const platform::CrashInfo& info) { ... write info to the log ... }

#include <cstdint>

namespace platform {

/// Exception codes of the crash report.
constexpr uint32_t kExceptionAccessViolation = 0xC0000005;
constexpr uint32_t kExceptionDataMisalignment = 0x80000002;
constexpr uint32_t kExceptionBreakpoint = 0x80000003;
constexpr uint32_t kExceptionSingleStep = 0x80000004;
constexpr uint32_t kExceptionFloatDenormal = 0xC000008D;
constexpr uint32_t kExceptionFloatDivideByZero = 0xC000008E;
constexpr uint32_t kExceptionFloatInexact = 0xC000008F;
constexpr uint32_t kExceptionFloatInvalid = 0xC0000090;
constexpr uint32_t kExceptionFloatOverflow = 0xC0000091;
constexpr uint32_t kExceptionFloatUnderflow = 0xC0000093;
constexpr uint32_t kExceptionIntegerDivideByZero = 0xC0000094;
constexpr uint32_t kExceptionIntegerOverflow = 0xC0000095;
constexpr uint32_t kExceptionPrivilegedInstruction = 0xC0000096;
constexpr uint32_t kExceptionPageError = 0xC0000006;
constexpr uint32_t kExceptionIllegalInstruction = 0xC000001D;
/// Signals without an exception of their own: this base plus the signal number.
constexpr uint32_t kExceptionSignalBase = 0xE0000000;

/// Registers of the crashed thread, in the crash report's order.
enum CrashRegister { kRegA, kRegB, kRegC, kRegD, kRegSI, kRegDI, kRegIP, kRegSP, kRegBP, kCrashRegisterCount };

struct CrashInfo {
  uint32_t code;
  uint64_t parameters[2];  // access violations: 1 for a write (else 0), the address accessed
  uint64_t address;        // the faulting instruction
  uint64_t registers[kCrashRegisterCount];
  int signal;
};

using CrashCallback = void (*)(const CrashInfo& info);

/// Installs the handler for SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP and SIGABRT.
void InstallCrashHandler(CrashCallback callback);
/// The exception code of a signal and its si_code.
uint32_t ExceptionCodeFromSignal(int signal, int signalCode);

}  // namespace platform
