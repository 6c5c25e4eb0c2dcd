// The game's transform parts answer the rebuild's animation questions from the instance's
// animated component and leave every other instance to the instance layer's own answers; an
// instance attached to another takes its own collision shapes along.
#include "game/shell/objectmodel/GameTransformParts.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/graph/components/AnimatedComponentArray.h"
#include "engine/anim/graph/components/NamedValueComponent.h"
#include "engine/core/skinning/SkeletonSegment.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/InstanceTransformParts.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "game/physics/multibody/MultibodySystem.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/QuietServices.h"

namespace zyn {
namespace {

TEST(GameTransformParts, AnAnimatedComponentAnswersForItsInstanceOnly) {
  ::test::InstanceWorld world;
  // The array is shared by the process, so it is constructed afresh before the deer's component is
  // made.
  AnimatedComponents().Construct("AnimatedComponentArray");
  Instance& deer = world.Add(1);
  Instance& rock = world.Add(2);
  alignas(16) SkeletonSegment bones[2] = {};
  bones[0].parent = -1;
  bones[1].parent = 0;
  // The second bone sits 0.5 along y from its parent, and the root has no offset. At rest its
  // matrix therefore has 0 + 0.5 = 0.5 in the y entry of the translation row, which is checked
  // below.
  bones[1].pivot[1] = 0.5f;
  AnimatedComponent* animated = CreateAnimatedComponent(deer, Skeleton(bones, 2));
  ASSERT_NE(animated, nullptr);
  TransformComponent* transform = TransformComponent::Create(deer);
  ASSERT_NE(transform, nullptr);
  // There is one matrix for each of the two bones, the least that evaluating the pose accepts.
  transform->AllocateMatrices(2, true);

  ServiceSlot<InstanceTransformParts>& slot = InstanceTransformPartsSlot();
  // The earlier service is taken before the game's parts are installed, so that it can be put back
  // at the end.
  InstanceTransformParts& before = slot.Get();
  InstallGameTransformParts();
  InstanceTransformParts& parts = slot.Get();

  uint32_t flags = 0;
  EXPECT_TRUE(parts.IsAnimated(deer));
  ASSERT_TRUE(parts.FindAnimatedFlags(deer, flags));
  // Only the two root flags may come through; anything else set on the component is masked out of
  // the answer.
  EXPECT_EQ(flags, animated->Flags() & (AnimatedComponent::kApplyRootTranslation | AnimatedComponent::kApplyRootRotation));
  // The counter covers all animated components, so the test compares it with its value just before
  // the call and not with a fixed number.
  const uint32_t built = AnimatedComponent::PosesBuilt();
  EXPECT_TRUE(parts.EvaluatePose(deer, transform->current, transform->matrixCount));
  EXPECT_EQ(AnimatedComponent::PosesBuilt(), built + 1);
  EXPECT_FLOAT_EQ(transform->current[1].m[3][1], 0.5f) << "no graph: the rest pose";
  EXPECT_FALSE(parts.EvaluatePose(deer, transform->current, 1)) << "fewer matrices than bones: the rest chain";

  EXPECT_FALSE(parts.IsAnimated(rock));
  EXPECT_FALSE(parts.FindAnimatedFlags(rock, flags));
  // The rock is offered the deer's matrices, which are enough for a pose. The refusal therefore
  // comes from its missing animated component and not from a lack of room.
  EXPECT_FALSE(parts.EvaluatePose(rock, transform->current, transform->matrixCount));

  slot.Install(before);
  DestroyAnimatedComponent(deer);
  RemoveNamedValueComponent(deer);
  TransformComponentTable().Remove(transform);
}

// The client's shape updates, by instance.
class ShapeUpdates final : public ::test::QuietMultibodyClient {
 public:
  // Each call is recorded in order, so the test can check both which instances were updated and
  // how often.
  void UpdateStaticShapes(Instance& instance) override { updated.push_back(&instance); }
  std::vector<Instance*> updated;
};

TEST(GameTransformParts, AnInstanceAttachedToAnotherTakesItsOwnShapesAlong) {
  ::test::InstanceWorld world;
  Instance& hero = world.Add(1);
  Instance& bow = world.Add(2);
  HierarchyComponent* heroLinks = HierarchyComponent::Create(hero);
  HierarchyComponent* bowLinks = HierarchyComponent::Create(bow);
  ASSERT_NE(heroLinks, nullptr);
  ASSERT_NE(bowLinks, nullptr);
  ShapeUpdates client;
  // The client is declared before the scope that installs it, so it is still alive when the scope
  // puts the earlier client back.
  ScopedService<MultibodySystem> useClient(MultibodyClientSlot(), client);
  ServiceSlot<InstanceTransformParts>& slot = InstanceTransformPartsSlot();
  InstanceTransformParts& before = slot.Get();
  InstallGameTransformParts();
  InstanceTransformParts& parts = slot.Get();
  EXPECT_NE(parts.Features() & InstanceTransformParts::kAttachedBodyFeature, 0u) << "the rebuild asks";

  parts.UpdateAttachedBody(bow);
  EXPECT_TRUE(client.updated.empty()) << "lying loose, its shapes stay where its collision put them";
  // Only the bow's parent link is set and the hero's side is left alone, so this link by itself
  // decides whether the shapes are updated.
  bowLinks->parent = &hero;  // in her hand
  parts.UpdateAttachedBody(bow);
  parts.UpdateAttachedBody(hero);
  // The hero has a hierarchy component too but no parent, so her call adds nothing. The list holds
  // the bow exactly once, from the call made after it was attached.
  EXPECT_EQ(client.updated, (std::vector<Instance*>{&bow})) << "only what hangs on another";

  slot.Install(before);
  // The bow is detached before the components are removed, so its link no longer names the hero
  // when either one goes.
  bowLinks->parent = nullptr;
  HierarchyComponentTable().Remove(bowLinks);
  HierarchyComponentTable().Remove(heroLinks);
}

}  // namespace
}  // namespace zyn
