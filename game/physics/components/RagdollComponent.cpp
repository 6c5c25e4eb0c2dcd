/*
 * Owns a ragdoll and the map from its bones to skeleton bones, both replaced together by Setup and
 * freed by Release. Lookups go from a skeleton bone up its parents to a map slot, or from a point
 * to the nearest bone. Pushes and group masks are handed to the bones that have a body at that
 * moment.
 */
#include "game/physics/components/RagdollComponent.h"

#include "engine/core/skinning/SkeletonSegment.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "engine/physics/ragdolls/Ragdoll.h"
#include "engine/physics/ragdolls/RagdollDesc.h"
#include "game/physics/components/PhysicsComponentParts.h"
#include "game/physics/effects/PhysicsPushMessage.h"
#include "game/physics/collision/ShapeClosestPoint.h"
#include "game/physics/collision/ShapeGroupMasks.h"

namespace zyn {

namespace {

constexpr float kFarthest = 3.4028235e38f;

// Turns a record's address into its index: in a list of 3, the start plus 2 gives 2, while the
// start plus 3 fails the count check and gives -1. Addresses before the start are turned away
// first, so the unsigned index never wraps.
int32_t IndexWithin(const RagdollDefinitionList* list, const RagdollDesc* definition) {
  if (list == nullptr || list->definitions.Get() == nullptr || definition < list->definitions.Get()) return -1;
  const auto index = static_cast<uint64_t>(definition - list->definitions.Get());
  return index < list->count ? static_cast<int32_t>(index) : -1;
}

}  // namespace

RagdollComponent::~RagdollComponent() { Release(); }

// Pointers and count are reset as well as freed, because Setup calls this on a live component and
// may then refuse the description.
void RagdollComponent::Release() {
  delete ragdoll_;
  ragdoll_ = nullptr;
  delete[] boneMap_;
  boneMap_ = nullptr;
  boneMapCount_ = 0;
}

bool RagdollComponent::Setup(const RagdollDesc& data) {
  Release();
  const RagdollBoneDesc* bones = data.bones.Get();
  if (data.boneCount > kMaxRagdollBones || (data.boneCount > 0 && bones == nullptr)) return false;
  boneMapCount_ = static_cast<int32_t>(data.boneCount);
  // The trailing parentheses zero the entries, and a description with no bones still gets an array
  // of one, so the map is non-null after a successful Setup.
  boneMap_ = new RagdollBoneMapEntry[data.boneCount > 0 ? data.boneCount : 1]();
  for (int32_t i = 0; i < boneMapCount_; ++i) boneMap_[i].skeletonBone = bones[i].startSegment;
  ragdoll_ = new Ragdoll;
  vectors[0] = vectors[1] = Vector3{};
  flag = 0;
  selectedBone = -1;
  return true;
}

int32_t RagdollComponent::FindBoneSlot(Instance& instance, int32_t skeletonBone) const {
  uint32_t count = 0;
  const SkeletonSegment* skeleton = PhysicsComponentPartsSlot().Get().Skeleton(instance, &count);
  if (skeleton == nullptr) return -1;
  // A loaded skeleton whose parents loop would walk forever: no chain is longer than the bones.
  int32_t bone = skeletonBone;
  for (uint32_t step = 0; step <= count && bone >= 0 && static_cast<uint32_t>(bone) < count; ++step) {
    for (int32_t slot = 0; slot < boneMapCount_; ++slot) {
      // Returns the map slot, not the skeleton bone. With bones 0 and 4 mapped in that order, bone
      // 9 with parent 7, whose parent is 4, gives slot 1.
      if (boneMap_[slot].skeletonBone == bone) return slot;
    }
    bone = skeleton[bone].parent;
  }
  return -1;
}

int32_t RagdollComponent::FindNearestBone(const Vector3& point, bool onlyIfNoneSelected) const {
  if (ragdoll_ == nullptr) return -1;
  if (onlyIfNoneSelected && ragdoll_->Description() != nullptr && selectedBone != -1) return -1;
  float best = kFarthest;
  int32_t result = -1;
  // A squared distance can round down to 0 without the points being equal; nothing can beat that,
  // so the search stops.
  for (int32_t i = 0; i < ragdoll_->BoneCount() && best != 0.0f; ++i) {
    const RagdollBone* bone = ragdoll_->GetBone(i);
    if (bone == nullptr || bone->body == nullptr || (bone->body->flags & PhysicsBody::kExcluded) != 0) continue;
    for (const PhysicsShape* shape = bone->body->shapes; shape != nullptr; shape = shape->nextOnBody) {
      const Vector3 c = ClosestPointOnShape(*shape, point);
      if (c.x == point.x && c.y == point.y && c.z == point.z) return i;
      const Vector3 d{c.x - point.x, c.y - point.y, c.z - point.z, 0.0f};
      const float squared = d.x * d.x + d.y * d.y + d.z * d.z;
      // Squares are enough for ordering: an offset of (3, 4, 0) counts as 25. The strict
      // comparison keeps the lower bone index on a tie.
      if (squared < best) {
        best = squared;
        result = i;
      }
    }
  }
  return result;
}

int32_t RagdollComponent::IndexOfBoneDef(const RagdollDesc* definition, Instance& instance) const {
  // The override replaces the instance's own list: a record missing from it gives -1 with no
  // second search.
  if (boneDefOverride != nullptr) return IndexWithin(boneDefOverride, definition);
  return IndexWithin(PhysicsComponentPartsSlot().Get().RagdollDefinitions(instance), definition);
}

void RagdollComponent::HandlePush(uint32_t messageId, const PhysicsPushMessage* push) {
  // The id is tested before the push is read, since RouteRagdollMessage casts the data of any
  // message to a push.
  if (ragdoll_ == nullptr || messageId != kPhysicsPushMessage || push == nullptr) return;
  for (int32_t i = 0; i < ragdoll_->BoneCount(); ++i) {
    RagdollBone* bone = ragdoll_->GetBone(i);
    if (bone == nullptr || bone->body == nullptr) continue;
    ApplyPhysicsPush(*bone->body, *push);
  }
}

void RagdollComponent::SetGroupMasks(const uint32_t masks[3]) {
  if (ragdoll_ == nullptr) return;
  for (int32_t i = 0; i < ragdoll_->BoneCount(); ++i) {
    RagdollBone* bone = ragdoll_->GetBone(i);
    if (bone == nullptr || bone->body == nullptr) continue;
    for (PhysicsShape* shape = bone->body->shapes; shape != nullptr; shape = shape->nextOnBody) {
      SetShapeGroupMasks(shape, masks);
    }
  }
}

}  // namespace zyn
