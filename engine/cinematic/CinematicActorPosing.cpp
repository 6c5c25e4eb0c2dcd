// Posing the instances a cinematic drives, once per frame from the instance update: each bone
// of the model takes its world matrix from its bone group (identity without one), placed on its
// parent's, on the root's, or for a root bone on the scene's origin; a bone with a group gets
// the group's bind matrix in front. Over the last second of a cinematic that locks its final
// pose, a character's bone 0 settles onto the ground below it. An animated, meshed actor's
// bone groups also feed its drawable's shader parameters. The instance then stands where
// bone 0 stands; on the first frame and on the frame after a cut its cloth is re-seated.

#include <algorithm>

#include "engine/cinematic/CinematicActorPose.h"
#include "engine/cinematic/CinematicHandlerImpl.h"
#include "engine/collision/CollisionWorld.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/anim/graph/pose/Skeleton.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/InstanceTransformParts.h"
#include "engine/instance/componentcore/MeshComponent.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/streaming/StreamMembership.h"
#include "engine/instance/units/IntroRecord.h"
#include "game/physics/ProxyComponent.h"
#include "game/physics/ProxyComponentArray.h"
#include "game/physics/cloth/ClothComponent.h"
#include "game/physics/cloth/ClothComponentArray.h"

namespace zyn {
namespace {

/// A bone group's flags channel (read from its previous value) and its bits.
constexpr int32_t kBoneFlagsChannel = 9;
constexpr int32_t kDivideByParentScale = 1 << 0;
constexpr int32_t kPlaceOnRoot = 1 << 1;
constexpr int32_t kIntoCameraUnit = 1 << 2;  ///< on bone 0's group only
/// An actor's lead channels: its pose index and its drawable's value.
constexpr int32_t kPoseIndexChannel = 1;
constexpr int32_t kDrawableValueChannel = 2;
/// A bone group's first shader parameter channel, and the lanes (z, w) of the drawable's
/// parameter vectors the groups feed.
constexpr int32_t kBoneShaderChannel = 10;
constexpr uint32_t kShaderLanes = 0xC;

void CopyTranslation(Matrix* to, const Matrix& from) {
  to->m[3][0] = from.m[3][0];
  to->m[3][1] = from.m[3][1];
  to->m[3][2] = from.m[3][2];
}

/// The ground snap's ray: this far above and below bone 0, against these collision kinds.
constexpr float kGroundSnapReach = 10.0f;
constexpr uint32_t kGroundSnapMask = 0x2418C7;

/// The instance variable that asks for an actor to be held at the scene's final placement.
constexpr const char* kLockIntoFinalPoseVariable = "CineBadActorDataWorkaround_LockIntoFinalPoseFlag";

// A channel's value as an integer; one outside the integers (or NaN) is 0 rather than undefined.
int32_t ToInteger(float value) {
  constexpr float kIntegerLimit = 2147483520.0f;  // the largest float below 2^31
  return value >= -kIntegerLimit && value <= kIntegerLimit ? static_cast<int32_t>(value) : 0;
}

// Moves bone 0 toward the static ground under it by the weight.
void SnapToGround(Matrix* bone0, float weight) {
  const Vector3 at = bone0->GetTranslation();
  RayQuery query{};
  query.start = Vector3{at.x, at.y, at.z + kGroundSnapReach, 0.0f};
  query.end = Vector3{at.x, at.y, at.z - kGroundSnapReach, 0.0f};
  GetCollisionWorld().RayCastQuery(kGroundSnapMask, &query, nullptr);
  if (query.kind != RayQuery::kStatic) return;
  bone0->m[3][0] = query.end.x * weight + at.x * (1.0f - weight);
  bone0->m[3][1] = query.end.y * weight + at.y * (1.0f - weight);
  bone0->m[3][2] = query.end.z * weight + at.z * (1.0f - weight);
}

// Bone 0 at `placement`, and every later bone carried with it: its rest offset placed by bone
// 0, bone 0's rotation.
void HoldAtPlacement(Instance& instance, const Matrix& placement, Matrix* bones, uint32_t count) {
  bones[0] = placement;
  InstanceTransformParts& model = InstanceTransformPartsSlot().Get();
  for (uint32_t i = 1; i < count; ++i) {
    bones[i] = placement;
    bones[i].SetTranslation(TransformPoint(model.ModelRestBone(instance, i).offset, placement));
  }
}

// A parent's scale undone; a zero scale is left alone rather than made infinite.
float Inverse(float scale) { return scale != 0.0f ? 1.0f / scale : 1.0f; }

}  // namespace

void ResetActorCloth(Instance& instance) {
  ClothComponent* cloth = FindClothComponent(&instance);
  if (cloth == nullptr) return;
  cloth->ResetToPose();
  cloth->StepImmediately(false);
}

void CinematicHandlerImpl::PoseActorBones(const CinematicActor& actor, const int32_t* parents, uint32_t count,
                                          Matrix* world, Matrix* bones) const {
  for (uint32_t i = 0; i < count; ++i) {
    const int32_t g = i < actor.boneMap.size() ? actor.boneMap[i] : -1;
    Matrix local;
    int32_t flags = 0;
    if (g >= 0) {
      GroupTransform(actor.GroupChannel(g), false, &local);
      flags = static_cast<int32_t>(channels_[static_cast<size_t>(actor.GroupChannel(g) + kBoneFlagsChannel)].previous);
    } else {
      local.SetIdentity();
    }
    // A parent at or after its child has no world matrix yet: such a bone is placed as a root.
    const int32_t p = parents[i] < static_cast<int32_t>(i) ? parents[i] : -1;
    if (p < 0) {
      MatrixMultiply(&world[i], origin_, local);
    } else if ((flags & kPlaceOnRoot) != 0) {
      MatrixMultiply(&world[i], world[0], local);
    } else {
      const int32_t parentGroup = static_cast<size_t>(p) < actor.boneMap.size() ? actor.boneMap[p] : -1;
      if ((flags & kDivideByParentScale) != 0 && parentGroup >= 0) {
        const int32_t scale = actor.GroupChannel(parentGroup);
        local.ScaleColumns(Inverse(ChannelValue(scale)), Inverse(ChannelValue(scale + 1)), Inverse(ChannelValue(scale + 2)));
      }
      MatrixMultiply(&world[i], world[p], local);
    }
    if (g >= 0) {
      MatrixMultiply(&bones[i], world[i], actor.bindMatrices[static_cast<size_t>(g)]);
      CopyTranslation(&bones[i], world[i]);
    }
  }
}

void CinematicHandlerImpl::LockIntoFinalPose(const CinematicActor& actor, Instance& instance, uint32_t count,
                                             Matrix* bones) const {
  const bool hasFinal = actor.finalPosition[0] != 0.0f || actor.finalPosition[1] != 0.0f || actor.finalPosition[2] != 0.0f;
  if (settings_.lockFinalPose == 0 || !hasFinal) return;
  if (IsStateControlled(instance)) return;
  if (!VariableRef(HandleOf(&instance), kLockIntoFinalPoseVariable).GetBool()) return;
  const IntroRecord* anchor = FindAnchorIntro(actor.anchorUnit);
  Matrix placement;
  placement.FromEuler(Euler{actor.finalRotation[0], actor.finalRotation[1], actor.finalRotation[2], kEulerOrderDefault});
  placement.SetTranslation(Vector3{actor.finalPosition[0] + (anchor != nullptr ? anchor->position[0] : 0.0f),
                                   actor.finalPosition[1] + (anchor != nullptr ? anchor->position[1] : 0.0f),
                                   actor.finalPosition[2] + (anchor != nullptr ? anchor->position[2] : 0.0f), 1.0f});
  HoldAtPlacement(instance, placement, bones, count);
}

void CinematicHandlerImpl::ApplyShaderParameters(const CinematicActor& actor, Instance& instance, uint32_t count) {
  InstanceDrawable* drawable = InstanceDrawable::Of(&instance);
  if (drawable == nullptr || MeshComponent::Of(&instance) == nullptr ||
      !InstanceTransformPartsSlot().Get().IsAnimated(instance))
    return;
  const uint32_t n = std::min(count, kMaxAnimatedBones);
  poseShader_.assign(n, Vector4{});
  for (uint32_t i = 0; i < n; ++i) {
    const int32_t g = i < actor.boneMap.size() ? actor.boneMap[i] : -1;
    if (g < 0) continue;
    const int32_t c = actor.GroupChannel(g) + kBoneShaderChannel;
    poseShader_[i] = Vector4{ChannelValue(c), ChannelValue(c + 1), ChannelValue(c + 2), ChannelValue(c + 3)};
  }
  drawable->SetParamVectors(poseShader_.data(), kShaderLanes, n);
}

void CinematicHandlerImpl::ApplyPoseIndex(const CinematicActor& actor, Instance& instance, TransformComponent& transform) {
  const float pose = ChannelValue(actor.firstChannel + kPoseIndexChannel);
  transform.poseIndex = pose >= 0.0f && pose < static_cast<float>(actor.boneCount) ? static_cast<uint8_t>(pose) : 0;
  const int32_t g = actor.boneMap.empty() ? -1 : actor.boneMap[0];
  if (g < 0 || cameraUnitId_ == 0) return;
  const int32_t flags = static_cast<int32_t>(channels_[static_cast<size_t>(actor.GroupChannel(g) + kBoneFlagsChannel)].previous);
  if ((flags & kIntoCameraUnit) != 0) SetInstanceStreamUnit(instance, static_cast<uint16_t>(cameraUnitId_));
}

bool CinematicHandlerImpl::ApplyActorPose(Instance& instance) {
  if (awaitingStart_ || !playing_ || (instance.flags & Instance::kInCinematic) == 0) return false;
  CinematicActor* actor = FindActor(instance);
  TransformComponent* transform = TransformComponent::Of(&instance);
  if (actor == nullptr || transform == nullptr || transform->current == nullptr) return false;
  InstanceTransformParts& model = InstanceTransformPartsSlot().Get();
  const uint32_t count = std::min(model.ModelBoneCount(instance), transform->matrixCount);
  if (count == 0) return false;
  if (InstanceDrawable* drawable = InstanceDrawable::Of(&instance)) {
    drawable->ShowAndUnmark();
    drawable->MarkTransformDirty();
    drawable->MarkAnimationDirty();
  }
  poseParents_.resize(count);
  poseWorld_.resize(count);
  for (uint32_t i = 0; i < count; ++i) poseParents_[i] = model.ModelRestBone(instance, i).parent;
  PoseActorBones(*actor, poseParents_.data(), count, poseWorld_.data(), transform->current);
  model.MarkDrawableTransformDirty(instance);
  LockIntoFinalPose(*actor, instance, count, transform->current);
  ApplyShaderParameters(*actor, instance, count);
  ApplyPoseIndex(*actor, instance, *transform);
  Matrix& bone0 = transform->current[0];
  if (settings_.lockFinalPose != 0 && IsCinematicCharacter(instance) && currentFrame_ > scene_.headerWord - kGroundSnapFrames)
    SnapToGround(&bone0, GroundSnapWeight(scene_.headerWord, currentFrame_));
  instance.position = Vector3{bone0.m[3][0], bone0.m[3][1], bone0.m[3][2], 0.0f};
  if (Matrix* root = transform->RootMatrix(); root != &transform->current[0]) CopyTranslation(root, bone0);
  if (InstanceDrawable* drawable = InstanceDrawable::Of(&instance))
    drawable->cinematicValue = ToInteger(ChannelValue(actor->firstChannel + kDrawableValueChannel));
  ApplyActorLights(*actor, transform->current, count);
  // Whatever attached it meanwhile lets go: the scene places it alone.
  if (HierarchyComponent* links = HierarchyComponent::Of(&instance); links != nullptr && links->parent != nullptr)
    links->Detach();
  // A colliding proxy comes along rather than pulling toward where the instance stood.
  if (ProxyComponent* proxy = FindProxyComponent(&instance); proxy != nullptr && (proxy->flags & ProxyComponent::kCollisionOn) != 0)
    ResetProxyToAnchor(*proxy);
  // The cloth jumps with the pose on the first frame and after a cut: it starts over there.
  if ((actor->lastPoseFrame >= 1 && currentFrame_ >= actor->lastPoseFrame) || currentFrame_ == 1) {
    ResetActorCloth(instance);
    actor->lastPoseFrame = -1;
  }
  ++GetCinematicStatistics().posesApplied;
  return true;
}

}  // namespace zyn
