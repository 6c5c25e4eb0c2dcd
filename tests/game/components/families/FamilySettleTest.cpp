// Settling a family object after the physics step: how deep the probe reaches, which objects
// are left alone, and when the segment matrices follow a move.
#include <gtest/gtest.h>

#include <vector>

#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/Instance.h"
#include "engine/instance/objects/ObjectRegistry.h"
#include "game/components/families/FamilyGround.h"
#include "game/components/families/FamilySettle.h"
#include "game/components/families/ObjectFamilyRegistration.h"
#include "tests/game/components/families/FamilyFixtures.h"

namespace zyn {
namespace family_settle_test {

// A ground that logs its probes, moves the probed instance by `move` and answers `result`; the
// motion is served for one instance only.
class ScriptedGround final : public FamilyGround {
 public:
  struct Probe {
    Instance* instance;
    float reach;
    uint32_t flags;
    float slopeLimit;
  };
  // The arguments are logged before the instance moves. The move is written straight into the
  // position and not reported, so the caller has to compare the position before and after to learn
  // the displacement.
  uint32_t ProbeGround(Instance& instance, float reach, uint32_t flags, float slopeLimit) override {
    probes.push_back({&instance, reach, flags, slopeLimit});
    instance.position += move;
    return result;
  }
  // On failure the two outputs stay untouched, so a caller may read them only after true. With
  // moving left null no instance has any motion.
  bool FindMotion(Instance& instance, Vector3& velocity, Vector3& acceleration) override {
    if (&instance != moving) return false;
    velocity = motionVelocity;
    acceleration = motionAcceleration;
    return true;
  }
  // Only logs the request. What the tests check is whether a shift is asked for and with which
  // displacement.
  void ShiftSegmentMatrices(Instance& instance, const Vector3& displacement) override {
    shifts.push_back({&instance, displacement});
  }
  struct Shift {
    Instance* instance;
    Vector3 displacement;
  };

  Vector3 move = {};
  uint32_t result = 0;
  Instance* moving = nullptr;
  Vector3 motionVelocity = {};
  Vector3 motionAcceleration = {};
  std::vector<Probe> probes;
  std::vector<Shift> shifts;
};

class FamilySettleTest : public testing::Test {
 protected:
  void SetUp() override {
    // Both tables are shared by the whole program and must be fresh before AddSettling creates a
    // component in them. TearDown rebuilds them so nothing is left for the next test.
    TransformComponentTable().Construct("TransformComponentArray");
    HierarchyComponentTable().Construct("HierarchyComponentArray");
    crate_ = &AddSettling(10);
  }
  void TearDown() override {
    TransformComponentTable().Construct("TransformComponentArray");
    HierarchyComponentTable().Construct("HierarchyComponentArray");
  }
  // Builds an instance that can settle: the transform component is required, as an object without
  // one is left alone. Equal current and previous positions make the frame's fall 0, so a test
  // sees only the fall it adds itself.
  Instance& AddSettling(uint32_t uniqueId) {
    Instance& instance = scene_.AddFamilyInstance(uniqueId);
    TransformComponent::Create(instance)->AllocateMatrices(1, false);
    instance.position = {0, 0, 500, 0};
    instance.previousPosition = instance.position;
    return instance;
  }

  ::test::FamilyScene scene_;
  ScriptedGround ground_;
  ScopedService<FamilyGround> useGround_{FamilyGroundSlot(), ground_};
  Instance* crate_ = nullptr;
};

TEST_F(FamilySettleTest, ProbesWithTheSharedModeAndSlopeLimitAndReachesAtLeast160) {
  SettleOnGround(*crate_);
  ASSERT_EQ(ground_.probes.size(), 1u);
  EXPECT_EQ(ground_.probes[0].instance, crate_);
  EXPECT_EQ(ground_.probes[0].flags, 3u);
  // 0.70703125 is 181/256, which a float holds exactly, so plain equality is enough.
  EXPECT_EQ(ground_.probes[0].slopeLimit, 0.70703125f);
  EXPECT_EQ(ground_.probes[0].reach, 160.0f) << "a resting object still looks 160 units down";
}

// The reach is the largest of three values: 160, the fall since the previous position, and the
// predicted fall 64 + t * (speed + t * acceleration), taking the downward amounts as positive and
// t as the frame time.
TEST_F(FamilySettleTest, ReachFollowsTheFrameFallOrThePredictedFallWhicheverIsLarger) {
  struct Case {
    const char* name;
    float fallThisFrame;  // previous z - current z
    bool hasMotion;
    float velocityZ;
    float accelerationZ;
    float frameTime;
    float reach;
  };
  // Worked through: slow motion predicts 64 + 20 = 84, so the minimum of 160 holds. Fast motion
  // gives 64 + 150 + 10 = 224. Half frames give 64 + 0.5 * (400 + 20) = 274. In the last row the
  // prediction is 64 + 150 = 214, and the real fall of 500 wins.
  const Case cases[] = {
      {"rising object", -50.0f, false, 0, 0, 1.0f, 160.0f},
      {"fast fall", 300.0f, false, 0, 0, 1.0f, 300.0f},
      {"slow motion", 0.0f, true, -20.0f, 0.0f, 1.0f, 160.0f},
      {"fast motion", 0.0f, true, -150.0f, -10.0f, 1.0f, 64.0f + 150.0f + 10.0f},
      {"motion at half frames", 0.0f, true, -400.0f, -40.0f, 0.5f, 64.0f + 0.5f * (400.0f + 0.5f * 40.0f)},
      {"fall beats motion", 500.0f, true, -150.0f, 0.0f, 1.0f, 500.0f},
  };
  for (const Case& c : cases) {
    // Only the previous position changes. A positive fall puts it above the current one, and a
    // negative fall makes the object a rising one.
    crate_->previousPosition.z = crate_->position.z + c.fallThisFrame;
    ground_.moving = c.hasMotion ? crate_ : nullptr;
    ground_.motionVelocity = {0, 0, c.velocityZ, 0};
    ground_.motionAcceleration = {0, 0, c.accelerationZ, 0};
    scene_.shell.frameTime = c.frameTime;
    EXPECT_FLOAT_EQ(SettleReach(*crate_), c.reach) << c.name;
  }
}

TEST_F(FamilySettleTest, TheLinkedInstancesMotionPredictsTheFallWhileItLives) {
  Instance& carrier = AddSettling(77);
  // The link is a unique id rather than a pointer, so it has to be looked up each time and may
  // name nobody.
  HierarchyComponent::Create(*crate_)->linkedPlacementId = 77;
  // Motion is served for the carrier alone. The 264 below, 64 + 200, can thus come only through
  // the link, and once the link names nobody the crate's own lookup finds no motion and the
  // minimum of 160 returns.
  ground_.moving = &carrier;
  ground_.motionVelocity = {0, 0, -200.0f, 0};
  EXPECT_FLOAT_EQ(SettleReach(*crate_), 264.0f) << "the carrier's motion, not the crate's";
  HierarchyComponent::Of(crate_)->linkedPlacementId = 78;
  EXPECT_FLOAT_EQ(SettleReach(*crate_), 160.0f) << "a link to nobody falls back on the crate itself";
}

// Three separate reasons stop the probe: the do-not-settle flag, a missing transform component,
// and being attached to a parent. Each is tried on its own instance, and the shared log must stay
// empty through all of them.
TEST_F(FamilySettleTest, LeavesAloneWhatMustNotSettle) {
  ::test::FamilyScene::State(*crate_).stateFlags |= FamilyState::kDoNotSettle;
  SettleOnGround(*crate_);
  Instance& loose = scene_.AddFamilyInstance(11);  // no transform
  SettleOnGround(loose);
  Instance& held = AddSettling(12);
  Instance& holder = AddSettling(13);
  held.parent = &holder;
  held.flags |= Instance::kAttached;
  SettleOnGround(held);
  EXPECT_TRUE(ground_.probes.empty());
  // The parent pointer stays set; only the flag is cleared, which shows that the flag is needed to
  // hold the object.
  held.flags &= ~Instance::kAttached;
  SettleOnGround(held);
  EXPECT_EQ(ground_.probes.size(), 1u) << "a parent word without the attached flag does not hold it";
}

TEST_F(FamilySettleTest, SegmentMatricesFollowAMoveUnlessACarrierRideMovedThem) {
  SettleOnGround(*crate_);
  EXPECT_TRUE(ground_.shifts.empty()) << "nothing moved";
  // Each probe from here on lowers the crate by 12.5, so the first takes it from z 500 to 487.5
  // and the shift must carry exactly that difference.
  ground_.move = {0, 0, -12.5f, 0};
  SettleOnGround(*crate_);
  ASSERT_EQ(ground_.shifts.size(), 1u);
  EXPECT_EQ(ground_.shifts[0].instance, crate_);
  EXPECT_EQ(ground_.shifts[0].displacement.z, -12.5f);
  EXPECT_EQ(ground_.shifts[0].displacement.x, 0.0f);
  // The ride bit comes with another bit set, so it has to be tested as a bit and not by comparing
  // the whole result. The ground still moves the crate on this call, which means the missing shift
  // is due to the bit and not to a lack of movement.
  ground_.result = kSettleCarrierRide | 0x1;
  SettleOnGround(*crate_);
  EXPECT_EQ(ground_.shifts.size(), 1u) << "the ride refreshed the matrices itself";
}

TEST_F(FamilySettleTest, WithoutAGroundNothingMoves) {
  LeastFamilyGround least;
  // Takes the slot over from the fixture's ground for the rest of this test, which is why ground_
  // must log nothing.
  ScopedService<FamilyGround> none{FamilyGroundSlot(), least};
  const Vector3 before = crate_->position;
  SettleOnGround(*crate_);
  EXPECT_EQ(crate_->position.z, before.z);
  EXPECT_TRUE(ground_.shifts.empty());
}

}  // namespace family_settle_test
}  // namespace zyn
