#pragma once
// The fields of a state control's work area that the player's action conditions keep and
// the multiplayer conditions read.

#include <cstdint>

namespace zyn {

struct TransitionActionWorkArea {
  uint32_t rememberedSlotKey;  ///< the inventory slot key entries 610 and 611 keep
  uint8_t finisherKickedOff;   ///< set by the melee finisher once it told victim and attacker
};

}  // namespace zyn
