// A ray against an instance's sphere, box and capsule, placed by their segment, filtered by
// surface and bounded in hits.
#include "game/ui/utilities/InstanceRayCast.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/collision/CollisionPrimRef.h"
#include "engine/collision/CollisionSet.h"
#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "game/physics/collision/CollisionSet.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "tests/support/InstanceFrameFakes.h"

namespace zyn::test {
namespace {

constexpr uint32_t kDoorId = 81;
/// Where a box record keeps the surface type the primitive references read.
constexpr uint32_t kBoxSurfaceTypeByte = 50;

// Copies the bytes because a record offset need not be aligned for T. The type of the value sets
// how many bytes are written, and the record must already be large enough, since nothing checks
// the range.
template <class T>
void Put(std::vector<uint8_t>& record, uint32_t at, T value) {
  std::memcpy(record.data() + at, &value, sizeof value);
}
void PutVector(std::vector<uint8_t>& record, uint32_t at, float x, float y, float z) {
  Put(record, at, x), Put(record, at + 4, y), Put(record, at + 8, z);
}
// The identity quaternion as x, y, z, w: three zeros and a one, 16 bytes from the given offset.
void PutIdentity(std::vector<uint8_t>& record, uint32_t at) {
  PutVector(record, at, 0, 0, 0);
  Put(record, at + 12, 1.0f);
}

class InstanceRayCastTest : public ::testing::Test {
 protected:
  InstanceRayCastTest() {
    CollideComponentArray().Construct("CollideComponentArray");
    Instance& door = world_.AddFramed(kDoorId);
    ::test::FrameWorld::Transform(door).current[0].SetTranslation({10.0f, 0.0f, 0.0f, 0.0f});
    door_ = &door;
    // A sphere of radius 2 at the segment, a box of side 2 five up in y (surface 8), a
    // capsule of length 4 and radius 1 along z five down in y.
    records_[0].assign(kSphereRecordSize, 0);
    // The type is spelled out because the radius takes two bytes; a plain 2 would be written as an
    // int and run over the bytes behind it.
    Put<uint16_t>(records_[0], sphere_record::kRadius, 2);
    records_[1].assign(kBoxRecordSize, 0);
    // Dimensions are full side lengths, so with its centre at y 5 the box reaches from y 4 to y 6.
    PutVector(records_[1], box_record::kDimensions, 2, 2, 2);
    PutVector(records_[1], box_record::kCentre, 0, 5, 0);
    PutIdentity(records_[1], box_record::kOrientation);
    // The sphere and the capsule keep surface type 0 from the zero fill, so the box alone can pass
    // the surface filter.
    records_[1][kBoxSurfaceTypeByte] = kRaySurfaceA;
    records_[2].assign(kCapsuleRecordSize, 0);
    PutVector(records_[2], capsule_record::kCentre, 0, -5, 0);
    PutIdentity(records_[2], capsule_record::kOrientation);
    Put<uint16_t>(records_[2], capsule_record::kRadius, 1);
    Put<uint16_t>(records_[2], capsule_record::kLength, 4);
    // The table order is sphere, box, capsule, and the hits are expected in this order whatever
    // their distances.
    const uint8_t kinds[] = {kPrimSphere, kPrimBox, kPrimCapsule};
    for (uint32_t i = 0; i < 3; ++i) {
      bytes_[i].reset(new uint8_t[records_[i].size()]);
      std::memcpy(bytes_[i].get(), records_[i].data(), records_[i].size());
      prims_[i] = CollisionPrimRef{};
      prims_[i].kindAndOwned = kinds[i];
      // The primitive gets a bare pointer, while bytes_ keeps ownership for as long as the fixture
      // lives.
      prims_[i].data = bytes_[i].get();
    }
    set_ = CollisionSet{prims_, 3, nullptr, 0};
    collide_ = CreateCollideComponent(door.handle.slotIndex, door.handle.uniqueId, nullptr);
    collide_->owner = &door;
    // The component borrows the fixture's set, which in turn points into prims_, so all three must
    // outlive its use.
    collide_->primTables = &set_;
    collide_->setCount = 1;
  }
  ~InstanceRayCastTest() override {
    // The borrowed set is detached before the component array is built anew, so that nothing there
    // reaches into the fixture's members.
    collide_->primTables = nullptr;
    collide_->setCount = 0;
    CollideComponentArray().Construct("CollideComponentArray");
  }

  ::test::FrameWorld world_;
  Instance* door_ = nullptr;
  std::vector<uint8_t> records_[3];
  std::unique_ptr<uint8_t[]> bytes_[3];
  CollisionPrimRef prims_[3];
  CollisionSet set_{};
  CollideComponent* collide_ = nullptr;
};

TEST_F(InstanceRayCastTest, EachPrimitiveOnTheRayIsHitInTableOrderUpToTheMost) {
  InstanceRayHit hits[4];
  const Vector3 above{10, 20, 0, 0}, below{10, -20, 0, 0};
  // The ray runs down y from 20 at the door's x of 10. It meets the sphere at y 2, the box at y 6
  // and the capsule at y -4, giving distances of 18, 14 and 24: table order, not nearest first.
  ASSERT_EQ(RayCastInstanceCollision(hits, 4, above, below, *door_, false), 3u);
  EXPECT_EQ(hits[0].primitive, &prims_[0]);
  EXPECT_NEAR(hits[0].distance, 18.0f, 1e-3f) << "the sphere's top at y 2";
  EXPECT_NEAR(hits[0].point.y, 2.0f, 1e-3f);
  EXPECT_NEAR(hits[1].distance, 14.0f, 1e-3f) << "the box's top at y 6";
  EXPECT_NEAR(hits[2].distance, 24.0f, 1e-3f) << "the capsule's side at y -4";
  EXPECT_EQ(hits[2].kind, InstanceRayHit::kPrimitiveHit);
  // The limit stops the search after the sphere and the box, even though the capsule is on the ray
  // too.
  EXPECT_EQ(RayCastInstanceCollision(hits, 2, above, below, *door_, false), 2u);
  ASSERT_EQ(RayCastInstanceCollision(hits, 4, above, below, *door_, true), 1u) << "only surface 8 or 6";
  EXPECT_EQ(hits[0].primitive, &prims_[1]);
}

TEST_F(InstanceRayCastTest, MissesShortRaysAndRaysOfNoLengthFindNothing) {
  InstanceRayHit hits[4];
  // Along y 0 the ray passes between the box, which starts at y 4, and the capsule, which ends at
  // y -4. The sphere's near side is at x 10 - 2 = 8.
  EXPECT_EQ(RayCastInstanceCollision(hits, 4, {0, 0, 0, 0}, {20, 0, 0, 0}, *door_, false), 1u) << "the sphere alone";
  EXPECT_NEAR(hits[0].distance, 8.0f, 1e-3f);
  // The ray is 5 long and the sphere starts at 8, so the segment's end counts and not just its
  // direction.
  EXPECT_EQ(RayCastInstanceCollision(hits, 4, {0, 0, 0, 0}, {5, 0, 0, 0}, *door_, false), 0u) << "ends short of it";
  // Start and end coincide, so there is no direction to cast along; the answer is no hits.
  EXPECT_EQ(RayCastInstanceCollision(hits, 4, {3, 3, 3, 0}, {3, 3, 3, 0}, *door_, false), 0u);
  collide_->primTables = nullptr;
  EXPECT_EQ(RayCastInstanceCollision(hits, 4, {0, 0, 0, 0}, {20, 0, 0, 0}, *door_, false), 0u) << "no primitives";
  collide_->primTables = &set_;
}

TEST_F(InstanceRayCastTest, WithoutHitsOnItsPrimitivesTheRigidBodysShapesAreTested) {
  ConstructRigidbodyComponentArray();
  PhysicsBody body{};
  // At z 30 the body is far from the door's primitives around z 0. Its x of 0 also differs from
  // the door segment's 10, so the distances show that the shapes are placed by the body.
  body.position = {0.0f, 0.0f, 30.0f, 0.0f};
  body.orientation = Quaternion{0.0f, 0.0f, 0.0f, 1.0f};
  // A sphere of radius 1 at the body, and a box of side 2 three further along x.
  CollisionGeomEntry sphereEntry{}, boxEntry{};
  sphereEntry.type = kEntrySphere;
  sphereEntry.radius = 1.0f;
  boxEntry.type = kEntryBox;
  boxEntry.size = {2.0f, 2.0f, 2.0f, 0.0f};
  PhysicsShape sphere{}, box{};
  for (PhysicsShape* shape : {&sphere, &box}) {
    // Reset comes before the entry, position and link are set below, so it cannot wipe them.
    shape->Reset();
    shape->body = &body;
  }
  sphere.collisionEntry = &sphereEntry;
  box.collisionEntry = &boxEntry;
  // Relative to the body: the box is centred at x 3 and spans 2 to 4, so a ray from x -10 reaches
  // it after 12.
  box.localPosition = {3.0f, 0.0f, 0.0f, 0.0f};
  // The body points to the sphere and the sphere to the box; the hits follow this chain.
  sphere.nextOnBody = &box;
  body.shapes = &sphere;
  // The component borrows a body that lives on this test's stack, so the array is constructed anew
  // at the end, before the body goes out of scope.
  CreateRigidbodyComponent(*door_, nullptr)->body = &body;

  InstanceRayHit hits[4];
  const Vector3 from{-10, 0, 30, 0}, to{10, 0, 30, 0};
  ASSERT_EQ(RayCastInstanceCollision(hits, 4, from, to, *door_, false), 2u) << "the primitives are not on this ray";
  EXPECT_NEAR(hits[0].distance, 9.0f, 1e-3f) << "the sphere's side at x -1";
  EXPECT_EQ(hits[0].primitive, nullptr);
  EXPECT_NEAR(hits[1].distance, 12.0f, 1e-3f) << "the box's side at x 2";
  EXPECT_NEAR(hits[1].normal.x, -1.0f, 1e-3f);
  // The limit on hits holds for the body's shapes as well as for primitives.
  EXPECT_EQ(RayCastInstanceCollision(hits, 1, from, to, *door_, false), 1u);
  EXPECT_EQ(RayCastInstanceCollision(hits, 4, from, to, *door_, true), 0u) << "a body's shapes have no surface type";
  // A hit on a primitive leaves the body untested.
  ASSERT_EQ(RayCastInstanceCollision(hits, 4, {0, 0, 0, 0}, {20, 0, 0, 0}, *door_, false), 1u);
  // Had the body been tested too, its hits would carry a null primitive; here the sphere primitive
  // is the single answer.
  EXPECT_EQ(hits[0].primitive, &prims_[0]);
  ConstructRigidbodyComponentArray();
}

}  // namespace
}  // namespace zyn::test
