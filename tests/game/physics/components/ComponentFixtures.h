#pragma once
// Fixtures of the physics-driven component tests: instance parts that hand out a skeleton and
// ragdoll definitions, and a character whose ragdoll component's ragdoll is built on a world.

#include <vector>

#include "engine/core/skinning/SkeletonSegment.h"
#include "engine/physics/RagdollActivation.h"
#include "game/physics/PhysicsComponentParts.h"
#include "game/physics/RagdollComponentArray.h"
#include "tests/engine/physics/PhysicsFixtures.h"
#include "tests/engine/physics/RagdollFixtures.h"
#include "tests/support/InstanceFixtures.h"

namespace test {

/// Parts that give every instance the same skeleton and definitions.
class FakeComponentParts final : public zyn::PhysicsComponentParts {
 public:
  const zyn::SkeletonSegment* Skeleton(zyn::Instance&, uint32_t* count) override {
    *count = static_cast<uint32_t>(skeleton.size());
    return skeleton.empty() ? nullptr : skeleton.data();
  }
  const zyn::RagdollDefinitionList* RagdollDefinitions(zyn::Instance&) override { return definitions; }

  std::vector<zyn::SkeletonSegment> skeleton = MakeSkeleton();
  const zyn::RagdollDefinitionList* definitions = nullptr;
};

/// A host whose ragdoll is the component's: activation builds the component's bones.
class ComponentRagdollHost final : public zyn::RagdollHost {
 public:
  ComponentRagdollHost(zyn::PhysicsWorld* world, zyn::RagdollComponent& component)
      : inner_(world), component_(component) {}
  zyn::Instance* GetInstance() override { return inner_.GetInstance(); }
  zyn::PhysicsWorld* GetWorld() override { return inner_.GetWorld(); }
  void ReleaseLinkedInstance() override {}
  bool IsActivationDisabled() override { return false; }
  bool HasRagdoll() override { return false; }
  zyn::Ragdoll* CreateRagdoll() override { return component_.GetRagdoll(); }
  void RemoveRagdoll() override { component_.GetRagdoll()->RemoveBodies(); }
  void EnableCollision() override {}
  void DisableCollision() override {}
  void GetCollisionFilter(uint32_t out[3]) override { inner_.GetCollisionFilter(out); }
  void RecordBone(uint32_t, const zyn::Vector3&, const zyn::Vector3&, const zyn::Vector3&, bool) override {}
  void SetComponentValue(uint32_t) override {}
  const zyn::SkeletonSegment* GetSkeleton(uint32_t* count) override { return inner_.GetSkeleton(count); }
  const zyn::Matrix* GetBoneMatrices(bool previousFrame) override { return inner_.GetBoneMatrices(previousFrame); }
  float GetFrameTime() override { return 1.0f; }
  zyn::Vector3 GetPosition() override { return inner_.GetPosition(); }
  void SetPosition(const zyn::Vector3& position) override { inner_.SetPosition(position); }
  zyn::Quaternion GetOrientation() override { return inner_.GetOrientation(); }
  void SetOrientation(const zyn::Quaternion& orientation) override { inner_.SetOrientation(orientation); }

 private:
  FakeRagdollHost inner_;
  zyn::RagdollComponent& component_;
};

/// A character with the usual ragdoll body (pelvis, spine, thigh, shin) and its component.
struct RagdollCharacter {
  RagdollCharacter() {
    zyn::ConstructRagdollComponentArray();
    builder.Body();
  }
  ~RagdollCharacter() { zyn::RagdollComponentArray().RemoveAll(); }

  /// The component, set up from the description; its bones built on the world when asked.
  zyn::RagdollComponent& Create(bool activate) {
    zyn::RagdollComponent* component = zyn::CreateRagdollComponent(owner, builder.Desc());
    if (activate) {
      ComponentRagdollHost host(&physics.world, *component);
      zyn::ActivateRagdoll(host, builder.Desc(), false);
    }
    return *component;
  }

  WorldFixture physics;
  InstanceWorld instances;
  zyn::Instance& owner = instances.Add(100);
  FakeComponentParts parts;
  zyn::ScopedService<zyn::PhysicsComponentParts> useParts{zyn::PhysicsComponentPartsSlot(), parts};
  RagdollDescBuilder builder;
};

}  // namespace test
