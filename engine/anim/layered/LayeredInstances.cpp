/*
 * Keeps one layered animation player per instance in a single list, keyed by instance handle, and
 * runs them once a frame. The frame step drops players whose instance is gone, makes players for
 * instances that qualify, then evaluates each player not hosted by a graph. A hosted player is
 * driven through HostedPlayers by its owner's graph nodes instead. Bone matrices come later:
 * InstanceHooks marks the owner's transform dirty, and the rebuild calls PoseLayeredInstance,
 * which reads the last evaluated pose.
 */
#include "engine/anim/layered/LayeredInstances.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/anim/graph/components/AnimatedComponentArray.h"
#include "engine/anim/graph/components/AnimatedInstances.h"
#include "engine/anim/layered/AnimComponent.h"
#include "engine/anim/nodes/poses/OldAnimationPlayers.h"
#include "engine/anim/layered/AnimRequestPlay.h"
#include "engine/anim/layered/bones/BoneControllerMatrices.h"
#include "engine/anim/layered/channels/AnimSetAccess.h"
#include "engine/anim/layered/channels/AnimSetLoadCheck.h"
#include "engine/core/log/Log.h"
#include "engine/instance/componentcore/MeshComponent.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/objects/ObjectSectionData.h"
#include "engine/instance/objects/ObjectTable.h"

namespace zyn {

namespace {

// What the player asks of its instance.
class InstanceHooks final : public AnimInstanceHooks {
 public:
  // Only the handle is kept, and the instance is looked up again at each use, so once it is gone
  // the hooks fall back to an identity matrix, a zero position and no turn. The set is held by
  // pointer and must outlive the player or be replaced through SetSet.
  InstanceHooks(InstanceHandle owner, const AnimSetData& set) : owner_(owner), set_(&set) {}
  void SetSet(const AnimSetData& set) { set_ = &set; }
  // The rebuild then asks the player for the bones (PoseLayeredInstance).
  void MarkTransformChanged() override {
    if (TransformComponent* transform = TransformComponent::Of(GetInstance(owner_))) {
      transform->flags |= TransformComponent::kDirty;
    }
  }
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

// Member order matters: the component is given the address of hooks, and its layer 0 that of
// skeleton, so both are declared before it and destroyed after it. The addresses must also stay
// fixed while the list grows or shrinks, which holding the records through unique_ptr ensures.
struct LayeredInstance {
  LayeredInstance(InstanceHandle handle, const AnimSetData& set, const SkeletonSegment* bones, uint32_t count,
                  uint32_t layers)
      : owner(handle), hooks(handle, set), skeleton{Skeleton(bones, count), {}, {}}, component(&hooks, layers) {
    component.GetLayer(0)->SetSkeleton(&skeleton);
  }
  InstanceHandle owner;
  bool hosted = false;   // run by its owner's graph, not by the frame's step
  InstanceHooks hooks;
  AnimLayerSkeleton skeleton;
  AnimComponent component;
};

std::vector<std::unique_ptr<LayeredInstance>>& Players() {
  static std::vector<std::unique_ptr<LayeredInstance>> players;
  return players;
}

// Comparing the unique id as well keeps a new instance in a reused slot from picking up the
// previous one's player.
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

LayeredInstance* FindPlayer(const Instance* owner) {
  if (owner == nullptr) return nullptr;
  const InstanceHandle handle = HandleOf(owner);
  for (const auto& player : Players()) {
    if (Same(player->owner, handle)) return player.get();
  }
  return nullptr;
}

// The players as the graph's "OldAnimationSystem" nodes reach them.
class HostedPlayers final : public OldAnimationPlayers {
 public:
  bool Attach(Instance* owner) override {
    if (owner == nullptr || owner->objectData == nullptr) return false;
    if (FindPlayer(owner) == nullptr) {
      const AnimSetData* set = FindObjectAnimSet(owner->objectData->objectId);
      const ObjectModel* model = set != nullptr ? SkinnedModel(owner->objectData->objectId) : nullptr;
      if (model == nullptr || CreateLayeredInstance(*owner, *set, model->bones.Get(), model->boneCount) == nullptr) {
        return false;
      }
    }
    // Nothing sets this back, so the player stays with the graph until it is destroyed. The lookup
    // is repeated because CreateLayeredInstance returns the component, not the record around it.
    FindPlayer(owner)->hosted = true;
    return true;
  }
  void Advance(Instance* owner, float frameTime) override {
    LayeredInstance* player = FindPlayer(owner);
    if (player == nullptr) return;
    // The family of an owner it animates steps the layers itself.
    if (IsAnimatedByFamily(*owner)) {
      player->component.UpdateChannels(frameTime);
    } else {
      player->component.Update(frameTime);
    }
  }
  bool Evaluate(Instance* owner, AnimBoneTransform* bones, uint32_t boneCount, Vector4* translation,
                Vector4* rotation) override {
    LayeredInstance* player = FindPlayer(owner);
    if (player == nullptr) return false;
    AnimComponent& component = player->component;
    component.EvaluateHosted();
    const AnimLayer& first = *component.GetLayer(0);
    const uint32_t posed = std::min(boneCount, first.BoneCount());
    // The graph may ask for a different bone count than the skeleton's. With 40 asked and 32
    // posed, the last 8 get the neutral bone; with 20 asked, only the first 20 are copied.
    for (uint32_t b = 0; b < boneCount; ++b) bones[b] = b < posed ? component.Pose()[b] : kNeutralBone;
    const Vector3& t = first.rootTranslation;
    *translation = {t.x, t.y, t.z, 0.0f};
    const Quaternion& q = first.rootRotation;
    const bool turned = !(q.x == 0.0f && q.y == 0.0f && q.z == 0.0f && q.w == 1.0f);
    const Vector3 v = turned ? QuaternionToRotationVector(q) : Vector3{0.0f, 0.0f, 0.0f, 0.0f};
    *rotation = {v.x, v.y, v.z, 0.0f};
    return true;
  }

 private:
  static constexpr AnimBoneTransform kNeutralBone = {{0, 0, 0, 0}, {0, 0, 0, 0}, {1.0f, 1.0f, 1.0f, 0}};
};

}  // namespace

OldAnimationPlayers& HostedLayeredPlayers() {
  static HostedPlayers players;
  return players;
}

void InstallHostedLayeredPlayers() { OldAnimationPlayersSlot().Install(HostedLayeredPlayers()); }

// An owner that already has a player gets that one back, and the set, bones and layer count passed
// here are ignored; RetargetLayeredInstance is the way to change its set and bones.
AnimComponent* CreateLayeredInstance(Instance& owner, const AnimSetData& set, const SkeletonSegment* bones,
                                     uint32_t boneCount, uint32_t layerCount) {
  if (AnimComponent* existing = FindLayeredInstance(owner)) return existing;
  if (Players().size() >= kMaxLayeredInstances) {
    Log("AnimComponent: all %u layered players are taken; %s plays nothing", kMaxLayeredInstances,
        owner.objectData != nullptr && owner.objectData->name != nullptr ? owner.objectData->name : "an instance");
    return nullptr;
  }
  ResolveAnimationList(set.animations.Get(), set.animationCount);
  // At least one layer, because the constructor and the request below use layer 0 without a check.
  Players().push_back(
      std::make_unique<LayeredInstance>(HandleOf(&owner), set, bones, boneCount, std::max(layerCount, 1u)));
  // The record sits on the heap, so this reference and the returned pointer survive later growth
  // of the list, until the player is erased.
  AnimComponent& component = Players().back()->component;
  PlayRequest(*component.GetLayer(0), RequestAt(&set, 0), &set, true);
  return &component;
}

AnimComponent* CreateObjectLayeredInstance(Instance& owner, uint32_t layerCount) {
  if (owner.objectData == nullptr) return nullptr;
  const AnimSetData* set = FindObjectAnimSet(owner.objectData->objectId);
  if (set == nullptr) return nullptr;
  const ObjectModel* current = CurrentModelRecord(owner);
  // The mesh's current model wins when it has bones; a current model without them falls back to
  // model 0 rather than failing.
  const ObjectModel* model =
      current != nullptr && current->bones != nullptr && current->boneCount != 0 ? current : SkinnedModel(owner.objectData->objectId);
  if (model == nullptr) return nullptr;
  return CreateLayeredInstance(owner, *set, model->bones.Get(), model->boneCount, layerCount);
}

AnimComponent* FindLayeredInstance(const Instance& owner) {
  LayeredInstance* player = FindPlayer(&owner);
  return player != nullptr ? &player->component : nullptr;
}

const AnimLayerSkeleton* FindLayeredSkeleton(const Instance& owner) {
  const LayeredInstance* player = FindPlayer(&owner);
  return player != nullptr ? &player->skeleton : nullptr;
}

Instance* FindLayeredOwner(const AnimComponent& component) {
  for (const auto& player : Players()) {
    if (&player->component == &component) return GetInstance(player->owner);
  }
  return nullptr;
}

// Swaps the set and skeleton inside the existing player, so component and skeleton pointers handed
// out earlier stay valid. The set must be replaced in both the hooks and layer 0, which each keep
// their own pointer.
bool RetargetLayeredInstance(const Instance& owner, const AnimSetData& set, const SkeletonSegment* bones,
                             uint32_t boneCount) {
  LayeredInstance* player = FindPlayer(&owner);
  if (player == nullptr) return false;
  player->hooks.SetSet(set);
  AnimLayer& first = *player->component.GetLayer(0);
  ResolveAnimationList(set.animations.Get(), set.animationCount);
  first.set = &set;
  // Layers share the player's skeleton record: a new size ends their transitions (on the old
  // bones) first, then each takes the record again, so none reads a skeleton of another size.
  AnimLayerSkeleton next{Skeleton(bones, boneCount), {}, {}};
  const bool resized = next.BoneCount() != player->skeleton.BoneCount();
  // Layers on a skeleton of their own are left alone. The list is built before detaching, because
  // the pointer compared here would no longer match afterwards.
  std::vector<AnimLayer*> sharing;
  for (uint32_t i = 0; i < player->component.LayerCount(); ++i) {
    AnimLayer* layer = player->component.GetLayer(i);
    if (layer->skeleton == &player->skeleton) sharing.push_back(layer);
  }
  if (resized) {
    for (AnimLayer* layer : sharing) layer->SetSkeleton(nullptr);
  }
  player->skeleton = next;
  first.SetSkeleton(&player->skeleton);
  if (resized) {
    for (AnimLayer* layer : sharing) {
      if (layer != &first) layer->SetSkeleton(&player->skeleton);
    }
  }
  return true;
}

void DestroyLayeredInstance(const Instance& owner) {
  ForgetAnimatedByFamily(owner);
  const InstanceHandle handle = HandleOf(&owner);
  std::erase_if(Players(), [&](const auto& player) { return Same(player->owner, handle); });
}

uint32_t LayeredInstanceCount() { return static_cast<uint32_t>(Players().size()); }

void ClearLayeredInstances() {
  Players().clear();
  ForgetAllAnimatedByFamily();
}

bool PoseLayeredInstance(Instance& owner, Matrix* bones, uint32_t count) {
  LayeredInstance* player = FindPlayer(&owner);
  const TransformComponent* transform = TransformComponent::Of(&owner);
  // The matrices must be the transform's own current array, because the root slot is found
  // rootOffset entries before it; an offset of 0 means there is no such slot. A hosted player is
  // refused, as its pose goes to the graph.
  if (player == nullptr || player->hosted || transform == nullptr || transform->rootOffset == 0 ||
      bones != transform->current) {
    return false;
  }
  AnimComponent& component = player->component;
  AnimLayer& first = *component.GetLayer(0);
  const uint32_t boneCount = first.BoneCount();
  // The layer must hold one matrix more than it has bones: 30 bones need 31.
  if (boneCount == 0 || count < boneCount || first.matrices.size() < boneCount + 1) return false;
  // The root slot already holds this frame's root; the bones are built on it from the pose the
  // last evaluation left, so an instance that moved since then carries its pose along.
  BuildControlledBoneMatrices(first, component.Pose(), bones - transform->rootOffset);
  return true;
}

void StepLayeredInstances(float frameTime) {
  // Players of gone owners are cleared first, which frees their places under kMaxLayeredInstances
  // before new players are made below.
  std::erase_if(Players(), [](const auto& player) { return GetInstance(player->owner) == nullptr; });
  // With as many refusals as objects, 0 and 0 included, no instance can qualify, so the walk over
  // the instances is skipped.
  if (GetAnimSetLoadTotals().objects != GetAnimSetLoadTotals().refused) {
    for (Instance* instance = FirstUsedInstance(); instance != nullptr; instance = NextUsedInstance(*instance)) {
      // An instance with an animation graph gets no player here; if its graph wants one, a node
      // asks through Attach.
      if (instance->objectData == nullptr || FindAnimatedComponent(*instance) != nullptr) continue;
      const AnimSetData* set = FindObjectAnimSet(instance->objectData->objectId);
      const ObjectModel* model = set != nullptr ? SkinnedModel(instance->objectData->objectId) : nullptr;
      if (model == nullptr || FindLayeredInstance(*instance) != nullptr) continue;
      CreateLayeredInstance(*instance, *set, model->bones.Get(), model->boneCount);
    }
  }
  // Updating or evaluating must not create or destroy a player, as that would invalidate this
  // loop's iterators.
  for (const auto& player : Players()) {
    if (player->hosted) continue;
    const Instance* owner = GetInstance(player->owner);
    // An owner animated by its family gets its update through AnimateInstance in its own frame, so
    // another one here would advance it twice; it is still evaluated below.
    if (owner == nullptr || !IsAnimatedByFamily(*owner)) player->component.Update(frameTime);
    player->component.Evaluate();
  }
}

bool AnimateInstance(Instance& owner, float frameTime) {
  // The graph comes first: when it hosts a layered player it advances that one too, so updating
  // the player here as well would run it twice.
  if (AnimatedComponent* animated = FindAnimatedComponent(owner)) {
    AdvanceAnimatedComponent(*animated, frameTime);
    return true;
  }
  LayeredInstance* player = FindPlayer(&owner);
  if (player == nullptr) return false;
  player->component.UpdateChannels(frameTime);
  return true;
}

}  // namespace zyn
