#include "engine/core/log/Log.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/system/Clock.h"
#include "platform/system/Folders.h"
#include "platform/system/MemoryStatus.h"
#include "platform/system/OsVersion.h"
#include "platform/system/Process.h"
#include "platform/threads/CriticalSection.h"
#include "platform/threads/Thread.h"

namespace zyn {
namespace {

constexpr int kNoLogFile = -1;

// Built before any dynamic initialiser and never destroyed: static initialisers may log
// before main, and other threads may still log while exit-time destructors run.
union LogLockStorage {
  constexpr LogLockStorage() : lock() {}
  ~LogLockStorage() {}
  platform::CriticalSection lock;
};
constinit LogLockStorage g_logLock;

// Both guarded by the log lock: every test of the open state is made while holding it,
// so a line never races with CloseLog.
int g_logFile = kNoLogFile;
// The same descriptor for the crash handler, which cannot take the lock. Relaxed suffices:
// the value is the whole message, and a crash racing CloseLog may lose its lines anyway.
std::atomic<int> g_logFileForSignals{kNoLogFile};
char g_logPath[platform::kMaxPath];

void WriteAll(int file, const char* bytes, size_t length) {
  while (length > 0) {
    const ssize_t written = write(file, bytes, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;  // a full disk loses the line, not the program
    bytes += written;
    length -= static_cast<size_t>(written);
  }
}

// "<state folder><program name up to its last dot>.log"; false when there is none.
bool BuildLogPath(char* path, size_t capacity) {
  char folder[platform::kMaxPath];
  char program[platform::kMaxPath];
  if (!platform::GetUserFolder(platform::UserFolder::State, folder, sizeof(folder))) return false;
  if (!platform::GetProgramName(program, sizeof(program))) return false;
  if (char* dot = strrchr(program, '.')) *dot = '\0';
  const int length = snprintf(path, capacity, "%s%s.log", folder, program);
  return length > 0 && static_cast<size_t>(length) < capacity;
}

int ClampToInt32(uint64_t value) { return value > INT32_MAX ? INT32_MAX : static_cast<int>(value); }

void LogMemoryLine(const char* format, uint64_t bytes) {
  Log(format, static_cast<double>(bytes) / static_cast<double>(uint64_t{1} << 30), ClampToInt32(bytes >> 20));
}

void LogOperatingSystem() {
  char description[512];
  if (platform::DescribeOperatingSystem(description, sizeof(description))) {
    Log("OS = %s", description);
  } else {
    Log("OS = Unknown");
  }
}

}  // namespace

void LogV(const char* format, va_list args) {
  platform::ScopedLock hold(g_logLock.lock);
  if (g_logFile == kNoLogFile) return;

  char line[kLogLineBufferSize];
  const platform::LocalTime now = platform::GetLocalTime();
  const int prefix = snprintf(line, sizeof(line), "%02d:%02d:%02d:%03d (%04d) > ", now.hour, now.minute, now.second,
                              now.millisecond, static_cast<int>(platform::GetCurrentThreadId()));
  // The prefix is at most a few dozen bytes; CR LF always keeps its two bytes.
  const size_t textStart = static_cast<size_t>(prefix);
  const size_t textRoom = sizeof(line) - textStart - 2;
  // vsnprintf returns the length it wanted, not what it wrote: clamp it to the room.
  const int wanted = vsnprintf(line + textStart, textRoom + 1, format, args);
  const size_t textLength = wanted < 0 ? 0 : (static_cast<size_t>(wanted) > textRoom ? textRoom : wanted);
  line[textStart + textLength] = '\r';
  line[textStart + textLength + 1] = '\n';
  WriteAll(g_logFile, line, textStart + textLength + 2);
}

void Log(const char* format, ...) {
  va_list args;
  va_start(args, format);
  LogV(format, args);
  va_end(args);
}

bool OpenLog() {
  platform::ScopedLock hold(g_logLock.lock);
  if (g_logFile != kNoLogFile) return true;
  char path[platform::kMaxPath];
  if (!BuildLogPath(path, sizeof(path))) return false;
  const int file = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (file < 0) return false;
  g_logFile = file;
  g_logFileForSignals.store(file, std::memory_order_relaxed);
  memcpy(g_logPath, path, sizeof(g_logPath));

  Log("--- TORVIK log start ---");
  Log("%s", "");  // the prefix alone
  LogMemoryStatistics();
  LogOperatingSystem();
  return true;
}

void CloseLog() {
  platform::ScopedLock hold(g_logLock.lock);
  if (g_logFile == kNoLogFile) return;
  Log("--- TORVIK log closed ---");
  g_logFileForSignals.store(kNoLogFile, std::memory_order_relaxed);
  close(g_logFile);
  g_logFile = kNoLogFile;
  g_logPath[0] = '\0';
}

void WriteLogFromSignalHandler(const char* bytes, size_t length) {
  const int file = g_logFileForSignals.load(std::memory_order_relaxed);
  if (file != kNoLogFile) WriteAll(file, bytes, length);
}

bool IsLogOpen() {
  platform::ScopedLock hold(g_logLock.lock);
  return g_logFile != kNoLogFile;
}

bool GetLogFilePath(char* path, size_t capacity) {
  if (path == nullptr || capacity == 0) return false;
  platform::ScopedLock hold(g_logLock.lock);
  const size_t length = strlen(g_logPath);
  if (length >= capacity) {
    path[0] = '\0';
    return false;
  }
  memcpy(path, g_logPath, length + 1);
  return true;
}

void LogMemoryStatistics() {
  platform::MemoryStatus status;
  if (!platform::QueryMemoryStatus(&status)) return;
  Log("Memory statistics:");
  LogMemoryLine("  Total RAM = %.1f GB (%d MB)", status.totalPhysicalBytes);
  LogMemoryLine("  Avail RAM = %.1f GB (%d MB)", status.availablePhysicalBytes);
  LogMemoryLine("  Total virtual memory = %.1f GB (%d MB)", status.totalVirtualBytes);
  LogMemoryLine("  Avail virtual memory = %.1f GB (%d MB)", status.availableVirtualBytes);
}

}  // namespace zyn
