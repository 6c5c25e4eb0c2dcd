#pragma once
// What the player asks of the sound code above it: an owner's sound component plays an entry
// of its sound list, and the player's health percentage feeds the global sound variable the
// mix reads. The least sound side is silent.
//
//   zyn::GetPlayerSoundService().PlaySoundListEntry(*owner, 3);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class PlayerSoundService {
 public:
  virtual ~PlayerSoundService() = default;
  /// Plays entry `index` of the owner's sound list; nothing without a sound component or
  /// past the list's count.
  virtual void PlaySoundListEntry(Instance& owner, int32_t index) = 0;
  /// The global sound variable of the player's health becomes the percentage.
  virtual void SetHealthPercent(float percent) = 0;
};

class LeastPlayerSoundService final : public PlayerSoundService {
 public:
  void PlaySoundListEntry(Instance&, int32_t) override {}
  void SetHealthPercent(float) override {}
};

ServiceSlot<PlayerSoundService>& PlayerSoundServiceSlot();
inline PlayerSoundService& GetPlayerSoundService() { return PlayerSoundServiceSlot().Get(); }

}  // namespace zyn
