// The bone controllers the player keeps on the base layer of her layered animation: her
// spine's, switched together, her head lock, which lets go once her head drops low, her
// lean over three bones, and the full set she lets go of at once. Bones are named by
// the 32-bit bone indices of her record.

#include <algorithm>

#include "engine/anim/layered/AnimComponent.h"
#include "engine/anim/layered/AnimLayer.h"
#include "engine/anim/layered/LayeredInstances.h"
#include "engine/anim/layered/bones/BoneController.h"
#include "engine/anim/layered/bones/BoneControllerBlend.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "game/player/Player.h"
#include "game/player/animation/PlayerBoneControllerSet.h"

namespace zyn {

namespace player_bone_controllers {

// The record's bone words (byte offsets) the controllers sit on.
constexpr uint32_t kSpineUpper = 1008;
constexpr uint32_t kHead = 944;
constexpr uint32_t kNeck = 940;
constexpr uint8_t kSpineKind = 9;
constexpr uint8_t kHeadLockKind = 38;
// The head lock holds only while the head stands at least this far above the root bone.
constexpr float kHeadLockHeight = 180.0f;
constexpr int32_t kRootBone = 0;
// The lean turns three bones by shares of it.
constexpr uint8_t kLeanKind = 14;
constexpr uint32_t kLeanBones[] = {992, 996, 1008};
constexpr float kDefaultLeanShares[] = {0.5f, 0.3f, 0.2f};
// A released controller blends back to the animated bone over this many time units.
constexpr float kReleaseTime = 300.0f;

AnimLayer* BaseLayer(const Player& player) {
  AnimComponent* animation = player.instance != nullptr ? FindLayeredInstance(*player.instance) : nullptr;
  return animation != nullptr && animation->LayerCount() != 0 ? animation->GetLayer(0) : nullptr;
}

// A bone the record names, or false for one outside the layer's skeleton.
bool RecordBone(const Player& player, const AnimLayer& layer, uint32_t offset, uint32_t* bone) {
  const int32_t index = player.data.I32(offset);
  if (index < 0 || static_cast<uint32_t>(index) >= layer.BoneCount()) return false;
  *bone = static_cast<uint32_t>(index);
  return true;
}

}  // namespace player_bone_controllers

using namespace player_bone_controllers;

void Player::SetSpineControllers(bool on) {
  AnimLayer* layer = BaseLayer(*this);
  if (layer == nullptr) return;
  for (const uint32_t offset : {kSpineUpper, kHead, kNeck}) {
    uint32_t bone = 0;
    if (!RecordBone(*this, *layer, offset, &bone)) continue;
    if (on)
      EnableBoneController(layer, bone, kSpineKind);
    else
      DeactivateBoneController(layer, bone, kSpineKind);
  }
}

void Player::CheckHeadLock() {
  AnimLayer* layer = BaseLayer(*this);
  const TransformComponent* transform = TransformComponent::Of(instance);
  uint32_t head = 0;
  if (layer != nullptr && transform != nullptr && RecordBone(*this, *layer, kHead, &head)) {
    const float height =
        transform->GetBoneMatrix(static_cast<int32_t>(head)).m[3][2] - transform->GetBoneMatrix(kRootBone).m[3][2];
    if (height < kHeadLockHeight && BoneControllerExists(layer, head, kHeadLockKind)) {
      ReleaseBoneController(layer, head, kHeadLockKind, kReleaseTime);
      return;
    }
  }
  look.active = 0;
}

void Player::ApplyLean(const Vector3& lean) {
  AnimLayer* layer = BaseLayer(*this);
  if (layer == nullptr) return;
  const float x = std::clamp(lean.x, data.F32(PlayerRecordField::kLeanMinimum),
                             std::max(data.F32(PlayerRecordField::kLeanMinimum), data.F32(PlayerRecordField::kLeanMaximum)));
  float shares[3];
  float sum = 0.0f;
  for (uint32_t n = 0; n < 3; ++n) sum += shares[n] = data.F32(PlayerRecordField::kLeanWeights + 4 * n);
  for (uint32_t n = 0; n < 3; ++n) {
    const float share = sum == 0.0f ? kDefaultLeanShares[n] : shares[n];
    uint32_t bone = 0;
    if (!RecordBone(*this, *layer, kLeanBones[n], &bone)) continue;
    EnableBoneController(layer, bone, kLeanKind);
    SetBoneControllerValue(layer, bone, kLeanKind, {share * -x, 0.0f, share * lean.y, 0.0f});
  }
}

void Player::ReleaseBoneControllers() {
  AnimLayer* layer = BaseLayer(*this);
  if (layer == nullptr) return;
  const auto release = [&](uint32_t boneOffset, uint8_t kind) {
    uint32_t bone = 0;
    if (RecordBone(*this, *layer, boneOffset, &bone) && BoneControllerExists(layer, bone, kind))
      ReleaseBoneController(layer, bone, kind, kReleaseTime);
  };
  for (const player_bone_set::BoneKind& entry : player_bone_set::kControllers) release(entry.boneOffset, entry.kind);
  for (const uint32_t boneOffset : player_bone_set::kCallbackBones) release(boneOffset, player_bone_set::kCallbackKind);
}

bool IsLayerMirrored(const AnimLayer& layer) {
  const bool effective = (layer.flags & kLayerMirrorEffective) != 0;
  const bool requested = (layer.flags & kLayerMirrorRequested) != 0;
  if (effective == requested) return effective;
  return (layer.flags & kLayerSwitching) != 0 ? requested : effective;
}

}  // namespace zyn
