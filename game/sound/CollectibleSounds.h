#pragma once
// The sounds of collectible values played through the sound layer's play API. A started sound
// is named by its owner's weak-reference proxy index: the word holds one reference on the
// proxy, so it reads as gone once the sound has ended and is reused only after every holder
// let go. InstallGameSound installs it.
//
//   uint32_t sound = zyn::GetCollectibleSoundService().Play(soundId);   // 0: nothing started
//   ...
//   zyn::GetCollectibleSoundService().Release(sound);
//
// Main thread only.

#include <cstdint>

#include "game/player/services/presentation/CollectibleSoundService.h"

namespace zyn {

class GameCollectibleSounds final : public CollectibleSoundService {
 public:
  uint32_t Play(uint32_t soundId) override;
  void Retain(uint32_t handle) override;
  void Release(uint32_t handle) override;
  bool IsAlive(uint32_t handle) override;
  void Stop(uint32_t handle, int32_t reason) override;
  /// Bit 0 of the owner's parameter flags: its whole graph holds still while set.
  void SetPaused(uint32_t handle, bool paused) override;
  uint32_t GetRootState(uint32_t handle) override;
};

}  // namespace zyn
