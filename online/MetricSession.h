#pragma once
// The online layer's metric session as the game flow uses it: a flush of the queued
// telemetry events. The online services are not built yet: with no session there is
// nothing to post, and the least session counts its flushes.
//
//   zyn::FlushMetricSession();

#include <cstdint>

namespace zyn {

/// Asks the metric session to post its queued events now.
void FlushMetricSession();
/// Flushes asked for so far.
uint32_t GetMetricSessionFlushes();

}  // namespace zyn
