#pragma once
// Fixtures of the physics-driven component tests: instance parts that hand out a skeleton and
// ragdoll definitions, and a character whose ragdoll component's ragdoll is built on a world.

#include <memory>
#include <vector>

#include "engine/core/skinning/SkeletonSegment.h"
#include "engine/physics/ragdolls/RagdollActivation.h"
#include "game/physics/components/PhysicsComponentParts.h"
#include "game/physics/components/RagdollComponentArray.h"
#include "tests/engine/physics/PhysicsFixtures.h"
#include "tests/engine/physics/ragdolls/RagdollFixtures.h"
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
  /// Model 0's markers: marker i at (10 i, 0, 0) from the instance, turned by nothing.
  bool ModelMarker(zyn::Instance&, uint32_t model, uint32_t marker, zyn::Matrix* local) override {
    if (model != 0 || marker >= markerCount) return false;
    local->BuildTranslation(zyn::Vector3{10.0f * static_cast<float>(marker), 0.0f, 0.0f, 0.0f});
    return true;
  }

  std::vector<zyn::SkeletonSegment> skeleton = MakeSkeleton();
  const zyn::RagdollDefinitionList* definitions = nullptr;
  uint32_t markerCount = 4;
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
  /// The activated ragdoll keeps its host, so the character holds it as long as itself.
  zyn::RagdollComponent& Create(bool activate) {
    zyn::RagdollComponent* component = zyn::CreateRagdollComponent(owner, builder.Desc());
    if (activate) {
      host = std::make_unique<ComponentRagdollHost>(&physics.world, *component);
      zyn::ActivateRagdoll(*host, builder.Desc(), false);
    }
    return *component;
  }

  WorldFixture physics;
  InstanceWorld instances;
  zyn::Instance& owner = instances.Add(100);
  FakeComponentParts parts;
  zyn::ScopedService<zyn::PhysicsComponentParts> useParts{zyn::PhysicsComponentPartsSlot(), parts};
  RagdollDescBuilder builder;
  std::unique_ptr<ComponentRagdollHost> host;
};

}  // namespace test

#include <cstring>
#include <memory>

#include "engine/core/events/EventSystem.h"
#include "engine/core/events/EventWorld.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "game/physics/collision/BodyParams.h"
#include "game/physics/components/JointDefs.h"
#include "game/physics/components/PhysicsJointComponentArray.h"
#include "tests/game/physics/multibody/MultibodyFixtures.h"

namespace test {

/// Builds a joint definition table (low heap, as loaded data is) definition by definition.
class JointTableBuilder {
 public:
  JointTableBuilder() { defs_.reserve(32); }
  /// A definition of the type anchored at model 0's marker (kind 0).
  zyn::JointDef& Add(zyn::JointType type, uint8_t marker = 1) {
    zyn::JointDef def;
    std::memset(&def, 0, sizeof(def));
    def.type = static_cast<uint8_t>(type);
    zyn::JointAnchorSpec spec{};
    spec.kind = zyn::JointAnchorSpec::kModelMarker;
    spec.model = 0;
    spec.marker = marker;
    std::memcpy(def.bytes, &spec, sizeof(spec));
    defs_.push_back(def);
    return defs_.back();
  }
  static void PutFloat(zyn::JointDef& def, uint32_t offset, float value) {
    std::memcpy(reinterpret_cast<uint8_t*>(&def) + offset, &value, sizeof(value));
  }
  static void PutHalf(zyn::JointDef& def, uint32_t offset, uint16_t value) {
    std::memcpy(reinterpret_cast<uint8_t*>(&def) + offset, &value, sizeof(value));
  }
  /// n limit sets and n motor sets, set i filled with the byte i.
  void Sets(uint32_t n) {
    for (auto* sets : {&limits_, &motors_}) {
      sets->reset(new uint8_t[4 + 32 * n]());
      std::memcpy(sets->get(), &n, 4);
      for (uint32_t i = 0; i < n; ++i) std::memset(sets->get() + 4 + 32 * i, static_cast<int>(i), 32);
    }
  }
  /// The bytes of limit set i (or motor set i) made by Sets.
  uint8_t* LimitSet(uint32_t i) { return limits_.get() + 4 + 32 * i; }
  uint8_t* MotorSet(uint32_t i) { return motors_.get() + 4 + 32 * i; }
  zyn::JointRangeDef& Range(zyn::JointType type) {
    zyn::JointRangeDef range{};
    range.type = static_cast<uint8_t>(type);
    ranges_.push_back(range);
    return ranges_.back();
  }
  zyn::JointDefTable* Build() {
    table_.count = static_cast<uint32_t>(defs_.size());
    table_.definitions = defs_.empty() ? nullptr : defs_.data();
    table_.limitSets = reinterpret_cast<const zyn::JointAxisSets*>(limits_.get());
    table_.motorSets = reinterpret_cast<const zyn::JointAxisSets*>(motors_.get());
    table_.rangeCount = static_cast<uint32_t>(ranges_.size());
    table_.ranges = ranges_.empty() ? nullptr : ranges_.data();
    return &table_;
  }

 private:
  std::vector<zyn::JointDef> defs_;
  std::vector<zyn::JointRangeDef> ranges_;
  std::unique_ptr<uint8_t[]> limits_;
  std::unique_ptr<uint8_t[]> motors_;
  zyn::JointDefTable table_{};
};

/// The "PhysicsJointEvent" payloads instances were sent, in order.
inline std::vector<zyn::PhysicsJointEventPayload>& JointEvents() {
  static std::vector<zyn::PhysicsJointEventPayload> events;
  return events;
}
inline void RecordJointEvent(zyn::Instance*, uint32_t id, const void* data) {
  if (id == zyn::MakeEventId(zyn::kPhysicsJointEvent) && data != nullptr) {
    JointEvents().push_back(*static_cast<const zyn::PhysicsJointEventPayload*>(data));
  }
}

/// Sends reach the instances' own message handlers.
class ForwardingEventInstances final : public zyn::EventInstances {
 public:
  uint32_t IntroIdOf(const zyn::Instance& instance) const override { return instance.uniqueId; }
  zyn::Instance* FindInstanceByIntroID(uint32_t id) const override { return zyn::FindInstanceByIntroID(id); }
  bool AllowsAnyInstanceListeners(const zyn::Instance&) const override { return false; }
  zyn::Instance* FindInstance(uint32_t slot, uint32_t id) const override { return zyn::FindInstance(slot, id); }
  void SendMessage(zyn::Instance& instance, zyn::EventId id, const void* data) override {
    zyn::Instance::SendMessage(&instance, id, data);
  }
};

/// A multibody scene whose client is the game's, with component parts and joint components.
struct JointScene : MultibodyScene {
  JointScene() {
    zyn::InitEventSystem();  // made once, kept for the program
    zyn::ConstructPhysicsJointComponentArray();
    JointEvents().clear();
  }
  ~JointScene() {
    zyn::PhysicsJointComponentArray().RemoveAll();
    JointEvents().clear();
  }
  /// An instance at the point with a sphere body (or none) that records its joint events.
  zyn::Instance& Object(const zyn::Vector3& at, bool withBody = true, const zyn::BodyParams* params = nullptr,
                        uint16_t radius = 1) {
    sets_.push_back(std::make_unique<CollisionSetBuilder>());
    sets_.back()->Sphere({.mass = 10, .radius = radius});
    zyn::Instance& instance = AddInstance(sets_.back()->Build(), withBody);
    instance.position = at;
    if (withBody) client.CreateBody(instance, 0, params, nullptr, 0.0f);
    zyn::GetObjectComponent(&instance)->handlers.message = &RecordJointEvent;
    return instance;
  }
  uint32_t WorldJoints() {
    uint32_t n = 0;
    for (zyn::PhysicsJoint* j = World().ActiveJoints(); j != nullptr; j = j->next) ++n;
    return n;
  }

  zyn::ScopedService<zyn::MultibodySystem> useClient{zyn::MultibodyClientSlot(), client};
  ForwardingEventInstances eventInstances;
  zyn::ScopedService<zyn::EventInstances> useEvents{zyn::EventInstancesSlot(), eventInstances};
  FakeComponentParts parts;
  zyn::ScopedService<zyn::PhysicsComponentParts> useParts{zyn::PhysicsComponentPartsSlot(), parts};

 private:
  std::vector<std::unique_ptr<CollisionSetBuilder>> sets_;
};

}  // namespace test
