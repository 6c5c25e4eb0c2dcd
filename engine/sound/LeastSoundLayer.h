#pragma once
// The sound layer until the sound system is built: silent, and of the per-frame sound step
// it runs only the wave-section handler's update.

#include "engine/sound/SoundLayer.h"

namespace zyn {

class LeastSoundLayer final : public SoundLayer {
 public:
  void Start(uint32_t) override {}
  void ApplyGlobalSettings() override {}
  void SetStreamFolders(const char*, const char*) override {}
  void UpdateSoundStreams(float) override {}
  void Step(float) override {}
  void Pause(uint32_t) override {}
  void Resume(uint32_t) override {}
  void IdleUpdate() override {}
  void StopLevelSounds() override {}
  void StopAll() override {}
  void SetVolume(int, float) override {}
  void Reset() override {}
  void SetSoundVariable(uint32_t, float) override {}
  void UpdateSoundComponents() override {}
  void UpdateListener() override {}
  void OnGlobalBanksLoaded() override {}
  void Shutdown() override {}
  /// Steps whatever handles the wave sections.
  void UpdateSound(float t) override;
};

}  // namespace zyn
