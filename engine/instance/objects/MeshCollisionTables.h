#pragma once
// The collision tables of an instance's models, as the collide component (which sits above
// the instance layer) keeps them: one per model variant. Until the collision code installs
// its own (CollideMeshTables.h), the least one knows no tables.
//
//   const zyn::CollisionSet* table = zyn::MeshCollisionTablesSlot().Get().TableOf(*crate, 0);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
struct CollisionSet;

class MeshCollisionTables {
 public:
  virtual ~MeshCollisionTables() = default;
  /// The table of model variant `model` of the instance's collide component; null without
  /// a component, its tables or that variant.
  virtual CollisionSet* TableOf(const Instance& instance, uint32_t model) = 0;
};
ServiceSlot<MeshCollisionTables>& MeshCollisionTablesSlot();

}  // namespace zyn
