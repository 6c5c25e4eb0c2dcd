#pragma once
// What the physics-driven components (ragdoll, rope, joint, destructible, bendie) need of an
// instance's other components that are not built yet: its skeleton, its object's ragdoll
// definitions, its models' markers. The least parts answer "none"; the instance layer installs the real ones.
//
//   uint32_t bones = 0;
//   const zyn::SkeletonSegment* skeleton = zyn::PhysicsComponentPartsSlot().Get().Skeleton(owner, &bones);

#include <cstdint>

#include "engine/core/Ptr32.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
struct RagdollDesc;
struct Matrix;
struct SkeletonSegment;

/// A list of ragdoll definitions (stored layout: count, then the address of the records).
struct RagdollDefinitionList {
  uint32_t count;
  Ptr32<const RagdollDesc> definitions;
};
static_assert(sizeof(RagdollDefinitionList) == 8);

class PhysicsComponentParts {
 public:
  virtual ~PhysicsComponentParts() = default;
  /// The skeleton of the instance's first model and its bone count; null without one.
  virtual const SkeletonSegment* Skeleton(Instance& instance, uint32_t* count) = 0;
  /// The ragdoll definitions of the instance's object data; null without any.
  virtual const RagdollDefinitionList* RagdollDefinitions(Instance& instance) = 0;
  /// The matrix of a model's marker in the instance's frame (rotation from its Euler angles,
  /// translation from its position); false when the model or the marker is not below its count.
  virtual bool ModelMarker(Instance& instance, uint32_t model, uint32_t marker, Matrix* local) = 0;
};

/// Answers "none" to everything.
class NoPhysicsComponentParts final : public PhysicsComponentParts {
 public:
  const SkeletonSegment* Skeleton(Instance&, uint32_t* count) override {
    *count = 0;
    return nullptr;
  }
  const RagdollDefinitionList* RagdollDefinitions(Instance&) override { return nullptr; }
  bool ModelMarker(Instance&, uint32_t, uint32_t, Matrix*) override { return false; }
};

ServiceSlot<PhysicsComponentParts>& PhysicsComponentPartsSlot();

}  // namespace zyn
