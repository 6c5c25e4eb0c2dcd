/*
 * Checks the effects started on a mover's attach points. An effect hangs on an instance, so the
 * code finds the mover by its key, has a carrier born at the mover's offset plus the point's
 * position, and keeps that carrier in the point for the next start. Starting a whole mover also
 * works out a radius for its points. The scripted movers record births, and the global effect list
 * shows what was really started.
 */
#include "engine/fx/spawn/AttachPointEffects.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/fx/spawn/FXInstance.h"
#include "engine/instance/lifecycle/MoverAttachPoints.h"
#include "tests/engine/fx/spawn/SpawnFixture.h"

namespace zyn::test {
namespace {

constexpr uint32_t kAttachSetId = 7410;
constexpr uint32_t kAttachEffectId = 7411;
constexpr uint32_t kMoverKey = 77;

/// One mover; carriers are born by the test and their births recorded.
class ScriptedMovers final : public MoverAttachPoints {
 public:
  Mover* FindMover(uint32_t key) override { return key == mover.key ? &mover : nullptr; }
  Instance* BirthCarrier(const Mover&, const MoverAttachPoint&, const Vector3& at) override {
    // Recorded before the birth is attempted, so a birth that fails still counts as asked for.
    births.push_back(at);
    return birth != nullptr ? birth(static_cast<uint32_t>(births.size())) : nullptr;
  }

  Mover mover;
  std::vector<Vector3> births;
  Instance* (*birth)(uint32_t) = nullptr;
};

class AttachPointEffectsTest : public SpawnTest {
 protected:
  AttachPointEffectsTest() {
    // The birth callback is a plain function pointer and cannot capture the fixture, so it reaches
    // the running test through this static. The destructor clears it to leave no dangling pointer.
    g_test = this;
    movers_.mover.key = kMoverKey;
    movers_.mover.offset = {100.0f, 0.0f, 0.0f, 0.0f};
    // n is 1 for the first birth, so the carriers are born as 11, 12 and so on, and two births do
    // not share a number.
    movers_.birth = [](uint32_t n) -> Instance* { return &g_test->Born(10 + n); };
    PlaceEffect(kAttachEffectId, {{.frame = 5}}, PlaceSet(kAttachSetId));
    point_.moverKey = kMoverKey;
    point_.position = {1.0f, 2.0f, 3.0f, 0.0f};
  }
  ~AttachPointEffectsTest() override { g_test = nullptr; }

  static uint32_t FXInstancesOn(const Instance* owner) {
    uint32_t count = 0;
    for (EffectInstance* e = GetEffectList(); e != nullptr; e = e->next) count += e->owner == owner ? 1 : 0;
    return count;
  }

  static AttachPointEffectsTest* g_test;
  ScriptedMovers movers_;
  // Declared after movers_ because it is built from it. Members are destroyed in reverse order, so
  // the service is put back while movers_ still exists.
  ScopedService<MoverAttachPoints> useMovers_{MoverAttachPointsSlot(), movers_};
  MoverAttachPoint point_;
};
AttachPointEffectsTest* AttachPointEffectsTest::g_test = nullptr;

TEST_F(AttachPointEffectsTest, NothingWithoutAPointAnIdOrItsMover) {
  StartAttachPointEffect(nullptr, kAttachEffectId, 0, 0);
  StartAttachPointEffect(&point_, 0, 0, 0);
  MoverAttachPoint stray = point_;
  // No mover answers to this key, so the effect has nowhere to start and no birth is asked for.
  stray.moverKey = kMoverKey + 1;
  StartAttachPointEffect(&stray, kAttachEffectId, 0, 0);
  EXPECT_TRUE(movers_.births.empty());
  EXPECT_EQ(GetEffectList(), nullptr);
}

TEST_F(AttachPointEffectsTest, ACarrierIsBornAtThePointOnTheMoverAndKeptWhileItLives) {
  StartAttachPointEffect(&point_, kAttachEffectId, 0, 0);
  ASSERT_EQ(movers_.births.size(), 1u);
  // The mover's offset of 100 is added to the point's x of 1.
  EXPECT_EQ(movers_.births[0].x, 101.0f);
  EXPECT_EQ(movers_.births[0].z, 3.0f);
  Instance* carrier = GetInstance(point_.carrier);
  ASSERT_NE(carrier, nullptr);
  EXPECT_EQ(FXInstancesOn(carrier), 1u);
  StartAttachPointEffect(&point_, kAttachEffectId, 0, 0);
  EXPECT_EQ(movers_.births.size(), 1u);  // reused
  EXPECT_EQ(FXInstancesOn(carrier), 2u);
  // The slot alone does not prove that the carrier is still the same instance. With a serial that
  // no longer matches, the stored carrier counts as gone and a second one is born.
  point_.carrierSerial += 1;  // the slot now holds another birth
  StartAttachPointEffect(&point_, kAttachEffectId, 0, 0);
  EXPECT_EQ(movers_.births.size(), 2u);
}

TEST_F(AttachPointEffectsTest, AFailedBirthStartsNothing) {
  movers_.birth = nullptr;
  StartAttachPointEffect(&point_, kAttachEffectId, 0, 0);
  EXPECT_EQ(movers_.births.size(), 1u);
  EXPECT_EQ(GetEffectList(), nullptr);
}

TEST_F(AttachPointEffectsTest, EveryPointTakesItsFarthestSubPointAsRadiusAndThoseWithAnIdStart) {
  // The first of these lies sqrt(9 + 16) = 5 from the point and the second about 1.73, so the
  // farther one gives the radius.
  const Vector3 near[] = {{3.0f, 4.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 0.0f}};
  const Vector3 far[] = {{2.9f, 0.0f, 0.0f, 0.0f}};
  // The copies hold no carrier yet, as point_ has not been started in this test, so a point that
  // starts needs a birth of its own.
  MoverAttachPoint points[3] = {point_, point_, point_};
  points[0].subPoints = near;
  points[0].subPointCount = 2;
  points[0].effectId = kAttachEffectId;
  points[1].subPoints = far;
  points[1].subPointCount = 1;
  points[1].effectId = 0;
  points[2].effectId = kAttachEffectId;
  movers_.mover.points = points;
  movers_.mover.pointCount = 3;
  StartAttachPointEffects(movers_.mover);
  // The radius is set even for the point without an effect id, and it is cut to a whole number:
  // 2.9 becomes 2. A point without sub-points gets 0.
  EXPECT_EQ(points[0].radius, 5.0f);
  EXPECT_EQ(points[1].radius, 2.0f);  // truncated
  EXPECT_EQ(points[2].radius, 0.0f);
  EXPECT_EQ(movers_.births.size(), 2u);  // the point without an id births none
}

}  // namespace
}  // namespace zyn::test
