#pragma once
// The world the physics-driven component fuzz targets run in: the multibody client in force,
// the instance array, the component arrays, and instance parts with the six-segment skeleton
// fixture (its parents taken from the input where a target says so) and four markers on model 0.

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/physics/components/BendieComponentArray.h"
#include "game/physics/components/DestructibleComponentArray.h"
#include "game/physics/components/PhysicsComponentParts.h"
#include "game/physics/components/PhysicsJointComponentArray.h"
#include "game/physics/components/RagdollComponentArray.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/multibody/VN9MultibodyClient.h"
#include "tests/engine/physics/ragdolls/RagdollFixtures.h"

namespace fuzz {

class FuzzComponentParts final : public zyn::PhysicsComponentParts {
 public:
  const zyn::SkeletonSegment* Skeleton(zyn::Instance&, uint32_t* count) override {
    *count = static_cast<uint32_t>(skeleton.size());
    return skeleton.data();
  }
  const zyn::RagdollDefinitionList* RagdollDefinitions(zyn::Instance&) override { return nullptr; }
  bool ModelMarker(zyn::Instance&, uint32_t model, uint32_t marker, zyn::Matrix* local) override {
    if (model != 0 || marker >= 4) return false;
    local->BuildTranslation(zyn::Vector3{5.0f * static_cast<float>(marker), 0.0f, 1.0f, 0.0f});
    return true;
  }
  std::vector<zyn::SkeletonSegment> skeleton = test::MakeSkeleton();
};

struct ComponentWorld {
  ComponentWorld() {
    zyn::InitEventSystem();
    zyn::InitInstanceArray();
    zyn::ConstructInstanceComponentTables();
    zyn::ConstructRigidbodyComponentArray();
    zyn::ConstructRagdollComponentArray();
    zyn::ConstructPhysicsJointComponentArray();
    zyn::ConstructDestructibleComponentArray();
    zyn::ConstructBendieComponentArray();
    zyn::MultibodyClientSlot().Install(client);
    zyn::PhysicsComponentPartsSlot().Install(parts);
    client.Initialise();
  }

  /// A live instance; with a body when asked (a unit box at the position).
  zyn::Instance* NewInstance(uint32_t id, const zyn::Vector3& at, bool withBody) {
    zyn::Instance* instance = zyn::AllocateInstance();
    instance->uniqueId = id;
    instance->position = at;
    zyn::InsertUniqueId(*instance);
    if (withBody) {
      zyn::RigidbodyComponent* rigid = zyn::CreateRigidbodyComponent(*instance, nullptr);
      zyn::PhysicsBody* body = client.World()->AllocBody();
      if (body != nullptr) {
        body->SetPosition(at);
        rigid->body = body;
      }
    }
    return instance;
  }

  /// Removes its components, its body and the instance.
  void Release(zyn::Instance* instance) {
    ReleaseComponents(*instance);
    zyn::EraseUniqueId(*instance);
    zyn::FreeInstanceSlot(instance->handle.slotIndex);
  }

  /// Removes its components and its body, as an instance's removal does.
  void ReleaseComponents(zyn::Instance& instance) {
    zyn::RemoveBendieComponent(instance);
    zyn::RemoveDestructibleComponent(instance);
    zyn::RemovePhysicsJointComponent(instance);
    zyn::RemoveRagdollComponent(instance);
    if (zyn::RigidbodyComponent* rigid = zyn::FindRigidbodyComponent(&instance)) {
      if (rigid->body != nullptr) client.World()->RemoveBody(rigid->body);
      rigid->body = nullptr;
      zyn::RemoveRigidbodyComponent(instance);
    }
  }

  /// Delivers the input's queued events (their messages would pile up otherwise), then traps
  /// when anything is left in the world.
  void Finish() {
    zyn::GetEventManager()->ProcessQueued();
    zyn::PhysicsWorld& world = *client.World();
    if (world.BodyCount() != 0 || world.ShapeCount() != 0 || world.JointCount() != 0) __builtin_trap();
  }

  zyn::VN9MultibodyClient client;
  FuzzComponentParts parts;
};

/// The float at a byte offset of the input, 0 past its end.
inline float FloatAt(const uint8_t* data, size_t size, size_t at) {
  float value = 0.0f;
  if (at + sizeof(value) <= size) std::memcpy(&value, data + at, sizeof(value));
  return value;
}

}  // namespace fuzz
