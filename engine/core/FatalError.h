#pragma once
// The one path for unrecoverable errors.
//
//   if (!header.IsValid()) zyn::FatalError("Wrong version %x in %s\n", version, name);
//
// The message is formatted, logged as "Fatal error: %s" and handed to the
// installed handler (the game shell shows it and ends the process). Without a
// handler, or when the handler returns, the text is shown in a message box
// (standard error without a display) and the process exits with code 1. One
// thread reports at a time; a fatal error inside the report ends the process.

namespace zyn {

/// Receives the formatted message of a fatal error; expected not to return.
using FatalErrorHandler = void (*)(const char* message);

/// Formats, logs and reports a fatal error; never returns.
[[noreturn]] void FatalError(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Installs the handler that shows fatal errors (null restores the default).
void SetFatalErrorHandler(FatalErrorHandler handler);

/// The text of the last fatal error (empty before any).
const char* GetLastFatalError();

}  // namespace zyn
