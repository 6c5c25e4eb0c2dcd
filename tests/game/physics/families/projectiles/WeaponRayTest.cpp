// Weapon rays on a floor with boxes: the reach clamp and extension, the ray of no length, the
// first pass through the physics bodies and the classification of what was struck.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/collision/CollisionWorld.h"
#include "engine/instance/Instance.h"
#include "game/physics/families/projectiles/WeaponRay.h"
#include "game/physics/families/projectiles/WeaponRayParts.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/RayWorld.h"

namespace {

using zyn::Vector3;

/// Casts the floor only (static set).
constexpr uint32_t kStaticOnly = 0x3;

/// Body-ray, owner-record and ragdoll answers the tests script.
struct ScriptedRayParts final : zyn::WeaponRayParts {
  // Logs the call before deciding the answer, so misses are counted too and an empty `bodyCasts`
  // proves that no body ray was asked for. On a miss `out` is left untouched.
  bool CastBodyRay(uint32_t mask, const Vector3& start, const Vector3& end, zyn::Instance*,
                   zyn::BodyRayHit* out) override {
    bodyCasts.push_back({mask, start, end});
    if (!bodyHits) return false;
    *out = {bodyHitPoint, &bodyShape};
    return true;
  }
  // Gives the same answer for any shape. The tests recognise it by surface 9, the address of
  // `ownerRecord` and flags 0x44, whether the shape came from the body ray or is the floor.
  zyn::ShapeOwnerInfo DescribeShape(const void* shape) override {
    described.push_back(shape);
    return {9, &ownerRecord, 0x44};
  }
  // The flag covers the whole scene and ignores which instance is asked about, so a test that sets
  // it also shows which struck things the cast treats as ragdoll parts.
  bool FindRagdollPart(zyn::Instance&, const zyn::CollisionGeomEntry*, zyn::RagdollPartHit* out) override {
    if (!ragdoll) return false;
    *out = {};
    // These values come back through the query: part index 3 is expected as `subGroup`, 0xAB as
    // the first byte of `partRecord` and -7 as the z of `hitVelocity`.
    out->partIndex = 3;
    out->partRecord[0] = 0xAB;
    out->velocity = {0, 0, -7, 0};
    return true;
  }
  uint32_t ObjectSurface(zyn::Instance&) override { return 21; }

  struct BodyCast {
    uint32_t mask;
    Vector3 start, end;
  };
  std::vector<BodyCast> bodyCasts;
  std::vector<const void*> described;
  bool bodyHits = false;
  Vector3 bodyHitPoint = {};
  bool ragdoll = false;
  int bodyShape = 0;
  int ownerRecord = 0;
};

// One world, one set of scripted parts and their registration, built afresh for each test so no
// recorded cast carries over. Boxes have to be added before `rays.Settle()` is called, as each
// test does.
struct RayScene {
  RayScene() : use(zyn::WeaponRayPartsSlot(), parts) {}
  zyn::WeaponRayQuery Shot(const Vector3& start, const Vector3& end, float maxLength, uint32_t mask) const {
    // Value-initialised, so whatever a test doesn't set starts at zero. That includes `firstPass`,
    // which tests of the body pass must switch on themselves.
    zyn::WeaponRayQuery query{};
    query.start = start;
    query.end = end;
    query.maxLength = maxLength;
    query.mask = mask;
    return query;
  }

  ::test::InstanceWorld instances;
  ::test::RayWorld rays;
  ScriptedRayParts parts;
  // Declared after `parts` so that it is constructed once they exist and destroyed while they
  // still do. Moving it above them would break both.
  zyn::ScopedService<zyn::WeaponRayParts> use;
};

TEST(CastWeaponRay, AShortRayThatMissesIsExtendedToItsReachAndCastAgainWithTheWideMask) {
  RayScene scene;
  zyn::Instance& crate = scene.instances.Add(1);
  // Centred on x = 80 with a half extent of 1, so the near face is at 79: beyond the ray's end at
  // 50 but within its reach of 100.
  scene.rays.AddBox({80, 0, 5, 0}, {1, 1, 1, 0}, &crate);
  scene.rays.Settle();
  // Length 50 of reach 100, static set only: the first cast misses, the second (dynamic set
  // included) meets the box at x = 79.
  zyn::WeaponRayQuery query = scene.Shot({0, 0, 5, 0}, {50, 0, 5, 0}, 100.0f, kStaticOnly);
  EXPECT_EQ(zyn::CastWeaponRay(nullptr, &query), zyn::kWeaponRayHit);
  // `extendedEnd` is expected to keep the end as it was given, 50, although the second cast went
  // on towards 100.
  EXPECT_EQ(query.extendedEnd.x, 50.0f);
  EXPECT_NEAR(query.hitPoint.x, 79.0f, 1e-3f);
  EXPECT_EQ(query.hitInstance, crate.handle);
  EXPECT_NEAR(query.direction.x, 1.0f, 1e-6f);

  // Without the box the extended cast runs to the full reach.
  zyn::WeaponRayQuery open = scene.Shot({0, 5, 5, 0}, {50, 5, 5, 0}, 100.0f, kStaticOnly);
  // At y = 5 this ray runs beside the box, which spans only -1 to 1 in y.
  EXPECT_EQ(zyn::CastWeaponRay(nullptr, &open), 0u);
  EXPECT_FLOAT_EQ(open.hitPoint.x, 100.0f);
  EXPECT_EQ(open.group, zyn::kWeaponRayNoPrimitive);
  EXPECT_EQ(open.subGroup, zyn::kWeaponRayNoPrimitive);
}

TEST(CastWeaponRay, ALongRayIsClampedToItsReachAndNotExtended) {
  RayScene scene;
  zyn::Instance& crate = scene.instances.Add(1);
  scene.rays.AddBox({150, 0, 5, 0}, {1, 1, 1, 0}, &crate);
  scene.rays.Settle();
  zyn::WeaponRayQuery query = scene.Shot({0, 0, 5, 0}, {0, 200, 5, 0}, 100.0f, 0xC7241B83);
  // A marker no cast here would produce, so finding -1 afterwards shows the field was not written.
  query.extendedEnd = {-1, -1, -1, 0};
  EXPECT_EQ(zyn::CastWeaponRay(nullptr, &query), 0u);
  // The ray is 200 long and its reach 100, so it ends halfway, at y = 100. The crate lies along x,
  // out of its way.
  EXPECT_FLOAT_EQ(query.hitPoint.y, 100.0f);
  EXPECT_EQ(query.extendedEnd.x, -1.0f) << "a clamped ray is never extended";

  // No limit: the ray keeps its length, and a miss is cast again over the same segment.
  zyn::WeaponRayQuery unlimited = scene.Shot({0, 0, 5, 0}, {200, 0, 5, 0}, 0.0f, kStaticOnly);
  // A `maxLength` of 0 means no limit. The static set leaves out the crate, so the hit at 149, its
  // near face, has to come from the second cast.
  EXPECT_EQ(zyn::CastWeaponRay(nullptr, &unlimited), zyn::kWeaponRayHit);
  EXPECT_NEAR(unlimited.hitPoint.x, 149.0f, 1e-3f);
  EXPECT_EQ(unlimited.extendedEnd.x, 200.0f);
}

TEST(CastWeaponRay, ARayOfNoLengthCastsNothingAndTakesTheShootersForwardAxis) {
  RayScene scene;
  zyn::Instance& shooter = scene.instances.Add(1);
  shooter.position = {3, 4, 5, 0};
  zyn::Instance& crate = scene.instances.Add(2);
  // The box encloses the ray's start, so a cast that ran after all would have something to report.
  scene.rays.AddBox({3, 4, 5, 0}, {1, 1, 1, 0}, &crate);
  scene.rays.Settle();
  zyn::WeaponRayQuery query = scene.Shot({3, 4, 5, 0}, {3, 4, 5, 0}, 100.0f, 0xC7241B83);
  // Asks for the body pass as well, otherwise the empty `bodyCasts` below would prove nothing.
  query.firstPass = 1;
  EXPECT_EQ(zyn::CastWeaponRay(&shooter, &query), 0u);
  EXPECT_TRUE(scene.parts.bodyCasts.empty());
  EXPECT_FALSE(query.hitInstance.IsSet());
  EXPECT_EQ(query.hitPoint.x, 3.0f);
  zyn::Matrix world;
  shooter.GetWorldMatrix(world);
  // The expected direction is the negated second row of the shooter's world matrix, since start
  // and end coincide and give none.
  EXPECT_EQ(query.direction.x, -world.m[1][0]);
  EXPECT_EQ(query.direction.y, -world.m[1][1]);
  EXPECT_EQ(query.direction.z, -world.m[1][2]);
  EXPECT_TRUE(std::isfinite(query.direction.x));

  // A ray so short against its reach that the ratio underflows is no ray either.
  zyn::WeaponRayQuery tiny = scene.Shot({0, 0, 0, 0}, {0, 0, -1e-16f, 0}, 1e30f, 0xC7241B83);
  // 1e-16 divided by 1e30 is 1e-46, below the smallest float above zero (about 1.4e-45), so the
  // ratio becomes exactly 0.
  EXPECT_EQ(zyn::CastWeaponRay(&shooter, &tiny), 0u);
  EXPECT_EQ(tiny.hitPoint.z, 0.0f);
  EXPECT_FALSE(tiny.hitInstance.IsSet());
  EXPECT_EQ(tiny.direction.x, query.direction.x);
}

TEST(CastWeaponRay, TheFirstPassGoesThroughTheBodiesWithTheirClassBitThenTheCollisionWorld) {
  RayScene scene;
  zyn::Instance& shooter = scene.instances.Add(1);
  zyn::Instance& crate = scene.instances.Add(2);
  scene.rays.AddBox({0, 0, 20, 0}, {1, 1, 1, 0}, &shooter);  // in the way, but the shooter's own
  scene.rays.AddBox({0, 0, 40, 0}, {1, 1, 1, 0}, &crate);
  scene.rays.Settle();
  zyn::WeaponRayQuery query = scene.Shot({0, 0, 10, 0}, {0, 0, 60, 0}, 0.0f, 0x283);
  query.firstPass = 1;
  EXPECT_EQ(zyn::CastWeaponRay(&shooter, &query), zyn::kWeaponRayHit);
  ASSERT_EQ(scene.parts.bodyCasts.size(), 1u);
  // The body ray gets the caller's mask with the class bit added, not a mask of its own.
  EXPECT_EQ(scene.parts.bodyCasts[0].mask, 0x283u | zyn::kBodyRayClass);
  EXPECT_EQ(query.hitInstance, crate.handle) << "the shooter's own box is passed through";
  // The shooter's box spans z 19 to 21 and would be met first. The crate spans 39 to 41, so the
  // expected hit is its near face at 39.
  EXPECT_NEAR(query.hitPoint.z, 39.0f, 1e-3f);

  // The body point at z = 30 lies in front of the crate's face at 39, so the two possible hits can
  // be told apart by position.
  scene.parts.bodyHits = true;
  scene.parts.bodyHitPoint = {0, 0, 30, 0};
  // The query is built anew so that the crate from the first cast can't linger in `hitInstance`,
  // which means `firstPass` has to be set again.
  query = scene.Shot({0, 0, 10, 0}, {0, 0, 60, 0}, 0.0f, 0x283);
  query.firstPass = 1;
  EXPECT_EQ(zyn::CastWeaponRay(&shooter, &query), zyn::kWeaponRayHit);
  EXPECT_EQ(query.hitPoint.z, 30.0f);
  EXPECT_EQ(query.hitShape, &scene.parts.bodyShape);
  EXPECT_EQ(query.hitOwner, &scene.parts.ownerRecord);
  EXPECT_EQ(query.ownerFlags, 0x44);
  EXPECT_EQ(query.surface, 9u);
  EXPECT_FALSE(query.hitInstance.IsSet());
  EXPECT_EQ(query.hitRecord.z, 30.0f);
}

TEST(CastWeaponRay, StruckThingsAreClassifiedByTheirKind) {
  RayScene scene;
  zyn::Instance& boxOwner = scene.instances.Add(1);
  zyn::Instance& ballOwner = scene.instances.Add(2);
  zyn::Instance& capsuleOwner = scene.instances.Add(3);
  zyn::Instance& plainCapsule = scene.instances.Add(4);
  zyn::Instance& ragdoll = scene.instances.Add(5);
  const zyn::CollisionPrimRef* box = scene.rays.Primitive(zyn::kPrimBox, {.group = 4, .subGroup = 6, .surface = 11});
  const zyn::CollisionPrimRef* ball = scene.rays.Primitive(zyn::kPrimSphere, {.group = 2, .surface = 12});
  const zyn::CollisionPrimRef* capsule =
      scene.rays.Primitive(zyn::kPrimCapsule, {.group = 8, .subGroup = 1, .surface = 13, .userValue = 0x12345});
  scene.rays.AddBox({0, 0, 10, 0}, {1, 1, 1, 0}, &boxOwner, box);
  scene.rays.AddSphere({10, 0, 10, 0}, 1.0f, &ballOwner, ball);
  scene.rays.AddCapsule({20, 0, 10, 0}, 1.0f, &capsuleOwner, capsule);
  scene.rays.AddCapsule({30, 0, 10, 0}, 1.0f, &plainCapsule);
  // Added without a primitive, like the capsule before it. Both meet the same ragdoll flag, but
  // only this sphere is expected to be classified as a ragdoll part.
  scene.rays.AddSphere({40, 0, 10, 0}, 1.0f, &ragdoll);
  scene.rays.Settle();
  scene.parts.ragdoll = true;

  struct Row {
    float x;
    const zyn::Instance* struck;
    uint8_t group, subGroup, primKind;
    uint32_t surface;
  };
  const Row rows[] = {
      {0, &boxOwner, 4, 6, zyn::kPrimBox, 11},
      {10, &ballOwner, 2, 0, zyn::kPrimSphere, 12},
      {20, &capsuleOwner, 8, 1, zyn::kPrimCapsule, 0x12345},  // the user value, not the surface
      {30, &plainCapsule, 255, 255, 255, 21},                // the object data's surface
      {40, &ragdoll, zyn::kWeaponRayRagdollGroup, 3, 255, 0},
  };
  // The shapes stand 10 apart in x and reach 1 to each side, so each downward ray meets just one.
  // It ends at z = 5, short of the floor.
  for (const Row& row : rows) {
    zyn::WeaponRayQuery query = scene.Shot({row.x, 0, 30, 0}, {row.x, 0, 5, 0}, 0.0f, 0x283);
    EXPECT_EQ(zyn::CastWeaponRay(nullptr, &query), zyn::kWeaponRayHit) << row.x;
    EXPECT_EQ(query.hitInstance, row.struck->handle) << row.x;
    EXPECT_EQ(query.group, row.group) << row.x;
    EXPECT_EQ(query.subGroup, row.subGroup) << row.x;
    EXPECT_EQ(query.primKind, row.primKind) << row.x;
    EXPECT_EQ(query.surface, row.surface) << row.x;
    // A null owner and flags of -1 show that the owner record was not used for an instance hit.
    // The floor below expects 0x44 instead.
    EXPECT_EQ(query.hitOwner, nullptr) << row.x;
    EXPECT_EQ(query.ownerFlags, -1) << row.x;
  }
  zyn::WeaponRayQuery part = scene.Shot({40, 0, 30, 0}, {40, 0, 5, 0}, 0.0f, 0x283);
  zyn::CastWeaponRay(nullptr, &part);
  EXPECT_EQ(part.partRecord[0], 0xAB);
  EXPECT_EQ(part.hitVelocity.z, -7.0f);

  // The floor is a struck shape: its owner record answers, and no instance is named.
  zyn::WeaponRayQuery floor = scene.Shot({50, 0, 30, 0}, {50, 0, -5, 0}, 0.0f, 0x283);
  // x = 50 is clear of the last sphere, which ends at 41, and the ray goes down to z = -5 so that
  // it crosses the floor at 0.
  EXPECT_EQ(zyn::CastWeaponRay(nullptr, &floor), zyn::kWeaponRayHit);
  EXPECT_NEAR(floor.hitPoint.z, 0.0f, 1e-4f);
  EXPECT_EQ(floor.hitShape, &scene.rays.floor());
  EXPECT_EQ(floor.ownerFlags, 0x44);
  EXPECT_FALSE(floor.hitInstance.IsSet());
  EXPECT_NEAR(floor.direction.z, -1.0f, 1e-6f);
}

}  // namespace
