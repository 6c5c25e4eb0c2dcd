#pragma once
// What the last remote call that reached a game object carried, for the least game classes
// whose handlers the replicated-object layer has not joined with the game yet: each handler
// records its name and arguments, and answers the neutral result.
//
//   NetCallLog::Call& call = log_.Record("RMC_SetFlag");
//   call.flag = value;
//   call.first = flag;

#include <array>
#include <cstdint>

#include "net/kit/text/String.h"

namespace zyn {

class NetCallLog {
 public:
  /// The call's name, then its arguments in order (an event id or a handle first, the other
  /// integers, a 64-bit time, the float, the bool, a position and a rotation, a text).
  struct Call {
    const char* method = nullptr;
    uint32_t first = 0;
    uint32_t second = 0;
    int32_t integer = 0;
    uint64_t wide = 0;
    float number = 0.0f;
    bool flag = false;
    std::array<float, 3> vector{};
    std::array<float, 3> rotation{};
    Corvane::String text;
  };

  /// Starts the record of a new call (the previous one is forgotten).
  Call& Record(const char* method) {
    lastCall_ = Call();
    lastCall_.method = method;
    ++callCount_;
    return lastCall_;
  }
  const Call& GetLastCall() const { return lastCall_; }
  uint32_t GetCallCount() const { return callCount_; }

 private:
  Call lastCall_;
  uint32_t callCount_ = 0;
};

}  // namespace zyn
