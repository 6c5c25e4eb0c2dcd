// The game's component parts make an instance's hard accessory from its block's definitions,
// refuse cloth whose object has no model entry for it, make a projectile only for a rigid body
// outside streaming-only frames, and destroy them with the instance's other block components.
#include "game/shell/objectmodel/GameComponentParts.h"

#include <gtest/gtest.h>

#include "engine/camera/components/CameraComponentArray.h"
#include "engine/camera/CameraData.h"
#include "engine/instance/componentcore/ComponentBlockParts.h"
#include "engine/instance/componentcore/ComponentRegistry.h"
#include "game/physics/cloth/ClothComponentArray.h"
#include "game/physics/cloth/HardAccessoryComponentArray.h"
#include "game/components/projectiles/ProjectileComponentArray.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/shell/loop/GameFlowState.h"
#include "tools/packer/objects/combat/ProjectileDataWriter.h"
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

TEST_F(GameComponentPartsTest, HardAccessoryComesFromTheBlockAndGoesWithTheInstance) {
  const uint8_t accessory = 0;
  ComponentBlockPartsSlot().Get().Create(ComponentWord::kHardAccessory, hero, &accessory);
  EXPECT_NE(FindHardAccessoryComponent(&hero), nullptr);
  DestroyBlockComponents(hero);
  EXPECT_EQ(FindHardAccessoryComponent(&hero), nullptr);
  EXPECT_EQ(HardAccessoryComponentArray().Count(), 0u);
}

TEST_F(GameComponentPartsTest, TheCameraComesFromTheBlockShowsInItsViewAndGoesWithTheInstance) {
  CameraComponentArray& cameras = CameraComponentArray::Get();
  cameras.Clear();
  CameraDataHeader free = {};
  free.kind = kCameraKindFree;
  free.showInView = 1;
  ComponentBlockPartsSlot().Get().Create(ComponentWord::kCamera, hero, &free);
  CameraComponent* camera = cameras.FindOrCreate(hero.handle, false);
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(cameras.Find(0), camera);
  DestroyBlockComponents(hero);
  EXPECT_EQ(cameras.FindOrCreate(hero.handle, false), nullptr);
  EXPECT_EQ(cameras.FindView(0), nullptr);  // its view went with its only source
}

// The cloth from the block: GameClothPartsTest, over an object loaded with its cloth entry.
TEST_F(GameComponentPartsTest, ClothWithoutAModelIsNotMade) {
  clothParts.model = nullptr;
  ComponentBlockPartsSlot().Get().Create(ComponentWord::kCloth, hero, data.As<ClothData>(0));
  EXPECT_EQ(FindClothComponent(&hero), nullptr);
  EXPECT_EQ(ClothComponentArray().Count(), 0u);
}

TEST_F(GameComponentPartsTest, ProjectileOnlyForARigidBodyOutsideStreamingFrames) {
  ConstructRigidbodyComponentArray();
  ProjectileComponentArray().Construct("ProjectileComponentArray");
  const ProjectileDataDefinition definition = packer::ProjectileDataDefaults();
  ComponentBlockParts& parts = ComponentBlockPartsSlot().Get();
  parts.Create(ComponentWord::kProjectile, hero, &definition);
  EXPECT_EQ(FindProjectileComponent(&hero), nullptr);  // no rigid body
  CreateRigidbodyComponent(hero, nullptr);
  GetGameFlowState().flagsA |= kFlagsAStreamingOnly;
  parts.Create(ComponentWord::kProjectile, hero, &definition);
  GetGameFlowState().flagsA &= ~kFlagsAStreamingOnly;
  EXPECT_EQ(FindProjectileComponent(&hero), nullptr);
  parts.Create(ComponentWord::kProjectile, hero, &definition);
  const ProjectileComponent* projectile = FindProjectileComponent(&hero);
  ASSERT_NE(projectile, nullptr);
  EXPECT_EQ(projectile->data, &definition.block);
  EXPECT_EQ(projectile->state, ProjectileState::kIdle);
  DestroyBlockComponents(hero);
  EXPECT_EQ(FindProjectileComponent(&hero), nullptr);
  ConstructRigidbodyComponentArray();
}

}  // namespace
}  // namespace zyn
