#include "game/shell/telemetry/GameMetrics.h"

#include "online/MetricSession.h"

namespace zyn {

namespace {
uint32_t g_usageSends = 0;  // main thread only
}  // namespace

void GameMetrics::SendUsageAndFlush() {
  ++g_usageSends;
  FlushMetricSession();
}

uint32_t GameMetrics::UsageSends() { return g_usageSends; }

}  // namespace zyn
