// Vision cones and slabs, the sense bounds, and the definition tests without a sight line.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/math/Matrix.h"
#include "game/npc/senses/SenseSystem.h"
#include "tests/game/npc/NpcWorld.h"
#include "tests/game/npc/senses/SenseFixtures.h"

namespace {

using test::Cone;

/// An eye at `at` looking along -y (the identity frame).
zyn::Matrix EyeAt(const zyn::Vector3& at) {
  // The translation comes after the identity, which would otherwise reset it to zero.
  zyn::Matrix eye;
  eye.SetIdentity();
  eye.SetTranslation(at);
  return eye;
}

// Range and half angle are tested just inside and just outside. With a field of view of 90 the
// half angle is 45 degrees: (34, -35) is about 44.2 off the axis and (36, -35) about 45.8. A point
// 10 down at 50 ahead is about 11.3 degrees low, below a lower angle of 10.
TEST(VisionCone, PointsAgainstConesAndSlabs) {
  const zyn::Matrix eye = EyeAt({0, 0, 0, 0});
  // A slab has a flat top and bottom at range times the tangent of its angles, so 30 degrees at
  // range 100 gives about 57.7, and the case half a unit higher is outside.
  const float tan30 = std::tan(30.0f * 0.017453292f);
  // The tangent of 90 degrees has no usable value, so a slab's upper 90 is held at 89, about 5729
  // high at range 100. The two cases lie 50 below and 50 above that.
  const float tan89 = std::tan(89.0f * 0.017453292f);
  struct Case {
    const char* what;
    NpcSenseShape cone;
    zyn::Vector3 point;
    float extra;
    bool inside;
  } cases[] = {
      {"straight ahead at range + extra", Cone(100, 90, 30, 30), {0, -110, 0, 0}, 10.0f, true},
      {"one unit farther", Cone(100, 90, 30, 30), {0, -111, 0, 0}, 10.0f, false},
      {"directly behind", Cone(100, 350, 89, 89), {0, 50, 0, 0}, 0.0f, false},
      {"just inside the half angle", Cone(100, 90, 30, 30), {34, -35, 0, 0}, 0.0f, true},
      {"just outside the half angle", Cone(100, 90, 30, 30), {36, -35, 0, 0}, 0.0f, false},
      {"plain cone below its lower angle", Cone(100, 90, 30, 10), {0, -50, -10, 0}, 0.0f, false},
      {"plain cone upper 90 takes all above", Cone(100, 90, 90, 0), {0, -1, 99, 0}, 0.0f, true},
      {"slab measures range flat", Cone(100, 90, 30, 30, true), {0, -90, 50, 0}, 0.0f, true},
      {"slab height band top", Cone(100, 90, 30, 30, true), {0, -10, 100 * tan30 + 0.5f, 0}, 0.0f, false},
      {"slab upper 90 acts as 89", Cone(100, 90, 90, 30, true), {0, -1, 100 * tan89 - 50, 0}, 0.0f, true},
      {"slab upper 90 acts as 89, above", Cone(100, 90, 90, 30, true), {0, -1, 100 * tan89 + 50, 0}, 0.0f, false},
  };
  // The slab case at (0, -90, 50) is about 103 from the eye but only 90 away on the flat, so it
  // fits a range of 100 that a plain cone would apply to the full distance.
  for (const Case& c : cases) EXPECT_EQ(SenSys::IsInVisionCone(c.point, eye, c.cone, c.extra), c.inside) << c.what;
}

// The first point is 50 along the turned axis. The second would be straight ahead of an unturned
// eye but is now 90 degrees to the side, far beyond the half angle of 30.
TEST(VisionCone, TheEyeFrameTurnsTheCone) {
  zyn::Matrix eye = EyeAt({1000, 0, 0, 0});
  eye.m[0][0] = 0;  // forward (-y row 1) turned to +x: rows x -> +y, y -> -x
  eye.m[0][1] = 1;
  eye.m[1][0] = -1;
  eye.m[1][1] = 0;
  const NpcSenseShape cone = Cone(100, 60, 30, 30);
  EXPECT_TRUE(SenSys::IsInVisionCone({1050, 0, 0, 0}, eye, cone, 0.0f));
  EXPECT_FALSE(SenSys::IsInVisionCone({1000, -50, 0, 0}, eye, cone, 0.0f));
}

// The bounds are a box around all definitions together, so adding a hearing radius after the cone
// may only widen it.
TEST(VisionCone, BoundsEncloseEveryConeAndRadius) {
  test::NpcWorld world;
  zyn::Instance& owner = world.AddInstance(10, {0, 0, 0, 0});
  SenSys::SenseSystem senses;
  senses.owner = owner.handle;
  const test::LowCones cones({Cone(10, 90, 30, 30)});
  SenSys::NpcSenseDefinition sight;
  sight.shapes = cones.List();
  senses.AddDefinition(sight);
  senses.UpdateBounds();
  // A range of 10 and a half angle of 45 reach 10 times sin 45, about 7.07, to each side. Along y
  // the box runs from the eye at 0 to the full range at -10, and its height is 10 times tan 30,
  // about 5.77.
  EXPECT_NEAR(senses.boundsMin.x, -7.0710678f, 1e-4f);
  EXPECT_NEAR(senses.boundsMax.x, 7.0710678f, 1e-4f);
  EXPECT_NEAR(senses.boundsMin.y, -10.0f, 1e-5f);
  EXPECT_NEAR(senses.boundsMax.y, 0.0f, 1e-5f);
  EXPECT_NEAR(senses.boundsMin.z, -5.7735f, 1e-3f);
  EXPECT_NEAR(senses.boundsMax.z, 5.7735f, 1e-3f);

  SenSys::NpcSenseDefinition hearing;
  hearing.kind = SenSys::kSenseHeard;
  // The radius is stored squared, so 400 stands for 20, which reaches past the cone's 10 along -y
  // and its 5.77 upwards.
  hearing.rangeSquared = 400.0f;
  senses.AddDefinition(hearing);
  senses.UpdateBounds();
  EXPECT_FLOAT_EQ(senses.boundsMin.y, -20.0f) << "a radius of 20 around the owner";
  EXPECT_FLOAT_EQ(senses.boundsMax.z, 20.0f);

  // Its owner handle is never set; UpdateBounds then leaves the earlier bounds alone and does not
  // clear them.
  SenSys::SenseSystem orphan;
  orphan.boundsMax = {5, 5, 5, 0};
  orphan.UpdateBounds();
  EXPECT_FLOAT_EQ(orphan.boundsMax.x, 5.0f) << "no owner: nothing changes";
}

TEST(VisionCone, DefinitionTestsWithoutSight) {
  test::NpcWorld world;
  zyn::Instance& owner = world.AddInstance(10, {0, 0, 0, 0});
  SenSys::SenseSystem senses;
  senses.owner = owner.handle;
  // The shapes overlap straight ahead, and their order matters: the point at 50 lies in both, but
  // the first shape takes it and the flag stays clear. The point at 250 is in the second alone,
  // which needs no sight.
  const test::LowCones cones({Cone(100, 90, 30, 30), Cone(300, 30, 30, 30, false, true)});
  const NpcSenseShapeList* list = cones.List();
  SenSys::NpcSenseDefinition sight;
  sight.needsSight = 0;
  sight.shapes = list;

  const zyn::Matrix eye = EyeAt({0, 0, 0, 0});
  const zyn::Vector3 near = {0, -50, 0, 0};
  const zyn::Vector3 far = {0, -250, 0, 0};
  // About 206 from the eye and 76 degrees off the axis, so the angle puts it outside both shapes.
  const zyn::Vector3 wide = {200, -50, 0, 0};
  EXPECT_TRUE(senses.TestDefinition(&near, nullptr, sight, &owner, eye, 0.0f, true));
  EXPECT_EQ(senses.stateFlags & SenSys::SenseSystem::kSensedWithoutSight, 0);
  EXPECT_TRUE(senses.TestDefinition(&far, nullptr, sight, &owner, eye, 0.0f, true));
  EXPECT_NE(senses.stateFlags & SenSys::SenseSystem::kSensedWithoutSight, 0) << "the second shape needs no sight";
  EXPECT_FALSE(senses.TestDefinition(&wide, nullptr, sight, &owner, eye, 0.0f, true));
  EXPECT_EQ(senses.stateFlags & SenSys::SenseSystem::kSensedWithoutSight, 0) << "cleared by every test";
  EXPECT_FALSE(senses.TestDefinition(nullptr, nullptr, sight, &owner, eye, 0.0f, true)) << "nothing to test";

  // The radius test is inclusive: a distance of 0 passes a radius of 0, and one unit to the side
  // fails.
  SenSys::NpcSenseDefinition self;  // no shapes, zero radius: only the owner's own position
  const zyn::Vector3 own = owner.position;
  const zyn::Vector3 beside = {1, 0, 0, 0};
  EXPECT_TRUE(senses.TestDefinition(&own, nullptr, self, &owner, eye, 0.0f, false));
  EXPECT_FALSE(senses.TestDefinition(&beside, nullptr, self, &owner, eye, 0.0f, false));

  // Two definitions with the same key show that SetSenseCones stops at the first match. No owner
  // is needed for this.
  SenSys::SenseSystem coned;
  coned.AddDefinition(self);
  coned.AddDefinition(self);
  coned.SetSenseCones(SenSys::kSenseSeen, list);
  EXPECT_EQ(coned.DefinitionAt(0).shapes, list) << "the first definition of the key takes the cones";
  EXPECT_EQ(coned.DefinitionAt(1).shapes, nullptr);
  // The null list would wipe the first definition's cones if the key were not checked.
  coned.SetSenseCones(7, nullptr);
  EXPECT_EQ(coned.DefinitionAt(0).shapes, list) << "no definition of key 7: nothing changes";
}

}  // namespace
