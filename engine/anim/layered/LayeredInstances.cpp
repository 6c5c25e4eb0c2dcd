#include "engine/anim/layered/LayeredInstances.h"

#include <memory>
#include <vector>

#include "engine/anim/graph/AnimatedComponentArray.h"
#include "engine/anim/layered/AnimComponent.h"
#include "engine/anim/layered/AnimRequestPlay.h"
#include "engine/anim/layered/AnimSetAccess.h"
#include "engine/anim/layered/AnimSetLoadCheck.h"
#include "engine/core/log/Log.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/ObjectSectionData.h"
#include "engine/instance/ObjectTable.h"

namespace zyn {

namespace {

// What the player asks of its instance.
class InstanceHooks final : public AnimInstanceHooks {
 public:
  InstanceHooks(InstanceHandle owner, const AnimSetData& set) : owner_(owner), set_(&set) {}
  void MarkTransformChanged() override {}
  void AnimationChanged() override {}
  const AnimSetData* AnimationSet() override { return set_; }
  uint16_t DefaultAnimationId() override { return set_->defaultAnimationId; }
  Matrix RootMatrix() override {
    Matrix m;
    m.SetIdentity();
    if (const Instance* owner = GetInstance(owner_)) owner->GetWorldMatrix(m);
    return m;
  }
  Vector3 Position() override {
    const Instance* owner = GetInstance(owner_);
    return owner != nullptr ? owner->position : Vector3{0.0f, 0.0f, 0.0f, 0.0f};
  }
  Quaternion Rotation() override {
    const Instance* owner = GetInstance(owner_);
    return owner != nullptr ? owner->GetRotationQuaternion() : kAnimNoTurn;
  }
  // The ragdoll component does not hand its pose to the layered player yet.
  bool RagdollPose(AnimRagdollPose*) override { return false; }
  void PlaceFromRagdoll(const Vector3& position) override {
    if (Instance* owner = GetInstance(owner_)) owner->position = position;
  }
  // The drawable takes no animated shader values or bone floats from here yet.
  void SetShaderValue(uint32_t, const Vector4&) override {}
  void SetBoneFloats(const Vector4*, uint32_t, uint8_t) override {}

 private:
  InstanceHandle owner_;
  const AnimSetData* set_;
};

struct LayeredInstance {
  LayeredInstance(InstanceHandle handle, const AnimSetData& set, const SkeletonSegment* bones, uint32_t count)
      : owner(handle), hooks(handle, set), skeleton{Skeleton(bones, count), {}, {}}, component(&hooks, 1) {
    component.GetLayer(0)->SetSkeleton(&skeleton);
  }
  InstanceHandle owner;
  InstanceHooks hooks;
  AnimLayerSkeleton skeleton;
  AnimComponent component;
};

std::vector<std::unique_ptr<LayeredInstance>>& Players() {
  static std::vector<std::unique_ptr<LayeredInstance>> players;
  return players;
}

bool Same(InstanceHandle a, InstanceHandle b) { return a.slotIndex == b.slotIndex && a.uniqueId == b.uniqueId; }

// Model 0's skeleton of a resident object, or null.
const ObjectModel* SkinnedModel(uint32_t objectId) {
  const ObjectRecord* record = FindObjectRecord(objectId);
  if (record == nullptr || record->data == nullptr || record->data->modelCount == 0 || record->data->models == nullptr) {
    return nullptr;
  }
  const ObjectModel* model = record->data->models.Get()[0];
  return model != nullptr && model->bones != nullptr && model->boneCount != 0 ? model : nullptr;
}

}  // namespace

AnimComponent* CreateLayeredInstance(Instance& owner, const AnimSetData& set, const SkeletonSegment* bones,
                                     uint32_t boneCount) {
  if (AnimComponent* existing = FindLayeredInstance(owner)) return existing;
  if (Players().size() >= kMaxLayeredInstances) {
    Log("AnimComponent: all %u layered players are taken; %s plays nothing", kMaxLayeredInstances,
        owner.objectData != nullptr && owner.objectData->name != nullptr ? owner.objectData->name : "an instance");
    return nullptr;
  }
  ResolveAnimationList(set.animations.Get(), set.animationCount);
  Players().push_back(std::make_unique<LayeredInstance>(HandleOf(&owner), set, bones, boneCount));
  AnimComponent& component = Players().back()->component;
  PlayRequest(*component.GetLayer(0), RequestAt(&set, 0), &set, true);
  return &component;
}

AnimComponent* FindLayeredInstance(const Instance& owner) {
  const InstanceHandle handle = HandleOf(&owner);
  for (const auto& player : Players()) {
    if (Same(player->owner, handle)) return &player->component;
  }
  return nullptr;
}

void DestroyLayeredInstance(const Instance& owner) {
  const InstanceHandle handle = HandleOf(&owner);
  std::erase_if(Players(), [&](const auto& player) { return Same(player->owner, handle); });
}

uint32_t LayeredInstanceCount() { return static_cast<uint32_t>(Players().size()); }

void ClearLayeredInstances() { Players().clear(); }

void StepLayeredInstances(float frameTime) {
  std::erase_if(Players(), [](const auto& player) { return GetInstance(player->owner) == nullptr; });
  if (GetAnimSetLoadTotals().objects != GetAnimSetLoadTotals().refused) {
    for (Instance* instance = FirstUsedInstance(); instance != nullptr; instance = NextUsedInstance(*instance)) {
      if (instance->objectData == nullptr || FindAnimatedComponent(*instance) != nullptr) continue;
      const AnimSetData* set = FindObjectAnimSet(instance->objectData->objectId);
      const ObjectModel* model = set != nullptr ? SkinnedModel(instance->objectData->objectId) : nullptr;
      if (model == nullptr || FindLayeredInstance(*instance) != nullptr) continue;
      CreateLayeredInstance(*instance, *set, model->bones.Get(), model->boneCount);
    }
  }
  for (const auto& player : Players()) {
    player->component.Update(frameTime);
    player->component.Evaluate();
  }
}

}  // namespace zyn
