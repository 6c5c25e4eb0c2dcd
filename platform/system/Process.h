#pragma once
// The running program: its own file and its end.
//
//   char name[platform::kMaxPath];
//   platform::GetProgramName(name, sizeof(name));  // "vallorn"
//   ...
//   platform::ExitProcess(1);

#include <cstddef>
#include <cstdint>

#include "platform/system/Folders.h"

namespace platform {

/// Writes the absolute path of the program file; false when it cannot be read or does not fit.
bool GetProgramPath(char* path, size_t capacity);
/// Writes the program file's name without its folder; false as GetProgramPath.
bool GetProgramName(char* name, size_t capacity);
/// The operating system's id of this process.
uint32_t GetCurrentProcessId();
/// Ends the process at once with the exit code: standard streams are flushed, exit-time
/// routines and static destructors do not run.
[[noreturn]] void ExitProcess(int exitCode);
/// Writes the calling thread's return addresses, one a line, to the file descriptor: a
/// fatal error seen once names its caller (the program is linked without PIE, so
/// `addr2line -e vallorn` turns the addresses into lines). Safe after a failed allocation.
void WriteCallStack(int fileDescriptor);

}  // namespace platform
