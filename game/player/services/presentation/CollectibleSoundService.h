#pragma once
// The sounds a collectible value plays, as the sound code above the player reaches them: a
// started sound is named by a counted handle word (0: none) that the value holds until it
// lets go. The least sound side starts nothing, so every handle is none.
//
//   uint32_t sound = zyn::GetCollectibleSoundService().Play(record->firstSound);
//   ...
//   zyn::GetCollectibleSoundService().Release(sound);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class CollectibleSoundService {
 public:
  /// The stop reason of a collectible's sound.
  static constexpr int32_t kStopReason = 6;

  virtual ~CollectibleSoundService() = default;
  /// Starts the sound id; a handle word holding one reference, 0 when nothing started.
  virtual uint32_t Play(uint32_t soundId) = 0;
  /// One more reference on the handle (nothing for 0).
  virtual void Retain(uint32_t handle) = 0;
  /// Drops one reference on the handle (nothing for 0).
  virtual void Release(uint32_t handle) = 0;
  /// Whether the handle's sound still exists.
  virtual bool IsAlive(uint32_t handle) = 0;
  /// Stops the handle's sound with the reason.
  virtual void Stop(uint32_t handle, int32_t reason) = 0;
  /// Pauses (true) or resumes the handle's sound.
  virtual void SetPaused(uint32_t handle, bool paused) = 0;
  /// The sound's root state (its low four bits; 4 and 5 are its ending states).
  virtual uint32_t GetRootState(uint32_t handle) = 0;
};

class LeastCollectibleSoundService final : public CollectibleSoundService {
 public:
  uint32_t Play(uint32_t) override { return 0; }
  void Retain(uint32_t) override {}
  void Release(uint32_t) override {}
  bool IsAlive(uint32_t) override { return false; }
  void Stop(uint32_t, int32_t) override {}
  void SetPaused(uint32_t, bool) override {}
  uint32_t GetRootState(uint32_t) override { return 0; }
};

ServiceSlot<CollectibleSoundService>& CollectibleSoundServiceSlot();
inline CollectibleSoundService& GetCollectibleSoundService() { return CollectibleSoundServiceSlot().Get(); }

}  // namespace zyn
