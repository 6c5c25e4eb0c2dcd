#pragma once
// The carry interaction (kind 22, zyn::CarryInteraction) of a loose object as an NPC finds it,
// and the choice of one of its animations.
//
//   const zyn::CarryInteraction* carry = CarryInteractionOf(npc, object);
//   const int32_t request = ChooseCarryAnimation(carry->pickupAnimationCount, carry->pickupAnimations.Get());

#include <cstdint>

#include "game/components/interact/CarryInteraction.h"

class NpcComponent;
namespace zyn {
class Instance;
}  // namespace zyn

/// The interaction kind of an object's carry, and of a target's attack interaction.
inline constexpr int32_t kCarryInteraction = static_cast<int32_t>(zyn::kCarryInteractionId);
inline constexpr int32_t kAttackInteraction = 21;

/// The object's carry interaction for the NPC, or null.
const zyn::CarryInteraction* CarryInteractionOf(const NpcComponent& npc, zyn::Instance* object);
/// One request of an animation list: the first when it holds one, else a uniform draw from the
/// shared AI generator (no draw for one); 0 for an empty list.
int32_t ChooseCarryAnimation(uint32_t count, const int32_t* list);
