// The game's projectile targets and hit rules: projectiles known by their component, the
// marked kind by the celebration shot, health answers, and the game flags a projectile hit
// overrides and records.
#include "game/shell/gameflags/ProjectileTargets.h"

#include <gtest/gtest.h>

#include "engine/physics/PhysicsBody.h"
#include "game/components/projectiles/ProjectileComponentArray.h"
#include "game/components/projectiles/ProjectileImpactParts.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/shell/gameflags/GameFlagComponentVN9.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/RayWorld.h"

namespace projectile_targets_test {

using namespace zyn;

// Sets up an arrow with a rigid body and a projectile component, and a target that has game flags
// but no health component. No fakes are installed, so the tests reach the services through their
// slots.
class ProjectileTargetsTest : public testing::Test {
 protected:
  ProjectileTargetsTest() {
    InstallGameFlagComponents();
    // The component arrays are shared by the whole program, so both are constructed anew before
    // any component is created in them.
    ConstructRigidbodyComponentArray();
    ProjectileComponentArray().Construct("ProjectileComponentArray");
    arrow = &world.Add(1);
    target = &world.Add(2);
    body.Reset(nullptr);
    CreateRigidbodyComponent(*arrow, nullptr)->body = &body;
    projectile = CreateProjectileComponent(*arrow, nullptr);
    CreateGameFlagComponent(*target);
  }
  ~ProjectileTargetsTest() override {
    // This body runs before the members are destroyed, so the arrays are constructed anew while
    // the instances and the body their components refer to still exist.
    SetGameFlagComponentCreator(nullptr);
    ProjectileComponentArray().Construct("ProjectileComponentArray");
    ConstructRigidbodyComponentArray();
  }

  ::test::InstanceWorld world;
  ::test::RayWorld records;  // owns the primitive records
  PhysicsBody body;
  Instance* arrow = nullptr;
  Instance* target = nullptr;
  ProjectileComponent* projectile = nullptr;
};

TEST_F(ProjectileTargetsTest, ProjectilesAreKnownByTheirComponentAndMarkedByACelebrationShot) {
  ProjectileTargets& targets = ProjectileTargetsSlot().Get();
  ASSERT_NE(projectile, nullptr);
  EXPECT_TRUE(targets.IsProjectile(*arrow));
  EXPECT_FALSE(targets.IsProjectile(*target));
  EXPECT_FALSE(targets.IsMarkedProjectile(*arrow));
  // The component alone makes the arrow a projectile. This flag is the only thing changed between
  // the two marked checks.
  projectile->flags |= ProjectileComponent::kCelebrated;
  EXPECT_TRUE(targets.IsMarkedProjectile(*arrow));
  // Without health the key question has an answer of its own, kNoHealth, while the hit question
  // can only say false.
  EXPECT_EQ(targets.HealthAcceptsKey(*target, 3), KeyAnswer::kNoHealth);
  EXPECT_FALSE(targets.HealthAcceptsHit(*target, {3, 4}));
  EXPECT_FALSE(targets.SimulateHit(*target, *arrow, {3, 4}).lethal) << "no health to simulate on";
}

TEST_F(ProjectileTargetsTest, TheHitRulesReadAndRecordTheTargetsGameFlags) {
  ProjectileHitRules& rules = ProjectileHitRulesSlot().Get();
  const CollisionPrimRef* primitive = records.Primitive(kPrimBox, {.group = 3, .subGroup = 4});
  EXPECT_EQ(rules.ResponseOverride(*target, *arrow, primitive), -1) << "no rules: no override";
  EXPECT_TRUE(rules.PinAllowed(*target, primitive)) << "key rules off";
  EXPECT_FALSE(rules.HealthAccepts(*target, primitive));
  rules.RecordDamage(*target, *arrow, primitive, 0);
  // The second record replaces the 0 from the first, so the field holds the latest damage and not
  // the first.
  rules.RecordDamage(*target, *arrow, primitive, 37);
  const auto* flags = static_cast<const GameFlagComponent_VN9*>(target->gameFlags);
  EXPECT_EQ(flags->lastProjectileDamage, 37);
  // With no rules attached the location is the no-rule value, not the primitive's group 3.
  EXPECT_EQ(flags->lastProjectileLocation, GameFlagComponent_VN9::kNoRuleValue2);
}

}  // namespace projectile_targets_test
