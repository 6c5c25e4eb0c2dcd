#pragma once
// What a hit tells the NPC it struck: the instances behind it (the second, when set, is the
// attacker) and its amount with the factor that scales it.
//
//   npc.NoteDamage(NpcHit{arrowHandle, archerHandle, 40.0f, 0.5f});  // the archer, 20

#include "engine/core/events/EventManager.h"

struct NpcHit {
  zyn::InstanceHandle firstInstance = {0, 0};
  zyn::InstanceHandle secondInstance = {0, 0};
  float amount = 0.0f;
  float factor = 1.0f;
};
