/*
 * Checks how UpdateAttachMotion works out where an emitter is attached and how fast that point
 * moves. Point 0 comes from the owner and point 1 from the carrier, with fallbacks when a handle
 * finds no instance. Each call builds on what the previous one left in the emitter, so the order
 * of the calls and the frame step given to them matter.
 */
#include "engine/fx/process/EmitterAttachMotion.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/fx/FXView.h"
#include "engine/instance/Instance.h"
#include "engine/world/emitters/EmitterInstance.h"
#include "tests/engine/fx/DefinitionFixture.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn {
namespace {

class EmitterAttachMotionTest : public DefinitionFixture {
 protected:
  EmitterAttachMotionTest() : emitter_(std::make_unique<EmitterInstance>()) {
    owner_ = &world_.Add(61);
    owner_->position = {10.0f, 0.0f, 0.0f, 0.0f};
    e().owner = owner_->handle;
  }
  ~EmitterAttachMotionTest() override { ClearEffectsViews(); }
  EmitterInstance& e() { return *emitter_; }

  std::unique_ptr<EmitterInstance> emitter_;
  ::test::InstanceWorld world_;
  Instance* owner_ = nullptr;
};

TEST_F(EmitterAttachMotionTest, TheOwnerAndCarrierGiveTheAttachPointsAndTheirMotionTheVelocities) {
  UpdateAttachMotion(e(), d, 1.0f);
  EXPECT_FLOAT_EQ(e().attachPoints[0].x, 10.0f);
  EXPECT_FLOAT_EQ(e().attachVelocities[0].x, 0.0f) << "no body: at rest";

  // With this set, the next call measures the owner's motion from the stored point: (14 - 10) / 2
  // = 2.
  e().flags |= EmitterInstance::kFlagUpdated;
  owner_->position.x = 14.0f;
  UpdateAttachMotion(e(), d, 2.0f);
  EXPECT_FLOAT_EQ(e().attachVelocities[0].x, 2.0f) << "4 units over 2 frames";

  Instance& carrier = world_.Add(62);
  carrier.position = {0.0f, 30.0f, 0.0f, 0.0f};
  e().carrier = carrier.handle;
  UpdateAttachMotion(e(), d, 1.0f);
  EXPECT_FLOAT_EQ(e().attachPoints[1].y, 30.0f);
  EXPECT_FLOAT_EQ(e().attachPoints[0].x, 14.0f);

  // Neither handle names an instance in the world, so the point falls back to the emitter and its
  // velocity returns to 0.
  e().owner = {9, 999};
  e().carrier = {9, 998};
  e().position = {1.0f, 2.0f, 3.0f, 0.0f};
  UpdateAttachMotion(e(), d, 1.0f);
  EXPECT_FLOAT_EQ(e().attachPoints[0].z, 3.0f) << "no instance: the emitter's own position";
  EXPECT_FLOAT_EQ(e().attachVelocities[0].x, 0.0f);
}

TEST_F(EmitterAttachMotionTest, AnOwnerNotPosedForThreeFramesKeepsItsEmitterWaiting) {
  d.flags |= EmitterDefinition::kFlagTrack2Constant;
  // Marks the owner as not posed. Nothing in the loop sets the bit again, so each call adds its
  // step of 1 to settleTime: 2 after the loop, and the third call reaches the limit.
  owner_->flags &= static_cast<uint16_t>(~Instance::kTransformRebuilt);
  for (int frame = 0; frame < 2; ++frame) UpdateAttachMotion(e(), d, 1.0f);
  EXPECT_FLOAT_EQ(e().settleTime, 2.0f);
  EXPECT_EQ(e().stateFlags & EmitterInstance::kStateWaiting, 0u);
  UpdateAttachMotion(e(), d, 1.0f);
  EXPECT_NE(e().stateFlags & EmitterInstance::kStateWaiting, 0u);
  UpdateAttachMotion(e(), d, 1.0f);
  EXPECT_FLOAT_EQ(e().settleTime, 3.0f) << "it stops growing at three";

  // A single posed frame resets the whole wait rather than counting it down.
  owner_->flags |= Instance::kTransformRebuilt;
  UpdateAttachMotion(e(), d, 1.0f);
  EXPECT_FLOAT_EQ(e().settleTime, 0.0f) << "posed again";
}

TEST_F(EmitterAttachMotionTest, ScreenEmittersFollowTheViewAndNeverSettle) {
  Matrix camera;
  camera.SetIdentity();
  camera.SetTranslation({0.0f, 0.0f, 70.0f, 0.0f});
  SetEffectsView(0, 0.0f, 0.8f, 1.7777778f, 0.0f, camera, camera, camera);
  d.options[2] = 4;
  // The same flag and unposed owner made the emitter wait after three calls in the test above.
  // Five calls here go past that limit, so the 0 is due to the screen option.
  d.flags |= EmitterDefinition::kFlagTrack2Constant;
  owner_->flags &= static_cast<uint16_t>(~Instance::kTransformRebuilt);
  for (int frame = 0; frame < 5; ++frame) UpdateAttachMotion(e(), d, 1.0f);
  // The point is the view's translation, z = 70, and not the owner, which stands at z = 0.
  EXPECT_FLOAT_EQ(e().attachPoints[0].z, 70.0f);
  EXPECT_FLOAT_EQ(e().settleTime, 0.0f);
  EXPECT_EQ(e().stateFlags & EmitterInstance::kStateWaiting, 0u);
}

}  // namespace
}  // namespace zyn
