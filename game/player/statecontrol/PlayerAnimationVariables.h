#pragma once
// The player's animation-graph inputs: about 150 named variables of her instance, bound once
// at her start to getters that compute each value when the graph reads it (a few get a stored
// value, two are only interned). Every bound name has its own getter context {instance, symbol
// of the name, controller 0}, owned by her PlayerStateControl, so getters that serve several
// names tell them apart without a shared word being rewritten.
//
//   zyn::BindOldAnimationBlendVariables(contexts, *instance, controller0);  // with an animated component
//   uint32_t bound = zyn::PublishPlayerAnimationVariables(contexts, player, controller0);

#include <cstdint>

#include "engine/core/symbols/Symbol.h"

namespace zyn {

class Instance;
class Player;
class StateControl;

/// What a getter of a player variable receives.
struct PlayerVariableContext {
  Instance* instance;
  uint16_t symbol;       ///< the name being read
  StateControl* control; ///< the player's controller 0
};

/// The four old-animation blend names, then the published names that get a getter.
inline constexpr uint32_t kOldAnimationBlendNames = 4;
inline constexpr uint32_t kPublishedGetterNames = 148;
/// The defender's melee-collision name, bound last.
inline constexpr uint32_t kDefenderMeleeCollisionNames = 1;
inline constexpr uint32_t kPlayerVariableContexts =
    kOldAnimationBlendNames + kPublishedGetterNames + kDefenderMeleeCollisionNames;

/// The float getter of the old-animation names: the first, second or third blend value of
/// the old-system layer that controller 0 plays on for the three "player_oldanim_blendvalue"
/// names; 0.0 for any other name (so "player_blendoldtonewsystem" reads 0.0).
float OldAnimationBlendGetter(void* context);

/// Binds "player_blendoldtonewsystem" and the three "player_oldanim_blendvalue" names to
/// OldAnimationBlendGetter, in that order, with the first four contexts.
void BindOldAnimationBlendVariables(PlayerVariableContext* contexts, Instance& instance, StateControl* control);

/// Interns every name, sets "player_has_ghost" false; then, when the instance has an animated
/// component, binds the rest in order with the contexts after the first four (the camera names
/// to the replica's or the local getters by the player's control kind, fixed now). The number
/// of getters bound. Installs the player's graph condition hook with controller 0 last.
uint32_t PublishPlayerAnimationVariables(PlayerVariableContext* contexts, Player& player, StateControl* control);

/// Binds "character_asdefender_isattackermeleecollisionon" as a computed truth value with
/// `context` (the player's last one; an NPC's own), when the instance has an animated component.
void BindDefenderMeleeCollision(PlayerVariableContext* context, Instance& instance, StateControl* control);

}  // namespace zyn
