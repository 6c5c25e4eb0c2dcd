// A bone turned towards a wanted orientation by its layer's callback controller, blended in
// and out over time.
#include "game/ui/utilities/BoneOrientationDriver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/anim/AnimationPools.h"
#include "engine/anim/layered/bones/BoneControllerMatrices.h"
#include "engine/instance/FrameTimeScale.h"
#include "tests/engine/anim/layered/LayeredTestSupport.h"

namespace zyn::test {
namespace {

constexpr uint32_t kBones = 3;
constexpr uint32_t kTurnedBone = 1;

class BoneOrientationDriverTest : public ::testing::Test {
 protected:
  BoneOrientationDriverTest() : rig_(kBones), pose_(kBones) {
    InitAnimationPools();
    for (AnimBoneTransform& bone : pose_) bone = {{0, 0, 0, 0}, {0, 1, 0, 0}, {1, 1, 1, 0}};
    GetFrameTimeScale().Set(1.0f);
    // Wanted: a quarter turn about z, as first x second.
    Matrix quarter;
    quarter.FromQuaternion(Quaternion::FromAxisAngle(Vector3{0, 0, 1, 0}, kQuarter));
    wanted_ = quarter;
  }
  ~BoneOrientationDriverTest() override { ClearBoneControllers(&rig_.Layer()); }
  /// One frame's build of the layer's bones; the turned bone's matrix.
  Matrix Frame() {
    std::vector<Matrix> m(kBones + 1);
    m[0].SetIdentity();
    BuildControlledBoneMatrices(rig_.Layer(), pose_.data(), m.data());
    return m[kTurnedBone + 1];  // slot 0 is the root's
  }
  /// The bone's turn about z, from its first row.
  static float TurnOf(const Matrix& m) { return std::atan2(m.m[0][1], m.m[0][0]); }

  static constexpr float kQuarter = 1.5707964f;
  ::test::LayeredRig rig_;
  std::vector<AnimBoneTransform> pose_;
  Matrix wanted_;
};

TEST_F(BoneOrientationDriverTest, ItWaitsIdleThenBlendsInToTheWantedTurnAndOutAgain) {
  const Matrix plain = Frame();
  const float animated = TurnOf(plain);
  BoneOrientationDriver driver(rig_.Layer(), kTurnedBone);
  EXPECT_NE(driver.State(), kNoController);
  EXPECT_FALSE(IsBoneControllerActive(&rig_.Layer(), kTurnedBone, kControllerCallback)) << "idle until activated";
  driver.SetFirstMatrix(wanted_);
  EXPECT_NEAR(TurnOf(Frame()), animated, 1e-5f);

  // Blending in over 4 frames (2/15 s): a quarter of the weight a frame.
  driver.Activate(4.0f * FrameTimeScale::kSecondsPerFrame);
  EXPECT_TRUE(IsBoneControllerActive(&rig_.Layer(), kTurnedBone, kControllerCallback));
  const float quarterWay = TurnOf(Frame());
  EXPECT_NEAR(driver.Weight(), 0.25f, 1e-5f);
  // The turn eases in along the six-point curve (0, 0.1, 0.25, 0.75, 0.9, 1): 0.1375 at a quarter.
  EXPECT_NEAR(quarterWay, animated + kQuarter * 0.1375f, 1e-3f);
  const float half = TurnOf(Frame());
  EXPECT_NEAR(driver.Weight(), 0.5f, 1e-5f);
  EXPECT_NEAR(half, animated + kQuarter * 0.5f, 1e-3f);
  Frame();
  Frame();
  const Matrix full = Frame();
  EXPECT_EQ(driver.Weight(), 1.0f) << "clamped";
  EXPECT_NEAR(TurnOf(full), animated + kQuarter, 1e-3f);
  EXPECT_NEAR(full.m[3][1], plain.m[3][1], 1e-5f) << "where the animation puts it";

  driver.Deactivate(0.0f);
  EXPECT_NEAR(TurnOf(Frame()), animated, 1e-5f) << "at once for no time";
  EXPECT_EQ(driver.Weight(), 0.0f);
}

TEST_F(BoneOrientationDriverTest, SwingAndTwistTakeTheirOwnWeights) {
  BoneOrientationDriver driver(rig_.Layer(), kTurnedBone);
  driver.SetFirstMatrix(wanted_);
  driver.SetSwingTwist(1.0f, 0.5f);  // the quarter turn about z is all twist
  EXPECT_EQ(driver.Mode(), BoneOrientationDriver::kModeSwingTwist);
  driver.Activate(0.0f);
  EXPECT_NEAR(TurnOf(Frame()), kQuarter * 0.5f, 1e-3f);
  driver.SetSwingTwist(1.0f, 0.0f);
  EXPECT_NEAR(TurnOf(Frame()), 0.0f, 1e-4f) << "no twist weight: no turn about the axis";
}

TEST_F(BoneOrientationDriverTest, TheControllerGoesWithTheDriver) {
  {
    BoneOrientationDriver driver(rig_.Layer(), kTurnedBone);
    EXPECT_TRUE(BoneControllerExists(&rig_.Layer(), kTurnedBone, kControllerCallback));
  }
  EXPECT_FALSE(BoneControllerExists(&rig_.Layer(), kTurnedBone, kControllerCallback));
}

}  // namespace
}  // namespace zyn::test
