// The mesh component finds the collision table of its base model through the collide
// component's tables.

#include "engine/collision/components/CollideMeshTables.h"

#include <gtest/gtest.h>

#include "engine/instance/objects/MeshCollisionTables.h"
#include "engine/instance/componentcore/MeshComponent.h"
#include "tests/engine/collision/components/CollideFixture.h"

namespace {

TEST(CollideMeshTablesTest, TheBaseModelsTableOrNull) {
  // The base-model lookup answers through whatever sits in this slot. The other test in this file
  // builds collide tables too but leaves the slot alone, and there the lookup gives null.
  zyn::ScopedService<zyn::MeshCollisionTables> use(zyn::MeshCollisionTablesSlot(), zyn::CollideMeshTables());
  zyn::MeshComponentTable().Construct("MeshComponentArray");
  test::CollideFixture f;
  packer::ObjectCollisionSource source;
  // One sphere in model 0 and two in model 1, so the entry count at the end shows which model a
  // table belongs to.
  source.models.push_back({.segments = {{.prims = {packer::SpherePrim()}}}});
  source.models.push_back({.segments = {{.prims = {packer::SpherePrim(), packer::SpherePrim()}}}});
  f.SetModels(source);
  zyn::MeshComponent* mesh = zyn::MeshComponent::Create(f.instance());
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->GetCollisionEntry(), nullptr) << "no collide component yet";

  zyn::CollideComponent* collide = f.Create();
  ASSERT_NE(collide->primTables, nullptr);
  const struct {
    int8_t baseModel;
    // Differs from baseModel in each case, so a lookup that used the shown model would return the
    // wrong pointer. Index 2 is one past the two models and -1 is below them; both must give null.
    int8_t currentModel;
    zyn::CollisionSet* expected;
  } cases[] = {{0, 1, collide->GetCollisionSet(0)}, {1, 0, collide->GetCollisionSet(1)}, {2, 0, nullptr}, {-1, 0, nullptr}};
  for (const auto& c : cases) {
    mesh->baseModel = c.baseModel;
    mesh->currentModel = c.currentModel;
    EXPECT_EQ(mesh->GetCollisionEntry(), c.expected) << int{c.baseModel};
  }
  EXPECT_EQ(collide->GetCollisionSet(1)->count, 2u) << "the base model's table, not the shown one's";

  mesh->owner = nullptr;
  // The last case left -1 here, which gives null by itself. Model 0 has a table, so now a null can
  // only come from the missing owner.
  mesh->baseModel = 0;
  EXPECT_EQ(mesh->GetCollisionEntry(), nullptr) << "no owner";
  zyn::MeshComponentTable().Construct("MeshComponentArray");
}

TEST(CollideMeshTablesTest, TheLeastTablesKnowNone) {
  zyn::MeshComponentTable().Construct("MeshComponentArray");
  test::CollideFixture f;
  packer::ObjectCollisionSource source;
  source.models.push_back({.segments = {{.prims = {packer::SpherePrim()}}}});
  f.SetModels(source);
  // The collide component does have tables here, so the null below is not caused by missing
  // primitives.
  ASSERT_NE(f.Create()->primTables, nullptr);
  EXPECT_EQ(zyn::MeshComponent::Create(f.instance())->GetCollisionEntry(), nullptr);
  zyn::MeshComponentTable().Construct("MeshComponentArray");
}

}  // namespace
