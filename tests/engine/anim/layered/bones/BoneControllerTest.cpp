/*
 * Checks the controllers that override single bones of a layer, from being taken out of the shared
 * pool to being released. A controller is named by its bone and kind; it sits on the layer's
 * active or idle side, gets its value at once or through a ticked blend, and takes effect when the
 * matrices are built. The fixture's destructor compares the pool's free count with the one taken
 * at the start, so its tests also catch leaked records. Matrices are read one slot up, bone b at
 * index b + 1, because slot 0 holds the root.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/anim/AnimationPools.h"
#include "engine/anim/graph/pose/BoneMatrices.h"
#include "engine/anim/layered/bones/BoneController.h"
#include "engine/anim/layered/bones/BoneControllerBlend.h"
#include "engine/anim/layered/bones/BoneControllerMatrices.h"
#include "tests/engine/anim/layered/LayeredTestSupport.h"

namespace {

using namespace zyn;

constexpr uint32_t kControllerBones = 4;

struct ControllerFixture : ::testing::Test {
  ControllerFixture() : rig(kControllerBones), pose(kControllerBones) {
    InitAnimationPools();
    // The baseline for the destructor and the free count checks, so it is taken once the pools are
    // set up and before any test adds a controller.
    freeAtStart = GetAnimationPools().ControllersFree();
    for (uint32_t b = 0; b < kControllerBones; ++b) {
      // Each bone stands 1 along y from its parent and turns 0.1 x b about z, so bone 3 hangs from
      // a parent that is itself turned. A build that left out the parent's rotation would give
      // different numbers.
      pose[b] = {{0.0f, 0.0f, 0.1f * static_cast<float>(b), 0.0f},
                 {0.0f, 1.0f, 0.0f, 0.0f},
                 {1.0f, 1.0f, 1.0f, 0.0f}};
    }
    // Without turn or offset, bone 0 stays on the identity of slot 0, and a controller on it can
    // be checked against its plain value.
    pose[0].rotation = {0.0f, 0.0f, 0.0f, 0.0f};
    pose[0].translation = {0.0f, 0.0f, 0.0f, 0.0f};
    rig.Layer().matrices[0].SetIdentity();
  }
  ~ControllerFixture() override {
    // The clear has to come before the count: controllers a test leaves on the layer still hold
    // pool records, and each would make the count read one too low.
    ClearBoneControllers(&rig.Layer());
    EXPECT_EQ(GetAnimationPools().ControllersFree(), freeAtStart) << "every record back in the pool";
  }
  AnimLayer& Layer() { return rig.Layer(); }
  // (bone, kind) of the active list in its order.
  std::vector<std::pair<uint32_t, uint32_t>> ActiveOrder() {
    std::vector<std::pair<uint32_t, uint32_t>> order;
    // Records are linked by pool index, not by pointer, and kNoController ends the list, so an
    // empty list gives an empty vector.
    for (uint16_t at = Layer().activeControllers; at != kNoController; at = BoneControllerRecord(at).next) {
      order.emplace_back(BoneControllerRecord(at).bone, BoneControllerRecord(at).kind);
    }
    return order;
  }
  std::vector<Matrix> Build() {
    std::vector<Matrix> m(kControllerBones + 1);
    m[0].SetIdentity();
    BuildControlledBoneMatrices(Layer(), pose.data(), m.data());
    return m;
  }
  // Uses the same pose and root as Build but gets the chain instead of the layer, so no controller
  // can take part. The result is the yardstick for a controller that leaves its bone alone.
  std::vector<Matrix> BuildPlain() {
    std::vector<Matrix> m(kControllerBones + 1);
    m[0].SetIdentity();
    BuildBoneMatrices(kControllerBones, pose.data(), rig.chain.segments.data(), m.data());
    return m;
  }

  test::LayeredRig rig;
  std::vector<AnimBoneTransform> pose;
  uint32_t freeAtStart = 0;
};

void ExpectNear(const Vector3& a, float x, float y, float z, float tolerance = 1e-5f) {
  EXPECT_NEAR(a.x, x, tolerance);
  EXPECT_NEAR(a.y, y, tolerance);
  EXPECT_NEAR(a.z, z, tolerance);
}

TEST_F(ControllerFixture, ListsKeepBoneThenKindOrderAndMoveBetweenActiveAndIdle) {
  // Added in the order 14 on bone 2, 34 on bone 1, 8 on bone 2. Neither appending nor prepending
  // would give the expected list, so only a sorted insert passes.
  ASSERT_TRUE(AddBoneController(&Layer(), 2, kControllerLocalTurn));
  ASSERT_TRUE(AddBoneController(&Layer(), 1, kControllerLocalTranslation));
  ASSERT_TRUE(AddBoneController(&Layer(), 2, kControllerModelRotation));
  using Order = std::vector<std::pair<uint32_t, uint32_t>>;
  EXPECT_EQ(ActiveOrder(), (Order{{1, 34}, {2, 8}, {2, 14}})) << "8 before 14 on one bone";

  // Deactivating takes the record off the active list but keeps it and its pool slot. Activating
  // it again has to sort it back in front of 14.
  DeactivateBoneController(&Layer(), 2, kControllerModelRotation);
  EXPECT_EQ(ActiveOrder(), (Order{{1, 34}, {2, 14}}));
  EXPECT_TRUE(BoneControllerExists(&Layer(), 2, kControllerModelRotation));
  EXPECT_FALSE(IsBoneControllerActive(&Layer(), 2, kControllerModelRotation));

  ActivateBoneController(&Layer(), 2, kControllerModelRotation);
  EXPECT_EQ(ActiveOrder(), (Order{{1, 34}, {2, 8}, {2, 14}}));
  EXPECT_TRUE(IsBoneControllerActive(&Layer(), 2, kControllerModelRotation));

  RemoveBoneController(&Layer(), 1, kControllerLocalTranslation);
  EXPECT_FALSE(BoneControllerExists(&Layer(), 1, kControllerLocalTranslation));
  EXPECT_EQ(GetAnimationPools().ControllersFree(), freeAtStart - 2);
}

TEST_F(ControllerFixture, AnExhaustedPoolAndBadBonesRefuseAndSettersOnMissingOnesDoNothing) {
  std::vector<uint16_t> taken;
  // Drains the pool, so that the refusal below comes from the lack of a record and not from bone
  // 1, which is valid.
  for (uint16_t n = GetAnimationPools().TakeController(); n != kNoController; n = GetAnimationPools().TakeController()) {
    taken.push_back(n);
  }
  EXPECT_FALSE(AddBoneController(&Layer(), 1, kControllerLocalTurn));
  // The records go back before the next check; with the pool still empty, bone 4 of 4 would be
  // refused for the wrong reason.
  for (uint16_t n : taken) GetAnimationPools().GiveController(n);
  EXPECT_FALSE(AddBoneController(&Layer(), kControllerBones, kControllerLocalTurn));

  SetBoneControllerValue(&Layer(), 1, kControllerLocalTurn, {1.0f, 2.0f, 3.0f, 0.0f});
  BlendBoneControllerValue(&Layer(), 1, kControllerLocalTurn, {1.0f, 2.0f, 3.0f, 0.0f}, 10.0f);
  ReleaseBoneController(&Layer(), 1, kControllerLocalTurn, 10.0f);
  // Preset to 7, so that a failed read which still wrote to its output would show.
  Vector3 out = {7.0f, 7.0f, 7.0f, 0.0f};
  EXPECT_FALSE(CurrentBoneControllerValue(&Layer(), 1, kControllerLocalTurn, &out));
  ExpectNear(out, 7.0f, 7.0f, 7.0f);
  EXPECT_EQ(Layer().activeControllers, kNoController);
}

uint32_t LeaveAll(BoneController*, AnimBoneTransform*, Matrix*, const Matrix*, void*) { return kResultAll; }

TEST_F(ControllerFixture, KindsChangeTheirBoneAsTheyShould) {
  // A callback leaving everything builds exactly as without controllers.
  ASSERT_TRUE(AddBoneController(&Layer(), 2, kControllerCallback));
  SetBoneControllerCallback(&Layer(), 2, kControllerCallback, LeaveAll, nullptr);
  const std::vector<Matrix> plain = BuildPlain();
  std::vector<Matrix> built = Build();
  for (uint32_t b = 0; b <= kControllerBones; ++b) {
    for (int r = 0; r < 4; ++r) {
      for (int c = 0; c < 4; ++c) EXPECT_NEAR(built[b].m[r][c], plain[b].m[r][c], 1e-6f) << b << " " << r << c;
    }
  }
  RemoveBoneController(&Layer(), 2, kControllerCallback);

  // 32: the bone's model-space position is the value.
  ASSERT_TRUE(AddBoneController(&Layer(), 2, kControllerModelPosition));
  SetBoneControllerValue(&Layer(), 2, kControllerModelPosition, {5.0f, -1.0f, 2.0f, 0.0f});
  built = Build();
  ExpectNear(built[3].GetTranslation(), 5.0f, -1.0f, 2.0f);
  RemoveBoneController(&Layer(), 2, kControllerModelPosition);

  // 34 with y left alone: local translation (3, keep, 0), carried through the parent.
  ASSERT_TRUE(AddBoneController(&Layer(), 3, kControllerLocalTranslation));
  // The 9 must not show up: y is kept, so the pose's own 1 is used and the local translation is
  // (3, 1, 0). built[3] belongs to bone 2, the parent that carries it into model space.
  SetBoneControllerValue(&Layer(), 3, kControllerLocalTranslation, {3.0f, 9.0f, 0.0f, 0.0f});
  SetBoneControllerKeepAxes(&Layer(), 3, kControllerLocalTranslation, kControllerKeepY);
  built = Build();
  const Vector3 expected = TransformPoint({3.0f, 1.0f, 0.0f, 0.0f}, built[3]);
  ExpectNear(built[4].GetTranslation(), expected.x, expected.y, expected.z);
  RemoveBoneController(&Layer(), 3, kControllerLocalTranslation);

  // 8: the model-space rotation is the controller's, whatever the parents turn.
  ASSERT_TRUE(AddBoneController(&Layer(), 3, kControllerModelRotation));
  // No rotation in model space means an identity 3x3 for bone 3. Bone 2's own turn of 0.2 already
  // has a sine of about 0.199, so the last check shows that there was a parent turn to override.
  SetBoneControllerValue(&Layer(), 3, kControllerModelRotation, {0.0f, 0.0f, 0.0f, 0.0f});
  built = Build();
  EXPECT_NEAR(built[4].m[0][0], 1.0f, 1e-5f);
  EXPECT_NEAR(built[4].m[1][1], 1.0f, 1e-5f);
  EXPECT_NEAR(built[4].m[0][1], 0.0f, 1e-5f);
  EXPECT_GT(std::fabs(built[3].m[0][1]), 0.1f) << "the parent is turned";
}

TEST_F(ControllerFixture, BlendsOfDurationZeroFinishOnTheNextTickAndHoldOrRelease) {
  test::CallbackRecorder recorder;
  Layer().channels[0].SetEventCallback(test::CallbackRecorder::Record, &recorder);
  ASSERT_TRUE(AddBoneController(&Layer(), 1, kControllerLocalTranslation));
  // The controller's user word stands in for the channel callback's own.
  test::CallbackRecorder told;
  BlendBoneControllerValueWithUser(&rig.component, 1, kControllerLocalTranslation, {4.0f, 0.0f, 0.0f, 0.0f}, 0.0f, &told);
  TickBoneControllers(&Layer(), 1.0f);
  // The channel's function is still the one called, but with told as its user pointer. Had the
  // channel's own pointer been passed, the call would have landed in recorder.
  EXPECT_TRUE(recorder.calls.empty());
  ASSERT_EQ(told.Count(kAnimCallbackControllerDone), 1u);
  EXPECT_EQ(told.calls[0].first, kControllerLocalTranslation);
  EXPECT_EQ(told.calls[0].second, 1);
  Vector3 value;
  ASSERT_TRUE(CurrentBoneControllerValue(&Layer(), 1, kControllerLocalTranslation, &value));
  ExpectNear(value, 4.0f, 0.0f, 0.0f);
  TickBoneControllers(&Layer(), 1.0f);
  EXPECT_EQ(told.Count(kAnimCallbackControllerDone), 1u) << "held, told once";
  EXPECT_TRUE(IsBoneControllerActive(&Layer(), 1, kControllerLocalTranslation));

  // A timed blend runs through, then a release goes idle when it ends.
  BlendBoneControllerValue(&Layer(), 1, kControllerLocalTranslation, {8.0f, 0.0f, 0.0f, 0.0f}, 399.0f);
  TickBoneControllers(&Layer(), 2.0f);
  ASSERT_TRUE(CurrentBoneControllerValue(&Layer(), 1, kControllerLocalTranslation, &value));
  // A tick of 2 counts as 200 and the duration of 399 as 400, so half the way from the held 4 to 8
  // is done, which gives 6.
  EXPECT_NEAR(value.x, 4.0f + 4.0f * 200.0f / 400.0f, 1e-4f);
  ReleaseBoneController(&Layer(), 1, kControllerLocalTranslation, 100.0f);
  EXPECT_FALSE(IsBoneControllerActive(&Layer(), 1, kControllerLocalTranslation)) << "releasing";
  // IsBoneControllerActive turns false as soon as the release begins, so it cannot tell when the
  // release is over; the empty active list after these ticks does.
  TickBoneControllers(&Layer(), 1.0f);
  TickBoneControllers(&Layer(), 1.0f);
  EXPECT_EQ(Layer().activeControllers, kNoController);
  EXPECT_TRUE(BoneControllerExists(&Layer(), 1, kControllerLocalTranslation)) << "idle, kept";

  // Kind 32 released with any duration goes at once.
  ASSERT_TRUE(AddBoneController(&Layer(), 2, kControllerModelPosition));
  ReleaseBoneController(&Layer(), 2, kControllerModelPosition, 300.0f);
  EXPECT_FALSE(BoneControllerExists(&Layer(), 2, kControllerModelPosition));
}

TEST_F(ControllerFixture, ARotationBlendFollowsItsCurveAndTheRootTakesTheReducedSet) {
  ASSERT_TRUE(AddBoneController(&Layer(), 2, kControllerLocalTurn));
  SetBoneControllerValue(&Layer(), 2, kControllerLocalTurn, {0.0f, 0.0f, 0.0f, 0.0f});
  const Quaternion target = Quaternion::FromAxisAngle({0.0f, 0.0f, 1.0f, 0.0f}, 1.0f);
  // A tick of 1 counts as 100 of these 200, so about half of the turn of 1 radian is expected
  // after it.
  BlendBoneControllerRotation(&Layer(), 2, kControllerLocalTurn, target, 200.0f);
  TickBoneControllers(&Layer(), 1.0f);
  Quaternion now;
  ASSERT_TRUE(CurrentBoneControllerRotation(&Layer(), 2, kControllerLocalTurn, &now));
  ExpectNear(QuaternionToRotationVector(now), 0.0f, 0.0f, 0.5f, 1e-3f);   // the slerp's estimate

  ASSERT_TRUE(AddBoneController(&Layer(), 0, kControllerRootAddTranslation));
  // Bone 0 has no offset of its own, so the added 2 is its whole position. The turn still active
  // on bone 2 cannot move a bone above it.
  SetBoneControllerValue(&Layer(), 0, kControllerRootAddTranslation, {0.0f, 0.0f, 2.0f, 0.0f});
  const std::vector<Matrix> built = Build();
  ExpectNear(built[1].GetTranslation(), 0.0f, 0.0f, 2.0f);
}

}  // namespace
