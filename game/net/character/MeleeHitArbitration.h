#pragma once
// The host's arbitration of melee hits that peers report: each report waits 200 ms so that a
// hit the victim landed first can still arrive; the earlier of two hits between the same two
// players wins and cancels the other. The reports come from any peer, so the list is bounded:
// when it is full the oldest report gives way.
//
//   arbitration.Register({attacker, victim, time, move});              // a peer's report
//   arbitration.RunPass(now, [&](const PendingMeleeHit& hit) { return SendHit(hit); });

#include <cstddef>
#include <cstdint>
#include <functional>

namespace zyn {

/// One reported hit: the attacker's and the victim's replicated handles, the session time of
/// the hit, the attacker's move (its low byte) and whether the host has executed it.
struct PendingMeleeHit {
  uint32_t attacker = 0;
  uint32_t victim = 0;
  uint64_t time = 0;
  uint8_t move = 0;
  bool executed = false;
};

class MeleeHitArbitration {
 public:
  /// A report waits this long before it is executed, and is forgotten this long after its time.
  static constexpr uint64_t kDecisionDelayMs = 200;
  static constexpr uint64_t kLifetimeMs = 1000;
  /// The most reports kept at once.
  static constexpr size_t kCapacity = 64;
  /// Executes a due hit; false when its players cannot be resolved (it stays and waits).
  using Execute = std::function<bool(const PendingMeleeHit&)>;

  /// Inserts the report before the first later one (equal times after); dropped, false, when
  /// an executed report before that place names its attacker as the victim. A full list drops its
  /// oldest report first (this one, false, when it is older than all).
  bool Register(const PendingMeleeHit& hit);
  /// Visits every report in time order: one not executed and older than the decision delay
  /// is executed, its victim's later reports against anyone are cancelled and it is marked;
  /// a report older than its lifetime goes.
  void RunPass(uint64_t now, const Execute& execute);

  size_t Count() const { return count_; }
  const PendingMeleeHit& At(size_t index) const { return hits_[index]; }
  void Clear() { count_ = 0; }

 private:
  void RemoveAt(size_t index);

  PendingMeleeHit hits_[kCapacity];
  size_t count_ = 0;
};

/// The host's one list of reported hits.
MeleeHitArbitration& GetMeleeHitArbitration();

}  // namespace zyn
