/*
 * Keeps at most one sway sound per prop in a map shared by the functions here. Repeated play calls
 * move the same sound and update its strength; stopping, or a sound that cannot start, removes the
 * prop's entry.
 */
#include "game/sound/SwaySounds.h"

#include <unordered_map>

#include "engine/instance/Instance.h"
#include "engine/resource/DTPDataSection.h"
#include "engine/sound/SoundOwner.h"
#include "engine/sound/plex/SoundPlex.h"

namespace zyn {

namespace {

// Slot 3 with unique id 7 gives 0x0000000300000007, so a new prop in a reused slot gets its own
// entry.
uint64_t PropKey(const Instance& prop) {
  return static_cast<uint64_t>(prop.handle.slotIndex) << 32 | static_cast<uint32_t>(prop.handle.uniqueId);
}

// Node-based: a handle is made in place and never copied.
std::unordered_map<uint64_t, SoundHandle>& SwayHandles() {
  static std::unordered_map<uint64_t, SoundHandle> handles;
  return handles;
}

}  // namespace

void PlaySwaySound(Instance& prop, uint32_t soundId, float strength) {
  // The lookup inserts an empty handle for a new prop, which is why a failed start has to erase it
  // below.
  SoundHandle& handle = SwayHandles()[PropKey(prop)];
  SoundOwner* sound = handle.Get();
  const bool started = sound == nullptr;
  if (started) {
    const auto* data = soundId != 0 ? static_cast<const SoundDefinition*>(FindDTPData(soundId)) : nullptr;
    PlaySound(&handle, data, 0.0f);  // frozen until it is placed
    sound = handle.Get();
  }
  if (sound == nullptr) {
    SwayHandles().erase(PropKey(prop));
    return;
  }
  const float position[4] = {prop.position.x, prop.position.y, prop.position.z, 1.0f};
  sound->SetPosition(position);
  sound->FloatVariable(kSwayStrengthParameter) = strength;
  // Unfreezing comes last so that a new sound begins at the prop with its strength set.
  if (started) sound->Unfreeze();
}

void StopSwaySound(const Instance& prop) {
  const auto found = SwayHandles().find(PropKey(prop));
  if (found == SwayHandles().end()) return;
  if (SoundOwner* sound = found->second.Get()) sound->Stop(kSoundStopNormal);
  SwayHandles().erase(found);
}

SoundOwner* FindSwaySound(const Instance& prop) {
  const auto found = SwayHandles().find(PropKey(prop));
  return found != SwayHandles().end() ? found->second.Get() : nullptr;
}

}  // namespace zyn
