// The game's component parts make an instance's cloth and hard accessory from its block's
// definitions and destroy them with the instance's other block components.
#include "game/shell/objectmodel/GameComponentParts.h"

#include <gtest/gtest.h>

#include "engine/instance/componentcore/ComponentBlockParts.h"
#include "engine/instance/componentcore/ComponentRegistry.h"
#include "game/physics/cloth/ClothComponentArray.h"
#include "game/physics/cloth/HardAccessoryComponentArray.h"
#include "tests/game/physics/cloth/ClothComponentFixture.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn {
namespace {

class GameComponentPartsTest : public testing::Test {
 protected:
  GameComponentPartsTest() {
    ConstructClothComponentArray();
    ConstructHardAccessoryComponentArray();
    InstallGameComponentParts();
    clothParts.model = &model.Model();
    hero.position = hero.previousPosition = clothtest::kOrigin;
  }
  ~GameComponentPartsTest() override {
    DestroyBlockComponents(hero);
    ComponentBlockPartsSlot().Install(previousParts_);
    ShutdownClothJobChain();
  }

  ComponentBlockParts& previousParts_ = ComponentBlockPartsSlot().Get();
  ::test::PlacedClothModel model{clothtest::Sheets()};
  ::test::LowPlacedLayout data{packer::WriteClothData(clothtest::TwoConfigurations())};
  clothtest::FakeClothParts clothParts;
  ScopedService<ClothParts> useClothParts{ClothPartsSlot(), clothParts};
  // Accessories that take any definition: the game's own may be installed by an earlier test.
  LeastHardAccessoryServices accessories;
  ScopedService<HardAccessoryServices> useAccessories{HardAccessoryServicesSlot(), accessories};
  ::test::InstanceWorld world;
  Instance& hero = world.Add(1);
};

TEST_F(GameComponentPartsTest, ClothAndHardAccessoryComeFromTheBlockAndGoWithTheInstance) {
  ComponentBlockParts& parts = ComponentBlockPartsSlot().Get();
  parts.Create(ComponentWord::kCloth, hero, data.As<ClothData>(0));
  const uint8_t accessory = 0;
  parts.Create(ComponentWord::kHardAccessory, hero, &accessory);
  ClothComponent* cloth = FindClothComponent(&hero);
  ASSERT_NE(cloth, nullptr);
  EXPECT_EQ(cloth->configuration, 0) << "the data's default configuration";
  EXPECT_EQ(ClothSchedule().size(), 1u);
  EXPECT_NE(FindHardAccessoryComponent(&hero), nullptr);
  DestroyBlockComponents(hero);
  EXPECT_EQ(FindClothComponent(&hero), nullptr);
  EXPECT_TRUE(ClothSchedule().empty());
  EXPECT_EQ(FindHardAccessoryComponent(&hero), nullptr);
  EXPECT_EQ(HardAccessoryComponentArray().Count(), 0u);
}

TEST_F(GameComponentPartsTest, ClothWithoutAModelIsNotMade) {
  clothParts.model = nullptr;
  ComponentBlockPartsSlot().Get().Create(ComponentWord::kCloth, hero, data.As<ClothData>(0));
  EXPECT_EQ(FindClothComponent(&hero), nullptr);
  EXPECT_EQ(ClothComponentArray().Count(), 0u);
}

}  // namespace
}  // namespace zyn
