// Instances entering the game's physics world at birth: a dynamic physical definition makes a
// rigid-body component and a body from the current collision set, any other fixed shapes;
// leaving the world takes them away.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/instance/componentcore/ComponentCreation.h"
#include "engine/instance/componentcore/ComponentRegistry.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "game/physics/collision/BodyParams.h"
#include "game/physics/GameInstancePhysicsWorld.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "tests/game/physics/multibody/MultibodyFixtures.h"

namespace {

using test::CollisionSetBuilder;
using test::MultibodyScene;

constexpr uint32_t kDefinitionBytes = 140;

/// A physical definition with the flags byte and inline default body parameters.
struct PhysicalDefinition {
  explicit PhysicalDefinition(uint8_t flags) {
    std::memcpy(bytes + zyn::kDefinitionBodyParams, &zyn::kDefaultBodyParams, sizeof(zyn::BodyParams));
    bytes[zyn::kPhysicalFlagsByte] = flags;
  }
  alignas(4) uint8_t bytes[kDefinitionBytes] = {};
};

/// The scene's client and this world in force for the test.
struct EntryScene {
  EntryScene() {
    set.Box({.mass = 2, .dimensions = {2, 2, 2, 0}});
  }
  zyn::Instance& Add(const PhysicalDefinition* definition) {
    zyn::Instance& instance = scene.AddInstance(set.Build(), false);
    zyn::GetObjectComponent(&instance)->block.words[static_cast<uint32_t>(zyn::ComponentWord::kPhysical)] =
        definition != nullptr ? definition->bytes : nullptr;
    return instance;
  }
  MultibodyScene scene;
  CollisionSetBuilder set;
  zyn::GameInstancePhysicsWorld world;
  zyn::ScopedService<zyn::MultibodySystem> useClient{zyn::MultibodyClientSlot(), scene.client};
  zyn::ScopedService<zyn::InstancePhysicsWorld> useWorld{zyn::InstancePhysicsWorldSlot(), world};
};

TEST(GameInstancePhysicsWorld, ADynamicBirthMakesARigidBodyFromTheCollisionSet) {
  EntryScene s;
  const PhysicalDefinition dynamic(zyn::InstancePhysicsWorld::kDefinitionDynamic | zyn::kPhysicalDynamic);
  zyn::Instance& crate = s.Add(&dynamic);
  crate.AddToPhysicsWorldAtBirth(true);
  const zyn::RigidbodyComponent* rigid = zyn::FindRigidbodyComponent(&crate);
  ASSERT_NE(rigid, nullptr);
  ASSERT_NE(rigid->body, nullptr);
  EXPECT_EQ(rigid->physicsDef, dynamic.bytes);
  EXPECT_FLOAT_EQ(rigid->body->mass, 2.0f);
  EXPECT_TRUE(s.world.RigidBodyHasBody(crate));
  EXPECT_EQ(s.scene.World().BodyCount(), 1u);
  // A second entry keeps the one body.
  crate.AddToPhysicsWorldAtBirth(true);
  EXPECT_EQ(s.scene.World().BodyCount(), 1u);
  EXPECT_EQ(crate.RemoveFromPhysicsWorld(), 1);
  EXPECT_EQ(zyn::FindRigidbodyComponent(&crate), nullptr);
  EXPECT_EQ(s.scene.World().BodyCount(), 0u);
  EXPECT_EQ(s.scene.World().ShapeCount(), 0u);
}

TEST(GameInstancePhysicsWorld, OtherBirthsMakeFixedShapesAndNoDefinitionMakesNothing) {
  EntryScene s;
  const PhysicalDefinition fixed(0);
  zyn::Instance& post = s.Add(&fixed);
  post.AddToPhysicsWorldAtBirth(false);
  EXPECT_EQ(zyn::FindRigidbodyComponent(&post), nullptr);
  EXPECT_EQ(s.scene.World().BodyCount(), 0u);
  ASSERT_NE(s.scene.links.Of(post).staticShapes, nullptr);
  EXPECT_EQ(s.scene.links.Of(post).staticShapes->count, 1u);
  // A definition that may not be dynamic stays fixed even when asked to be dynamic.
  const PhysicalDefinition staysFixed(zyn::kPhysicalDynamic);
  zyn::Instance& rock = s.Add(&staysFixed);
  rock.AddToPhysicsWorldAtBirth(true);
  EXPECT_EQ(zyn::FindRigidbodyComponent(&rock), nullptr);
  uint32_t flags = 0;
  zyn::Instance& ghost = s.Add(nullptr);
  EXPECT_FALSE(s.world.FindPhysicalDefinition(ghost, flags));
  EXPECT_EQ(ghost.AddToPhysicsWorld(true), 0);
  EXPECT_EQ(s.world.RefreshCollide(ghost), 0) << "no collide component";
  s.scene.client.RemoveInstance(post);
  s.scene.client.RemoveInstance(rock);
}

}  // namespace
