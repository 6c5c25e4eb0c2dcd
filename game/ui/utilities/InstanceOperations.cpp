/*
 * Carries out short, independent requests on an instance through its components, and on a player's
 * interaction state by writing its fields. A component lookup may find nothing, and then the step
 * is skipped or a fallback is returned.
 */
#include "game/ui/utilities/InstanceOperations.h"

#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "game/components/interact/PlayerInteractState.h"

namespace zyn {

void DestroyInstance(Instance* instance) {
  if (instance == nullptr) return;
  // The message goes out before the drawable, the collision or the removal queue is touched, so a
  // handler that runs during the send meets the instance as it was.
  if (EventManager* events = GetEventManager()) events->SendMessage(instance, kInstanceDestroyedMessage, 0);
  if (InstanceDrawable* drawable = InstanceDrawable::Of(instance); drawable != nullptr && (drawable->flags & InstanceDrawable::kHidden) != 0)
    drawable->Show();
  if (CollideComponent* collide = FindCollideComponent(instance)) collide->SetFlagAndWake();
  QueueInstanceRemoval(*instance);
}

bool SetInstanceModelParam(Instance& instance, uint32_t index, const Vector4& value) {
  const InstanceDrawable* drawable = InstanceDrawable::Of(&instance);
  RenderModelInstance* model = drawable != nullptr ? drawable->GetRenderModel() : nullptr;
  if (model == nullptr) return false;
  model->SetParamVector(index, value);
  return true;
}

Vector3 GetInstanceTargetPoint(Instance& instance) {
  Vector3 point = instance.position;
  // An instance without object data does not count as a player and takes the query path.
  const bool player = instance.objectData != nullptr && (instance.objectData->flagWord & ObjectData::kPlayerObject) != 0;
  if (!player) {
    TargetPointQuery record{instance.position, 0};
    // The record's point is taken only when the query returns non-zero; otherwise the position set
    // at the top stands.
    if (Instance::QueryWithData(&instance, kAimPointQuery, &record) != 0) point = record.position;
    return point;
  }
  const TransformComponent* transform = TransformComponent::Of(&instance);
  const Matrix* root = transform != nullptr ? transform->RootMatrix() : nullptr;
  if (root == nullptr) return point;
  // A root at (1, 2, 3) with a third row of (0, 0, 1) gives (1, 2, 3.2); a tilted root tilts the
  // offset with it.
  return Vector3{root->m[3][0] + kPlayerAimRise * root->m[2][0], root->m[3][1] + kPlayerAimRise * root->m[2][1],
                 root->m[3][2] + kPlayerAimRise * root->m[2][2], 0.0f};
}

void ClearInteractionState(PlayerInteractState& state) {
  state.busy = 0;
  state.suspended = 0;
  state.nextInteractMs = 0;
}

}  // namespace zyn
