// The shell's answer to a weapon's spawn: the ammunition object is born at the weapon's muzzle
// with the weapon as its spawner, in the weapon's stream unit (else its holder's), taking its
// components from its own list; an object that is not resident gives nothing.
#include "game/shell/objectmodel/GameWeaponFire.h"

#include <gtest/gtest.h>

#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/events/DefaultDispatchers.h"
#include "game/components/families/GameInstanceSetup.h"
#include "game/components/neighbours/WeaponFireNeighbour.h"
#include "game/components/weapons/ShotData.h"
#include "game/components/weapons/WeaponShotParams.h"
#include "tests/game/components/weapons/WeaponFixtures.h"
#include "tests/support/ObjectFixtures.h"
#include "tests/support/ResidentObject.h"

namespace zyn {
namespace game_weapon_fire_test {

constexpr uint32_t kArrowObject = 24;
constexpr uint16_t kWeaponUnit = 10;
constexpr uint16_t kHolderUnit = 11;

packer::ObjectContents Arrow() {
  packer::ObjectContents arrow = ::test::ObjectOf(kArrowObject);
  AmmunitionData shot = {};
  shot.shotKind = kShotProjectile;
  shot.launchSpeed = 4.0f;
  arrow.ammunition = shot;
  return arrow;
}

class GameWeaponFireTest : public weapon_test::WeaponWorld {
 protected:
  void SetUp() override {
    WeaponWorld::SetUp();
    InstallGameWeaponFire();
    hero = &world.Add(1);
    CreateStreamComponent(*hero)->currentUnitId = kHolderUnit;
    bow = &MakeWeapon(2, {});
    bow->instance->position = {3, 4, 1.5f, 0};
    bow->TakeIntoHand(hero, kNoLoadout);
  }
  void TearDown() override {
    WeaponFireNeighbourSlot().Install(previous);
    WeaponWorld::TearDown();
  }

  WeaponFireNeighbour& previous = WeaponFireNeighbourSlot().Get();
  Instance* hero = nullptr;
  WeaponComponent* bow = nullptr;
};

TEST_F(GameWeaponFireTest, TheArrowIsBornAtTheMuzzleWithTheWeaponAsSpawnerAndItsOwnComponents) {
  ::test::ResidentObject arrow(Arrow());
  // Its component list, as the loader files it.
  arrow.facts().componentEntries = arrow.data().description->componentEntries.Get();
  arrow.facts().componentEntryCount = arrow.data().description->componentEntryCount;
  struct Case {
    const char* name;
    bool weaponHasUnit;
    uint16_t unit;
  };
  // The holder's first: the weapon then gets a unit of its own.
  for (const Case& c : {Case{"the holder's unit", false, kHolderUnit}, Case{"the weapon's unit", true, kWeaponUnit}}) {
    if (c.weaponHasUnit) CreateStreamComponent(*bow->instance)->currentUnitId = kWeaponUnit;
    Instance* spawned = GetWeaponFireNeighbour().SpawnAtMount(*bow->instance, kArrowObject);
    ASSERT_NE(spawned, nullptr) << c.name;
    EXPECT_EQ(spawned->objectData, &arrow.facts()) << c.name;
    EXPECT_EQ(spawned->spawner, bow->instance) << c.name;
    EXPECT_FLOAT_EQ(spawned->position.x, 3.0f) << c.name;
    EXPECT_FLOAT_EQ(spawned->position.y, 4.0f) << c.name;
    EXPECT_FLOAT_EQ(spawned->position.z, 1.5f) << c.name;
    ASSERT_NE(GetStreamComponent(spawned), nullptr) << c.name;
    EXPECT_EQ(GetStreamComponent(spawned)->currentUnitId, c.unit) << c.name;
    ASSERT_NE(GetObjectComponent(spawned), nullptr) << c.name;
    EXPECT_GT(GetObjectComponent(spawned)->block.count, 0u) << c.name << ": components from its own list";
  }
}

TEST_F(GameWeaponFireTest, AnObjectThatIsNotResidentGivesNothing) {
  const uint32_t before = GetInstanceCount();
  EXPECT_EQ(GetWeaponFireNeighbour().SpawnAtMount(*bow->instance, kArrowObject), nullptr) << "unknown";
  ::test::ResidentObject arrow(Arrow());
  FindObjectRecord(kArrowObject)->state = kObjectLoading;
  EXPECT_EQ(GetWeaponFireNeighbour().SpawnAtMount(*bow->instance, kArrowObject), nullptr) << "still loading";
  FindObjectRecord(kArrowObject)->state = kObjectResident;
  EXPECT_EQ(GetInstanceCount(), before);
}

void FamilyMessage(Instance*, uint32_t, const void*) {}

// A weapon placed without a family of its own hears its messages through the component
// dispatchers (its weapon's use, show and hide among them); a family's own handler stays.
TEST_F(GameWeaponFireTest, AWeaponWithoutAFamilyTakesTheComponentDispatchersAndAFamilysOwnHandlerStays) {
  ObjectComponent* object = GetObjectComponent(bow->instance);
  ASSERT_NE(object, nullptr);
  ASSERT_EQ(object->handlers.message, nullptr) << "placed with family 0's empty set";
  RouteObjectMessagesToComponents(*bow->instance);
  EXPECT_EQ(object->handlers.message, &DefaultMessageDispatcher);
  EXPECT_EQ(object->handlers.query, &DefaultQueryDispatcher);

  Instance& own = world.Add(7, &FamilyMessage);
  RouteObjectMessagesToComponents(own);
  EXPECT_EQ(GetObjectComponent(&own)->handlers.message, &FamilyMessage);
  EXPECT_EQ(GetObjectComponent(&own)->handlers.query, nullptr) << "nothing of a family's set is replaced";
}

TEST_F(GameWeaponFireTest, AHolderWithoutAnNpcComponentFillsNoNpcShot) {
  WeaponShotParams request;
  request.weapon = bow->instance->handle;
  EXPECT_FALSE(GetWeaponFireNeighbour().FillNpcShotRequest(*hero, request));
  EXPECT_TRUE(request.aimPoint.IsZero()) << "left as it was";
}

}  // namespace game_weapon_fire_test
}  // namespace zyn
