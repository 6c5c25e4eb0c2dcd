// The collision world's casts: the flag sets, the static-then-dynamic order, the ignored
// instance and its children, the three entry points and the two filters' rules.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/collision/CollisionWorld.h"
#include "engine/collision/rays/RayFilters.h"
#include "engine/collision/geometry/VectorOps.h"
#include "tests/support/StaticItemFixture.h"
#include "tests/support/CollisionDoubles.h"

namespace zyn {
namespace {

using vec::Make;

// The identity rotation, so a box's half sizes lie straight along the world axes.
constexpr Quaternion kStraight = {0, 0, 0, 1};
/// Casts against both sets (bits 0, 1 and 9).
constexpr uint32_t kBothSets = 0x203;
// Bit 0 is needed for a cast to happen; bit 1 adds the static set.
constexpr uint32_t kStaticOnly = 0x3;
// Bit 0 again, with bit 9 for the dynamic set in place of bit 1.
constexpr uint32_t kDynamicOnly = 0x201;

// Gives distinct addresses to stand for instances, with i from 0 to 7. The array is static, so
// Fake(0) is the same pointer on each call and can be compared with what a cast reports. There is
// no Instance behind it, so it must not be dereferenced.
Instance* Fake(int i) {
  static int instances[8];
  return reinterpret_cast<Instance*>(&instances[i]);
}

/// A world with a wall at x = 10 (static) and room for shapes.
struct CastScene {
  // The wall is in the world and the dynamic filter installed before a test adds its shapes, so
  // the casts of every scene go through the same filter.
  CastScene() : world({64, 8, 16}), doubles(world) {
    packer::StaticMeshSource mesh;
    test::AddWallFacingMinusX(&mesh, 10.0f, 5.0f);
    wall = std::make_unique<test::StaticItemFixture>(mesh);
    EXPECT_TRUE(world.AddStaticItem(wall->item));
    world.SetDynamicFilter(&test::RejectMarkedShapes);
  }
  // The tests call this after adding their shapes and before the first cast, to bring the broad
  // phase up to date.
  void Step() { world.GetBroadPhase().Update(); }

  // Declared before doubles, which is built on a reference to it: members are constructed in this
  // order and destroyed in reverse.
  CollisionWorld world;
  test::InstanceDoubles doubles;
  std::unique_ptr<test::StaticItemFixture> wall;
};

// A record with every byte set to 0x5a, so that a field the cast leaves unwritten cannot pass for
// a zero or a null.
RayHit Garbage() {
  RayHit hit;
  std::memset(&hit, 0x5a, sizeof hit);
  return hit;
}

// Over the 20 long segment the wall at x = 10 gives 0.5, and the sphere around 14 with radius 1 is
// met at 13, giving 13 / 20 = 0.65. The two fractions show which set answered.
TEST(RayCastTest, FlagsChooseTheSetsAndTheNearestWins) {
  CastScene scene;
  scene.doubles.AddSphere(Make(14, 0, 0), 1.0f, Fake(0));
  scene.Step();
  const Vector3 start = Make(0, 0, 0), end = Make(20, 0, 0);
  RayHit hit = Garbage();
  // A cast that tests nothing still has to write the record: the 0x5a bytes must give way to kind
  // nothing, fraction 0 and a null entry.
  EXPECT_FALSE(scene.world.RayCast(0, start, end, &hit, nullptr, nullptr));
  EXPECT_EQ(hit.kind, kRayHitNothing);
  EXPECT_EQ(hit.fraction, 0.0f);
  EXPECT_EQ(hit.entry, nullptr);
  // Without bit 0 nothing is cast, whatever else is set.
  EXPECT_FALSE(scene.world.RayCast(kBothSets & ~1u, start, end, &hit, nullptr, nullptr));

  ASSERT_TRUE(scene.world.RayCast(kStaticOnly, start, end, &hit, nullptr, nullptr));
  EXPECT_EQ(hit.kind, kRayHitStatic);
  EXPECT_FLOAT_EQ(hit.fraction, 0.5f);
  EXPECT_EQ(hit.staticItem, &scene.wall->item);
  EXPECT_NE(hit.primitive, nullptr);
  // Only dynamic bits: the nearer wall is not there.
  ASSERT_TRUE(scene.world.RayCast(kDynamicOnly, start, end, &hit, nullptr, nullptr));
  EXPECT_EQ(hit.kind, kRayHitDynamic);
  EXPECT_FLOAT_EQ(hit.fraction, 0.65f);
  // The record still held the wall from the cast before, so the null shows that a dynamic hit
  // clears the static fields.
  EXPECT_EQ(hit.staticItem, nullptr);
  // Both: the wall hides the sphere behind it.
  ASSERT_TRUE(scene.world.RayCast(kBothSets, start, end, &hit, nullptr, nullptr));
  EXPECT_EQ(hit.kind, kRayHitStatic);
}

TEST(RayCastTest, ADynamicHitBeforeTheStaticOneIsScaledToTheWholeSegment) {
  CastScene scene;
  // The wall at 0.5; a sphere at 0.4 of the first half (x = 4).
  scene.doubles.AddSphere(Make(5, 0, 0), 1.0f, Fake(0));
  scene.Step();
  RayHit hit;
  ASSERT_TRUE(scene.world.RayCast(kBothSets, Make(0, 0, 0), Make(20, 0, 0), &hit, nullptr, nullptr));
  EXPECT_EQ(hit.kind, kRayHitDynamic);
  // The static hit at 0.5 shortens the segment to x = 0..10 before the dynamic cast. The sphere is
  // met at 0.4 of that, and 0.4 * 0.5 = 0.2 of the whole segment, which is x = 4 again.
  EXPECT_FLOAT_EQ(hit.fraction, 0.2f);
  EXPECT_FLOAT_EQ(hit.point.x, 4.0f);
  EXPECT_EQ(hit.primitive, nullptr);
  EXPECT_EQ(hit.staticItem, nullptr);
  EXPECT_NE(hit.entry, nullptr);
}

TEST(RayCastTest, TheIgnoredInstanceAndItsChildrenAreNotHitDuringTheCast) {
  CastScene scene;
  Instance* parent = Fake(0);
  Instance* child = Fake(1);
  Instance* grandchild = Fake(2);
  // The children are linked one level at a time, so sparing the grandchild takes a walk down the
  // tree and not just a look at the parent's own list.
  scene.doubles.Of(parent).children = {child};
  scene.doubles.Of(child).children = {grandchild};
  scene.doubles.AddSphere(Make(2, 0, 0), 0.5f, parent);
  scene.doubles.AddSphere(Make(4, 0, 0), 0.5f, child);
  scene.doubles.AddSphere(Make(6, 0, 0), 0.5f, grandchild);
  CollisionGeomEntry* other = scene.doubles.AddSphere(Make(8, 0, 0), 0.5f, Fake(3));
  scene.Step();
  RayHit hit;
  ASSERT_TRUE(scene.world.RayCast(kDynamicOnly, Make(0, 0, 0), Make(20, 0, 0), &hit, parent, nullptr));
  // Three nearer spheres lie on the segment; the first one outside the ignored family is the one
  // at x = 8.
  EXPECT_EQ(hit.entry, other);
  // Afterwards every mark is gone.
  for (Instance* instance : {parent, child, grandchild}) EXPECT_EQ(scene.doubles.Of(instance).collideFlags, 0u);
  // The same segment with nobody ignored stops at the parent, at 2 - 0.5 = 1.5, so the earlier
  // cast left nothing hidden.
  ASSERT_TRUE(scene.world.RayCast(kDynamicOnly, Make(0, 0, 0), Make(20, 0, 0), &hit, nullptr, nullptr));
  EXPECT_FLOAT_EQ(hit.point.x, 1.5f);
  // Ignoring the child spares the parent; a mark the cast did not set survives it.
  scene.doubles.Of(grandchild).collideFlags = 0x1;
  // The start at x = 3 is past the parent's sphere, which ends at 2.5, so only the child, the
  // grandchild and the other sphere lie ahead.
  ASSERT_TRUE(scene.world.RayCast(kDynamicOnly, Make(3, 0, 0), Make(20, 0, 0), &hit, child, nullptr));
  EXPECT_EQ(hit.entry, other);
  // The grandchild carried this mark before the cast. The clean-up may take away only marks the
  // cast itself made, or it would undo another holder's mark.
  EXPECT_EQ(scene.doubles.Of(grandchild).collideFlags, 0x1u);
  EXPECT_EQ(scene.doubles.Of(child).collideFlags, 0u);
  scene.doubles.Of(grandchild).collideFlags = 0;
  // An exempt instance is not marked at all.
  scene.doubles.Of(parent).exempt = true;
  // Being passed as the ignored instance has no effect on an exempt one: the parent is hit at 1.5
  // as if nobody were ignored.
  ASSERT_TRUE(scene.world.RayCast(kDynamicOnly, Make(0, 0, 0), Make(20, 0, 0), &hit, parent, nullptr));
  EXPECT_FLOAT_EQ(hit.point.x, 1.5f);
}

TEST(RayCastTest, SimpleCastsRepeatTheStaticWordsAndQueriesFillTheirRecord) {
  CastScene scene;
  // With a half size of 0.5 the box's near face is at x = 4.5, in front of the wall, so a cast
  // against both sets ends on it.
  CollisionGeomEntry* box = scene.doubles.AddBox(Make(5, 0, 0), Make(0.5f, 0.5f, 0.5f), kStraight, Fake(0));
  // A shape with an entry but no instance, placed at y = 3 so that the casts along y = 0 pass
  // below it.
  CollisionGeomEntry* anonymous = scene.doubles.AddSphere(Make(5, 3, 0), 0.5f, nullptr);
  scene.Step();
  SimpleRayHit simple;
  ASSERT_TRUE(scene.world.RayCastSimple(kStaticOnly, Make(0, 0, 0), Make(20, 0, 0), &simple, nullptr));
  // The simple record holds the primitive twice, once at its top level and once in the full hit,
  // and the two must agree.
  EXPECT_EQ(simple.primitive, simple.hit.primitive);
  EXPECT_EQ(simple.staticItem, &scene.wall->item);

  RayQuery query{};
  query.start = Make(0, 0, 0);
  query.end = Make(20, 0, 0);
  scene.world.RayCastQuery(kBothSets, &query, nullptr);
  EXPECT_EQ(query.kind, RayQuery::kBox);
  EXPECT_EQ(query.instance, Fake(0));
  EXPECT_EQ(query.entry, box);
  EXPECT_EQ(query.segmentIndex, -1);
  // The query's end is both input and output: it goes in as 20 and comes back as the hit point.
  // Hence start and end are set again before each query that reuses the record.
  EXPECT_FLOAT_EQ(query.end.x, 4.5f);

  query.start = Make(0, 3, 0);
  query.end = Make(20, 3, 0);
  scene.world.RayCastQuery(kDynamicOnly, &query, nullptr);
  // A dynamic hit without an instance is reported as kind nothing although its entry is filled in,
  // so the kind alone does not tell a miss.
  EXPECT_EQ(query.kind, RayQuery::kNothing);
  EXPECT_EQ(query.entry, anonymous);
  EXPECT_EQ(query.instance, nullptr);
  EXPECT_EQ(query.primitive, nullptr);

  query.start = Make(0, -2, 0);
  query.end = Make(20, -2, 0);
  scene.world.RayCastQuery(kStaticOnly, &query, nullptr);
  EXPECT_EQ(query.kind, RayQuery::kStatic);
  EXPECT_EQ(query.segmentIndex, -1);
  EXPECT_EQ(query.staticItem, &scene.wall->item);
  EXPECT_FLOAT_EQ(query.end.x, 10.0f);

  // At y = 30 the segment passes clear of the wall and both shapes.
  query.start = Make(0, 30, 0);
  query.end = Make(20, 30, 0);
  scene.world.RayCastQuery(kBothSets, &query, nullptr);
  EXPECT_EQ(query.kind, RayQuery::kNothing);
  // The null entry is what separates this real miss from the hit on the anonymous sphere, which
  // gave the same kind.
  EXPECT_EQ(query.entry, nullptr);
}

TEST(RayCastTest, ModelsValidationRefusesAreNotAdded) {
  CollisionWorld world({4, 4, 4});
  packer::StaticMeshSource mesh;
  test::AddWallFacingMinusX(&mesh, 1.0f, 1.0f);
  test::StaticItemFixture good(mesh);
  test::StaticItemFixture bad(mesh);
  // Each fixture is built from the mesh separately, so breaking a triangle index in one leaves the
  // other valid.
  const_cast<MeshTriangle*>(bad.model().triangles.Get())[1].vertices[2] = 99;  // beyond the vertex array
  EXPECT_FALSE(world.AddStaticItem(bad.item));
  // A refused item must not be left pointing into the broad phase, where it was not entered.
  EXPECT_EQ(bad.item.broadPhaseItem, nullptr);
  EXPECT_TRUE(world.AddStaticItem(good.item));
  EXPECT_EQ(world.StaticItemCount(), 1u);
  world.RemoveStaticItem(good.item);
  EXPECT_EQ(world.StaticItemCount(), 0u);
}

TEST(RayFilterTest, StaticRulesOneRowEach) {
  struct Row {
    int rule;
    uint32_t first, a, b, flags;
  };
  // Each row is rejected by its rule; the row with the rule's trigger taken away is accepted.
  const Row rows[] = {
      {1, 0x2, 0, 0, 0x1},
      {2, 0, 0, 0x40, 0x1},
      {3, 0, 0, 0, 0x20000001},
      {4, 0, 0, 0x2, 0x10001},
      {5, 0, 0, 0, 0x4001},
      {6, 0, 0, 0, 0x5},
      {7, 0, 0, 0, 0x9},
      {8, 0, 0, 0x4, 0x2000001},
      {9, 0, 0, 0, 0x8001},
      {10, 0, 0, 0x8, 0x800001},
      {11, 0, 0, 0x10, 0x8000001},
      {12, 0, 0, 0, 0x21},
      {13, 0, 0x2000, 0, 0x11},
      {14, 0, 0, 0x80, 0x20001},
      {15, 0, 0, 0x9, 0x80001},
  };
  // The columns feed different words: first goes to the model's flags, a to filterFlags, b to
  // filterByte, and flags is the ray's own word. Bit 0 is set in all the ray words here, so its
  // absence cannot be the reason for a refusal.
  for (const Row& row : rows) {
    CollisionModel model{};
    model.flags = row.first;
    model.filterFlags = row.a;
    model.filterByte = static_cast<uint8_t>(row.b);
    EXPECT_FALSE(StaticRayFilterAllows(model, row.flags)) << "rule " << row.rule;
  }
  // Accepted: nothing set, and the exceptions of rules 3, 8 and 10.
  const Row accepted[] = {
      {0, 0, 0, 0, 0x1},
      {3, 0, 0, 0, 0x30000001},
      {8, 0, 0x8, 0x24, 0x2800009},
      {10, 0, 0x8, 0x28, 0x800009},
  };
  // These rows add bits to refused ones. Rule 3 refuses ray word 0x20000001, but with bit 28
  // added, 0x30000001, it passes. Rule 10 refuses filterByte 0x8 under ray bit 23; the row here
  // has 0x28, along with filterFlags 0x8 and ray bit 3, and passes.
  for (const Row& row : accepted) {
    CollisionModel model{};
    model.flags = row.first;
    model.filterFlags = row.a;
    model.filterByte = static_cast<uint8_t>(row.b);
    EXPECT_TRUE(StaticRayFilterAllows(model, row.flags)) << "exception of rule " << row.rule;
  }
}

TEST(RayFilterTest, DynamicEntryRulesOneRowEach) {
  struct Row {
    int rule;
    uint8_t collisionClass;
    uint8_t type;
    uint16_t mask, exclude, category;
    uint32_t flags;
    bool allowed;
  };
  // Many rows differ from a neighbour in one value, to show what turns the answer. Under rule 6,
  // ray word 0x41 is refused with mask 0, allowed with mask 0x2, and refused again once exclude is
  // 0x2 too. Capsules are used for the other rules because rule 5 turns away boxes and spheres
  // unless ray bit 12 is set, which would hide the rule being tried.
  const Row rows[] = {
      {0, 0, kEntryCapsule, 0, 0, 0, 0x1, true},
      {1, 1, kEntryCapsule, 0, 0, 0, 0x1, false},
      {1, 1, kEntryCapsule, 0, 0, 0, 0x200001, true},
      {1, 6, kEntryCapsule, 0, 0, 0, 0x1, false},
      {2, 4, kEntryCapsule, 0, 0, 0, 0x442411c3, false},
      {2, 4, kEntryCapsule, 0, 0, 0, 0x002418c7, false},
      {3, 10, kEntryCapsule, 0, 0, 0, 0x0024108b, false},
      {4, 0, kEntryCapsule, 0, 0, 0, 0x0, false},
      {5, 0, kEntryBox, 0, 0, 0, 0x1, false},
      {5, 0, kEntryBox, 0, 0, 0, 0x1001, true},
      {5, 0, kEntrySphere, 0, 0, 0, 0x1, false},
      {6, 0, kEntryCapsule, 0, 0, 0, 0x41, false},
      {6, 0, kEntryCapsule, 0x2, 0, 0, 0x41, true},
      {6, 0, kEntryCapsule, 0x2, 0x2, 0, 0x41, false},
      {7, 0, kEntryCapsule, 0, 0, 0x8, 0x1, false},
      {8, 0, kEntryCapsule, 0, 0, 0x10, 0x1, false},
      {9, 0, kEntryCapsule, 0, 0, 0, 0x10000001, false},
      {9, 0, kEntryCapsule, 0x40, 0, 0, 0x10000001, true},
      {10, 0, kEntryCapsule, 0, 0, 0x20, 0x1, false},
      {11, 0, kEntryCapsule, 0, 0, 0x100, 0x1, false},
      {11, 0, kEntryCapsule, 0, 0, 0x100, 0x40000001, true},
      {12, 0, kEntryCapsule, 0, 0, 0x200, 0x1, false},
      {13, 0, kEntryCapsule, 0, 0, 0x1000, 0x1, false},
      {14, 0, kEntryCapsule, 0x2000, 0, 0, 0x11, false},
      {14, 0, kEntryCapsule, 0, 0, 0, 0x21, false},
      {14, 0, kEntryCapsule, 0x2000, 0, 0, 0x21, true},
  };
  for (const Row& row : rows) {
    CollisionGeomEntry entry{};
    entry.type = row.type;
    // The order is collide mask, exclude mask, category, group. The collision class is not part of
    // the entry and is handed to the filter as its own argument.
    entry.filter = {row.mask, row.exclude, row.category, 0};
    EXPECT_EQ(DynamicRayFilterAllows(entry, row.collisionClass, row.flags), row.allowed)
        << "rule " << row.rule << " flags " << std::hex << row.flags;
  }
}

}  // namespace
}  // namespace zyn
