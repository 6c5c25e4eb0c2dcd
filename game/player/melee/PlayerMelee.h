#pragma once
// The player's side of the melee code shared with NPCs: the victims her attack has hit (the
// attack itself is her combat object's current attack).

#include "game/player/melee/MeleeHitMemory.h"

namespace zyn {

struct PlayerMeleeRecord {
  MeleeHitMemory hitMemory{MeleeHitMemory::kPlayerSlots};
};

}  // namespace zyn
