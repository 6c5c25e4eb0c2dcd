#pragma once
// The last 40 lines the kit's jobs recorded about themselves as they ran, each with the
// thread and the kit time, kept for a crash report.
//
//   Corvane::StackTracer::GetInstance()->AddLine(u"UDPTransport::TransportJob");

#include <cstdint>

#include "net/kit/text/String.h"
#include "net/kit/threads/CriticalSection.h"

namespace Corvane {

class StackTracer {
 public:
  /// Lines the ring keeps; the next one overwrites the oldest.
  static constexpr uint32_t kLineCount = 40;

  /// The process's tracer; null once it was destroyed at exit.
  static StackTracer* GetInstance();

  /// Records "Thread 0x<id> at <kit time>: <text>" in the ring.
  void AddLine(const char16_t* text);
  /// A line of the ring by its place (0 to 39); empty until written.
  const String& GetLine(uint32_t index) const { return lines_[index % kLineCount]; }
  /// Writes the ring out for a fault report; this program writes nothing.
  void Dump() const {}
  /// The place the next line goes to.
  uint32_t GetNextIndex() const { return next_; }

  StackTracer();
  ~StackTracer();

 private:
  String lines_[kLineCount];
  uint32_t next_ = 0;
  CriticalSection lock_{kLockLevelDefault};
};

}  // namespace Corvane
