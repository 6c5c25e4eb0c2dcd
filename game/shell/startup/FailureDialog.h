#pragma once
// The failure dialog of a fatal error and the emergency exit that follows it.
//
//   zyn::ShowFailureDialog("Can't open file x.drm");   // once at a time
//   zyn::EmergencyExit();                               // never returns

namespace zyn {

/// Exit code of a process ended by a fatal error.
constexpr int kFatalErrorExitCode = 1;
/// Exit code when a thread other than the main thread ends the process.
constexpr int kFatalErrorOtherThreadExitCode = 255;

/// Shows the error's text with the dialog's captions (the cursor freed meanwhile); false
/// when a failure dialog is already showing, or the player did not ask to debug.
bool ShowFailureDialog(const char* message);
/// Ends the process at once: on the main thread after releasing the renderers, the input
/// devices and the window; on another thread straight away. The exit code is never 0.
[[noreturn]] void EmergencyExit();

}  // namespace zyn
