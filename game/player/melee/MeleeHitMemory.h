#pragma once
// The victims one melee attack has hit: a player's combat record keeps 16, an NPC's component
// 8. A sweep asks it before every hit, so a victim already hit is hit again only as the
// attack's re-hit mode allows; the last two victims are kept beside it.
//
//   memory.Clear();                                               // the attack starts
//   if (memory.TryRegisterHit(victim, mode, true, false, delay, now)) ApplyMeleeAttackHit(...);

#include <cstdint>

#include "engine/core/events/EventManager.h"  // InstanceHandle

namespace zyn {

class Instance;

class MeleeHitMemory {
 public:
  /// Slots of a player's memory and of an NPC's.
  static constexpr uint32_t kPlayerSlots = 16;
  static constexpr uint32_t kNpcSlots = 8;
  /// Re-hit modes: never again, always, again once the delay has passed.
  static constexpr int32_t kNever = 0;
  static constexpr int32_t kAlways = 1;
  static constexpr int32_t kAfterDelay = 2;

  explicit MeleeHitMemory(uint32_t slots) : slots_(slots < kPlayerSlots ? slots : kPlayerSlots) {}

  /// Empties every slot (the last victims stay).
  void Clear();
  /// Whether the victim may be hit now (`delayFrames` in 30 Hz frames, `nowMs` the game clock);
  /// an admitted new victim takes a free slot (none free: refused) and becomes the last hit.
  /// `noDamage` is what the sweep hands in for a hit that only marks; the rules do not read it.
  bool TryRegisterHit(const Instance* victim, int32_t mode, bool first, bool noDamage, int32_t delayFrames,
                      uint32_t nowMs);
  /// The last victim and the one before ({0, 0}: none).
  InstanceHandle LastHit() const { return last_; }
  InstanceHandle PreviousHit() const { return previous_; }
  /// Victims held now.
  uint32_t Count() const;
  /// The slots and the victim of slot i ({0, 0}: free).
  uint32_t Slots() const { return slots_; }
  InstanceHandle Victim(uint32_t i) const { return i < slots_ ? slot_[i].victim : InstanceHandle{0, 0}; }

 private:
  struct Slot {
    InstanceHandle victim;
    uint32_t dueMs;  ///< game ms after which mode 2 admits the victim again
    uint8_t first;
    uint8_t second;
  };
  static uint32_t DueAfter(uint32_t nowMs, int32_t delayFrames);

  Slot slot_[kPlayerSlots] = {};
  uint32_t slots_;
  InstanceHandle last_ = {0, 0};
  InstanceHandle previous_ = {0, 0};
};

}  // namespace zyn
