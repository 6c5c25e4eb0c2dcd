#pragma once
// What the kit's log lines say about where they come from: the instance's context value
// (written as the station, "S:"), the calling kit thread's name ("Th:") and a connection
// that is never known ("Co:unknown"). The first kit start installs the three providers
// and the end of the last kit removes them again; a line shows each piece only while its
// output format switches it on.
//
//   Corvane::InstallKitLogContext();
//   Corvane::LogContextValue.Get() = station;     // "S:<station>|" from now on
//   format.SetStation(true);  format.SetThreadName(true);

#include <cstdint>

#include "net/kit/instances/PseudoGlobalVariable.h"

namespace Corvane {

/// The instance's value printed as the station of its log lines; 0: unknown.
extern PseudoGlobalVariable<uint32_t> LogContextValue;

/// The instance's context value.
uint32_t GetInstanceLogContext();
/// The name of the kit thread that calls; null on a thread the kit did not start.
const char16_t* GetKitThreadLogName();
/// No connection: always 0.
uint32_t GetNoLogContext();

/// Installs the three providers as the log header's station, thread-name and connection
/// callbacks.
void InstallKitLogContext();
/// Takes the three providers out again.
void RemoveKitLogContext();

}  // namespace Corvane
