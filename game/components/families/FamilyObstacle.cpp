/*
 * Turns one switch into making or destroying the obstacle on the instance's collide component;
 * without that component both requests do nothing.
 */
#include "game/components/families/FamilyObstacle.h"

#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/CollideComponentArray.h"

namespace zyn {

void SetFamilyObstacle(Instance& instance, bool make) {
  CollideComponent* collide = FindCollideComponent(&instance);
  if (collide == nullptr) return;
  if (make) {
    collide->CreateObstacle();
  } else {
    collide->DestroyObstacle();
  }
}

}  // namespace zyn
