#include "net/kit/time/KitClock.h"

#include "platform/memory/HeapLock.h"
#include "platform/system/Clock.h"

namespace Corvane {

namespace {

constexpr uint64_t kMicrosecondsPerMillisecond = 1000;

// The clock's state is shared by every kit thread; its own lock keeps the re-basing whole
// (the clock is read before any kit lock exists, so it is not a kit lock). It guards a
// reading and a few words, and the scheduler reads the clock for every job: a spinning
// lock costs a fraction of a sleeping mutex there.
struct ClockState {
  platform::SpinningLock lock;
  KitTimeSource* source = nullptr;
  bool initialised = false;
  uint64_t last = 0;
  int64_t offset = 0;
};

ClockState& State() {
  static ClockState state;
  return state;
}

/// The clock from the counter reading given, or from a fresh one (null).
uint64_t ReadKitTime(const uint64_t* monotonicMicroseconds) {
  ClockState& state = State();
  platform::SpinningLock::Hold hold(state.lock);
  uint64_t raw = 0;
  if (state.source != nullptr) {
    raw = state.source->ReadMilliseconds();
  } else {
    const uint64_t microseconds =
        monotonicMicroseconds != nullptr ? *monotonicMicroseconds : platform::ReadMonotonicMicroseconds();
    raw = microseconds / kMicrosecondsPerMillisecond;
  }
  if (!state.initialised) {
    state.initialised = true;
    state.offset = 1 - static_cast<int64_t>(raw);
    state.last = 1;
    return 1;
  }
  const int64_t value = static_cast<int64_t>(raw) + state.offset;
  if (value > 0 && static_cast<uint64_t>(value) >= state.last) {
    state.last = static_cast<uint64_t>(value);
    return state.last;
  }
  // The reading went back: go on from the last value.
  state.last += 1;
  state.offset = static_cast<int64_t>(state.last) - static_cast<int64_t>(raw);
  return state.last;
}

}  // namespace

uint64_t GetKitTime() { return ReadKitTime(nullptr); }

uint64_t GetKitTimeAt(uint64_t monotonicMicroseconds) { return ReadKitTime(&monotonicMicroseconds); }

void ResetKitTime() {
  ClockState& state = State();
  platform::SpinningLock::Hold hold(state.lock);
  state.initialised = false;
  state.last = 0;
  state.offset = 0;
}

KitTimeSource* SetKitTimeSource(KitTimeSource* source) {
  ClockState& state = State();
  platform::SpinningLock::Hold hold(state.lock);
  KitTimeSource* previous = state.source;
  state.source = source;
  return previous;
}

}  // namespace Corvane
