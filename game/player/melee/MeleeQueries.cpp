/*
 * Turns a melee reaction into an attack-collision switch, and samples a bone's pose from the
 * animation row a layer currently plays. The instance overload finds the animation component and
 * hands over to the component overload, which makes the query.
 */
#include "game/player/melee/MeleeQueries.h"

#include "engine/anim/layered/AnimComponent.h"
#include "engine/anim/layered/AnimLayer.h"
#include "engine/anim/layered/AnimLayeredTypes.h"
#include "engine/anim/layered/LayeredInstances.h"
#include "engine/anim/layered/channels/AnimBonePoseQuery.h"
#include "engine/instance/Instance.h"
#include "game/player/melee/MeleeAttack.h"
#include "game/player/melee/MeleeCollision.h"

namespace zyn {

namespace {
/// The layer flag of a layer that plays mirrored.
constexpr uint16_t kLayerMirrored = 0x20;
const Quaternion kNoTurn = {0.0f, 0.0f, 0.0f, 1.0f};
}  // namespace

void SendMeleeReaction(Instance* character, uint32_t selector, bool mode, int32_t value) {
  AttackCollisionSelection selection{AttackCollisionSelection::kGroup, value, 0, selector};
  SetAttackCollision(character, &selection, mode);
}

Vector3* GetLayerAnimBonePosition(Vector3* out, AnimComponent& component, uint32_t bone, Quaternion* rotation,
                                  Vector3* position, float frame, uint32_t layer) {
  *rotation = kNoTurn;
  *position = {};
  // The index is checked before the lookup; a layer at or past the count becomes null and leaves
  // the defaults in place.
  const AnimLayer* played = layer < component.LayerCount() ? component.GetLayer(layer) : nullptr;
  BonePose pose;
  BonePoseQueryOptions options;
  options.forbidMirror = true;  // the layer's own mirror flag decides, below
  // The order matters: the row is read only from an existing layer, and the query runs only for a
  // row of 0 or more.
  if (played != nullptr && played->currentRow >= 0 &&
      QueryBonePose(component, played->currentRow, bone, frame * kAnimUnitsPerFrame, options, &pose)) {
    *rotation = pose.rotation;
    *position = pose.translation;
    // Only the position flips, x 3 becoming -3; the rotation stays as queried.
    if ((played->flags & kLayerMirrored) != 0) position->x = -position->x;
  }
  *out = *position;
  // `out` is assigned last and from `position`, so a caller may pass the same vector for both.
  return out;
}

Vector3* GetLayerAnimBonePosition(Vector3* out, Instance* instance, uint32_t bone, Quaternion* rotation,
                                  Vector3* position, float frame, uint32_t layer) {
  AnimComponent* component = instance != nullptr ? FindLayeredInstance(*instance) : nullptr;
  if (component != nullptr) return GetLayerAnimBonePosition(out, *component, bone, rotation, position, frame, layer);
  *rotation = kNoTurn;
  *position = {};
  *out = *position;
  return out;
}

}  // namespace zyn
