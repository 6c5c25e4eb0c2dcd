/*
 * Both memories are small arrays scanned from the front, where a handle that no longer resolves
 * counts as free. They differ when full: RecordAttacker overwrites the oldest attacker, while
 * RegisterReaction refuses the newcomer and evicts nobody. Attack times and expiries both come
 * from NpcNow, in milliseconds.
 */
#include "game/npc/threat/NpcAttackers.h"

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/npc/NpcClock.h"

namespace {

uint32_t ExpiryAfterFrames(uint32_t now, int32_t frames) {
  // Widened to 64 bits because frames times 1000 can overflow 32; at 30 frames a second, 45 frames
  // give 1500 ms.
  return now + static_cast<uint32_t>(static_cast<int64_t>(frames) * 1000 / static_cast<int64_t>(kNpcFramesPerSecond));
}

}  // namespace

bool NpcAttackers::RecordAttacker(const zyn::Instance* instance, int32_t value, float x) {
  uint32_t chosen = 0;
  bool found = false;
  for (uint32_t i = 0; i < kAttackerSlots && !found; ++i) {
    const zyn::Instance* held = zyn::GetInstance(attackers[i].handle);
    found = held == nullptr || held == instance;
    // With four other live attackers at times 400, 100, 300 and 200, the second slot is replaced.
    if (found || attackers[i].time < attackers[chosen].time) chosen = i;
  }
  attackers[chosen] = {zyn::HandleOf(instance), NpcNow(), static_cast<float>(value), x > 0.0f};
  return x > 0.0f;
}

NpcAttackerSlot* NpcAttackers::LatestAttackerSlot() {
  NpcAttackerSlot* latest = nullptr;
  for (NpcAttackerSlot& slot : attackers) {
    if (slot.time == 0 || zyn::GetInstance(slot.handle) == nullptr) continue;
    if (latest == nullptr || slot.time > latest->time) latest = &slot;
  }
  return latest;
}

NpcAttackerSlot* NpcAttackers::FindAttackerSlot(const zyn::Instance* instance) {
  if (instance == nullptr) return nullptr;
  for (NpcAttackerSlot& slot : attackers)
    if (zyn::GetInstance(slot.handle) == instance) return &slot;
  return nullptr;
}

bool NpcAttackers::RegisterReaction(const zyn::Instance* instance, int32_t type, bool flagA, bool flagB,
                                    int32_t frames) {
  const uint32_t now = NpcNow();
  for (NpcReactionEntry& entry : reactions) {
    const zyn::Instance* held = zyn::GetInstance(entry.handle);
    if (held == nullptr) {
      entry = {zyn::HandleOf(instance), ExpiryAfterFrames(now, frames), flagA, flagB};
      // Only a new entry moves this pair; a repeated reaction leaves it alone.
      previousReaction = lastReaction;
      lastReaction = zyn::HandleOf(instance);
      return true;
    }
    if (held != instance) continue;
    // Passes whatever the type is, but once: clearing flagA keeps this branch from matching again.
    // The expiry stays as it was.
    if (!flagA && entry.flagA && entry.flagB) {
      entry.flagA = false;
      return true;
    }
    if (type == kReactAlways) return true;
    if (type != kReactAfterExpiry || now < entry.expiry) return false;
    entry.expiry = ExpiryAfterFrames(now, frames);
    return true;
  }
  return false;
}
