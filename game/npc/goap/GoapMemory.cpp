// The agent's short-term memory of facts.
#include <cstring>

#include "game/npc/NpcClock.h"
#include "game/npc/goap/GoapAgent.h"

namespace {

/// Identifying bytes, never beyond the record compared and copied.
uint8_t ClampedLength(uint8_t length) {
  return static_cast<uint8_t>(length < sizeof(GoapActionParams) ? length : sizeof(GoapActionParams));
}

bool LeadingBytesEqual(const GoapActionParams& a, const GoapActionParams& b, uint8_t length) {
  return memcmp(&a, &b, length) == 0;
}

/// The longest a fact is kept: half the clock's range, so an expiry is always read as ahead.
constexpr uint32_t kLongestFactMs = kNpcForeverMs / 2;

/// Milliseconds a fact has left; 0 once expired.
uint32_t RemainingMs(const GoapFact& fact, uint32_t now) {
  const uint32_t left = fact.expiryMs - now;
  return left == 0 || left > kLongestFactMs ? 0 : left;
}

}  // namespace

void GoapAgent::Remember(uint32_t now, float duration, int32_t key, const GoapActionParams& data, uint8_t length) {
  length = ClampedLength(length);
  const uint32_t lifetime = NpcMsOf(duration);
  const uint32_t expiry = now + (lifetime < kLongestFactMs ? lifetime : kLongestFactMs);
  for (uint8_t i = 0; i < factCount_; ++i) {
    GoapFact& fact = facts_[i];
    if (fact.key != key || fact.length != length || !LeadingBytesEqual(fact.data, data, length)) continue;
    if (duration > static_cast<float>(RemainingMs(fact, now)) * kNpcMsToSeconds) fact.expiryMs = expiry;
    return;
  }
  uint8_t slot = factCount_;
  if (factCount_ < kMaxFacts) {
    ++factCount_;
  } else {
    // A full memory gives up the fact that expires first (the first of equal ones).
    slot = 0;
    for (uint8_t i = 1; i < factCount_; ++i) {
      if (RemainingMs(facts_[i], now) < RemainingMs(facts_[slot], now)) slot = i;
    }
  }
  facts_[slot] = GoapFact{expiry, key, length, data};
}

void GoapAgent::Forget(int32_t key) {
  for (uint8_t i = 0; i < factCount_; ++i) {
    if (facts_[i].key != key) continue;
    RemoveFactAt(i);
    return;
  }
}

void GoapAgent::ExpireFacts(uint32_t now) {
  for (uint8_t i = 0; i < factCount_; ++i) facts_[i].expiryMs = now - 1;
}

uint32_t GoapAgent::RecallRemaining(uint32_t now, int32_t key, const GoapActionParams& data, bool compareData) {
  const GoapActionRow* row = definition_ != nullptr ? definition_->Row(key) : nullptr;
  const int32_t valueKey = row != nullptr && row->effect != nullptr ? row->effect->key : kGoapNoKey;
  const GoapKeyTypes keys = definition_ != nullptr ? definition_->keys : GoapKeyTypes{};
  uint8_t i = 0;
  while (i < factCount_) {
    const GoapFact& fact = facts_[i];
    const uint32_t left = RemainingMs(fact, now);
    if (left == 0) {
      RemoveFactAt(i);  // the last fact moved here is looked at next
      continue;
    }
    if (fact.key == key && WorldState::ValueEquals(keys, valueKey, fact.data.value, data.value) &&
        (fact.length == 0 || (compareData && LeadingBytesEqual(fact.data, data, fact.length)))) {
      return left;
    }
    ++i;
  }
  return 0;
}

void GoapAgent::RemoveFactAt(uint8_t index) {
  --factCount_;
  if (index < factCount_) facts_[index] = facts_[factCount_];
}
