#pragma once
// The program's start-up: from launch to the main loop in one fixed order, stopping with a
// message at the first condition that makes the game impossible to run, and the teardown
// when the main loop returns.
//
//   int main(int argc, char** argv) {
//     std::string line = zyn::JoinCommandLine(argc, argv);
//     return zyn::PCMain(line.data());
//   }

#include <cstdint>
#include <string>

namespace zyn {

/// Exit codes of the start-up.
constexpr int kExitNormal = 0;
constexpr int kExitOtherInstance = 1;
constexpr int kExitParentalControls = -1;
/// The start-up could not go on: the single-instance lock or a named benchmark ini is
/// unusable (standard error says which).
constexpr int kExitStartFailure = 2;

/// Start-up message ids (localized texts; text 0 is every message's caption).
enum StartupMessage : int32_t {
  kMessageParentalControls = 5,
  kMessageOtherInstance = 6,
  kMessageNoRendererRemote = 7,
  kMessageNoRenderer = 8,
  kMessageNoSse = 9,
  kMessageOldSystem = 11,
  kMessageWindowOrDevice = 12,
  kMessageDebugRuntime = 14,
};

/// Runs the start-up, the main loop and the teardown; lower-cases the line in place.
/// Returns 0, 1 (another instance runs), 2 (kExitStartFailure) or -1 (parental controls
/// deny the game); a benchmark whose results could not be written returns 1.
int PCMain(char* commandLine);
/// The arguments after the program's name joined by blanks, those holding a blank quoted.
std::string JoinCommandLine(int argc, char** argv);
/// Shows start-up message `id` with its caption (built-in texts while the table is missing).
void ShowStartupMessage(int32_t id);
/// Creates the window and the render device, retrying through the settings dialog; false
/// when the dialog was cancelled (the window is then destroyed).
bool CreateWindowAndDevice();

}  // namespace zyn
