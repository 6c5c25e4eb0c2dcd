#include "game/physics/InstanceCollision.h"

#include "engine/collision/CollideComponentArray.h"
#include "engine/collision/CollideInstanceParts.h"
#include "engine/instance/Instance.h"

namespace zyn {

CollideComponent* CreateInstanceCollision(Instance& instance) {
  if (GetCollideInstanceParts().GetCollisionModels(instance).models == nullptr) return nullptr;
  // The object data's collide settings record has no place in the loaded object yet.
  return CreateCollideComponent(instance.handle.slotIndex, instance.handle.uniqueId, nullptr);
}

}  // namespace zyn
