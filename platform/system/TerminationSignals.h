#pragma once
// Turns SIGTERM and SIGINT into a request the main loop sees, and remembers which one
// came, so a run that was stopped from outside can say so and end with a non-zero code.
//
//   platform::InstallTerminationSignals();          // early in start-up, before the window layer
//   ... each pump: if (platform::TakeTerminationRequest()) quit as a closed window would
//   if (int signal = platform::GetTerminationSignal()) ... log it, exit non-zero
//
// The handler only stores the signal number (async-signal-safe).

namespace platform {

/// Installs the handlers for SIGTERM and SIGINT (once; later calls do nothing).
void InstallTerminationSignals();
/// True once for each arrival of a termination signal not yet taken.
bool TakeTerminationRequest();
/// The first termination signal that arrived, 0 when none did.
int GetTerminationSignal();
/// Forgets the signals seen (tests).
void ResetTerminationSignals();

}  // namespace platform
