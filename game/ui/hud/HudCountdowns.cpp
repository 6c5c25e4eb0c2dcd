/*
 * Keeps countdowns sorted by id, with lookup, insertion and removal all resting on one binary
 * search. Adding or removing shifts entries, so a pointer or reference obtained earlier must not
 * be kept across either. Neither operation touches the id opened last; that is left to the caller.
 */
#include "game/ui/hud/HudCountdowns.h"

namespace zyn {

namespace {
constexpr double kSecondsPerMs = 0.001;
}

// Gives the first position whose id is not below the one sought, or the count if there is none, so
// callers check the bound before reading.
uint32_t HudCountdowns::LowerBound(int32_t id) const {
  uint32_t low = 0, high = entries_.Count();
  while (low < high) {
    const uint32_t middle = low + (high - low) / 2;
    if (entries_[middle].id < id) low = middle + 1; else high = middle;
  }
  return low;
}

HudCountdown* HudCountdowns::Find(int32_t id) {
  const uint32_t at = LowerBound(id);
  return at < entries_.Count() && entries_[at].id == id ? &entries_[at] : nullptr;
}

HudCountdown& HudCountdowns::FindOrInsert(int32_t id) {
  const uint32_t at = LowerBound(id);
  if (at < entries_.Count() && entries_[at].id == id) return entries_[at];
  const HudCountdown entry{id, kNotShown, 0, 0};
  return *entries_.Insert(entries_.begin() + at, &entry, &entry + 1);
}

void HudCountdowns::Add(int32_t id, uint64_t endMs) {
  HudCountdown& entry = FindOrInsert(id);
  entry.shownSeconds = kNotShown;
  entry.reserved = 0;
  entry.endMs = endMs;
}

bool HudCountdowns::Remove(int32_t id) {
  HudCountdown* entry = Find(id);
  if (entry == nullptr) return false;
  entries_.EraseAt(static_cast<uint32_t>(entry - entries_.begin()));
  return true;
}

uint32_t HudCountdowns::SecondsLeft(uint64_t endMs, uint64_t nowMs) {
  // A countdown whose end has passed shows its last second rather than a wrapped difference.
  const uint64_t leftMs = endMs > nowMs ? endMs - nowMs : 0;
  // Adding one before truncating makes 2500 ms show 3 and 0 ms show 1.
  return static_cast<uint32_t>(static_cast<double>(leftMs) * kSecondsPerMs + 1.0);
}

}  // namespace zyn
