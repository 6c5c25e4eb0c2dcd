#pragma once
// The program's log file: one plain-text file per run, one line per call.
//
//   zyn::OpenLog();                        // early in start-up: banner and machine lines
//   zyn::Log("Mounted %s", archiveName);   // from any thread
//   zyn::CloseLog();                       // at exit
//
// The file is "<state folder>/<program name without extension>.log", replaced at each
// start. A line is "hh:mm:ss:mmm (tid) > " followed by the text and CR LF; one lock
// serialises whole lines and each line is written straight to the file, so lines of
// different threads never interleave and a line survives a crash of the process.
// Lines logged while no log is open are dropped; a log that cannot be created leaves
// the program running without one.

#include <cstdarg>
#include <cstddef>

namespace zyn {

/// Room for one line: prefix, text and CR LF; a longer text is cut to fit.
constexpr size_t kLogLineBufferSize = 4096;

/// Opens the log file, when none is open, and writes the banner, the memory statistics
/// and the operating-system line; false when no log could be created.
bool OpenLog();
/// Writes "--- TORVIK log closed ---" and closes the file; later lines are dropped.
void CloseLog();
/// Writes bytes (whole lines the caller formatted) straight to the open log without taking
/// the lock: async-signal-safe, for the crash handler. Nothing when no log is open.
void WriteLogFromSignalHandler(const char* bytes, size_t length);
/// True while a log file is open.
bool IsLogOpen();
/// Writes the open log file's path (empty when none is open); false when it does not fit.
bool GetLogFilePath(char* path, size_t capacity);

/// Writes one printf-style line.
void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// Writes one printf-style line from a va_list.
void LogV(const char* format, va_list args) __attribute__((format(printf, 1, 0)));
/// Writes one line from a UTF-16 printf-style format (see WideFormat.h for the
/// conversions); the text is cut to 4064 UTF-16 units and logged as UTF-8, unchanged.
void LogWide(const char16_t* format, ...);
/// Writes "Memory statistics:" and the four memory lines; nothing when the system
/// figures cannot be read.
void LogMemoryStatistics();

}  // namespace zyn
