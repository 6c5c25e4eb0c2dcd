#pragma once
// The cues of the pickup and throw animations: named boolean variables of the NPC's instance
// that the animations set at the moment the object is to be taken into the hands and let go.

#include "game/npc/NpcComponent.h"

inline constexpr const char* kPickupAttachVariable = "npc_pickup_attach_due";
inline constexpr const char* kThrowReleaseVariable = "npc_throw_release_due";

/// The pickup animation's cue to take the object into the NPC's hands has come.
bool PickupAttachDue(const NpcComponent& npc);
/// The throw animation's cue to let the object go has come.
bool ThrowReleaseDue(const NpcComponent& npc);
