#pragma once
// One limb-lock definition as the player's object data holds it: the engine's limb-lock
// settings with two words before them, the lock's kind (6 and 7 name her feet) and the
// traversal callback kind its update uses (10 also lets it lock without asking her). The
// packer writes her array of them; her record holds its address word and count.

#include <cstddef>
#include <cstdint>

#include "engine/anim/ik/LimbLockSettings.h"

namespace zyn {

struct PlayerLimbLockDefinition {
  uint32_t kind;
  uint32_t callbackKind;
  LimbLockSettings settings;
};
static_assert(sizeof(PlayerLimbLockDefinition) == 84);
static_assert(offsetof(PlayerLimbLockDefinition, settings) == 8);

}  // namespace zyn
