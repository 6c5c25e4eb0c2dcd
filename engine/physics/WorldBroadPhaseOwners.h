#pragma once
// The physics world's answers to its broad phase's owner questions: a shape's body motion for
// the fattened boxes (and the joint margin), the owner instance's pair word, and whether the
// owner's collide component has switched its collision off. The world puts them in force for
// its lifetime; entries that are not its shapes' get the answers that were in force before.
//
//   zyn::WorldBroadPhaseOwners owners(shapes, shapeCapacity);   // in force until destroyed

#include <cstdint>

#include "engine/collision/broadphase/BroadPhaseOwners.h"

namespace zyn {

class PhysicsShape;

class WorldBroadPhaseOwners final : public BroadPhaseOwners {
 public:
  /// Answers for the entries of the `count` shapes starting at `shapes`, and puts itself in
  /// force.
  WorldBroadPhaseOwners(PhysicsShape* shapes, uint32_t count);
  /// Puts the previous answers back.
  ~WorldBroadPhaseOwners() override;
  WorldBroadPhaseOwners(const WorldBroadPhaseOwners&) = delete;
  WorldBroadPhaseOwners& operator=(const WorldBroadPhaseOwners&) = delete;

  EntryMotion GetMotion(const CollisionGeomEntry& entry) override;
  uint32_t GetPairWord(const CollisionGeomEntry& entry) override;
  bool CollisionOff(const CollisionGeomEntry& entry) override;

 private:
  /// The entry's shape when it is one of this world's, else null.
  const PhysicsShape* ShapeOf(const CollisionGeomEntry& entry) const;

  PhysicsShape* shapes_;
  uint32_t count_;
  BroadPhaseOwners& previous_;
};

}  // namespace zyn
