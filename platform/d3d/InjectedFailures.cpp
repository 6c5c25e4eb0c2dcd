/*
 * Keeps one pending failure per call kind in a table under one mutex; a call of that kind uses up
 * one until the count is spent.
 */
#include "platform/d3d/InjectedFailures.h"

#include <mutex>

namespace platform::d3d {
namespace {
struct Injected {
  Result result = kOk;
  int32_t count = 0;
};
std::mutex g_mutex;
Injected g_injected[kCallKindCount];
}  // namespace

void InjectFailure(CallKind kind, Result result, int32_t count) {
  std::lock_guard<std::mutex> lock(g_mutex);
  // Replaces whatever was pending: injecting 3 failures and then 1 leaves 1, not 4.
  g_injected[static_cast<int>(kind)] = Injected{result, count};
}

void ClearInjectedFailures() {
  std::lock_guard<std::mutex> lock(g_mutex);
  for (Injected& injected : g_injected) injected = Injected{};
}

Result TakeInjectedFailure(CallKind kind) {
  std::lock_guard<std::mutex> lock(g_mutex);
  Injected& injected = g_injected[static_cast<int>(kind)];
  if (injected.count <= 0) return kOk;
  --injected.count;
  return injected.result;
}

}  // namespace platform::d3d
