#pragma once
// The sound-engine kit as the sound system uses it: a silent kit that keeps every sound it
// is given, with the settings the program makes on it, and counts the memory it holds.
// Tests script it: refuse sounds, or change what a sound costs beyond its bytes.
//
//   zyn::KitSoundInfo info{.length = n, .channels = 1, .defaultFrequency = 22050};
//   zyn::KitSound* sound = zyn::GetSoundKit().CreateSoundFromMemory(bytes, mode, info);
//   zyn::KitSound* play = zyn::GetSoundKit().GetSubSound(sound, 0);
//   ...
//   zyn::GetSoundKit().ReleaseSound(sound);
//
// Main thread only.

#include <cstdint>
#include <vector>

namespace zyn {

/// The kit's sound type of a sound bank read by the program's codec.
inline constexpr int32_t kKitSoundTypeBank = 8;

/// What the program tells the kit about a sound it creates.
struct KitSoundInfo {
  uint32_t length = 0;  // bytes of the sound's data
  int32_t channels = 0;
  int32_t defaultFrequency = 0;
  int32_t suggestedType = 0;
  void* userData = nullptr;
};

/// A sound the kit holds; its one sub-sound is the sound itself.
struct KitSound {
  std::vector<uint8_t> bytes;  // the kit's own copy of the data
  uint32_t mode = 0;
  KitSoundInfo info;
  uint32_t loopStart = 0;
  uint32_t loopEnd = 0;
  int32_t loopCount = -1;
  float minDistance = 1.0f;
  float maxDistance = 10000.0f;
  uint32_t memory = 0;  // what the sound costs the kit
};

class SoundKit {
 public:
  /// Makes a sound of info.length bytes copied from data; null when the kit refuses it
  /// (no bytes, or refusal scripted).
  KitSound* CreateSoundFromMemory(const uint8_t* data, uint32_t mode, const KitSoundInfo& info);
  /// The sub-sound of that index, null when there is none (a sound holds one).
  KitSound* GetSubSound(KitSound* sound, int32_t index);
  void SetLoopPoints(KitSound* sound, uint32_t start, uint32_t end);
  void SetLoopCount(KitSound* sound, int32_t count);
  void Set3DMinMaxDistance(KitSound* sound, float minDistance, float maxDistance);
  /// Frees the sound and its memory.
  void ReleaseSound(KitSound* sound);

  /// Bytes the kit holds now.
  uint64_t CurrentMemory() const { return memory_; }
  /// The output's sample rate.
  int32_t OutputRate() const { return outputRate_; }
  /// Sounds held.
  uint32_t SoundCount() const { return sounds_; }

  /// Scripting: refuse every sound until cleared.
  bool refuseSounds = false;
  /// Scripting: what each sound costs beyond its bytes.
  uint32_t perSoundOverhead = 512;

 private:
  uint64_t memory_ = 0;
  uint32_t sounds_ = 0;
  int32_t outputRate_ = 48000;
};

/// The kit of the process.
SoundKit& GetSoundKit();

}  // namespace zyn
