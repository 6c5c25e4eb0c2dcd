// The weapon aim's query (ranges, the bent aim from the weapon's second origin), the shot
// test's surfaces, and the classification of misses, surfaces, parts and the reticle.
#include <gtest/gtest.h>

#include "engine/core/statics/Service.h"
#include "game/player/aim/WeaponAim.h"
#include "tests/game/player/aim/AimWorldFake.h"

namespace test_player {
namespace weapon_aim_query_test {

using zyn::AimClass;
using zyn::AimResult;

// Drives a WeaponAim against a faked world: a test sets weapon, tuning and hit facts, calls the
// query or a classifier, then reads the returned result, the class flags or the rays the fake
// recorded. A query for element -1 goes out on the tuned aim element 3, and the shot test adds a
// second ray on element 4. The classifiers build on that query's answer, so the fake's results for
// those elements must be in place before the call. Both the aim and the fake keep state between
// calls, which is why loops clear the recorded rays before reading them by index.
class WeaponAimQueryTest : public testing::Test {
 protected:
  WeaponAimQueryTest() {
    hero.flags = zyn::Instance::kPlayerFlag;
    world.Live(hero, 1);
    world.Live(enemy, 2);
    world.tuning.aimRange = 5000.0f;
    world.tuning.aimElement = 3;
    world.tuning.shotElement = 4;
    world.view.position = {0.0f, 0.0f, 10.0f, 1.0f};
    world.view.forward = {0.0f, 1.0f, 0.0f, 0.0f};
    world.results[0] = {};
    world.results[3] = {};
    world.results[4] = {};
    // The two origins differ only in x, 1 against 2, while the view sits at 0, so a ray's start.x
    // tells which point it left from.
    world.weapon.origin = {1.0f, 0.0f, 10.0f, 1.0f};
    world.weapon.secondOrigin = {2.0f, 0.0f, 10.0f, 1.0f};
  }

  /// A hit on the enemy at distance 50 along the view.
  AimResult Hit(int32_t kind) const {
    // The end point lies far past the hit point, 5000 against 50. Code that reads the wrong one
    // gives a clearly different length or falloff.
    AimResult result;
    result.hit = 1;
    result.hitKind = kind;
    result.origin = world.view.position;
    result.hitPoint = {0.0f, 50.0f, 10.0f, 1.0f};
    result.endPoint = {0.0f, 5000.0f, 10.0f, 1.0f};
    result.distance = 50.0f;
    result.hitInstance = enemy.handle;
    return result;
  }

  // Order matters here: the fake must exist before the service that refers to it, and hero before
  // the aim that takes its address. Destruction runs backwards, so the slot is released while the
  // fake is still alive.
  AimWorldFake world;
  zyn::ScopedService<zyn::AimWorld> use{zyn::AimWorldSlot(), world};
  zyn::Instance hero;
  zyn::Instance enemy;
  zyn::WeaponAim aim{&hero};
};

TEST_F(WeaponAimQueryTest, RangesByWeaponAndProjectileRecord) {
  struct Case {
    bool armed;
    bool projectile;
    int32_t kind;
    float requested;
    float expected;
  };
  // An armed aim starts from the weapon's range: 200 without a projectile record, 900 with a
  // record of kind 2, and the tuned 5000 with kind 1. A request can only shorten it, so 300
  // against 900 gives 300 and 1000 against 900 stays 900. The value -1 requests nothing.
  const Case cases[] = {
      {false, false, 0, -1.0f, 5000.0f},  // the object data's range
      {false, false, 0, 100.0f, 5000.0f}, // a request needs a weapon
      {true, false, 0, -1.0f, 200.0f},    // no projectile record
      {true, true, 2, -1.0f, 900.0f},     // a ranged record
      {true, true, 1, -1.0f, 5000.0f},    // another kind keeps the aim range
      {true, true, 2, 300.0f, 300.0f},    // a shorter request
      {true, true, 2, 1000.0f, 900.0f},   // a longer one does not
  };
  for (const Case& c : cases) {
    world.armed = c.armed;
    world.weapon.hasProjectile = c.projectile;
    world.weapon.projectileKind = c.kind;
    world.weapon.projectileRange = 900.0f;
    world.rays.clear();
    ASSERT_NE(aim.QueryAim(-1, c.requested), nullptr);
    ASSERT_EQ(world.rays.size(), 1u);
    EXPECT_EQ(world.rays[0].element, 3);
    EXPECT_EQ(world.rays[0].length, c.expected) << c.armed << c.projectile << c.kind << c.requested;
    EXPECT_EQ(world.rays[0].start.x, c.armed ? 1.0f : 0.0f) << "a weapon aims from its origin";
  }
  world.hasView = false;
  EXPECT_EQ(aim.QueryAim(-1, -1.0f), nullptr) << "no camera";
  // The camera comes back first, so the null answer that follows is due to the element alone.
  world.hasView = true;
  EXPECT_EQ(aim.QueryAim(7, -1.0f), nullptr) << "an invalid element";
}

TEST_F(WeaponAimQueryTest, TheBentAimFollowsTheFirstHitUnlessItLiesBehindTheView) {
  world.armed = true;
  world.weapon.aimFromOrigin = 1;
  AimResult first;
  first.hit = 1;
  first.hitPoint = {1.0f, 300.0f, 10.0f, 1.0f};
  // Queued results answer before the per-element ones, so this hit goes to the first query. It is
  // set again ahead of each later call.
  world.queued = {first};
  aim.QueryAim(-1, -1.0f);
  ASSERT_EQ(world.rays.size(), 2u);
  EXPECT_EQ(world.rays[0].start.x, 2.0f) << "the first query starts at the second origin";
  EXPECT_FALSE(world.rays[0].forced);
  EXPECT_TRUE(world.rays[1].forced);
  // The first hit is 300 from the weapon's origin (1, 0, 10), and the second ray reaches 10 past
  // it. Measured from the view at x = 0 the length would be about 310.0017, outside the tolerance.
  EXPECT_NEAR(world.rays[1].length, 310.0f, 1e-3f);
  EXPECT_NEAR(world.rays[1].direction.y, 1.0f, 1e-6f);

  // With the view facing +y, a hit at y = -300 has a negative forward part, so the second ray is
  // not turned toward it and keeps the armed range of 200.
  first.hitPoint = {1.0f, -300.0f, 10.0f, 1.0f};  // behind the view
  world.queued = {first};
  world.rays.clear();
  aim.QueryAim(-1, -1.0f);
  ASSERT_EQ(world.rays.size(), 2u);
  EXPECT_EQ(world.rays[1].length, 200.0f) << "the view's ray and range stay";
  EXPECT_EQ(world.rays[1].direction.y, 1.0f);

  // With the check failing no second ray is cast, and the first hit is returned even though it
  // lies behind the view.
  world.elementCheck = false;
  world.queued = {first};
  world.rays.clear();
  const AimResult* answer = aim.QueryAim(-1, -1.0f);
  EXPECT_EQ(world.rays.size(), 1u) << "a failed check answers the first query";
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer->hitPoint.y, -300.0f);
}

TEST_F(WeaponAimQueryTest, AMissLeavesTheClassEmpty) {
  AimClass out;
  // Filled with ones beforehand, so the zero below shows that Classify resets the flags on a miss
  // instead of adding to old ones.
  out.flags = 0xFF;
  aim.Classify(&out, -1);
  EXPECT_EQ(out.flags, 0);
  EXPECT_EQ(out.primitiveKind, -1);
  EXPECT_EQ(out.surface, -1);
  EXPECT_EQ(out.group, -1);
  EXPECT_EQ(out.scale, 1.0f);
}

TEST_F(WeaponAimQueryTest, HitsAreClassifiedBySurfaceAllianceAndState) {
  struct Case {
    int32_t kind;
    zyn::AimHitFacts facts;
    uint8_t flags;
    int32_t group;
  };
  zyn::AimHitFacts enemyPart;
  enemyPart.live = true;
  enemyPart.hasPrimitive = true;
  enemyPart.group = 1;
  enemyPart.primitiveKind = 5;
  // Copied from the enemy part, so the friendly and not-hittable facts are what change the flags;
  // the reticle mark goes away with them.
  zyn::AimHitFacts deadFriend = enemyPart;
  deadFriend.friendly = true;
  deadFriend.notHittable = true;
  deadFriend.group = 3;
  zyn::AimHitFacts specialWall;
  specialWall.specialSurface = true;
  // Left at its defaults, so the part's instance is not live: the hit then sets no flag and the
  // group stays -1.
  zyn::AimHitFacts gone;
  const Case cases[] = {
      {AimResult::kHitPrimitive, {}, AimClass::kSurfaceHit, -1},
      {AimResult::kHitPrimitive, specialWall, AimClass::kSurfaceHit | AimClass::kSpecialSurface, -1},
      {AimResult::kHitPart, enemyPart, AimClass::kNotFriendly | AimClass::kReticleMark, 1},
      {AimResult::kHitPart, deadFriend, AimClass::kFriendly | AimClass::kNotHittable, 3},
      {AimResult::kHitPart, gone, 0, -1},
  };
  for (const Case& c : cases) {
    world.results[3] = Hit(c.kind);
    world.hit = c.facts;
    AimClass out;
    aim.Classify(&out, -1);
    EXPECT_EQ(out.flags, c.flags) << c.kind;
    EXPECT_EQ(out.group, c.group);
  }
}

TEST_F(WeaponAimQueryTest, TheShotTestReadsTheSurfaceAtTheHitDistance) {
  world.armed = true;
  world.weapon.hasLoadout = true;
  world.weapon.shootable = true;
  // The aim element hits the enemy's part at 50, which sets the length of the second ray; element
  // 4 then supplies the hit whose surface is judged.
  world.results[3] = Hit(AimResult::kHitPart);
  world.results[4] = Hit(AimResult::kHitPrimitive);
  struct Case {
    zyn::AimSurfaceFacts surface;
    bool clear;
  };
  // With a surface found, a second value of 0 or 7 blocks the shot, while 1 and 2 let it through.
  // Bit 25 in the last value opens the 7 case, and a third value of -1 opens the 0 case. No
  // surface at all also counts as clear.
  const Case cases[] = {
      {{false, 0, 0, 0}, true},
      {{true, 0, 4, 0}, false},
      {{true, 1, 4, 0}, true},
      {{true, 2, 4, 0}, true},
      {{true, 7, 4, 0}, false},
      {{true, 7, 4, 1u << 25}, true},
      {{true, 0, -1, 0}, true},
  };
  for (const Case& c : cases) {
    world.surface = c.surface;
    world.rays.clear();
    AimClass out;
    aim.Classify(&out, -1);
    EXPECT_EQ((out.flags & AimClass::kShotClear) != 0, c.clear) << c.surface.kind << " " << c.surface.index;
    ASSERT_EQ(world.rays.size(), 2u);
    EXPECT_EQ(world.rays[1].element, 4);
    EXPECT_NEAR(world.rays[1].length, 50.0f, 1e-4f) << "the second query spans the hit distance";
  }
  // The last row's surface is still set and gave a clear shot, so the flag can only be missing
  // because of the weapon.
  world.weapon.shootable = false;
  AimClass out;
  aim.Classify(&out, -1);
  EXPECT_EQ(out.flags & AimClass::kShotClear, 0);
}

TEST_F(WeaponAimQueryTest, TheReticleNarrowsSpecialShotsAndTheMark) {
  world.armed = true;
  // Filled by position, so the values depend on the member order: 900 is the projectile's range
  // and 40 its reach.
  world.weapon = {{}, {}, true, 2, 900.0f, 40.0f, 0, true, true, true, true};
  world.results[0] = Hit(AimResult::kHitPrimitive);
  world.results[3] = Hit(AimResult::kHitPrimitive);
  world.hit.specialSurface = true;
  AimClass out;
  aim.ClassifyForReticle(&out, -1);
  EXPECT_EQ(out.flags & AimClass::kSpecialSurface, 0) << "the reach 40 falls short of 50";
  // The hit is at 50, so a reach of 60 now covers it and the special surface survives the
  // narrowing.
  world.weapon.projectileReach = 60.0f;
  aim.ClassifyForReticle(&out, -1);
  EXPECT_NE(out.flags & AimClass::kSpecialSurface, 0);
  world.shotTrait = false;
  // No surface found is a clear case in the shot test, which leaves the trait as the reason the
  // flag is absent.
  world.surface = {false, 0, 0, 0};
  aim.ClassifyForReticle(&out, -1);
  EXPECT_EQ(out.flags & AimClass::kShotClear, 0) << "without the trait";

  world.results[3] = Hit(AimResult::kHitPart);
  // Cleared first so the special surface does not carry over into the part hit; the facts set next
  // are those of a markable enemy.
  world.hit = {};
  world.hit.live = true;
  world.hit.hasPrimitive = true;
  world.hit.group = 1;
  aim.ClassifyForReticle(&out, -1);
  EXPECT_NE(out.flags & AimClass::kReticleMark, 0);
  world.marked = false;
  aim.ClassifyForReticle(&out, -1);
  EXPECT_EQ(out.flags & AimClass::kReticleMark, 0) << "the HUD's mark test decides";
}

TEST_F(WeaponAimQueryTest, OnlineTheClassCarriesTheFalloff) {
  world.offline = false;
  world.tuning.falloffSwitch = 1;
  world.tuning.falloffNear = 10.0f;
  world.tuning.falloffFactor = 30.0f;
  world.tuning.falloffMinimum = 0.4f;
  world.results[3] = Hit(AimResult::kHitPrimitive);
  AimClass out;
  // The end point is 5000 away, and its square far exceeds 30 x 10 = 300, so the scale drops to
  // the minimum 0.4. The player flag set in the fixture is needed too, as others get no falloff.
  aim.Classify(&out, -1);
  EXPECT_FLOAT_EQ(out.scale, 0.4f) << "the end point lies far beyond k x n";
}

}  // namespace weapon_aim_query_test
}  // namespace test_player
