/*
 * Decides whether an instance may be sensed and where its centre lies. Both functions test the
 * disabled state and the sensible flag, but only the filter looks at the drawable and the carried
 * portable, and only the centre looks at the frozen transform, so an instance can pass one and
 * fail the other.
 */
#include "game/player/senses/PlayerSensibleCallbacks.h"

#include "engine/core/math/Matrix.h"
#include "engine/instance/BaseQuery.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/GameFlagComponent.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/player/Player.h"

namespace zyn {

namespace player_sensible_callbacks {

bool ObjectDisabled(const Instance& instance) {
  const ObjectComponent* object = GetObjectComponent(&instance);
  // An instance without an object component counts as enabled.
  return object != nullptr && (object->stateFlags & ObjectComponent::kDisabled) != 0;
}

bool Sensible(const Instance& instance) {
  return (GameFlagComponent::GetFlags(instance.gameFlags) & kSensibleGameFlag) != 0;
}

}  // namespace player_sensible_callbacks

using namespace player_sensible_callbacks;

bool PlayerSenseFilter(const Player& player, const Instance& instance) {
  // An instance without a drawable is not treated as hidden and goes on to the other tests.
  if (const InstanceDrawable* drawable = InstanceDrawable::Of(&instance))
    if ((drawable->flags & InstanceDrawable::kHidden) != 0) return false;
  if (ObjectDisabled(instance)) return false;
  if (player.inventory != nullptr && player.inventory->GetCarriedPortable() == &instance) return false;
  return Sensible(instance);
}

unsigned PlayerSenseCentre(Instance& instance, Vector3* out) {
  const TransformComponent* transform = TransformComponent::Of(&instance);
  if (transform != nullptr && (transform->flags & TransformComponent::kFrozen) != 0) return 0;
  if (ObjectDisabled(instance) || !Sensible(instance)) return 0;
  // The query's answer is read as the matrix address, with null for none; row 3 holds the
  // translation.
  const auto* matrix = reinterpret_cast<const Matrix*>(Instance::Query(&instance, kQueryTransformMatrix));
  if (matrix == nullptr) return 0;
  *out = {matrix->m[3][0], matrix->m[3][1], matrix->m[3][2], 0.0f};
  return 1;
}

}  // namespace zyn
