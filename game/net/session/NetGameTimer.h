#pragma once
// A timer on the session's shared clock: the deadlines and start times that every station of
// a session agrees on (the session states' pending changes, the game rules' rounds). Offline,
// or online without a session, its time is 0, so a deadline stored then never elapses.
//
//   zyn::NetGameTimer deadline;               // unset
//   deadline.Set(deadline.GetTime() + 5000);  // five seconds of session time from now
//   if (deadline.IsSet() && deadline.HasElapsed()) ...

#include <cstdint>

#include "engine/core/time/ITimer.h"

namespace zyn {

class NetGameTimer : public ITimer<uint64_t> {
 public:
  /// The unset value: the low word all ones, the high word zero.
  static constexpr uint64_t kUnset = 0xFFFFFFFFull;

  /// The session clock's time in milliseconds; 0 unless online as host or client.
  uint64_t GetTime() const override;
  /// The stored session time.
  uint64_t GetValue() const { return value_; }
  void Set(uint64_t value) { value_ = value; }
  void Reset() { value_ = kUnset; }
  bool IsSet() const { return value_ != kUnset; }
  /// The session time has reached the stored one (unsigned comparison).
  bool HasElapsed() const { return GetTime() >= value_; }

 private:
  uint64_t value_ = kUnset;
};

}  // namespace zyn
