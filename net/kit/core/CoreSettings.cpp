#include "net/kit/core/CoreSettings.h"

#include <atomic>

namespace Corvane {

namespace {
// Set before the core exists and read as it is built: relaxed is enough.
std::atomic<bool> gSchedulerThreadEnabled{true};
std::atomic<bool> gThreadSafetyEnabled{true};
std::atomic<uint32_t> gConnectionMode{0};
std::atomic<bool> gConnectionModeNonZero{false};
constexpr uint32_t kDefaultConnectionTimeoutMs = 30000;
std::atomic<uint32_t> gConnectionTimeout{kDefaultConnectionTimeoutMs};
constexpr uint32_t kDefaultTerminationTimeoutMs = 30000;
std::atomic<uint32_t> gTerminationTimeout{kDefaultTerminationTimeoutMs};
constexpr uint32_t kDefaultJoinCompletionTimeoutMs = 60000;
std::atomic<uint32_t> gJoinCompletionTimeout{kDefaultJoinCompletionTimeoutMs};
std::atomic<bool> gDuplicationSpacesEnabled{false};
}  // namespace

bool IsSchedulerThreadEnabled() { return gSchedulerThreadEnabled.load(std::memory_order_relaxed); }
void SetSchedulerThreadEnabled(bool enabled) { gSchedulerThreadEnabled.store(enabled, std::memory_order_relaxed); }
bool IsThreadSafetyEnabled() { return gThreadSafetyEnabled.load(std::memory_order_relaxed); }
void SetThreadSafetyEnabled(bool enabled) { gThreadSafetyEnabled.store(enabled, std::memory_order_relaxed); }
uint32_t GetConnectionMode() { return gConnectionMode.load(std::memory_order_relaxed); }

void SetConnectionMode(uint32_t mode) {
  gConnectionMode.store(mode, std::memory_order_relaxed);
  gConnectionModeNonZero.store(mode != 0, std::memory_order_relaxed);
}

bool IsConnectionModeNonZero() { return gConnectionModeNonZero.load(std::memory_order_relaxed); }
uint32_t GetConnectionTimeout() { return gConnectionTimeout.load(std::memory_order_relaxed); }
void SetConnectionTimeout(uint32_t ms) { gConnectionTimeout.store(ms, std::memory_order_relaxed); }
uint32_t GetTerminationTimeout() { return gTerminationTimeout.load(std::memory_order_relaxed); }
void SetTerminationTimeout(uint32_t ms) { gTerminationTimeout.store(ms, std::memory_order_relaxed); }
uint32_t GetJoinCompletionTimeout() { return gJoinCompletionTimeout.load(std::memory_order_relaxed); }
void SetJoinCompletionTimeout(uint32_t ms) { gJoinCompletionTimeout.store(ms, std::memory_order_relaxed); }
bool IsDuplicationSpacesEnabled() { return gDuplicationSpacesEnabled.load(std::memory_order_relaxed); }
void SetDuplicationSpacesEnabled(bool enabled) { gDuplicationSpacesEnabled.store(enabled, std::memory_order_relaxed); }

}  // namespace Corvane
