/*
 * Checks one call that deals damage and, when given a strength, also sends the victim a knock-back
 * message and gives the physics client an explosion beside the hit. The fixture records the
 * victim's messages and the client's explosions, and the tests read both after the call. A
 * separate table test covers how a direction and a pitch become the push that offsets the
 * explosion's centre.
 */
#include "game/physics/families/reactions/KnockbackDamage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/events/EventId.h"
#include "engine/core/math/Angles.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/instance/components/health/DamageMessage.h"
#include "game/physics/effects/ExplosionDesc.h"
#include "game/physics/families/reactions/ExplosionDamage.h"
#include "game/physics/multibody/MultibodySystem.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/QuietServices.h"

namespace knockback_damage_test {

using zyn::Vector3;

struct Heard {
  std::vector<zyn::DamageMessage> damage;
  std::vector<zyn::CollideForceMessage> knocks;
};
Heard* g_heard = nullptr;

// Copies the two message types of interest and ignores the rest, along with anything that arrives
// without data or outside a fixture's life.
void Record(zyn::Instance*, uint32_t id, const void* data) {
  if (g_heard == nullptr || data == nullptr) return;
  if (id == zyn::kTakeDamageMessage) g_heard->damage.push_back(*static_cast<const zyn::DamageMessage*>(data));
  if (id == zyn::MakeEventId(zyn::kEventCollideForce))
    g_heard->knocks.push_back(*static_cast<const zyn::CollideForceMessage*>(data));
}

struct Blasts final : ::test::QuietMultibodyClient {
  void ApplyExplosion(const zyn::ExplosionDesc& explosion) override { blasts.push_back(explosion); }
  std::vector<zyn::ExplosionDesc> blasts;
};

class KnockbackDamage : public ::testing::Test {
 protected:
  KnockbackDamage() : use_(zyn::MultibodyClientSlot(), client) { g_heard = &heard; }
  ~KnockbackDamage() override { g_heard = nullptr; }
  Heard heard;
  Blasts client;
  ::test::InstanceWorld world;
  // The rope is added without a handler, so whatever is recorded was sent to the victim.
  zyn::Instance& rope = world.Add(1);
  zyn::Instance& victim = world.Add(2, &Record);

 private:
  // Declared last, so it is destroyed before the client it refers to.
  zyn::ScopedService<zyn::MultibodySystem> use_;
};

// The amount loses its fraction, 12.9 becoming 12, and the subtype 2 is sent as 3. A strength of 0
// suppresses both the knock-back message and the physics explosion.
TEST_F(KnockbackDamage, DamageAloneWithoutStrength) {
  zyn::DealDamageWithKnockback(&rope, victim, {10, 0, 0, 0}, {1, 0, 0, 0}, 12.9f, 5, 2, 7, 0, 0.0f, 0);
  ASSERT_EQ(heard.damage.size(), 1u);
  EXPECT_EQ(heard.damage[0].source, &rope);
  EXPECT_EQ(heard.damage[0].amount, 12.0f);
  EXPECT_EQ(heard.damage[0].kind, 5);  // the damage type
  EXPECT_EQ(heard.damage[0].value, 3);  // subtype + 1
  EXPECT_TRUE(heard.knocks.empty());
  EXPECT_TRUE(client.blasts.empty());
}

// The heading is taken from the reversed direction, while the explosion's centre lies ahead of the
// hit along the direction itself. The description carries no damage, since that has already gone
// out in the message.
TEST_F(KnockbackDamage, StrengthKnocksBackAndPushesAroundTheHit) {
  zyn::DealDamageWithKnockback(&rope, victim, {10, 0, 0, 0}, {1, 0, 0, 0}, 20.0f, 5, 0, 7, 300, 0.0f, 2);
  ASSERT_EQ(heard.knocks.size(), 1u);
  const zyn::CollideForceMessage& knock = heard.knocks[0];
  EXPECT_EQ(knock.source, &rope);
  EXPECT_EQ(knock.strength, 300.0f);
  EXPECT_FLOAT_EQ(knock.heading, zyn::HeadingOf(Vector3{-1, 0, 0, 0}));
  EXPECT_EQ(knock.minusOne, -1);
  EXPECT_EQ(knock.word, 7);
  EXPECT_EQ(knock.kind, 2);
  ASSERT_EQ(client.blasts.size(), 1u);
  const zyn::ExplosionDesc& blast = client.blasts[0];
  EXPECT_FLOAT_EQ(blast.centre.x, 10.0f + zyn::kKnockPushLength);
  EXPECT_EQ(blast.radius, zyn::kKnockPushRadius);
  EXPECT_EQ(blast.impulseAtCentre, 300);
  EXPECT_EQ(blast.damageAtCentre, 0);
  EXPECT_EQ(blast.damageFlag, 0x4);
}

// The push has length 200; positive pitch tilts it down and negative pitch up. Pitches past 90 act
// like 90, as the row for 120 shows. At -89 a small sideways part of about 3.5 must remain, so
// steep angles are not rounded to vertical.
TEST(KnockbackPush, PitchTable) {
  struct Case {
    float pitch;
    Vector3 push;
  };
  // Sine and cosine agree at 45 degrees, so one value of about 141.4 serves both components.
  const float c = 200.0f * std::cos(45.0f * zyn::kRadiansPerDegree);
  const float nearUpAcross = 200.0f * std::cos(89.0f * zyn::kRadiansPerDegree);
  const float nearUpHeight = 200.0f * std::sin(89.0f * zyn::kRadiansPerDegree);
  const Case cases[] = {
      {-90.0f, {0, 0, 200, 0}},  {90.0f, {0, 0, -200, 0}}, {120.0f, {0, 0, -200, 0}},
      {0.0f, {0, 200, 0, 0}},    {45.0f, {0, c, -c, 0}},   {-89.0f, {0, nearUpAcross, nearUpHeight, 0}},
  };
  for (const Case& k : cases) {
    const Vector3 push = zyn::KnockbackPush({0, 1, 0, 0}, k.pitch);
    EXPECT_NEAR(push.x, k.push.x, 1e-3f) << k.pitch;
    EXPECT_NEAR(push.y, k.push.y, 1e-3f) << k.pitch;
    EXPECT_NEAR(push.z, k.push.z, 1e-3f) << k.pitch;
  }
}

}  // namespace knockback_damage_test
