#include "game/components/StatsComponent.h"

#include <cmath>
#include <cstring>

namespace zyn {

namespace {
// The largest float below 2^32: larger accumulators store the unsigned maximum.
constexpr float kUnsignedLimit = 4294967296.0f;
}  // namespace

void StatsComponent::Init(Instance* newOwner) {
  owner = newOwner;
  std::memset(counters, 0, sizeof(counters));
  accumulator = 0.0f;
}

void StatsComponent::Load(const StatsCounterBlock& record) {
  std::memcpy(counters, record.counters, sizeof(counters));
  accumulator = static_cast<float>(record.accumulated);
}

void StatsComponent::Store(StatsCounterBlock& record) const {
  std::memcpy(record.counters, counters, sizeof(counters));
  // A float outside the unsigned range has no defined conversion: saturate it.
  if (!(accumulator > 0.0f)) {
    record.accumulated = 0;
  } else if (accumulator >= kUnsignedLimit) {
    record.accumulated = UINT32_MAX;
  } else {
    record.accumulated = static_cast<uint32_t>(std::trunc(accumulator));
  }
}

}  // namespace zyn
