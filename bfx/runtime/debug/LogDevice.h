#pragma once
// Where the middleware's text goes: the host may install its own device for warnings;
// the context owns three built-in ones (a default warning device and a screen device,
// which drop what they get, and one that writes standard output).
//
//   bfx::SetWarningLog(&myDevice);
//   bfx::LogMessage("Error: mover ID=%d\n", id);

#include <cstddef>

#include "bfx/runtime/memory/MemoryObject.h"

namespace bfx {

class LogDevice {
 public:
  virtual void Write(const char* text, size_t length) = 0;
  virtual ~LogDevice() = default;
};

/// Writes the text to standard output; the length is not used.
class StdoutLog final : public LogDevice, public MemoryObject {
 public:
  void Write(const char* text, size_t length) override;
};

/// Drops what it gets: the timing table's device.
class ScreenLog final : public LogDevice, public MemoryObject {
 public:
  void Write(const char*, size_t) override {}
};

/// Drops what it gets: warnings go here until the host installs a device.
class DefaultWarningLog final : public LogDevice, public MemoryObject {
 public:
  void Write(const char*, size_t) override {}
};

/// The longest message LogMessage writes; a longer one is cut to it.
inline constexpr size_t kLogMessageMaxLength = 1023;

/// Formats as printf does and writes the result to standard output, cut at 1,023 characters.
void LogMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// Formats as LogMessage does and writes the result to the warning device.
void LogWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// Installs the device that receives warnings.
void SetWarningLog(LogDevice* device);

}  // namespace bfx
