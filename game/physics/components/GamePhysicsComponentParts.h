#pragma once
// The game's answers to the physics-driven components: a model's markers are the marker
// primitives of the instance's collision model of that index, in their order. Skeletons and
// ragdoll definitions are not reached from here yet: none, as before.
//
//   static zyn::GamePhysicsComponentParts parts;
//   zyn::PhysicsComponentPartsSlot().Install(parts);   // InstallGamePhysicsServices does this

#include "game/physics/components/PhysicsComponentParts.h"

namespace zyn {

class GamePhysicsComponentParts final : public PhysicsComponentParts {
 public:
  const SkeletonSegment* Skeleton(Instance&, uint32_t* count) override {
    *count = 0;
    return nullptr;
  }
  const RagdollDefinitionList* RagdollDefinitions(Instance&) override { return nullptr; }
  bool ModelMarker(Instance& instance, uint32_t model, uint32_t marker, Matrix* local) override;
};

}  // namespace zyn
