#include "online/MetricSession.h"

namespace zyn {

namespace {
uint32_t g_flushes = 0;  // main thread only
}  // namespace

void FlushMetricSession() { ++g_flushes; }
uint32_t GetMetricSessionFlushes() { return g_flushes; }

}  // namespace zyn
