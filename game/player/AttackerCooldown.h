#pragma once
// The player's cool-down list of attackers: up to sixteen instances, each with its allow and
// value bytes and the game time (ms) before which it may not attack again, and the record of
// the last attacker with the one before it. Times are game milliseconds, cool-downs are
// counted in frames of 1/30 s.
//
//   if (player->attackers.Check(attacker, AttackerCooldownList::kModeTimed, true, 1, 45, nowMs)) ...

#include <cstdint>

#include "engine/core/events/EventManager.h"

namespace zyn {

class Instance;

class AttackerCooldownList {
 public:
  static constexpr uint32_t kEntries = 16;
  /// Modes of Check for a listed attacker: answer false, answer true, or test and restart the
  /// cool-down; any other mode lists the attacker once more.
  static constexpr int32_t kModeRefuse = 0;
  static constexpr int32_t kModeAccept = 1;
  static constexpr int32_t kModeTimed = 2;

  struct Entry {
    InstanceHandle handle = {0, 0};
    uint8_t allow = 0;
    uint8_t value = 0;
    uint32_t nextTimeMs = 0;
  };

  /// Whether the attacker may attack now (see the modes); a newly listed attacker is accepted
  /// and its cool-down of `frames` starts at `nowMs`. False when all sixteen entries hold live
  /// attackers. A listed attacker whose allow and value bytes are set loses its allow byte,
  /// and is accepted, when `allow` is false.
  bool Check(Instance* attacker, int32_t mode, bool allow, uint8_t value, uint32_t frames, uint32_t nowMs);

  const Entry& GetEntry(uint32_t index) const { return entries_[index]; }
  InstanceHandle LastAttacker() const { return last_; }
  InstanceHandle PreviousAttacker() const { return previous_; }

 private:
  static uint32_t FramesToMs(uint32_t frames);

  Entry entries_[kEntries];
  InstanceHandle last_ = {0, 0};
  InstanceHandle previous_ = {0, 0};
};

/// The last target and the one before it, by handle.
struct LastTarget {
  InstanceHandle current = {0, 0};
  InstanceHandle previous = {0, 0};
  /// The previous handle takes the instance the current one names (zero when gone); the
  /// current takes the instance's (zero for null).
  void Set(const Instance* instance);
};

/// A ring of instance handles that overwrites its oldest entry once full.
class HandleRing {
 public:
  /// `items` (capacity entries, held by the caller) start as they are.
  HandleRing(InstanceHandle* items, uint32_t capacity) : items_(items), capacity_(capacity) {}
  /// Nothing for null; else stores the instance's handle at the write position.
  void Push(const Instance* instance);
  uint32_t Position() const { return position_; }

 private:
  InstanceHandle* items_;
  uint32_t capacity_;
  uint32_t position_ = 0;
};

}  // namespace zyn
