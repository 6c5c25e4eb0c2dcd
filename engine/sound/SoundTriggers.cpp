/*
 * Steps the trigger entries of world sound objects and runs their play and stop actions on lists
 * of slots. An entry is armed by its first evaluation; later ones compare the listener's distance
 * with the radius and fire when the inside bit flips the right way. The entry itself carries the
 * bit, the fire counter and the player it follows, so it must persist between frames. The play and
 * stop functions keep no trigger state and also serve callers without an entry.
 */
#include "engine/sound/SoundTriggers.h"

#include <cmath>

#include "engine/sound/SoundGameServices.h"
#include "engine/sound/plex/SoundPlex.h"

namespace zyn {

namespace {

constexpr uint32_t kCounterShift = kSoundTriggerCounterShift;
constexpr uint32_t kCounterMask = kSoundTriggerCounterMask;
constexpr uint32_t kActionPlay = 0;
constexpr uint32_t kActionStop = 1;

// The slot of an index from data, or -1 when it names none.
int64_t Slot(const WorldSoundSlots& object, const SoundSlotChoice& choice, uint32_t i) {
  const int32_t index = choice.indices[i];
  return index >= 0 && static_cast<uint32_t>(index) < object.slotCount ? index : -1;
}

// Updates the inside bit from the player's listener point; true when it changed.
bool TestInside(const WorldSoundSlots& object, SoundTriggerEntry& entry) {
  float point[3];
  // Without a listener point the bit stays as it was and no change is reported.
  if (!GetSoundGameServices().ListenerPoint(entry.player, point)) return false;
  const float dx = object.position[0] - point[0];
  const float dy = object.position[1] - point[1];
  const float dz = object.position[2] - point[2];
  // The edge counts as inside: an offset of (3, 4, 0) is a distance of 5, which is inside a radius
  // of 5.
  const bool inside = std::sqrt(dx * dx + dy * dy + dz * dz) <= entry.radius;
  const bool was = (entry.state & kSoundTriggerInside) != 0;
  if (inside == was) return false;
  entry.state = inside ? (entry.state | kSoundTriggerInside) : (entry.state & ~kSoundTriggerInside);
  return true;
}

uint32_t g_soundTriggersFired = 0;

void RunAction(WorldSoundSlots& object, const SoundTriggerEntry& entry) {
  ++g_soundTriggersFired;
  // Bits 4 to 7 hold the action: 0x10 gives 1, a stop. Values other than play and stop do nothing
  // but still raise the count of actions run.
  const uint32_t action = (entry.flags >> 4) & 0xF;
  if (action == kActionPlay) PlayWorldSoundSlots(object, SlotChoiceOf(entry.slots));
  if (action == kActionStop) StopWorldSoundSlots(object, SlotChoiceOf(entry.slots));
}

// Steps the counter that bars a non-repeatable entry from firing again. Immediate entries call
// RunAction directly and leave it alone.
void Fire(WorldSoundSlots& object, SoundTriggerEntry& entry) {
  entry.state = (entry.state & ~kCounterMask) | (NextTriggerCount(entry.state) << kCounterShift);
  RunAction(object, entry);
}

}  // namespace

uint32_t NextTriggerCount(uint32_t state) {
  // Six bits: after 63 comes 64 & 0x3F = 0, which becomes 1. Zero is kept to mean "not fired yet".
  const uint32_t next = (((state & kCounterMask) >> kCounterShift) + 1) & 0x3F;
  return next == 0 ? 1 : next;
}

void PlayWorldSoundSlots(WorldSoundSlots& object, const SoundSlotChoice& choice) {
  if (object.handles == nullptr || choice.indices == nullptr) return;
  const uint8_t mode = static_cast<uint8_t>(choice.modeOrReason);
  for (uint32_t i = 0; i < choice.count; ++i) {
    const int64_t slot = Slot(object, choice, i);
    if (slot < 0) continue;
    SoundHandle& handle = object.handles[slot];
    if (SoundOwner* owner = handle.Get()) {
      const uint8_t state = owner->GetState();
      // For a sound that is ending or done, mode 0 kills it and frees the handle, and modes 1 and
      // 2 just free the handle. Higher modes keep it, so the slot is not restarted while the
      // handle still resolves.
      if (state == kSoundEnding || state == kSoundDone) {
        if (mode == 0) owner->Stop(kSoundStopKill);
        if (mode <= 2) handle.Reset();
      }
    }
    // A sound that still plays is never started twice.
    if (handle.Get() != nullptr) continue;
    PlaySoundNow(&handle, object.sounds != nullptr ? object.sounds[slot].Get() : nullptr);
    if (SoundOwner* owner = handle.Get()) owner->SetPosition(object.position);
  }
}

void StopWorldSoundSlots(WorldSoundSlots& object, const SoundSlotChoice& choice) {
  if (object.handles == nullptr || choice.indices == nullptr) return;
  for (uint32_t i = 0; i < choice.count; ++i) {
    const int64_t slot = Slot(object, choice, i);
    if (slot < 0) continue;
    SoundOwner* owner = object.handles[slot].Get();
    // The handle is left set, so a later play judges the old sound by its state. The reason is
    // passed whole, whereas play reads the low byte.
    if (owner != nullptr && owner->root != nullptr) owner->root->Stop(choice.modeOrReason);
  }
}

void EvaluateSoundTrigger(WorldSoundSlots& object, SoundTriggerEntry& entry) {
  if ((entry.flags & kSoundTriggerEnabled) == 0) return;
  const uint32_t mode = entry.flags & kSoundTriggerModeMask;
  if ((entry.flags & kSoundTriggerArmed) == 0) {
    if (mode == kSoundTriggerImmediate) {
      entry.flags |= kSoundTriggerArmed;
      RunAction(object, entry);
      return;
    }
    SoundGameServices& game = GetSoundGameServices();
    const int32_t players = game.PlayerCount();
    // The entry stays unarmed here, so the next call tries again. The same holds for 0 players
    // outside the main menu, where the loop below makes no pass.
    if (players < 0) return;
    const int32_t evaluations = players == 0 && game.InMainMenu() ? 1 : players;
    for (int32_t player = 0; player < evaluations; ++player) {
      entry.player = player;
      entry.flags |= kSoundTriggerArmed;
      // A listener already inside while the entry is being armed counts as entering. The bit is
      // shared by the passes, so a second player who is inside too reports no change.
      if (TestInside(object, entry) && (entry.state & kSoundTriggerInside) != 0 && mode == kSoundTriggerOnEnter) {
        Fire(object, entry);
      }
    }
    return;
  }
  if (mode == kSoundTriggerImmediate) return;
  if ((entry.state & kSoundTriggerRepeatable) == 0 && (entry.state & kCounterMask) != 0) return;
  if (!TestInside(object, entry)) return;
  const bool inside = (entry.state & kSoundTriggerInside) != 0;
  if ((inside && mode == kSoundTriggerOnEnter) || (!inside && mode == kSoundTriggerOnLeave)) Fire(object, entry);
}

uint32_t SoundTriggersFired() { return g_soundTriggersFired; }

}  // namespace zyn
