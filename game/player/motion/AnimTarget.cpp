// The animation target: where the root must stand when a traversal animation ends, handed to
// the animation graph's named inputs (world frame) and to the layered animation player (her
// own frame); and her traversal animation target, which her layer 0's programs apply.
#include "engine/anim/layered/AnimComponent.h"
#include "engine/anim/layered/AnimLayer.h"
#include "engine/anim/layered/LayeredInstances.h"
#include "engine/core/math/Euler.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/services/PlayerAnimationService.h"

namespace zyn {

void Player::SetAnimTarget(const Quaternion& orientation, const Vector3& position) {
  if (instance == nullptr) return;
  PlayerAnimationService& animation = GetPlayerAnimation();
  if (animation.HasAnimatedComponent(*instance)) animation.SetAnimTargetInputs(*instance, position, orientation);
  Quaternion facing;
  QuaternionFromEuler(&facing, instance->rotation);
  Quaternion inverse;
  QuaternionConjugate(&inverse, facing);
  const Vector3 offset = {position.x - instance->position.x, position.y - instance->position.y,
                          position.z - instance->position.z, 0.0f};
  const Vector3 localPosition = QuaternionRotate(inverse, offset);
  Quaternion localRotation;
  QuaternionMultiply(&localRotation, inverse, orientation);
  // One hemisphere for the layered player: w is never below 0.
  if (localRotation.w < 0.0f) localRotation = {-localRotation.x, -localRotation.y, -localRotation.z, -localRotation.w};
  animTargetPosition = localPosition;
  animTargetRotation = localRotation;
  animation.SetLayeredRootTarget(*instance, localPosition, localRotation);
}

void Player::SetAnimTargetForOffset(const Quaternion& targetOrientation, const Vector3& targetPosition,
                                    const Quaternion& offsetOrientation, const Vector3& offsetPosition) {
  Quaternion inverseOffset;
  QuaternionConjugate(&inverseOffset, offsetOrientation);
  Quaternion root;
  QuaternionMultiply(&root, inverseOffset, targetOrientation);
  const Vector3 turned = QuaternionRotate(root, offsetPosition);
  SetAnimTarget(root, {targetPosition.x - turned.x, targetPosition.y - turned.y, targetPosition.z - turned.z, 0.0f});
}

namespace {

// The script parameters of her layer 0; null without a layered player or a layer.
AnimScriptParameters* FirstLayerParameters(const Instance* instance) {
  AnimComponent* animation = instance != nullptr ? FindLayeredInstance(*instance) : nullptr;
  return animation != nullptr && animation->LayerCount() > 0 ? &animation->GetLayer(0)->scriptParameters : nullptr;
}

}  // namespace

void Player::SetAnimTarget(AnimTarget* target) {
  AnimScriptParameters* parameters = FirstLayerParameters(instance);
  // The layer lets go of the old target before it is deleted.
  if (parameters != nullptr) parameters->HoldTarget(target);
  traversalAnimTarget_.reset(target);
}

}  // namespace zyn
