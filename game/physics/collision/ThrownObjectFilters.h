#pragma once
// The class table's filters of thrown and shot objects (class 9) against loose objects, the
// player, NPCs and the static world. Whether a thrown object is in its non-colliding state
// is the object family's to say (ThrownObjectStates); who holds it, the character code's.
//
//   zyn::InstallThrownObjectFilters(*client.World());   // after the client's Initialise

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
class PhysicsShape;
class PhysicsWorld;

/// What the family that makes thrown objects says of them. The least: always colliding.
class ThrownObjectStates {
 public:
  virtual ~ThrownObjectStates() = default;
  /// The thrown object's shape is in its non-colliding state.
  virtual bool NonColliding(Instance& owner, const PhysicsShape& shape) = 0;
};

class NoThrownObjectStates final : public ThrownObjectStates {
 public:
  bool NonColliding(Instance&, const PhysicsShape&) override { return false; }
};

ServiceSlot<ThrownObjectStates>& ThrownObjectStatesSlot();

/// Fills (9,2), (9,5), (9,6) and (9,0).
void InstallThrownObjectFilters(PhysicsWorld& world);

/// The filters, for their tests: true = test the pair. A switched-off static item is passed
/// over by the world before its filter is asked.
bool ThrownObjectFilter(int32_t context, PhysicsShape* shapeA, PhysicsShape* shapeB);
bool ThrownPlayerFilter(int32_t context, PhysicsShape* shapeA, PhysicsShape* shapeB);
bool ThrownNpcFilter(int32_t context, PhysicsShape* shapeA, PhysicsShape* shapeB);
bool ThrownStaticFilter(int32_t context, PhysicsShape* shapeA, PhysicsShape* shapeB);

}  // namespace zyn
