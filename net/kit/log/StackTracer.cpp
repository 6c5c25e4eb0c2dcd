/*
 * Records timestamped lines in a ring, reached through a pointer that the constructor sets and the
 * destructor clears.
 */
#include "net/kit/log/StackTracer.h"

#include "net/kit/text/StringStream.h"
#include "net/kit/threads/ThreadVariable.h"
#include "net/kit/time/KitClock.h"

namespace Corvane {

namespace {
StackTracer* gTracer = nullptr;
StackTracer gTracerObject;
}  // namespace

StackTracer::StackTracer() {
  for (String& line : lines_) line = u"";
  gTracer = this;
}

StackTracer::~StackTracer() {
  if (gTracer == this) gTracer = nullptr;
}

StackTracer* StackTracer::GetInstance() { return gTracer; }

void StackTracer::AddLine(const char16_t* text) {
  StringStream line;
  line.Append("Thread ");
  line.SetHex();
  line.Append(GetCurrentThreadID());
  // Only the thread id is hexadecimal; the kit time that follows is not.
  line.ClearHex();
  line.Append(" at ").Append(GetKitTime()).Append(": ").Append(text);
  // The text is built before locking, so the lock covers just the slot and index. After place 39
  // the index returns to 0.
  ScopedCS hold(lock_);
  lines_[next_] = line.GetText();
  next_ = (next_ + 1) % kLineCount;
}

}  // namespace Corvane
