#pragma once
// How many melee contacts of NPC attacks became blows since the start (the main job's count).

#include <cstdint>

/// The count, raised by NpcComponent::ResolveMeleeContact (main thread).
uint32_t& NpcMeleeContactsLanded();
