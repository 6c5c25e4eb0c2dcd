#pragma once
// The countdowns open on a HUD player's main HUD, sorted by id, each with the session-clock
// time (milliseconds) it ends at, and the id of the one opened last.
//
//   countdowns.Add(2, endMs);
//   const uint32_t seconds = HudCountdowns::SecondsLeft(countdowns.Find(2)->endMs, nowMs);

#include <cstdint>

#include "engine/core/containers/Array.h"

namespace zyn {

struct HudCountdown {
  int32_t id;
  int32_t shownSeconds;  ///< the seconds last shown (kNotShown: none yet)
  int32_t reserved;
  uint64_t endMs;        ///< session-clock milliseconds
};

class HudCountdowns {
 public:
  static constexpr int32_t kNone = -1;
  static constexpr int32_t kNotShown = -1;

  /// Finds or inserts the countdown of the id and sets it to end at endMs, not shown yet.
  void Add(int32_t id, uint64_t endMs);
  /// The countdown of the id, inserted (ending at 0) when missing.
  HudCountdown& FindOrInsert(int32_t id);
  HudCountdown* Find(int32_t id);
  bool Has(int32_t id) const { return const_cast<HudCountdowns*>(this)->Find(id) != nullptr; }
  /// False when no countdown has the id.
  bool Remove(int32_t id);
  uint32_t Count() const { return entries_.Count(); }
  const HudCountdown& At(uint32_t index) const { return entries_[index]; }
  /// Whole seconds left, plus one, of a countdown ending at endMs: 1 once the end has passed.
  static uint32_t SecondsLeft(uint64_t endMs, uint64_t nowMs);

  int32_t last = kNone;  ///< the countdown opened last (kNone after a close)

 private:
  uint32_t LowerBound(int32_t id) const;
  Array<HudCountdown> entries_;
};

}  // namespace zyn
