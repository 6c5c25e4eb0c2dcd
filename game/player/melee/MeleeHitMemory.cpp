/*
 * Decides whether a sweep may hit a victim, first by looking for its slot and then by taking a
 * free one.
 */
#include "game/player/melee/MeleeHitMemory.h"

#include "engine/instance/components/health/DamageInfo.h"  // HandleOf

namespace zyn {

namespace {
constexpr uint32_t kHitMemoryMsPerSecond = 1000;
constexpr uint32_t kHitMemoryFramesPerSecond = 30;

}  // namespace

// Whole milliseconds, rounded down: 15 frames add 500 ms and 1 frame adds 33.
uint32_t MeleeHitMemory::DueAfter(uint32_t nowMs, int32_t delayFrames) {
  // The clock wraps: the sum is taken in unsigned arithmetic like every difference read from it.
  return nowMs + static_cast<uint32_t>(delayFrames) * kHitMemoryMsPerSecond / kHitMemoryFramesPerSecond;
}

void MeleeHitMemory::Clear() {
  for (Slot& s : slot_) s = {};
}

uint32_t MeleeHitMemory::Count() const {
  uint32_t n = 0;
  for (uint32_t i = 0; i < slots_; ++i) n += !slot_[i].victim.IsSet() ? 0 : 1;
  return n;
}

bool MeleeHitMemory::TryRegisterHit(const Instance* victim, int32_t mode, bool first, bool /*noDamage*/,
                                    int32_t delayFrames, uint32_t nowMs) {
  const InstanceHandle handle = HandleOf(victim);
  if (!handle.IsSet()) return false;
  for (uint32_t i = 0; i < slots_; ++i) {
    Slot& s = slot_[i];
    if (s.victim != handle) continue;
    // A call with `first` false admits a known victim once whatever the mode, and clearing the
    // byte uses that up.
    if (!first && s.first != 0 && s.second != 0) {
      s.first = 0;
      return true;
    }
    if (mode == kNever) return false;
    if (mode == kAlways) return true;
    if (mode == kAfterDelay) {
      // The signed difference stays right across a clock wrap. The due moment itself is still
      // refused.
      if (static_cast<int32_t>(nowMs - s.dueMs) <= 0) return false;
      s.dueMs = DueAfter(nowMs, delayFrames);
      return true;
    }
    break;  // other modes record the victim again
  }
  for (uint32_t i = 0; i < slots_; ++i) {
    Slot& s = slot_[i];
    if (s.victim.IsSet()) continue;
    s = {handle, DueAfter(nowMs, delayFrames), 1, 1};
    previous_ = last_;
    last_ = handle;
    return true;
  }
  // With every slot taken a new victim is refused, and the last two victims stay as they were.
  return false;
}

}  // namespace zyn
