// Fall damage: her fall table's thresholds (the injured row while her health is injured, the
// override's thresholds when she has one) choose the damage, lethal first; a damage record of
// type 5 goes to her health.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/events/EventSystem.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "game/player/Player.h"
#include "game/player/PlayerFamily.h"
#include "game/player/records/PlayerList.h"
#include "game/player/records/PlayerRecord.h"
#include "tests/game/player/PlayerFixtures.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/combat/HealthDataWriter.h"

namespace player_fall_damage_test {

using zyn::PlayerRecordField::kFallInjuredRow;
using zyn::PlayerRecordField::kFallTable;

// Checks the fall code in two stages: which damage a height gives, and what reaches the health
// component when that damage is applied. The fixture fills both rows of the fall table in the
// player's record before she is created, and gives her 100 health. Tests then switch rows through
// the injured bit of her health flags, or replace the thresholds through fallOverride.
constexpr int32_t kMaximumHealth = 100;

class PlayerFallDamageTest : public testing::Test {
 protected:
  PlayerFallDamageTest() {
    zyn::InitEventSystem();
    zyn::GetPlayerList().Clear();
    // Normal row: 10, 20, 30 high; 15 and 40 damage. Injured row: 5, 8, 12 high; 25 and 60.
    const float normal[] = {10, 20, 30, 15, 40};
    const float injured[] = {5, 8, 12, 25, 60};
    for (uint32_t i = 0; i < 5; ++i) {
      // A row is five consecutive floats: the first, second and lethal thresholds, then the first
      // and second amounts. The injured row has the same layout, kFallInjuredRow bytes further on.
      record.Set<float>(kFallTable + i * 4, normal[i]);
      record.Set<float>(kFallTable + kFallInjuredRow + i * 4, injured[i]);
    }
    zyn::Instance& instance = world.Add(80, &zyn::PlayerMessage, &zyn::PlayerQuery);
    record.Attach(instance);
    zyn::PlayerCreation(&instance);
    player = zyn::Player::Of(&instance);
    // Her health is made after she is, so the fall code has to find a component that did not exist
    // at her creation.
    zyn::HealthComponentArray().Construct("HealthComponentArray");
    packer::AppendHealthData(layout, {});
    placed = std::make_unique<::test::PlacedLayout>(layout);
    health = zyn::CreateHealthComponent(instance, placed->As<zyn::HealthData>(0));
    health->maximumHealth = kMaximumHealth;
    health->currentHealth = kMaximumHealth;
  }
  ~PlayerFallDamageTest() override {
    zyn::HealthComponentArray().RemoveAll();
    zyn::GetPlayerList().Clear();
  }

  test_player::PlayerRecordBytes record;
  ::test::InstanceWorld world;
  packer::ByteLayout layout;
  std::unique_ptr<::test::PlacedLayout> placed;
  zyn::Player* player = nullptr;
  zyn::HealthComponent* health = nullptr;
};

TEST_F(PlayerFallDamageTest, TheHighestThresholdReachedChoosesTheDamage) {
  struct Case {
    float height, scale;
    bool injured;
    float damage;
  };
  // A threshold counts as reached when the height equals it. The scale multiplies the table's
  // amounts, so 20 high at 0.5 gives 40 * 0.5 = 20. It leaves the lethal result alone: 30 high at
  // scale 0 still gives her full 100, while 29.9 gives 0.
  const Case cases[] = {
      {9.99f, 1.0f, false, 0.0f},   {10.0f, 1.0f, false, 15.0f}, {20.0f, 0.5f, false, 20.0f},
      {29.9f, 0.0f, false, 0.0f},   {30.0f, 0.0f, false, 100.0f}, {4.0f, 1.0f, true, 0.0f},
      {8.0f, 1.0f, true, 60.0f},    {12.0f, 1.0f, true, 100.0f},
  };
  for (const Case& c : cases) {
    health->flagWord = c.injured ? zyn::HealthComponent::kInjured : 0;
    EXPECT_EQ(player->ComputeFallDamage(c.height, 0.0f, c.scale), c.damage) << c.height << (c.injured ? " injured" : "");
  }
}

TEST_F(PlayerFallDamageTest, AnOverrideReplacesTheThresholdsButNotTheAmounts) {
  // Normal triple 100, 200, 300; the injured one 32 bytes on: 1, 2, 3.
  const float override[] = {100, 200, 300, 0, 0, 0, 0, 0, 1, 2, 3};
  // The player keeps a bare pointer to this local array, so it is set back to null before the test
  // ends and the fixture removes her.
  player->fallOverride = override;
  health->flagWord = zyn::HealthComponent::kInjured;
  float first = 0, second = 0, lethal = 0;
  player->GetFallThresholds(0.0f, &first, &second, &lethal);
  EXPECT_EQ(first, 1.0f);
  EXPECT_EQ(lethal, 3.0f);
  // A height of 2 is below the table's own injured threshold of 5 and would give 0; the override's
  // second threshold of 2 is what selects the 60.
  EXPECT_EQ(player->ComputeFallDamage(2.0f, 0.0f, 1.0f), 60.0f) << "the injured row's second amount";
  health->flagWord = 0;
  // By the table's own row 150 would be lethal, as it is over 30. Here it lies between the
  // override's 100 and 200.
  EXPECT_EQ(player->ComputeFallDamage(150.0f, 0.0f, 1.0f), 15.0f) << "the normal row's first amount";
  player->fallOverride = nullptr;
}

TEST_F(PlayerFallDamageTest, ALethalFallKillsAndAShortOneSendsNothing) {
  // The short fall comes first because lastDamage keeps the latest record; after a lethal fall the
  // empty type could no longer be seen.
  EXPECT_FALSE(player->ApplyFallDamage(5.0f, 0.0f, 1.0f));
  EXPECT_EQ(health->currentHealth, kMaximumHealth);
  EXPECT_EQ(health->lastDamage.damageType, zyn::DamageInfo::kNoDamageType) << "no record was sent";
  EXPECT_TRUE(player->ApplyFallDamage(30.0f, 0.0f, 1.0f));
  EXPECT_EQ(health->lastDamage.damageType, 5);
  EXPECT_EQ(health->lastDamage.amount, kMaximumHealth);
  EXPECT_NE(health->lastDamage.flags & zyn::DamageInfo::kRaw, 0u) << "the lethal flag";
}

}  // namespace player_fall_damage_test
