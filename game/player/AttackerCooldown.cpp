/*
 * Decides whether an attacker may act now, and keeps recent attackers and targets by handle. Check
 * lets the mode decide for a listed attacker and otherwise claims a free entry.
 * Player::AttackerCooldown feeds it the shell's game clock.
 */
#include "game/player/AttackerCooldown.h"

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/player/Player.h"

namespace zyn {

namespace {
constexpr uint32_t kCooldownMsPerSecond = 1000;
constexpr uint32_t kCooldownFramesPerSecond = 30;
}  // namespace

// Multiplies before dividing to keep part seconds: 45 frames give 1500 ms, 1 frame gives 33.
uint32_t AttackerCooldownList::FramesToMs(uint32_t frames) { return frames * kCooldownMsPerSecond / kCooldownFramesPerSecond; }

bool AttackerCooldownList::Check(Instance* attacker, int32_t mode, bool allow, uint8_t value, uint32_t frames,
                                 uint32_t nowMs) {
  if (attacker == nullptr) return false;
  for (Entry& entry : entries_) {
    if (!entry.handle.IsSet() || !(entry.handle == attacker->handle)) continue;
    // Tested before the modes, so this single acceptance holds even under kModeRefuse; the
    // cool-down time stays as it was.
    if (!allow && entry.allow != 0 && entry.value != 0) {
      entry.allow = 0;
      return true;
    }
    if (mode == kModeRefuse) return false;
    if (mode == kModeAccept) return true;
    if (mode == kModeTimed) {
      // Equal times count as not yet.
      if (!(entry.nextTimeMs < nowMs)) return false;
      // Listed at 10000 with 45 frames, the attacker is refused up to 11500 and accepted from
      // 11501, which restarts the wait.
      entry.nextTimeMs = nowMs + FramesToMs(frames);
      return true;
    }
    break;
  }
  for (Entry& entry : entries_) {
    // An entry whose instance no longer resolves counts as free, so dead attackers need no
    // separate removal.
    if (entry.handle.IsSet() && GetInstance(entry.handle) != nullptr) continue;
    entry.handle = attacker->handle;
    entry.allow = allow ? 1 : 0;
    entry.value = value;
    previous_ = last_;
    last_ = attacker->handle;
    entry.nextTimeMs = nowMs + FramesToMs(frames);
    return true;
  }
  return false;
}

bool Player::AttackerCooldown(Instance* attacker, int32_t mode, bool allow, uint8_t value, uint32_t frames) {
  return attackers.Check(attacker, mode, allow, value, frames, GetShellNeighbour().GameClockMs());
}

void LastTarget::Set(const Instance* instance) {
  // A current target that is gone is not handed on, so previous never takes a handle that has
  // already gone stale.
  previous = current.IsSet() && GetInstance(current) != nullptr ? current : InstanceHandle{0, 0};
  current = instance != nullptr ? instance->handle : InstanceHandle{0, 0};
}

void HandleRing::Push(const Instance* instance) {
  if (instance == nullptr || capacity_ == 0) return;
  items_[position_] = instance->handle;
  // With capacity 3 the position runs 0, 1, 2, 0.
  position_ = position_ + 1 == capacity_ ? 0 : position_ + 1;
}

}  // namespace zyn
