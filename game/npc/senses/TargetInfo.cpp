// The target-information cache: distances and facing angles of the instances an NPC looks at,
// measured at most once a frame.
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"

namespace {

// An entry older than this may be given up for another instance.
constexpr uint32_t kStaleInfoMs = 1000;
// Chosen means no slot can be written, so it must stay outside the valid indices, which start at
// 0.
constexpr int32_t kNoEntry = -1;

bool IsEmpty(const TargetInfoCache& entry) { return entry.handle.slotIndex == 0 && entry.handle.uniqueId == 0; }

}  // namespace

// Returns a copy, so a later refresh that reuses the slot can't change what the caller holds. A
// hit needs both the same handle and this frame's time; an entry from an earlier frame is measured
// again.
TargetInfoCache NpcComponent::GetTargetInfo(zyn::Instance& other) {
  const uint32_t now = NpcNow();
  for (const TargetInfoCache& entry : targetInfo) {
    if (entry.handle == other.handle && entry.time == now) return entry;
  }
  return RefreshTargetInfo(other);
}

TargetInfoCache NpcComponent::RefreshTargetInfo(zyn::Instance& other) {
  const uint32_t now = NpcNow();
  int32_t chosen = kNoEntry;
  for (uint32_t i = 0; i < kTargetInfoEntries; ++i) {
    const TargetInfoCache& entry = targetInfo[i];
    // A match ends the search whatever was chosen before, so an instance already in the cache
    // keeps its slot instead of getting a second one.
    if (entry.handle == other.handle) {
      chosen = static_cast<int32_t>(i);
      break;
    }
    if (IsEmpty(entry)) {
      if (chosen == kNoEntry) chosen = static_cast<int32_t>(i);
      continue;
    }
    const zyn::Instance* held = zyn::GetInstance(entry.handle);
    // The forced target and players never lose their slot to another instance. When such entries
    // fill the cache, nothing is chosen and the measurement is returned without being stored.
    if (entry.handle == forcedTarget || (held != nullptr && (held->flags & zyn::Instance::kPlayerFlag) != 0)) continue;
    if (chosen == kNoEntry) {
      chosen = static_cast<int32_t>(i);
      continue;
    }
    const TargetInfoCache& best = targetInfo[chosen];
    if (IsEmpty(best)) continue;  // the first empty entry stays chosen
    // Age counts only past the limit: at time 5000, an entry from 3500 (1500 ms old) beats a best
    // from 3800, but one from 4200 does not. A farther entry wins at any age.
    const bool older = entry.time < best.time && now - entry.time > kStaleInfoMs;
    if (older || entry.distance > best.distance) chosen = static_cast<int32_t>(i);
  }
  TargetInfoCache measured;
  if (chosen != kNoEntry) {
    const TargetInfoCache& held = targetInfo[chosen];
    if (held.handle == other.handle && held.time == now) return held;
  }
  measured.handle = other.handle;
  measured.time = now;
  measured.distance = instance != nullptr ? zyn::Distance(instance->position, other.position) : 0.0f;
  measured.facingAngle = instance != nullptr ? GetFacingAngleTo(other.position) : 0.0f;
  if (chosen != kNoEntry) targetInfo[chosen] = measured;
  return measured;
}
