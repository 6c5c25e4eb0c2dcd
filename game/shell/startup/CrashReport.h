#pragma once
// The crash report: when the program crashes, the store client is asked for a dump and
// the exception summary (time, exception, address, registers) goes to the already-open
// log as one entry; then the system's own handling ends the process.
//
//   zyn::InstallCrashReport();   // start-up, after the version texts and before the log

#include <cstddef>

#include "platform/system/CrashSignals.h"

namespace zyn {

/// Date and time of the crash, local.
struct CrashTime {
  int year, month, day, hour, minute, second, millisecond;
};

/// Installs the crash handler (see above).
void InstallCrashReport();
/// The name of an exception code, or null when it is not in the table.
const char* GetExceptionName(uint32_t code);
/// Writes the exception summary into out (terminated, cut to fit); returns its length.
/// Async-signal-safe.
size_t FormatExceptionSummary(const platform::CrashInfo& info, const CrashTime& time, char* out, size_t capacity);

}  // namespace zyn
