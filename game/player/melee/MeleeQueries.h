#pragma once
// Small questions and actions of the melee code of NPCs and players: a melee reaction as an
// attack-collision switch, and where a bone of the animation an animation layer plays stands
// relative to the root at a frame (mirrored layers give it mirrored).
//
//   zyn::SendMeleeReaction(npc, 3, true, 2);        // group 2 of the first carried item: on
//   zyn::Vector3 hand;
//   zyn::Quaternion turn;
//   zyn::GetLayerAnimBonePosition(&hand, npc, handBone, &turn, &hand, 12.0f, 1);

#include <cstdint>

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class AnimComponent;
class Instance;

/// SetAttackCollision (character, {group selector, group `value`, target `selector`}, on =
/// `mode`).
void SendMeleeReaction(Instance* character, uint32_t selector, bool mode, int32_t value);
/// The position of `bone` relative to the root in the animation `layer` of the instance plays,
/// at `frame`, into `position` (its rotation into `rotation`), x negated when the layer plays
/// mirrored; copied to `out`, which is returned. Without an animation, layer or bone every
/// output is zero (the identity rotation).
Vector3* GetLayerAnimBonePosition(Vector3* out, Instance* instance, uint32_t bone, Quaternion* rotation,
                                  Vector3* position, float frame, uint32_t layer);
/// The same on an animation component.
Vector3* GetLayerAnimBonePosition(Vector3* out, AnimComponent& component, uint32_t bone, Quaternion* rotation,
                                  Vector3* position, float frame, uint32_t layer);

}  // namespace zyn
