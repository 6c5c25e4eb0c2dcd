#pragma once
// The player's state control plays entries of her object's sound list through her sound
// component. Installed with the game's sound.
//
//   zyn::PlayerSoundServiceSlot().Install(playerSounds);   // InstallGameSound does it

#include <cstdint>

#include "game/player/services/presentation/PlayerSoundService.h"

namespace zyn {

class ComponentPlayerSounds final : public PlayerSoundService {
 public:
  /// Plays the entry at the object (its own attachment) with no surface; nothing without a
  /// sound component, for a negative index or past the list.
  void PlaySoundListEntry(Instance& owner, int32_t index) override;
  /// Writes global sound variable 12.
  void SetHealthPercent(float percent) override;
};

}  // namespace zyn
