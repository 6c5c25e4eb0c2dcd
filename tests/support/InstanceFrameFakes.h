#pragma once
// Scriptable stand-ins for the frame pass's and the matrix rebuild's parts of other
// subsystems, recording what they are asked to run, and a world whose instances carry
// hierarchy and transform components.
//
//   ::test::FrameWorld world;
//   zyn::Instance& crate = world.AddFramed(7);          // hierarchy + transform (1 matrix)
//   world.frame.jobsInFlight.insert(&crate);             // its animation job is running
//   zyn::UpdateInstances();

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/InstanceFrameParts.h"
#include "engine/instance/InstanceTransformParts.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "tests/support/InstanceFixtures.h"

namespace test {

class FakeFrameParts final : public zyn::InstanceFrameParts {
 public:
  uint32_t Features() override { return features; }
  int32_t GameMode() override { return gameMode; }
  bool IsWorldFrozen() override { return frozen; }
  float FrameScale() override { return scale; }
  float LevelMinimumHeight() override { return minimumHeight; }
  bool IsOnline() override { return online; }
  bool FindSlowedScale(zyn::Instance&, float&) override { return false; }
  bool DrawsNearOnly(zyn::Instance& instance) override { return nearOnly.count(&instance) != 0; }
  void UpdateNpc(zyn::Instance&, zyn::TransformComponent*) override { log.push_back("npc"); }
  void UpdateModifiable(zyn::Instance&, void*) override {}
  void RunPlayerCinematicStep(zyn::Instance&) override { log.push_back("player cinematic"); }
  void UpdateUberAnimation(zyn::Instance&, float, void*) override { log.push_back("uber animation"); }
  bool IsAnimationJobInFlight(zyn::Instance& instance) override { return jobsInFlight.count(&instance) != 0; }
  void FlushAnimation() override {
    jobsInFlight.clear();
    log.push_back("flush");
  }
  void SaveDespawnedState(zyn::Instance& instance, uint16_t unit) override {
    saved.push_back({&instance, unit});
  }

  struct Saved {
    zyn::Instance* instance;
    uint16_t unit;
    bool operator==(const Saved&) const = default;
  };
  uint32_t features = kAllFeatures;  ///< the groups the pass may ask about
  int32_t gameMode = 0;
  bool frozen = false;
  float scale = 1.0f;
  float minimumHeight = -1.0e9f;
  bool online = false;
  std::set<zyn::Instance*> nearOnly;
  std::set<zyn::Instance*> jobsInFlight;
  std::vector<Saved> saved;
  std::vector<std::string> log;
};

class FakeTransformParts final : public zyn::InstanceTransformParts {
 public:
  uint32_t Features() override { return features; }
  void MarkDrawableTransformDirty(zyn::Instance& instance) override { refreshed.push_back(&instance); }
  bool IsAnimated(zyn::Instance& instance) override { return animated.count(&instance) != 0; }
  bool EvaluatePose(zyn::Instance& instance, zyn::Matrix*, uint32_t) override {
    if (animated.count(&instance) == 0) return false;
    evaluated.push_back(&instance);
    return true;
  }
  bool IsPosedByCinematic(zyn::Instance&) override { return false; }
  const zyn::Matrix* SplineRootMatrix(zyn::Instance&) override { return nullptr; }
  bool FollowsActiveSpline(zyn::Instance&) override { return false; }
  bool HasRagdoll(zyn::Instance&) override { return false; }
  uint32_t ModelBoneCount(zyn::Instance&) override { return static_cast<uint32_t>(bones.size()); }
  zyn::RestBone ModelRestBone(zyn::Instance&, uint32_t index) override { return bones[index]; }
  bool FindSegmentMatrix(zyn::Instance&, uint8_t kind, int16_t index, zyn::Matrix& out) override {
    const std::map<int16_t, zyn::Matrix>* segments =
        kind == zyn::kSegmentModel ? &modelSegments : kind == zyn::kSegmentKey ? &keySegments : nullptr;
    if (segments == nullptr) return false;
    const auto found = segments->find(index);
    if (found == segments->end()) return false;
    out = found->second;
    return true;
  }
  bool FindAnimatedFlags(zyn::Instance&, uint32_t&) override { return false; }
  bool HasNegativePoseByte(zyn::Instance&) override { return false; }
  void SetPoseDriven(zyn::Instance&, bool) override {}
  bool NetworkRefusesWriteBack(zyn::Instance&) override { return false; }
  bool IsCinematicDrivenPlayer(zyn::Instance&) override { return false; }
  void UpdateAttachedBody(zyn::Instance& instance) override { finished.push_back(&instance); }

  uint32_t features = kAllFeatures;  ///< the groups the rebuild may ask about
  std::set<zyn::Instance*> animated;
  std::vector<zyn::RestBone> bones;  ///< every model's rest pose
  std::map<int16_t, zyn::Matrix> modelSegments;  ///< every instance's model segments
  std::map<int16_t, zyn::Matrix> keySegments;    ///< every instance's segments by key
  std::vector<zyn::Instance*> evaluated;
  std::vector<zyn::Instance*> finished;  ///< in FinishTransformUpdate order
  std::vector<zyn::Instance*> refreshed;  ///< drawables marked, in order
};

/// An instance world with the fakes in force and the hierarchy and transform tables empty.
class FrameWorld : public InstanceWorld {
 public:
  FrameWorld() { ConstructTables(); }
  ~FrameWorld() { ConstructTables(); }

  /// A live instance with a hierarchy component and a transform of `matrices` matrices
  /// (a separate root slot when more than one).
  zyn::Instance& AddFramed(uint32_t uniqueId, uint32_t matrices = 1) {
    zyn::Instance& instance = Add(uniqueId);
    zyn::HierarchyComponent::Create(instance);
    zyn::TransformComponent::Create(instance)->AllocateMatrices(matrices, matrices > 1);
    return instance;
  }
  static zyn::TransformComponent& Transform(zyn::Instance& instance) { return *zyn::TransformComponent::Of(&instance); }

  FakeFrameParts frame;
  FakeTransformParts transforms;

 private:
  static void ConstructTables() {
    zyn::HierarchyComponentTable().Construct("HierarchyComponentArray");
    zyn::TransformComponentTable().Construct("TransformComponentArray");
  }
  zyn::ScopedService<zyn::InstanceFrameParts> useFrame_{zyn::InstanceFramePartsSlot(), frame};
  zyn::ScopedService<zyn::InstanceTransformParts> useTransforms_{zyn::InstanceTransformPartsSlot(), transforms};
};

}  // namespace test
