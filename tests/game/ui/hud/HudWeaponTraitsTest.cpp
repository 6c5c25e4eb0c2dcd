// The weapon HUD's traits: entries of the trait-number list answered from a character's gained
// traits (the reticle and the counter) or from her own trait table (the alternate-fire state).
#include "game/ui/hud/HudWeaponTraits.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "game/components/Traits.h"
#include "game/player/records/PlayerTraitSet.h"
#include "tests/game/ui/hud/GainedTraits.h"
#include "tests/support/InstanceFixtures.h"

namespace hud_traits_test {

using zyn::Instance;

class HudWeaponTraits : public ::testing::Test {
 protected:
  HudWeaponTraits() {
    player.flags = Instance::kPlayerFlag;
    // Entry n holds trait n - 100; 190 is not in the data; the list ends after 200.
    list.assign(201, zyn::kNoTraitItem);
    for (uint32_t entry = 188; entry <= 200; ++entry) list[entry] = static_cast<uint16_t>(entry - 100);
    list[190] = zyn::kNoTraitItem;
    numbers = {list.data(), static_cast<uint32_t>(list.size())};
  }
  void Hold(std::initializer_list<uint32_t> entries) {
    for (uint32_t entry : entries) {
      players.held.insert(entry - 100);
      table.Gain(entry - 100);
    }
  }

  zyntest::GainedTraits players;
  zyn::ScopedService<zyn::PlayerNeighbour> usePlayers{zyn::PlayerNeighbourSlot(), players};
  ::test::InstanceWorld world;
  Instance& player = world.Add(1);
  zyn::PlayerTraitSet table;
  std::vector<uint16_t> list;
  zyn::HudTraitNumbers numbers;
};

TEST_F(HudWeaponTraits, AnEntryIsTheTraitItsNumberNames) {
  Hold({zyn::kHudTraitBowShootThrough, zyn::kHudTraitShotgunAltFire2});
  players.held.insert(zyn::kNoTraitItem);  // a number nobody can be asked for
  struct Case {
    uint32_t entry;
    bool held;
  };
  const Case cases[] = {
      {zyn::kHudTraitBowShootThrough, true}, {zyn::kHudTraitShotgunAltFire2, true},
      {zyn::kHudTraitHandgunShootThrough, false}, {zyn::kHudTraitMachinegunAltAmmo, false},  // not in the data
      {201, false},                                                                           // past the list
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zyn::HasHudTrait(&player, numbers, c.entry), c.held) << c.entry;
    EXPECT_EQ(zyn::HasHudTrait(table, numbers, c.entry), c.held) << c.entry;
  }
  EXPECT_FALSE(zyn::HasHudTrait(&player, zyn::HudTraitNumbers{}, zyn::kHudTraitBowShootThrough)) << "no list";
}

TEST_F(HudWeaponTraits, TheReticleAndTheCounterReadTheirEntries) {
  Hold({zyn::kHudTraitHandgunShootThrough, zyn::kHudTraitMachinegunAltFire2, zyn::kHudTraitBowAltFire,
        zyn::kHudTraitShotgunAltFire1});
  const zyn::ReticleShootThrough through = zyn::ShootThroughOf(&player, numbers);
  EXPECT_FALSE(through.bow);
  EXPECT_TRUE(through.handgun);

  const zyn::AltFireTraits alt = zyn::AltFireTraitsOf(table, numbers);
  EXPECT_FALSE(alt.machinegun1);
  EXPECT_TRUE(alt.machinegun2);
  EXPECT_TRUE(alt.bow);
  EXPECT_TRUE(alt.shotgun1);
  EXPECT_FALSE(alt.shotgun2);
  EXPECT_FALSE(alt.handgun);

  const zyn::AmmoCounterFacts facts = zyn::AmmoCounterFactsOf(&player, numbers, true);
  EXPECT_TRUE(facts.online);
  EXPECT_TRUE(facts.bowAltFire);
  EXPECT_TRUE(facts.shotgunAltFire);
  EXPECT_FALSE(facts.handgunAltFire);
  EXPECT_FALSE(facts.healthWarning) << "the caller's";
}

}  // namespace hud_traits_test
