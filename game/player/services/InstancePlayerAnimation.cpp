#include "game/player/services/InstancePlayerAnimation.h"

#include "engine/anim/graph/components/AnimatedComponent.h"
#include "engine/anim/graph/components/AnimatedComponentArray.h"
#include "engine/anim/graph/components/AnimatedInstances.h"
#include "engine/anim/graph/components/TypedValue.h"
#include "engine/anim/layered/AnimComponent.h"
#include "engine/anim/layered/AnimLayer.h"
#include "engine/anim/layered/AnimRootMotion.h"
#include "engine/anim/layered/LayeredInstances.h"
#include "engine/anim/layered/bones/BoneController.h"
#include "engine/core/symbols/Symbol.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "game/player/services/PlayerAnimationService.h"

namespace zyn {

namespace instance_player_animation {

// The graph's animation-target inputs.
constexpr const char* kTargetPosition = "animtarget_pos";
constexpr const char* kTargetRotation = "animtarget_rot";
constexpr const char* kTargetIsUserTransform = "animtarget_isusertransform";

void SetInput(AnimatedComponent& graph, const char* name, const TypedValue& value) {
  Symbol symbol;  // its reference is released when it goes
  Symbol::FromName(symbol, name, true);
  if (symbol.Id() != 0) graph.SetNamedValue(symbol.Id(), value);
}

// The first layer of her layered player, or null.
AnimLayer* FirstLayer(Instance& player) {
  AnimComponent* layered = FindLayeredInstance(player);
  return layered != nullptr && layered->LayerCount() != 0 ? layered->GetLayer(0) : nullptr;
}

class InstanceAnimation final : public PlayerAnimationService {
 public:
  // Her mode is the one the request her first layer plays asked of its channels: the request
  // that starts a move says which of her sources its animation drives (a step-vector request, 2,
  // holds her root's translation back while her forces move her). Without a layer nothing is
  // driven.
  int32_t RootMotionMode(Instance& player) override {
    const AnimLayer* base = FirstLayer(player);
    if (base == nullptr || base->channels.empty()) return 0;
    return static_cast<int32_t>(base->channels[0].rootModeRequested);
  }
  bool HasAnimatedComponent(Instance& player) override {
    return FindAnimatedComponent(player) != nullptr || FindLayeredInstance(player) != nullptr;
  }
  void Animate(Instance& player, float step) override { AnimateInstance(player, step); }
  // The transform's rebuild builds her pose, with no time step.
  void RequestPose(Instance& player) override {
    if (TransformComponent* transform = TransformComponent::Of(&player)) transform->flags |= TransformComponent::kDirty;
  }
  void SetRootMotionInputs(Instance& player, const Vector3& velocity, const Quaternion& orientation) override {
    if (AnimatedComponent* graph = FindAnimatedComponent(player)) graph->SetCarrierMotion(velocity, orientation);
  }
  void StepLayers(Instance& player) override {
    if (AnimComponent* layered = FindLayeredInstance(player)) layered->StepLayers();
  }
  void EnsureBoneController(Instance& player, int32_t bone, uint32_t kind) override {
    AnimLayer* base = FirstLayer(player);
    if (base != nullptr && bone >= 0) EnableBoneController(base, static_cast<uint32_t>(bone), static_cast<uint8_t>(kind));
  }
  void SetBoneCallback(Instance& player, int32_t bone, uint32_t kind, BoneControllerCallback callback,
                       void* user) override {
    AnimLayer* base = FirstLayer(player);
    if (base != nullptr && bone >= 0)
      SetBoneControllerCallback(base, static_cast<uint32_t>(bone), static_cast<uint8_t>(kind), callback, user);
  }
  RootMotionStep TakeRootMotion(Instance& player) override {
    AnimLayer* base = FirstLayer(player);
    return base != nullptr ? zyn::TakeRootMotion(*base) : NoRootMotion();
  }
  void SetAnimTargetInputs(Instance& player, const Vector3& position, const Quaternion& orientation) override {
    AnimatedComponent* graph = FindAnimatedComponent(player);
    if (graph == nullptr) return;
    TypedValue value;
    TypedValue::FromVector(&value, position.x, position.y, position.z);
    SetInput(*graph, kTargetPosition, value);
    TypedValue::FromQuaternion(&value, orientation.x, orientation.y, orientation.z, orientation.w);
    SetInput(*graph, kTargetRotation, value);
    SetInput(*graph, kTargetIsUserTransform, TypedValue::Bool(1));
  }
  // The place the layered player moves her root to through its next transition.
  void SetLayeredRootTarget(Instance& player, const Vector3& localPosition, const Quaternion& localRotation) override {
    if (AnimLayer* base = FirstLayer(player)) base->SetTransitionTarget(localPosition, localRotation);
  }
  void TakeOverAdvance(Instance& player) override { SetAnimatedByFamily(player); }
};

}  // namespace instance_player_animation

PlayerAnimationService& GetInstancePlayerAnimation() {
  static instance_player_animation::InstanceAnimation animation;
  return animation;
}

void InstallInstancePlayerAnimation() { PlayerAnimationServiceSlot().Install(GetInstancePlayerAnimation()); }

}  // namespace zyn
