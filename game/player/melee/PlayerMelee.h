#pragma once
// The player's side of the melee code shared with NPCs: the attack she is making, as her
// attack trees and the attack activity choose it (null: none), and the victims it has hit.

#include "game/player/melee/MeleeHitMemory.h"

namespace zyn {

struct MeleeAttack;

struct PlayerMeleeRecord {
  const MeleeAttack* currentAttack = nullptr;
  MeleeHitMemory hitMemory{MeleeHitMemory::kPlayerSlots};
};

}  // namespace zyn
