// The shortcuts to the multibody client and the game's collision world: the push passed on
// as given, the push down and its refusals, and the ray record's cast.
#include "game/physics/multibody/MultibodyShortcuts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/statics/Service.h"
#include "game/physics/multibody/MultibodySystem.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/QuietServices.h"
#include "tests/support/RayWorld.h"

namespace {

using zyn::Vector3;

/// Notes every physics push and answers `result`.
class PushRecordingClient final : public ::test::QuietMultibodyClient {
 public:
  // The point is kept as the address that was handed in, so a test can check that the pointer
  // itself was passed on. The three vectors are copies and stay readable after the temporaries of
  // the call are gone.
  struct Push {
    uint32_t word;
    zyn::Instance* target;
    zyn::Instance* source;
    const Vector3* point;
    Vector3 impulse, force, torque;
  };
  uintptr_t SendPhysicsPush(uint32_t word, zyn::Instance* target, zyn::Instance* source, const Vector3* point,
                            const Vector3& impulse, const Vector3& force, const Vector3& torque) override {
    pushes.push_back({word, target, source, point, impulse, force, torque});
    return result;
  }
  std::vector<Push> pushes;
  // Returned from each push, so a test can tell that a shortcut hands the client's own answer
  // back.
  uintptr_t result = 0x51;
};

// Compares exactly, without a tolerance, because the values checked here should arrive with no
// rounding; w has to be 0 too.
void ExpectVector(const Vector3& v, float x, float y, float z) {
  EXPECT_EQ(v.x, x);
  EXPECT_EQ(v.y, y);
  EXPECT_EQ(v.z, z);
  EXPECT_EQ(v.w, 0.0f);
}

class MultibodyShortcutsTest : public ::testing::Test {
 protected:
  ::test::InstanceWorld instances;
  PushRecordingClient client;
  // Declared after client because members are initialised in declaration order and this one binds
  // a reference to it.
  zyn::ScopedService<zyn::MultibodySystem> useClient{zyn::MultibodyClientSlot(), client};
};

TEST_F(MultibodyShortcutsTest, TheQueryPassesItsSevenWordsOnAndAnswersTheClientsResult) {
  zyn::Instance& a = instances.Add(1);
  zyn::Instance& b = instances.Add(2);
  const Vector3 point{1, 2, 3, 0};
  EXPECT_EQ(zyn::MultibodyQuery(9, &a, &b, &point, {4, 0, 0, 0}, {0, 5, 0, 0}, {0, 0, 6, 0}), 0x51u);
  ASSERT_EQ(client.pushes.size(), 1u);
  const PushRecordingClient::Push& push = client.pushes[0];
  EXPECT_EQ(push.word, 9u);
  EXPECT_EQ(push.target, &a);
  EXPECT_EQ(push.source, &b);
  EXPECT_EQ(push.point, &point);
  ExpectVector(push.impulse, 4, 0, 0);
  ExpectVector(push.force, 0, 5, 0);
  ExpectVector(push.torque, 0, 0, 6);
}

TEST_F(MultibodyShortcutsTest, PushDownPushesTheTargetFromTheInstanceOnlyForAPositiveAmount) {
  zyn::Instance& player = instances.Add(1);
  zyn::Instance& crate = instances.Add(2);
  const Vector3 at{0, 0, 1, 0};
  // NaN is in the list because each ordered comparison with it is false: a test for "amount <= 0"
  // would let it through, while one for "not amount > 0" refuses it.
  for (float refused : {0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN()}) {
    zyn::PushDown(7, &player, &crate, refused, &at);
  }
  EXPECT_TRUE(client.pushes.empty());

  zyn::PushDown(7, &player, &crate, 2.5f, &at);
  ASSERT_EQ(client.pushes.size(), 1u);
  const PushRecordingClient::Push& push = client.pushes[0];
  EXPECT_EQ(push.word, 7u);
  EXPECT_EQ(push.target, &crate) << "the target first, as the client's push takes it";
  EXPECT_EQ(push.source, &player);
  EXPECT_EQ(push.point, &at);
  ExpectVector(push.impulse, 0, 0, 0);
  // The amount becomes a force straight down: 2.5 gives z = -2.5, with no impulse and no torque.
  ExpectVector(push.force, 0, 0, -2.5f);
  ExpectVector(push.torque, 0, 0, 0);
}

TEST_F(MultibodyShortcutsTest, TheRayGoesFromTheSecondVectorToTheFirstAndStopsWhereItHits) {
  ::test::RayWorld rays;  // a floor at z = 0
  zyn::Instance& crate = instances.Add(2);
  rays.AddBox({10, 0, 5, 0}, {1, 1, 1, 0}, &crate);
  rays.Settle();

  // The first vector is the end and the second the start, so this ray falls from z = 5 towards z =
  // -5. The floor stops it: the cast answers false and end is overwritten with the hit at z = 0.
  zyn::WorldRayRecord down{{0, 0, -5, 0}, {0, 0, 5, 0}};
  EXPECT_FALSE(zyn::RayCastWorld(nullptr, down));
  EXPECT_NEAR(down.end.z, 0.0f, 1e-4f);

  zyn::WorldRayRecord across{{20, 0, 5, 0}, {0, 0, 5, 0}};
  EXPECT_FALSE(zyn::RayCastWorld(nullptr, across));
  // The box reaches from x = 9 to x = 11, and a ray starting at x = 0 meets the near face. A ray
  // cast the other way would stop at 11.
  EXPECT_NEAR(across.end.x, 9.0f, 1e-4f);

  // The cast before this one moved end to the hit, so the record is filled again.
  across = {{20, 0, 5, 0}, {0, 0, 5, 0}};
  EXPECT_TRUE(zyn::RayCastWorld(&crate, across)) << "the instance's own shapes are passed through";
  ExpectVector(across.end, 20, 0, 5);

  // At z = 9 the ray clears the top of the box at z = 6, so the cast answers true and end keeps
  // its value.
  zyn::WorldRayRecord above{{20, 0, 9, 0}, {0, 0, 9, 0}};
  EXPECT_TRUE(zyn::RayCastWorld(nullptr, above));
  ExpectVector(above.end, 20, 0, 9);
}

}  // namespace
