#include "platform/sound/SoundKit.h"

namespace zyn {

KitSound* SoundKit::CreateSoundFromMemory(const uint8_t* data, uint32_t mode, const KitSoundInfo& info) {
  if (refuseSounds || data == nullptr || info.length == 0) return nullptr;
  auto* sound = new KitSound;
  sound->bytes.assign(data, data + info.length);
  sound->mode = mode;
  sound->info = info;
  sound->memory = info.length + perSoundOverhead;
  memory_ += sound->memory;
  ++sounds_;
  return sound;
}

KitSound* SoundKit::GetSubSound(KitSound* sound, int32_t index) { return index == 0 ? sound : nullptr; }

void SoundKit::SetLoopPoints(KitSound* sound, uint32_t start, uint32_t end) {
  sound->loopStart = start;
  sound->loopEnd = end;
}

void SoundKit::SetLoopCount(KitSound* sound, int32_t count) { sound->loopCount = count; }

void SoundKit::Set3DMinMaxDistance(KitSound* sound, float minDistance, float maxDistance) {
  sound->minDistance = minDistance;
  sound->maxDistance = maxDistance;
}

void SoundKit::ReleaseSound(KitSound* sound) {
  if (sound == nullptr) return;
  memory_ -= sound->memory;
  --sounds_;
  delete sound;
}

SoundKit& GetSoundKit() {
  static SoundKit kit;
  return kit;
}

}  // namespace zyn
