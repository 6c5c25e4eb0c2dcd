#pragma once
// Message boxes for start-up failures and fatal errors.
//
//   platform::ShowMessageBox("Vallorn", "Another instance is running.");
//
// Without a display layer the text goes to standard error as "<title>: <text>". The
// window layer installs a handler that shows a real box once it has a display; tests
// install one to see what would be shown.

namespace platform {

/// Shows a box; returns false when it could not, so the text goes to standard error.
using MessageBoxHandler = bool (*)(const char* title, const char* text);

/// Shows the text with its title and waits until the user has seen it.
void ShowMessageBox(const char* title, const char* text);
/// Installs the handler that shows boxes (null leaves only standard error).
void SetMessageBoxHandler(MessageBoxHandler handler);

}  // namespace platform
