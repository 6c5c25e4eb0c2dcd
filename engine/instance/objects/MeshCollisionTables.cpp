/*
 * Hands out one process-wide slot that starts with a fallback answering null for each lookup.
 */
#include "engine/instance/objects/MeshCollisionTables.h"

namespace zyn {

namespace {

class LeastMeshCollisionTables final : public MeshCollisionTables {
 public:
  CollisionSet* TableOf(const Instance&, uint32_t) override { return nullptr; }
};

}  // namespace

ServiceSlot<MeshCollisionTables>& MeshCollisionTablesSlot() {
  // Constructed first, because the slot takes it as its argument.
  static LeastMeshCollisionTables least;
  static ServiceSlot<MeshCollisionTables> slot(least);
  return slot;
}

}  // namespace zyn
