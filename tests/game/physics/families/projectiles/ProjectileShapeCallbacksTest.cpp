// The physics' callbacks for projectile shapes: which shapes take contacts, which pairs may
// touch, and the contact handler's answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "engine/collision/CollisionPrimRef.h"
#include "engine/instance/Instance.h"
#include "engine/physics/contacts/ContactPoint.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/shapes/ShapeUserRecord.h"
#include "game/physics/collision/ContactMessages.h"
#include "game/physics/effects/EffectHookTable.h"
#include "game/physics/multibody/MultibodySystem.h"
#include "game/physics/PhysicsCallbacks.h"
#include "game/physics/families/projectiles/BulletStrikeParts.h"
#include "game/physics/families/projectiles/ProjectileComponent.h"
#include "game/physics/families/projectiles/ProjectileParts.h"
#include "game/physics/families/projectiles/ProjectileShapeCallbacks.h"
#include "tests/game/physics/multibody/MultibodyFixtures.h"
#include "tests/game/physics/families/projectiles/ScriptedProjectileParts.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/RayWorld.h"

namespace {

// Sets up a projectile shape and a second shape of class 1, each owned by its own instance, and
// calls the gate, the pair filter and the contact handler on them as plain functions. The scripted
// parts decide the collision mode, the shooter and whether the projectile passes through things.
// The gate looks at one shape by itself, the pair filter at two shapes, and the handler at
// contacts already found; the installed callbacks tested further down combine them.
class ProjectileShapesTest : public testing::Test {
 protected:
  ProjectileShapesTest() : use(zyn::ProjectilePartsSlot(), parts) {
    arrow = &world.Add(1);
    projectile.owner = arrow;
    parts.projectile = &projectile;
    test::MakeOwnedShape(&arrowShape, &arrowUser, arrow, zyn::kProjectileShapeClass);
    other = &world.Add(2);
    test::MakeOwnedShape(&otherShape, &otherUser, other, 1);
  }

  ::test::InstanceWorld world;
  test::ScriptedProjectileParts parts;
  // Constructed after parts and destroyed before it, so the scripted object outlives its use in
  // the slot.
  zyn::ScopedService<zyn::ProjectileParts> use;
  zyn::ProjectileComponent projectile;
  zyn::Instance* arrow = nullptr;
  zyn::Instance* other = nullptr;
  zyn::PhysicsShape arrowShape{}, otherShape{};
  zyn::ShapeUserRecord arrowUser{}, otherUser{};
};

TEST_F(ProjectileShapesTest, TheGateTakesProjectileShapesWhoseModeAllowsContacts) {
  EXPECT_FALSE(zyn::ProjectileContactGate(nullptr));
  EXPECT_FALSE(zyn::ProjectileContactGate(&otherShape)) << "not a projectile shape";
  EXPECT_TRUE(zyn::ProjectileContactGate(&arrowShape));
  // A shape of the projectile class is let through when its owner has no projectile component, and
  // also when it has no owner at all. Code behind the gate must therefore cope with both.
  arrowUser.owner = other;  // an instance without a projectile component
  EXPECT_TRUE(zyn::ProjectileContactGate(&arrowShape));
  arrowUser.owner = nullptr;
  EXPECT_TRUE(zyn::ProjectileContactGate(&arrowShape));
  // The owner has to be restored first, since the collision mode is a property of the projectile
  // and the gate accepted the shape without one.
  arrowUser.owner = arrow;
  parts.collisionMode = 0;
  EXPECT_FALSE(zyn::ProjectileContactGate(&arrowShape));
}

TEST_F(ProjectileShapesTest, AHoldingShootersProjectilePassesEverythingNearItsLaunchPoint) {
  zyn::ObjectData holding{};
  // Three things must hold together for the gate to refuse: bit 0x8 in the shooter's object data,
  // something held, and a projectile within 23 units of launchA. The test breaks them one after
  // another.
  holding.flagWord = 0x8;
  zyn::Instance& shooter = world.Add(3);
  shooter.objectData = &holding;
  parts.shooter = &shooter;
  parts.holds = true;
  projectile.launchA = {0, 0, 0, 0};
  arrow->position = {23, 0, 0, 0};
  EXPECT_FALSE(zyn::ProjectileContactGate(&arrowShape)) << "23 units or less";
  // The limit itself still belongs to the refused range: 23 is refused and 23.01 is accepted.
  arrow->position = {23.01f, 0, 0, 0};
  EXPECT_TRUE(zyn::ProjectileContactGate(&arrowShape));
  // Back well inside the range, so the two acceptances that follow are owed to the missing hold
  // and to the cleared flag, not to distance.
  arrow->position = {1, 0, 0, 0};
  parts.holds = false;
  EXPECT_TRUE(zyn::ProjectileContactGate(&arrowShape)) << "nothing held";
  parts.holds = true;
  holding.flagWord = 0;
  EXPECT_TRUE(zyn::ProjectileContactGate(&arrowShape)) << "not a holding object";
}

TEST_F(ProjectileShapesTest, ThePairFilterRefusesTheShooterTargetsAndUnsuitablePrimitives) {
  ::test::RayWorld records;  // owns the primitive records
  EXPECT_TRUE(zyn::ProjectilePairFilter(0, &arrowShape, &otherShape));
  EXPECT_TRUE(zyn::ProjectilePairFilter(0, &otherShape, &arrowShape)) << "either order";
  // Any one of the three handles is enough to refuse the pair. They are set one at a time and
  // zeroed again, so each refusal has a single cause.
  for (zyn::InstanceHandle* named : {&projectile.shooter, &projectile.hitTarget, &projectile.pinnedTo}) {
    *named = other->handle;
    EXPECT_FALSE(zyn::ProjectilePairFilter(0, &otherShape, &arrowShape));
    *named = {0, 0};
  }
  other->flags = zyn::Instance::kDisabled;
  EXPECT_FALSE(zyn::ProjectilePairFilter(0, &arrowShape, &otherShape));
  other->flags = 0;
  // Surfaces 7 and 9 are refused, while the primitive with surface 8 below is accepted. The rule
  // thus picks out single values and is not a range.
  for (uint8_t surface : {7, 9}) {
    otherUser.primitive = records.Primitive(zyn::kPrimBox, {.surface = surface});
    EXPECT_FALSE(zyn::ProjectilePairFilter(0, &arrowShape, &otherShape)) << int{surface};
  }
  // A copy is taken so that disabling it leaves the record owned by the ray world untouched.
  zyn::CollisionPrimRef disabled = *records.Primitive(zyn::kPrimBox, {.surface = 8});
  otherUser.primitive = &disabled;
  EXPECT_TRUE(zyn::ProjectilePairFilter(0, &arrowShape, &otherShape));
  disabled.SetEnabled(false);
  EXPECT_FALSE(zyn::ProjectilePairFilter(0, &arrowShape, &otherShape));
  // The disabled primitive is removed first; otherwise it would go on refusing the pair and hide
  // the effect of the projectile's kind.
  otherUser.primitive = nullptr;
  projectile.kind = zyn::kProjectileIgnoresPairFilter;
  EXPECT_FALSE(zyn::ProjectilePairFilter(0, &arrowShape, &otherShape));
  projectile.kind = 0;
  parts.passes = true;
  EXPECT_FALSE(zyn::ProjectilePairFilter(0, &arrowShape, &otherShape));
}

TEST_F(ProjectileShapesTest, TheContactHandlerKeepsOwnContactsAndDropsThoseItPassesThrough) {
  zyn::ContactPoint contact{};
  contact.shape1 = &otherShape;
  contact.shape2 = &arrowShape;
  EXPECT_TRUE(zyn::ProjectileContactHandler(&contact, 1));
  parts.passes = true;
  EXPECT_FALSE(zyn::ProjectileContactHandler(&contact, 1));
  // Passing through is still switched on, yet the contact is kept: shared ownership is decided
  // ahead of the pass-through answer.
  otherUser.owner = arrow;  // both shapes are the projectile's own
  EXPECT_TRUE(zyn::ProjectileContactHandler(&contact, 1));
  // An empty batch also answers true.
  EXPECT_TRUE(zyn::ProjectileContactHandler(&contact, 0));
}

/// Puts the effect slots and the bullet-strike hook back as they were after the game's
/// callbacks were installed.
struct RestoredCallbacks {
  // The snapshot is taken at construction, so an object of this type must be created before the
  // callbacks are installed. Created later, it would save and put back the installed hooks.
  RestoredCallbacks() {
    for (int i = 0; i < zyn::kEffectHookCount; ++i) hooks[i] = zyn::GetEffectHook(i);
  }
  ~RestoredCallbacks() {
    for (int i = 0; i < zyn::kEffectHookCount; ++i) zyn::SetEffectHook(i, hooks[i]);
    // These two are not part of the saved slots. They are simply cleared to null, so later tests
    // start without them.
    zyn::SetParticleRayFilter(nullptr);
    zyn::SetBulletStrikeHook(nullptr);
  }
  zyn::EffectHook hooks[zyn::kEffectHookCount];
};

TEST(GamePhysicsCallbacks, GateAndFilterProjectileShapesAgainstEveryClass) {
  test::MultibodyScene scene;
  // Must be in place before the install call below, which fills the pair tables of this scene's
  // world.
  zyn::ScopedService<zyn::MultibodySystem> useClient(zyn::MultibodyClientSlot(), scene.client);
  test::ScriptedProjectileParts parts;
  zyn::ScopedService<zyn::ProjectileParts> useParts(zyn::ProjectilePartsSlot(), parts);
  zyn::ProjectileComponent projectile;
  projectile.owner = &scene.instances.Add(1);
  parts.projectile = &projectile;
  zyn::Instance* other = &scene.instances.Add(2);
  zyn::PhysicsShape arrowShape{}, otherShape{};
  arrowShape.Reset();
  otherShape.Reset();
  zyn::ShapeUserRecord arrowUser = {projectile.owner, nullptr, nullptr, nullptr};
  zyn::ShapeUserRecord otherUser = {other, nullptr, nullptr, nullptr};
  arrowShape.SetOwner(&arrowUser);
  otherShape.SetOwner(&otherUser);
  arrowShape.collisionClass = zyn::kProjectileShapeClass;
  RestoredCallbacks restore;
  zyn::InstallGamePhysicsCallbacks();
  zyn::ContactPoint contact{};
  contact.shape1 = &otherShape;
  contact.shape2 = &arrowShape;
  // A sample of classes from 0 to 31 that should all share the projectile behaviour. The class
  // number is part of the messages because the same checks run for each of them.
  for (uint8_t cls : {0, 1, 2, 9, 31}) {
    const zyn::PairFilterFunction filter = scene.World().GetPairFilter(cls, zyn::kProjectileShapeClass);
    const zyn::PairContactHandler handler = scene.World().GetPairContactHandler(zyn::kProjectileShapeClass, cls);
    ASSERT_NE(filter, nullptr) << int{cls};
    ASSERT_NE(handler, nullptr) << int{cls};
    // The previous turn ends with passes set to true, so both answers are put back before the
    // accepting checks.
    parts.collisionMode = 1;
    parts.passes = false;
    EXPECT_TRUE(filter(0, &otherShape, &arrowShape)) << int{cls};
    // A null shape stands for the side without a shape. The filter has to accept it and still
    // apply the gate to the projectile, as the refusal with mode 0 shows.
    EXPECT_TRUE(filter(0, nullptr, &arrowShape)) << "a static pair, class " << int{cls};
    EXPECT_TRUE(handler(&contact, 1)) << int{cls};
    parts.collisionMode = 0;  // the gate ignores the projectile's contacts
    EXPECT_FALSE(filter(0, &otherShape, &arrowShape)) << int{cls};
    EXPECT_FALSE(filter(0, nullptr, &arrowShape)) << int{cls};
    parts.collisionMode = 1;
    // The gate is open again here, so this refusal comes from the pair filter that runs behind it.
    projectile.shooter = other->handle;  // the pair filter after the gate
    EXPECT_FALSE(filter(0, &arrowShape, &otherShape)) << int{cls};
    projectile.shooter = {0, 0};
    // Set last, and checked on the handler alone: a pair the filter has let through can still have
    // its contacts dropped.
    parts.passes = true;
    EXPECT_FALSE(handler(&contact, 1)) << int{cls};
  }
  for (uint8_t cls : {7, 10}) {  // plants and other projectiles never touch a projectile
    EXPECT_FALSE(scene.World().GetPairFilter(cls, zyn::kProjectileShapeClass)(0, &otherShape, &arrowShape));
    EXPECT_FALSE(scene.World().GetPairContactHandler(zyn::kProjectileShapeClass, cls)(&contact, 1));
  }
  EXPECT_EQ(scene.World().GetPairFilter(1, 2), scene.World().GetPairFilter(2, 1)) << "other classes untouched";
  EXPECT_TRUE(zyn::AreGamePhysicsCallbacksInstalled());
}

/// Records which strike objects were looked up.
struct LookedUpStrikes final : zyn::BulletStrikeParts {
  const zyn::ObjectData* LoadedObjectData(uint16_t objectId) override {
    ids.push_back(objectId);
    return nullptr;
  }
  bool MoveWeaponMarker(zyn::Instance&, const zyn::Vector3&) override { return false; }
  std::vector<uint16_t> ids;
};

TEST(GamePhysicsCallbacks, HitsLeaveTheirStrikeObjectsThroughTheBulletStrike) {
  LookedUpStrikes strikes;
  zyn::ScopedService<zyn::BulletStrikeParts> useStrikes(zyn::BulletStrikePartsSlot(), strikes);
  RestoredCallbacks restore;
  zyn::SetBulletStrikeHook(nullptr);
  // The call returns null with and without the hook, so the return value cannot tell the two cases
  // apart. The empty id list here and the list {7} after the install can.
  EXPECT_EQ(zyn::LeaveBulletStrike(nullptr, 7, {}, {0, 0, 1, 0}, 0.0f, nullptr), nullptr);
  EXPECT_TRUE(strikes.ids.empty());
  zyn::InstallGamePhysicsCallbacks();  // no multibody world is needed for the hooks
  EXPECT_EQ(zyn::LeaveBulletStrike(nullptr, 7, {}, {0, 0, 1, 0}, 0.0f, nullptr), nullptr);
  EXPECT_EQ(strikes.ids, (std::vector<uint16_t>{7}));
}

/// "receiver id: contact count" for each contact notification heard.
std::vector<std::string>* g_contactsHeard = nullptr;

void RecordContactNotice(zyn::Instance* instance, uint32_t id, const void* data) {
  // The id is checked before the cast, because the payload type is known for this one message and
  // other messages may carry something else.
  if (g_contactsHeard == nullptr || id != zyn::kRigidBodyContactNotify) return;
  const auto& payload = *static_cast<const zyn::ContactRecordsPayload*>(data);
  g_contactsHeard->push_back(std::to_string(instance->uniqueId) + ": " + std::to_string(payload.count));
}

// Follows two contacts from the handler through the command queue to both owners. It also checks
// the surface exchange, in which each side stores the user value of the other side's primitive.
TEST(ProjectileContactHandler, BothOwnersHearTheContactsAfterTheStepAndTakeEachOthersSurface) {
  test::MultibodyScene scene;
  zyn::ScopedService<zyn::MultibodySystem> useClient(zyn::MultibodyClientSlot(), scene.client);
  std::vector<std::string> heard;
  g_contactsHeard = &heard;
  // The array is set up again at the end as well, so components made here do not stay behind for
  // other tests.
  zyn::InitCollideComponentArray();
  ::test::RayWorld records;  // owns the primitive records
  zyn::Instance& arrow = scene.instances.Add(1, &RecordContactNotice);
  zyn::Instance& wall = scene.instances.Add(2, &RecordContactNotice);
  const auto collideOf = [](zyn::Instance& instance) {
    return zyn::CreateCollideComponent(instance.handle.slotIndex, instance.handle.uniqueId, nullptr);
  };
  zyn::CollideComponent* arrowCollide = collideOf(arrow);
  zyn::CollideComponent* wallCollide = collideOf(wall);
  ASSERT_NE(arrowCollide, nullptr);
  ASSERT_NE(wallCollide, nullptr);
  zyn::PhysicsShape arrowShape{}, wallShape{};
  arrowShape.Reset();
  wallShape.Reset();
  // The user values differ, 31 on the projectile and 47 on the wall, so the checks at the end can
  // tell an exchange from a side that stored its own value.
  zyn::ShapeUserRecord arrowUser = {&arrow, records.Primitive(zyn::kPrimCapsule, {.userValue = 31}), nullptr,
                                    nullptr};
  zyn::ShapeUserRecord wallUser = {&wall, records.Primitive(zyn::kPrimBox, {.userValue = 47}), nullptr, nullptr};
  arrowShape.SetOwner(&arrowUser);
  wallShape.SetOwner(&wallUser);
  arrowShape.collisionClass = zyn::kProjectileShapeClass;

  // Opens a new step for the contact messages before the handler adds to them.
  zyn::ContactMessages::Get().BeginStep();
  zyn::ContactPoint contacts[2] = {};
  for (zyn::ContactPoint& c : contacts) {
    c.shape1 = &wallShape;
    c.shape2 = &arrowShape;
  }
  EXPECT_TRUE(zyn::ProjectileContactHandler(contacts, 2));
  EXPECT_TRUE(heard.empty()) << "nothing is delivered inside the step";
  // Stands in for the end of the step: running the queued commands is what delivers the
  // notifications.
  scene.World().Commands().RunAll(scene.World());
  // Two contacts make one message per owner with a count of 2, not two messages. The wall, which
  // owns shape1, hears first and the projectile second.
  EXPECT_EQ(heard, (std::vector<std::string>{"2: 2", "1: 2"}));
  EXPECT_EQ(arrowCollide->lastMaterial, 47u);
  EXPECT_EQ(wallCollide->lastMaterial, 31u);

  zyn::InitCollideComponentArray();
  // The pointer refers to a local list, so it is cleared before that list goes away.
  g_contactsHeard = nullptr;
}

}  // namespace
