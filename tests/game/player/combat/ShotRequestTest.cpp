// The shot request a player's weapon fires with: the weapon's damage at the distance from its
// aim origin to her aim point with the item data's threat words, her combat target's id, and
// the critical flag from the reticle's special-surface mark.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "game/components/weapons/WeaponComponent.h"
#include "game/components/weapons/WeaponComponentArray.h"
#include "game/components/weapons/WeaponData.h"
#include "game/components/weapons/WeaponShotParams.h"
#include "game/player/aim/AimClass.h"
#include "game/player/statecontrol/PlayerActivityData.h"
#include "game/player/statecontrol/PlayerStateControl.h"
#include "tests/game/player/aim/AimWorldFake.h"
#include "tests/game/player/combat/CombatRig.h"
#include "tests/support/LowPlacedLayout.h"
#include "tools/packer/objects/combat/WeaponDataWriter.h"

namespace shot_request_test {

/// The weapon's answers: its item data record (null: none) to query 53, and three times the
/// distance it is handed to query 54, which it records.
const zyn::WeaponData* g_itemData = nullptr;
std::vector<int32_t> g_distances;
constexpr uint32_t kDamagePerUnit = 3;

uintptr_t WeaponQuery(zyn::Instance*, uint32_t query) {
  if (query == 53) return reinterpret_cast<uintptr_t>(g_itemData);
  if (query != 54) return 0;
  int32_t distance = 0;
  std::memcpy(&distance, zyn::Instance::QueryData(), sizeof distance);
  g_distances.push_back(distance);
  return static_cast<uintptr_t>(distance) * kDamagePerUnit;
}

class ShotRequestTest : public ::testing::Test {
 protected:
  ShotRequestTest() {
    zyn::WeaponComponentArray().Construct("WeaponComponentArray");
    g_itemData = nullptr;
    g_distances.clear();
    // The item data with its two threat words pointing at two records after it.
    packer::ByteLayout layout;
    const uint32_t record = packer::AppendWeaponData(layout, packer::WeaponDataContents{});
    const uint32_t threats = layout.Append(2 * sizeof(uint32_t));
    layout.Point(record + offsetof(zyn::WeaponData, threatParams), threats);
    layout.Point(record + offsetof(zyn::WeaponData, secondThreatParams), threats + sizeof(uint32_t));
    bytes = std::make_unique<test::LowPlacedLayout>(layout);
    data = bytes->As<zyn::WeaponData>(record);
    weapon = &rig.world.Add(60, nullptr, &WeaponQuery);
    weapon->position = {10.0f, 0.0f, 0.0f, 1.0f};
    component = zyn::CreateWeaponComponent(weapon->handle.slotIndex, weapon->handle.uniqueId, data);
    enemy = &rig.world.Add(33);
    // Her aim: element 3 of her object data, element 0 for the reticle.
    world.tuning.aimElement = 3;
    world.results[3] = {};
    world.results[0] = {};
  }
  ~ShotRequestTest() override { zyn::WeaponComponentArray().Construct("WeaponComponentArray"); }

  /// Her aim along the view hits a surface, special or not.
  void AimAtSurface(bool special) {
    zyn::AimResult hit;
    hit.hit = 1;
    hit.hitKind = zyn::AimResult::kHitPrimitive;
    hit.distance = 40.0f;
    world.results[3] = hit;
    world.results[0] = hit;
    world.hit.specialSurface = special;
    world.armed = true;
    world.weapon.hasLoadout = true;
    world.weapon.special = true;
  }

  /// A request whose fields the builder must write hold values it must replace.
  static zyn::WeaponShotParams Stale() {
    zyn::WeaponShotParams request;
    request.value0 = 9.0f;
    request.index = 77;
    request.threat = &kStaleThreat;
    request.secondThreat = &kStaleThreat;
    request.flags[zyn::kShotCriticalFlag] = 5;
    return request;
  }
  static constexpr int kStaleThreat = 1;

  test_combat::CombatRig rig;
  test_player::AimWorldFake world;
  zyn::ScopedService<zyn::AimWorld> useWorld{zyn::AimWorldSlot(), world};
  std::unique_ptr<test::LowPlacedLayout> bytes;
  zyn::WeaponData* data = nullptr;
  zyn::Instance* weapon = nullptr;
  zyn::Instance* enemy = nullptr;
  zyn::WeaponComponent* component = nullptr;
};

TEST_F(ShotRequestTest, NeedsAPlayerShooterAndAWeapon) {
  zyn::WeaponShotParams request;
  EXPECT_FALSE(zyn::Player::BuildShotRequest(nullptr, weapon, &request));
  EXPECT_FALSE(zyn::Player::BuildShotRequest(rig.hero, nullptr, &request));
  EXPECT_FALSE(zyn::Player::BuildShotRequest(enemy, weapon, &request)) << "not a player";
}

TEST_F(ShotRequestTest, TheDamageAtTheAimDistanceTheThreatWordsAndHerTargetsId) {
  ASSERT_NE(component, nullptr);
  g_itemData = data;
  rig.Combat().aimTarget.hitPoint = {10.0f, 40.9f, 0.0f, 1.0f};
  rig.Combat().combatTarget = enemy->handle;
  zyn::WeaponShotParams request = Stale();
  ASSERT_TRUE(zyn::Player::BuildShotRequest(rig.hero, weapon, &request));
  EXPECT_EQ(request.weapon, weapon->handle);
  EXPECT_EQ(request.shooter, rig.hero->handle);
  EXPECT_FALSE(request.target.IsSet());
  EXPECT_EQ(request.aimPointSet, 1);
  EXPECT_EQ(g_distances, std::vector<int32_t>{40}) << "40.9 units from the weapon's origin, truncated";
  EXPECT_EQ(request.launchSpeed, 120.0f);
  EXPECT_EQ(request.secondLaunchValue, 120.0f);
  EXPECT_EQ(request.verticalLimit, 120.0f);
  EXPECT_EQ(request.value0, 0.0f);
  EXPECT_EQ(request.index, 33);
  EXPECT_EQ(request.threat, data->threatParams.Get());
  EXPECT_EQ(request.secondThreat, data->secondThreatParams.Get());
  EXPECT_NE(request.threat, nullptr);
  EXPECT_EQ(request.flags[zyn::kShotCriticalFlag], 5) << "an aim that hits nothing leaves the byte";
}

TEST_F(ShotRequestTest, WithoutItemDataOrTargetTheDamageIsZeroAndTheIdNone) {
  rig.Combat().combatTarget = {enemy->handle.slotIndex, enemy->handle.uniqueId + 1};  // a stale handle
  zyn::WeaponShotParams request = Stale();
  ASSERT_TRUE(zyn::Player::BuildShotRequest(rig.hero, weapon, &request));
  EXPECT_TRUE(g_distances.empty()) << "query 54 is not asked";
  EXPECT_EQ(request.launchSpeed, 0.0f);
  EXPECT_EQ(request.verticalLimit, 0.0f);
  EXPECT_EQ(request.threat, nullptr);
  EXPECT_EQ(request.secondThreat, nullptr);
  EXPECT_EQ(request.index, -1);
  EXPECT_FALSE(rig.Combat().combatTarget.IsSet()) << "the dead target is let go";
}

TEST_F(ShotRequestTest, AnAimThatHitsTakesTheReticlesSpecialMarkAsTheCriticalFlag) {
  struct Row {
    const char* name;
    bool special;
    uint8_t critical;
  };
  const Row rows[] = {{"a special surface", true, zyn::AimClass::kSpecialSurface}, {"a plain surface", false, 0}};
  for (const Row& row : rows) {
    AimAtSurface(row.special);
    zyn::WeaponShotParams request = Stale();
    ASSERT_TRUE(zyn::Player::BuildShotRequest(rig.hero, weapon, &request));
    EXPECT_EQ(request.flags[zyn::kShotCriticalFlag], row.critical) << row.name;
  }
}

}  // namespace shot_request_test

namespace shot_request_test {

TEST_F(ShotRequestTest, TheWeaponInHerHandIsHerCurrentWeapon) {
  zyn::PlayerStateControl* control = rig.player->stateControl;
  ASSERT_NE(control, nullptr);
  ASSERT_NE(control->activityData, nullptr);
  zyn::HeldItemBlock& held = control->activityData->heldItem;
  EXPECT_EQ(rig.Combat().GetCurrentWeapon(), nullptr);  // nothing in hand, no inventory
  held.item = weapon->handle;
  held.inHand = 1;
  EXPECT_EQ(rig.Combat().GetCurrentWeapon(), component);
  held.item = enemy->handle;  // an item in hand that is no weapon
  EXPECT_EQ(rig.Combat().GetCurrentWeapon(), nullptr);
  held.item = weapon->handle;
  held.inHand = 0;  // put away
  EXPECT_EQ(rig.Combat().GetCurrentWeapon(), nullptr);
  held = {};
}

}  // namespace shot_request_test
