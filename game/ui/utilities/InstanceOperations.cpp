#include "game/ui/utilities/InstanceOperations.h"

#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"

namespace zyn {

void DestroyInstance(Instance* instance) {
  if (instance == nullptr) return;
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

}  // namespace zyn
