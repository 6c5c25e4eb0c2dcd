#pragma once
// The fields of a state control's work area that the player's action conditions keep and
// the multiplayer conditions and finisher struggle read.

#include <cstdint>

#include "engine/core/events/EventManager.h"  // InstanceHandle

namespace zyn {

struct TransitionActionWorkArea {
  uint32_t rememberedSlotKey;      ///< the inventory slot key entries 610 and 611 keep
  uint8_t finisherKickedOff;       ///< set by the melee finisher once it told victim and attacker
  InstanceHandle finisherPartner;  ///< the melee finisher's partner; {0, 0}: none
};

}  // namespace zyn
