// An attached instance let go as a physics object: off its parent, its body moving with its
// root segment's speed, bounded.
#include "game/ui/utilities/PhysicsRelease.h"

#include <gtest/gtest.h>

#include "engine/instance/FrameTimeScale.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/physics/PhysicsBody.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "tests/support/InstanceFrameFakes.h"

namespace zyn::test {
namespace {

constexpr uint32_t kCartId = 91, kTorchId = 92;

TEST(PhysicsReleaseTest, TheBodyTakesTheRootsSpeedBoundedAndTheInstanceLeavesItsParent) {
  ::test::FrameWorld world;
  // The component created below points to a body on this stack frame, so the array is constructed
  // again before the test returns.
  ConstructRigidbodyComponentArray();
  GetFrameTimeScale().Set(1.0f);
  Instance& cart = world.AddFramed(kCartId);
  Instance& torch = world.AddFramed(kTorchId);
  HierarchyComponent::Of(&torch)->AttachTo(&cart, kSegmentBone, 0, kSegmentBone, kNoSegment);
  ASSERT_EQ(HierarchyComponent::Of(&torch)->parent, &cart);
  TransformComponent& transform = ::test::FrameWorld::Transform(torch);
  transform.previous[0].SetIdentity();
  transform.current[0].SetIdentity();
  transform.current[0].SetTranslation({1.0f, 0.0f, 0.0f, 0.0f});  // 1 unit in a 30th of a second
  // Both poses were written by hand, so the previous one must be marked valid by hand before a
  // speed can be taken from the pair.
  transform.flags &= ~TransformComponent::kPreviousInvalid;
  PhysicsBody body{};
  body.orientation = Quaternion{0.0f, 0.0f, 0.0f, 1.0f};
  // Hanging a plain local body on the component lets the test read the written velocities
  // directly.
  CreateRigidbodyComponent(torch, nullptr)->body = &body;

  ReleaseInstanceAsPhysicsObject(torch, 10.0f, -1.0f);
  EXPECT_EQ(HierarchyComponent::Of(&torch)->parent, nullptr);
  EXPECT_NEAR(body.linearVelocity.x, 10.0f, 1e-3f) << "30 a second, bounded to 10";
  // Both matrices keep the identity rotation, so there is no spin to hand over.
  EXPECT_EQ(body.angularVelocity.z, 0.0f);
  // The matrices are unchanged and the parent is already gone: the same 1 unit x 30 is worked out
  // again, and a negative limit passes it whole.
  ReleaseInstanceAsPhysicsObject(torch, -1.0f, -1.0f);
  EXPECT_NEAR(body.linearVelocity.x, 30.0f, 1e-2f) << "no bound";
  ConstructRigidbodyComponentArray();
}

}  // namespace
}  // namespace zyn::test
