#pragma once
// A kit log device that keeps the lines it is given, installed on a log for one scope.

#include <string>
#include <vector>

#include "net/kit/log/Log.h"

namespace kit_test {

class RecordingLogDevice : public Corvane::LogDevice {
 public:
  void Output(const Corvane::String& line) override { lines.emplace_back(line.IsNull() ? u"" : line.GetText()); }
  std::vector<std::u16string> lines;
};

/// Installs a recording device and a level on a log, and puts back what was there.
class ScopedLogRecording {
 public:
  /// Records what the log writes, its output switched on.
  explicit ScopedLogRecording(Corvane::Log& log, uint32_t level)
      : log_(log), oldDevice_(log.GetDevice()), oldLevel_(log.GetLevel()), oldOutput_(log.IsOutputEnabled()) {
    device_ = new RecordingLogDevice;
    log_.SetDevice(device_, false);
    log_.SetLevel(level);
    log_.SetOutputEnabled(true);
  }
  ~ScopedLogRecording() {
    log_.SetDevice(oldDevice_, false);
    log_.SetLevel(oldLevel_);
    log_.SetOutputEnabled(oldOutput_);
    delete device_;
  }
  ScopedLogRecording(const ScopedLogRecording&) = delete;
  ScopedLogRecording& operator=(const ScopedLogRecording&) = delete;

  const std::vector<std::u16string>& Lines() const { return device_->lines; }

 private:
  Corvane::Log& log_;
  Corvane::LogDevice* oldDevice_;
  uint32_t oldLevel_;
  bool oldOutput_;
  RecordingLogDevice* device_;
};

}  // namespace kit_test
