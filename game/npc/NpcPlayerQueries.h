#pragma once
// What the NPC code asks about players: whether one is protected from NPC engagement, and the
// character of the player registered under an id.
//
//   if (IsPlayerInStateTwo(target)) return;               // not to be engaged
//   zyn::Instance* who = GetPlayerInstanceById(id);

#include <cstdint>

namespace zyn {
class Instance;
}

/// True for a player character whose standing toward NPCs is protected (state 2).
bool IsPlayerInStateTwo(const zyn::Instance* instance);
/// The character instance of the player registered under `id`, or null.
zyn::Instance* GetPlayerInstanceById(int32_t id);
