#include "game/net/character/MeleeHitArbitration.h"

namespace zyn {

bool MeleeHitArbitration::Register(const PendingMeleeHit& hit) {
  // The walk to the insertion point: reports up to the first later one.
  size_t at = 0;
  for (; at < count_ && hits_[at].time <= hit.time; ++at) {
    if (hits_[at].executed && hits_[at].victim == hit.attacker) return false;
  }
  if (count_ == kCapacity) {
    // The oldest report gives way, and that may be this one.
    if (at == 0) return false;
    RemoveAt(0);
    --at;
  }
  for (size_t i = count_; i > at; --i) hits_[i] = hits_[i - 1];
  hits_[at] = hit;
  hits_[at].executed = false;
  ++count_;
  return true;
}

void MeleeHitArbitration::RunPass(uint64_t now, const Execute& execute) {
  size_t i = 0;
  while (i < count_) {
    PendingMeleeHit& entry = hits_[i];
    if (!entry.executed && entry.time + kDecisionDelayMs < now && execute(entry)) {
      const uint32_t victim = entry.victim;
      for (size_t later = count_; later-- > i + 1;) {
        if (hits_[later].attacker == victim) RemoveAt(later);
      }
      hits_[i].executed = true;
    }
    if (hits_[i].time + kLifetimeMs < now) {
      RemoveAt(i);
    } else {
      ++i;
    }
  }
}

void MeleeHitArbitration::RemoveAt(size_t index) {
  for (size_t i = index + 1; i < count_; ++i) hits_[i - 1] = hits_[i];
  --count_;
}

MeleeHitArbitration& GetMeleeHitArbitration() {
  static MeleeHitArbitration arbitration;
  return arbitration;
}

}  // namespace zyn
