// A projectile object's impact: the changes each pair of impact kinds makes on an object and on
// the world, its damage messages (once, or on every impact), the blast in place of the direct
// damage, player characters it passes or dies on, and a part that takes the hit for its parent.
#include <gtest/gtest.h>

#include <vector>

#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "engine/instance/Instance.h"
#include "engine/instance/components/health/DamageMessage.h"
#include "engine/physics/PhysicsBody.h"
#include "game/components/projectiles/ProjectileObjectImpact.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/families/projectiles/ProjectileHitFilters.h"
#include "tests/support/InstanceFixtures.h"

namespace projectile_object_impact_test {

using Step = zyn::ProjectileObjectStep;
using Steps = std::vector<Step>;

// The impact code takes its inputs from these fields and reports back through steps and
// explosions, so a test sets up a case by assigning fields and checks the order of the changes
// without real projectile components behind them.
struct RecordingParts final : zyn::ProjectileObjectParts {
  const zyn::ThrownObjectFamilyData* Data(zyn::Instance&) override { return &data; }
  zyn::ProjectileObjectDamage Damage(zyn::Instance&) override { return damage; }
  zyn::Instance* Launcher(zyn::Instance&) override { return launcher; }
  bool PlayerBlocksProjectiles(zyn::Instance&) override { return blocks; }
  void Explode(zyn::Instance&) override { ++explosions; }
  void Apply(zyn::Instance&, Step step, zyn::Instance*) override {
    steps.push_back(step);
    // The one step that is carried out as well as recorded. Without it the amount would stay at 10
    // and a second impact would send its damage again. The other steps leave only their record, so
    // a body's velocity, for example, stays as the test set it.
    if (step == Step::kClearDamage) damage.amount = 0.0f;
  }

  zyn::ThrownObjectFamilyData data = {};
  zyn::ProjectileObjectDamage damage = {};
  zyn::Instance* launcher = nullptr;
  bool blocks = false;
  int explosions = 0;
  Steps steps;
};

// Messages each instance received, by id.
std::vector<uint32_t> g_received;
// The receiver is dropped: the list gives the ids in order of arrival across all instances with
// this handler. A test that must know who was hit installs its own handler.
void Receive(zyn::Instance*, uint32_t id, const void*) { g_received.push_back(id); }

class ProjectileObjectImpactTest : public testing::Test {
 protected:
  ProjectileObjectImpactTest() {
    // The component array is global and outlives the fixture, so it is set up afresh before a test
    // and again after it. Components made for one test's arrow must not be found by the next.
    zyn::ConstructRigidbodyComponentArray();
    g_received.clear();
  }
  ~ProjectileObjectImpactTest() override { zyn::ConstructRigidbodyComponentArray(); }

  ::test::InstanceWorld world;
  RecordingParts parts;
  // Declared after parts, so it is destroyed first and the slot lets go of the fake while the fake
  // still exists. Keep this order.
  zyn::ScopedService<zyn::ProjectileObjectParts> use{zyn::ProjectileObjectPartsSlot(), parts};
  // Added without a message handler, unlike the crate, so g_received holds nothing that was sent
  // to the arrow itself.
  zyn::Instance& arrow = world.Add(1);
  zyn::Instance& crate = world.Add(2, &Receive);
};

TEST_F(ProjectileObjectImpactTest, ImpactKindsOnAnObject) {
  struct Case {
    int32_t kind;
    Steps changes;  // between the hit mark and the homing's end
  };
  // The last two rows use numbers outside the named kinds: an unknown kind behaves like a ricochet
  // and does not fall through to nothing.
  const Case cases[] = {
      {zyn::ProjectileImpactKind::kNothing, {}},
      {zyn::ProjectileImpactKind::kRicochet, {Step::kPendingStuck}},
      {zyn::ProjectileImpactKind::kHalt, {Step::kZeroMotionVelocity}},
      {zyn::ProjectileImpactKind::kStick, {Step::kStickTo, Step::kStopped, Step::kFinish}},
      {zyn::ProjectileImpactKind::kStickAndKill, {Step::kStickTo, Step::kStopped, Step::kKill, Step::kFinish}},
      {zyn::ProjectileImpactKind::kKill, {Step::kKill}},
      {zyn::ProjectileImpactKind::kStopInPlace, {Step::kPendingStoppedInPlace}},
      {7, {Step::kPendingStuck}},
      {42, {Step::kPendingStuck}},
  };
  for (const Case& c : cases) {
    parts.data.kind = c.kind;
    parts.steps.clear();
    zyn::ProjectileImpact(arrow, &crate);
    // The fixed steps wrap the row's own. For kStick the full list is kMarkHit, kStickTo,
    // kStopped, kFinish, kClearHoming, kClearDamage, and the comparison fails on a changed order
    // as well as on a missing step.
    Steps expected = {Step::kMarkHit};
    expected.insert(expected.end(), c.changes.begin(), c.changes.end());
    expected.push_back(Step::kClearHoming);
    expected.push_back(Step::kClearDamage);
    EXPECT_EQ(parts.steps, expected) << c.kind;
  }
}

TEST_F(ProjectileObjectImpactTest, ImpactKindsOnTheWorld) {
  struct Case {
    int32_t worldKind;
    int32_t objectKind;
    bool asleep;
    Steps changes;
  };
  zyn::PhysicsBody body;
  body.Reset(nullptr);
  // Whether the arrow is at rest is read from its body, so this test needs a rigidbody component.
  // The test on objects does without one.
  zyn::CreateRigidbodyComponent(arrow, nullptr)->body = &body;
  // Sleep matters only to some kinds: kNothing lands only when asleep, while kHalt lands even when
  // awake. Sticking to the world has no kStickTo, as there is no instance to hold on to; the
  // body's velocity is zeroed instead. An object kind of kKill adds a kill to kNothing but not to
  // kStick.
  const Case cases[] = {
      {zyn::ProjectileImpactKind::kNothing, 0, false, {}},
      {zyn::ProjectileImpactKind::kNothing, 0, true, {Step::kLand}},  // a body at rest lands
      {zyn::ProjectileImpactKind::kRicochet, 0, true, {Step::kLand}},
      {zyn::ProjectileImpactKind::kHalt, 0, false, {Step::kZeroMotionVelocity, Step::kLand}},
      {zyn::ProjectileImpactKind::kStick, 0, true, {Step::kZeroBodyVelocity, Step::kStopped}},
      {zyn::ProjectileImpactKind::kStickAndKill, 0, false, {Step::kZeroBodyVelocity, Step::kStopped, Step::kKill}},
      {zyn::ProjectileImpactKind::kKill, 0, true, {}},  // the world kills only what objects kill
      {zyn::ProjectileImpactKind::kKill, zyn::ProjectileImpactKind::kKill, false, {Step::kKill}},
      {zyn::ProjectileImpactKind::kNothing, zyn::ProjectileImpactKind::kKill, false, {Step::kKill}},
      {zyn::ProjectileImpactKind::kStick, zyn::ProjectileImpactKind::kKill, false, {Step::kZeroBodyVelocity, Step::kStopped}},
      {zyn::ProjectileImpactKind::kStopInPlace, 0, true, {Step::kZeroMotionVelocity, Step::kPendingStoppedInPlace}},
  };
  for (const Case& c : cases) {
    parts.data.worldKind = c.worldKind;
    parts.data.kind = c.objectKind;
    body.flags = c.asleep ? zyn::PhysicsBody::kAsleep : 0u;
    parts.steps.clear();
    zyn::ProjectileImpact(arrow, nullptr);
    Steps expected = {Step::kMarkHit};
    expected.insert(expected.end(), c.changes.begin(), c.changes.end());
    expected.push_back(Step::kClearHoming);
    expected.push_back(Step::kClearDamage);
    EXPECT_EQ(parts.steps, expected) << c.worldKind << " " << c.objectKind << " " << c.asleep;
  }
}

TEST_F(ProjectileObjectImpactTest, DamagesOnceUnlessFlaggedAndABlastReplacesTheDirectDamage) {
  zyn::Instance& bow = world.Add(3, &Receive);
  parts.launcher = &bow;
  parts.damage.amount = 10.0f;
  parts.data.extraHitValue = 7;
  zyn::ProjectileImpact(arrow, &crate);
  // The third message depends on extraHitValue being nonzero. With 0, further down, an impact
  // sends two messages instead of three.
  EXPECT_EQ(g_received, (std::vector<uint32_t>{zyn::kTakeDamageMessage, zyn::kMsgProjectileHitSomething,
                                               zyn::kMsgActionFxId}));
  g_received.clear();
  zyn::ProjectileImpact(arrow, &crate);
  EXPECT_TRUE(g_received.empty()) << "the first impact spent the damage";

  parts.data.projectileFlags = zyn::ThrownObjectFamilyData::kDamageEveryImpact;
  parts.data.extraHitValue = 0;
  // Set once, ahead of both impacts. If the first one still spent the damage, the loop would end
  // with 2 messages and not 2 x 2 = 4.
  parts.damage.amount = 10.0f;
  for (int i = 0; i < 2; ++i) zyn::ProjectileImpact(arrow, &crate);
  EXPECT_EQ(g_received.size(), 4u) << "damage and the launcher's notice on every impact";

  g_received.clear();
  // The damage is still 10 and still flagged for every impact, so only the blast radius can
  // explain that no message arrives. The launcher's notice stays away too.
  parts.damage.blastRadius = 4.0f;
  zyn::ProjectileImpact(arrow, &crate);
  zyn::ProjectileImpact(arrow, nullptr);
  EXPECT_TRUE(g_received.empty()) << "a blast never sends the direct damage";
  EXPECT_EQ(parts.explosions, 2);
  // The radius is still 4, so the flag alone has to stop the blast, on an object and on the world:
  // the count stays at the 2 from before.
  parts.data.projectileFlags = 0x40;  // no damage on impact
  zyn::ProjectileImpact(arrow, &crate);
  zyn::ProjectileImpact(arrow, nullptr);
  EXPECT_EQ(parts.explosions, 2);
}

TEST_F(ProjectileObjectImpactTest, PlayersArePassedOrKillTheProjectileAndAPartTakesTheHitForItsParent) {
  zyn::Instance& player = world.Add(4, &Receive);
  player.flags |= zyn::Instance::kPlayerFlag;
  parts.data.kind = zyn::ProjectileImpactKind::kStick;
  parts.data.projectileFlags = zyn::ThrownObjectFamilyData::kPassesPlayers;
  parts.damage.amount = 10.0f;
  zyn::ProjectileImpact(arrow, &player);
  // Even the closing kClearHoming and kClearDamage are absent, so a projectile that passes a
  // player keeps its damage for whatever it meets next.
  EXPECT_EQ(parts.steps, Steps{Step::kMarkHit}) << "no effect at all";
  EXPECT_TRUE(g_received.empty());

  // The amount is not set again: the 10 from above is still there because the passed impact did
  // not clear it.
  parts.data.projectileFlags = 0;
  parts.blocks = true;
  parts.steps.clear();
  zyn::ProjectileImpact(arrow, &player);
  ASSERT_GE(parts.steps.size(), 2u);
  // Index 1 is the step right after kMarkHit. The data still says kStick, so a player who blocks
  // projectiles overrides the kind with a kill.
  EXPECT_EQ(parts.steps[1], Step::kKill);
  EXPECT_EQ(g_received, std::vector<uint32_t>{zyn::kTakeDamageMessage});

  // A part of the crate: the crate takes the damage.
  zyn::Instance& lid = world.Add(5, &Receive);
  lid.parent = &crate;
  zyn::GetObjectComponent(&lid)->stateFlags |= zyn::kObjectPartOfParent;
  g_received.clear();
  parts.damage.amount = 10.0f;
  // Records the receiver's id in place of the message id, so the list now tells who took the
  // damage.
  zyn::GetObjectComponent(&crate)->handlers.message = [](zyn::Instance* to, uint32_t id, const void*) {
    if (id == zyn::kTakeDamageMessage) g_received.push_back(to->uniqueId);
  };
  // With no handler on the lid, damage sent to it would leave the list empty and fail the check,
  // which expects the crate's id, 2.
  zyn::GetObjectComponent(&lid)->handlers.message = nullptr;
  zyn::ProjectileImpact(arrow, &lid);
  EXPECT_EQ(g_received, std::vector<uint32_t>{2u});
}

TEST_F(ProjectileObjectImpactTest, NothingWithoutABlockOrWhileItsCollisionIsOff) {
  parts.damage.amount = 10.0f;
  zyn::InitCollideComponentArray();
  zyn::CollideComponent* collide = zyn::CreateCollideComponent(arrow.handle.slotIndex, arrow.handle.uniqueId, nullptr);
  ASSERT_NE(collide, nullptr);
  collide->flags |= zyn::CollideComponent::kCollisionOff;
  zyn::ProjectileImpact(arrow, &crate);
  // Not even kMarkHit: an arrow with its collision off leaves before the first change.
  EXPECT_TRUE(parts.steps.empty());
  collide->flags &= ~zyn::CollideComponent::kCollisionOff;
  {
    // Takes the slot for this scope only. The collision is already back on, so the lack of data is
    // what stops this impact. When the scope ends the recording parts answer again, which the last
    // impact relies on.
    zyn::LeastProjectileObjectParts least;
    zyn::ScopedService<zyn::ProjectileObjectParts> none(zyn::ProjectileObjectPartsSlot(), least);
    zyn::ProjectileImpact(arrow, &crate);
  }
  EXPECT_TRUE(g_received.empty());
  EXPECT_TRUE(parts.steps.empty());
  zyn::ProjectileImpact(arrow, &crate);
  EXPECT_FALSE(parts.steps.empty()) << "collision back on";
  zyn::InitCollideComponentArray();
}

}  // namespace projectile_object_impact_test
