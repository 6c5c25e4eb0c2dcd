#pragma once
// Where a kit log's lines go. The console device writes each line and a newline to a C
// stream (standard output unless given) and flushes it.
//
//   Corvane::EventLog::GetInstance().SetDevice(new MyDevice, true);

#include <cstdio>

#include "net/kit/memory/RootObject.h"
#include "net/kit/text/String.h"

namespace Corvane {

class LogDevice : public RootObject {
 public:
  /// Writes one composed line; may be called from several kit threads at once.
  virtual void Output(const String& line) = 0;
};

class LogDeviceConsole : public LogDevice {
 public:
  explicit LogDeviceConsole(std::FILE* stream = nullptr) : stream_(stream) {}
  void Output(const String& line) override;

 private:
  std::FILE* stream_;  // null: standard output, looked up when written
};

}  // namespace Corvane
