#pragma once
// A kit time source that moves only when a test says so.

#include "net/kit/time/KitClock.h"

namespace kit_test {

class ManualTimeSource : public Corvane::KitTimeSource {
 public:
  uint64_t ReadMilliseconds() override { return now; }
  uint64_t now = 100000;
};

}  // namespace kit_test
