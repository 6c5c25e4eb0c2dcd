/*
 * Collects minimum, maximum, sum and count of sampled values and makes a protocol's pair of
 * counters at its first lookup. A counter enters a locked process-wide set when constructed and
 * leaves it when destroyed, so the live count is the size of that set. The lock covers only the
 * set, not the samples or the table's map.
 */
#include "net/transport/protocol/ProtocolTrafficCounters.h"

#include <algorithm>
#include <string>
#include <cstring>
#include <mutex>
#include <set>

namespace Corvane {

namespace {

// The process-wide counter list and its lock.
std::mutex& CounterListLock() {
  // Made on first use, so a counter with static storage in another source can register during
  // start-up.
  static std::mutex lock;
  return lock;
}
std::set<ProtocolTrafficCounter*>& CounterList() {
  static std::set<ProtocolTrafficCounter*> list;
  return list;
}

}  // namespace

ProtocolTrafficCounter::ProtocolTrafficCounter(std::u16string name) : name_(std::move(name)) {
  std::lock_guard<std::mutex> hold(CounterListLock());
  CounterList().insert(this);
}

ProtocolTrafficCounter::~ProtocolTrafficCounter() {
  std::lock_guard<std::mutex> hold(CounterListLock());
  CounterList().erase(this);
}

uint32_t ProtocolTrafficCounter::GetLiveCount() {
  std::lock_guard<std::mutex> hold(CounterListLock());
  return static_cast<uint32_t>(CounterList().size());
}

void ProtocolTrafficCounter::AddSample(uint32_t value) {
  total_ += value;
  ++count_;
  // The start values 0xFFFFFFFF and 0 let the first sample set both ends: 40 gives 40 and 40.
  minimum_ = std::min(minimum_, value);
  maximum_ = std::max(maximum_, value);
}

ProtocolCounterPair& ProtocolCounterTable::GetPair(uint32_t protocolId) {
  auto it = pairs_.find(protocolId);
  if (it != pairs_.end()) return *it->second;
  // The id is printed as signed, so 0xFFFFFFFF becomes "-1".
  const std::string id = std::to_string(static_cast<int32_t>(protocolId));
  const std::u16string base = name_ + u" " + std::u16string(id.begin(), id.end());
  return *pairs_.emplace(protocolId, std::make_unique<ProtocolCounterPair>(base)).first->second;
}

bool IDRangeRecord::GetMemberText(const char* member, std::string& text) const {
  const uint32_t* value = nullptr;
  if (std::strcmp(member, "m_uiFirst") == 0) value = &m_uiFirst;
  if (std::strcmp(member, "m_uiLast") == 0) value = &m_uiLast;
  if (value == nullptr) return false;
  text = std::to_string(static_cast<int32_t>(*value));  // "%d", as the record prints it
  return true;
}

}  // namespace Corvane
