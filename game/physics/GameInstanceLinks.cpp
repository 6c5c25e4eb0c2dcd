#include "game/physics/GameInstanceLinks.h"

#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "game/physics/collision/ShapeGroupMasks.h"

namespace zyn {

namespace {

InstanceSoundParameterHook g_soundParameterHook = nullptr;

}  // namespace

void SetInstanceSoundParameterHook(InstanceSoundParameterHook hook) { g_soundParameterHook = hook; }

bool GameInstanceLinks::SetSoundParameter(Instance& instance, uint32_t parameter, float value) {
  return g_soundParameterHook != nullptr && g_soundParameterHook(instance, parameter, value);
}

const CollisionSet* GameInstanceLinks::FindCollisionSet(Instance& instance, uint32_t index) {
  const CollideComponent* collide = FindCollideComponent(&instance);
  return collide != nullptr ? collide->GetCollisionSet(index) : nullptr;
}

bool GameInstanceLinks::GetGroupMasks(Instance& instance, uint32_t masks[3]) {
  const CollideComponent* collide = FindCollideComponent(&instance);
  if (collide == nullptr) return false;
  GroupMasksFromFilterWords(collide->filter, masks);
  return true;
}

StaticShapeList** GameInstanceLinks::StaticShapesField(Instance& instance) {
  CollideComponent* collide = FindCollideComponent(&instance);
  return collide != nullptr ? &collide->ownShapes : nullptr;
}

}  // namespace zyn
