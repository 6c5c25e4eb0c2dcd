/*
 * Puts the game's animation, cinematics and attached bodies in front of the instance layer's own
 * transform parts. The questions about animation and posing try the game's sources first and fall
 * back to the inner parts when those have no answer. The remaining questions go straight through.
 * Since the inner parts are shared and not copied, this class adds no state of its own.
 */
#include "game/shell/objectmodel/GameTransformParts.h"

#include "engine/anim/graph/components/AnimatedComponentArray.h"
#include "engine/anim/graph/components/AnimatedInstances.h"
#include "engine/anim/layered/LayeredInstances.h"
#include "engine/cinematic/CinematicHandler.h"
#include "engine/instance/InstanceTransformParts.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "game/physics/multibody/MultibodySystem.h"

namespace zyn {

namespace {

// The root flags the animated component hands the rebuild.
constexpr uint32_t kAnimatedRootFlags =
    InstanceTransformParts::kAnimatedWritesPosition | InstanceTransformParts::kAnimatedWritesRotation;
// FindAnimatedFlags masks the component's flags and returns them without translating bits. That
// works only while both enums give the two root flags the same values, so a change to either stops
// the build here.
static_assert(AnimatedComponent::kApplyRootTranslation == InstanceTransformParts::kAnimatedWritesPosition &&
              AnimatedComponent::kApplyRootRotation == InstanceTransformParts::kAnimatedWritesRotation);

// Each override either adds a game source before the inner answer or forwards the call untouched.
class GameTransformParts final : public InstanceTransformParts {
 public:
  uint32_t Features() override {
    // Bits are added and none removed, so what the inner parts offer stays announced.
    return inner_.Features() | kAnimationFeature | kCinematicFeature | kAttachedBodyFeature;
  }

  bool IsAnimated(Instance& instance) override {
    // Asks about the same sources as EvaluatePose, in the same order. A new source of poses
    // belongs in both, or an instance would count as animated with nothing to pose it.
    return FindAnimatedComponent(instance) != nullptr || FindLayeredInstance(instance) != nullptr ||
           inner_.IsAnimated(instance);
  }
  // The graph's component, else the layered player, poses the bones.
  bool EvaluatePose(Instance& instance, Matrix* bones, uint32_t count) override {
    // The first source that returns true ends the chain, so a later one can't overwrite the bones
    // it has written.
    return PoseAnimatedInstance(instance, bones, count) || PoseLayeredInstance(instance, bones, count) ||
           inner_.EvaluatePose(instance, bones, count);
  }
  bool FindAnimatedFlags(Instance& instance, uint32_t& flags) override {
    const AnimatedComponent* animated = FindAnimatedComponent(instance);
    // An instance posed only by the layered player has no such component, so its flags come from
    // the inner parts although IsAnimated says true.
    if (animated == nullptr) return inner_.FindAnimatedFlags(instance, flags);
    // Drops the component's other bits, which the rebuild might read with another meaning.
    flags = animated->Flags() & kAnimatedRootFlags;
    return true;
  }

  void MarkDrawableTransformDirty(Instance& instance) override { inner_.MarkDrawableTransformDirty(instance); }
  // The playing cinematic poses the instances it drives.
  bool IsPosedByCinematic(Instance& instance) override {
    CinematicHandler* cinematic = GetGlobalCinematicHandler();
    // More than a question: ApplyActorPose applies the pose as it answers, so calling this twice
    // repeats that work. The inner parts are asked when no cinematic exists or it doesn't drive
    // this instance.
    return (cinematic != nullptr && cinematic->ApplyActorPose(instance)) || inner_.IsPosedByCinematic(instance);
  }
  const Matrix* SplineRootMatrix(Instance& instance) override { return inner_.SplineRootMatrix(instance); }
  bool FollowsActiveSpline(Instance& instance) override { return inner_.FollowsActiveSpline(instance); }
  bool HasRagdoll(Instance& instance) override { return inner_.HasRagdoll(instance); }
  uint32_t ModelBoneCount(Instance& instance) override { return inner_.ModelBoneCount(instance); }
  RestBone ModelRestBone(Instance& instance, uint32_t index) override { return inner_.ModelRestBone(instance, index); }
  bool FindSegmentMatrix(Instance& instance, uint8_t kind, int16_t index, Matrix& out) override {
    return inner_.FindSegmentMatrix(instance, kind, index, out);
  }
  bool HasNegativePoseByte(Instance& instance) override { return inner_.HasNegativePoseByte(instance); }
  void SetPoseDriven(Instance& instance, bool driven) override { inner_.SetPoseDriven(instance, driven); }
  bool NetworkRefusesWriteBack(Instance& instance) override { return inner_.NetworkRefusesWriteBack(instance); }
  bool IsCinematicDrivenPlayer(Instance& instance) override { return inner_.IsCinematicDrivenPlayer(instance); }
  // An instance attached to another (a weapon in her hand) follows its holder's bone: its
  // body-less collision shapes go where its segments now are.
  void UpdateAttachedBody(Instance& instance) override {
    inner_.UpdateAttachedBody(instance);
    // An instance without a parent is skipped, so its static shapes aren't moved from here.
    if (HierarchyParentOf(&instance) != nullptr) GetMultibodyClient().UpdateStaticShapes(instance);
  }

 private:
  // A reference to the shared least parts, which must outlive this object.
  InstanceTransformParts& inner_ = LeastInstanceTransformParts();
};

}  // namespace

// The static object is built on the first call and stays alive for the slot that refers to it.
void InstallGameTransformParts() {
  static GameTransformParts parts;
  InstanceTransformPartsSlot().Install(parts);
}

}  // namespace zyn
