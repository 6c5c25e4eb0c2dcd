/*
 * Answers collision table lookups for the instance layer by passing them to the instance's collide
 * component, null when it has none; one stateless adapter, created on the first call, serves later
 * calls too.
 */
#include "engine/collision/components/CollideMeshTables.h"

#include "engine/collision/components/CollideComponentArray.h"
#include "engine/instance/objects/MeshCollisionTables.h"

namespace zyn {

namespace {

class ComponentMeshTables final : public MeshCollisionTables {
 public:
  CollisionSet* TableOf(const Instance& instance, uint32_t model) override {
    const CollideComponent* collide = FindCollideComponent(&instance);
    return collide != nullptr ? collide->GetCollisionSet(model) : nullptr;
  }
};

}  // namespace

MeshCollisionTables& CollideMeshTables() {
  static ComponentMeshTables tables;
  return tables;
}

}  // namespace zyn
