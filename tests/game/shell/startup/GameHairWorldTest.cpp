// The game's answers to the hair: the owner of the hair's model instance found through the
// drawables (and forgotten once its drawable goes), the capsules of that owner's first
// collision set with their ends and radii, and no wind, capsules or reset without an owner.
#include "game/shell/startup/GameHairWorld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/collision/CollisionPrimRef.h"
#include "engine/collision/CollisionSet.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "engine/instance/objects/MeshCollisionTables.h"
#include "game/physics/collision/CollisionSet.h"
#include "tests/support/DrawableFakes.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn {
namespace {

/// Primitive records of one collision set, as the collide component keeps them.
class PrimitiveTable {
 public:
  // The radius is stored as a whole number, so a fraction would be lost: 3.5 would be kept as 3.
  // The centre is three 16-bit integers.
  void AddSphere(float radius, int16_t x, int16_t y, int16_t z) {
    std::vector<uint8_t>& record = NewRecord(kPrimSphere, kSphereRecordSize);
    Put<uint16_t>(record, sphere_record::kRadius, static_cast<uint16_t>(radius));
    const int16_t centre[3] = {x, y, z};
    std::memcpy(record.data() + sphere_record::kCentre, centre, sizeof(centre));
  }
  // Unlike the sphere, the centre is kept as floats, in four lanes with the last one zero. The
  // turn is a quaternion in x, y, z, w order. Radius and length are cut to whole numbers.
  void AddCapsule(float radius, float length, const float centre[3], const float turn[4]) {
    std::vector<uint8_t>& record = NewRecord(kPrimCapsule, kCapsuleRecordSize);
    const float lanes[4] = {centre[0], centre[1], centre[2], 0.0f};
    std::memcpy(record.data() + capsule_record::kCentre, lanes, sizeof(lanes));
    std::memcpy(record.data() + capsule_record::kOrientation, turn, 4 * sizeof(float));
    Put<uint16_t>(record, capsule_record::kRadius, static_cast<uint16_t>(radius));
    Put<uint16_t>(record, capsule_record::kLength, static_cast<uint16_t>(length));
  }
  // The box's bytes stay zero, since the tests only need its kind to be passed over.
  void AddBox() { NewRecord(kPrimBox, kBoxRecordSize); }
  /// The set over the records added so far.
  CollisionSet& Set() {
    // The set points into prims_, and prims_ points into the blocks of bytes_, so this table must
    // outlive any use of the returned set. A record added later is not in the set until this is
    // called again, which rebuilds the same set_ object.
    prims_.clear();
    for (size_t i = 0; i < records_.size(); ++i) {
      CollisionPrimRef prim{};
      prim.kindAndOwned = kinds_[i];
      prim.data = bytes_[i].get();
      prims_.push_back(prim);
    }
    // The blocks come uninitialised from NewRecord; this copy gives them their contents.
    for (size_t i = 0; i < records_.size(); ++i) std::memcpy(bytes_[i].get(), records_[i].data(), records_[i].size());
    set_ = CollisionSet{prims_.data(), static_cast<uint32_t>(prims_.size()), nullptr, 0};
    return set_;
  }

 private:
  // Copies by memcpy, so the offset need not be aligned for T.
  template <typename T>
  static void Put(std::vector<uint8_t>& record, uint32_t offset, T value) {
    std::memcpy(record.data() + offset, &value, sizeof(value));
  }
  // Adds one element to kinds_, bytes_ and records_ together, because Set pairs them by index. The
  // returned reference lasts until the next call, when records_ may move its elements.
  std::vector<uint8_t>& NewRecord(uint8_t kind, uint32_t size) {
    kinds_.push_back(kind);
    bytes_.emplace_back(new uint8_t[size]);
    records_.emplace_back(size, 0);
    return records_.back();
  }
  std::vector<uint8_t> kinds_;
  std::vector<std::unique_ptr<uint8_t[]>> bytes_;
  std::vector<std::vector<uint8_t>> records_;
  std::vector<CollisionPrimRef> prims_;
  CollisionSet set_{};
};

/// One instance's first collision set.
class OneInstanceTables final : public MeshCollisionTables {
 public:
  // Compares the instance by address and answers for model 0 alone, so a request for another
  // instance or model gets null.
  CollisionSet* TableOf(const Instance& instance, uint32_t model) override {
    return &instance == owner && model == 0 ? set : nullptr;
  }
  const Instance* owner = nullptr;
  CollisionSet* set = nullptr;
};

// The identity quaternion, which leaves a capsule's axis along z.
constexpr float kNoTurn[4] = {0.0f, 0.0f, 0.0f, 1.0f};

TEST(HairCapsulesOfSetTest, CapsulesGiveTheirEndsSpheresMeetAtTheCentreOtherKindsArePassedOver) {
  PrimitiveTable table;
  table.AddSphere(3.0f, 4, 5, 6);
  table.AddBox();
  const float centre[3] = {1.0f, 2.0f, 3.0f};
  table.AddCapsule(2.0f, 10.0f, centre, kNoTurn);
  // A quarter turn about x lays the capsule's axis along -y.
  const float half = 0.70710677f;
  const float quarter[4] = {half, 0.0f, 0.0f, half};
  table.AddCapsule(1.0f, 4.0f, centre, quarter);
  HairCapsule capsules[kMaxHairCapsules] = {};
  // Four primitives go in and three capsules come out, with no hole left where the box was.
  ASSERT_EQ(HairCapsulesOfSet(table.Set(), capsules), 3u);

  // A sphere becomes a capsule with both ends at its centre, here (4, 5, 6). The fourth lane of a
  // carries the radius, 3, and that of b its square, 9.
  EXPECT_EQ(capsules[0].a[0], 4.0f);
  EXPECT_EQ(capsules[0].b[2], 6.0f);
  EXPECT_EQ(capsules[0].a[3], 3.0f);
  EXPECT_EQ(capsules[0].b[3], 9.0f);  // radius squared

  // The unturned axis runs along z, and half the length goes to either side of the centre: 3 - 5 =
  // -2 and 3 + 5 = 8.
  EXPECT_FLOAT_EQ(capsules[1].a[2], -2.0f);
  EXPECT_FLOAT_EQ(capsules[1].b[2], 8.0f);
  EXPECT_FLOAT_EQ(capsules[1].a[1], 2.0f);
  EXPECT_EQ(capsules[1].a[3], 2.0f);
  EXPECT_EQ(capsules[1].b[3], 4.0f);

  // Half of the length 4 now lies along y: a is at 2 + 2 = 4 and b at 2 - 2 = 0, while z stays at
  // the centre's 3. The rotation rounds, so the checks allow a small error.
  EXPECT_NEAR(capsules[2].a[1], 4.0f, 1e-5f);
  EXPECT_NEAR(capsules[2].b[1], 0.0f, 1e-5f);
  EXPECT_NEAR(capsules[2].b[2], 3.0f, 1e-5f);
}

TEST(HairCapsulesOfSetTest, NoMoreThanElevenAreTaken) {
  PrimitiveTable table;
  // The spheres stand at x = 0 to 13, so x tells which one filled a slot. The last slot must hold
  // x = 10, and the three after it are dropped.
  for (int16_t i = 0; i < 14; ++i) table.AddSphere(1.0f, i, 0, 0);
  HairCapsule capsules[kMaxHairCapsules] = {};
  ASSERT_EQ(HairCapsulesOfSet(table.Set(), capsules), kMaxHairCapsules);
  EXPECT_EQ(capsules[kMaxHairCapsules - 1].a[0], 10.0f);  // in the set's order
}

class GameHairWorldTest : public testing::Test {
 protected:
  // The drawable table is shared by the process, so it is constructed anew both before and after a
  // test. The destructor's body runs before the members go, while stage_ and world_ still exist.
  GameHairWorldTest() { DrawableTable().Construct("DrawableArray"); }
  ~GameHairWorldTest() override { DrawableTable().Construct("DrawableArray"); }

  ::test::DrawableStage stage_;
  ::test::InstanceWorld world_;
  ::test::FakeRenderModel hair_{1};
  ::test::FakeRenderModel other_{1};
  OneInstanceTables tables_;
  // Declared after tables_, so the service is installed once the tables exist and is withdrawn
  // before they are destroyed.
  ScopedService<MeshCollisionTables> useTables_{MeshCollisionTablesSlot(), tables_};
  GameHairWorld hairWorld_;
};

TEST_F(GameHairWorldTest, TheOwnerOfTheHairsModelGivesItsFirstCollisionSet) {
  Instance& bystander = world_.Add(7);
  // A second instance with a model of its own, so an answer that ignored which model was asked for
  // would name the wrong owner.
  InstanceDrawable::Create(bystander)->AddExtraModel(&other_, false);
  Instance& hairObject = world_.Add(8);
  InstanceDrawable* drawable = InstanceDrawable::Create(hairObject);
  drawable->AddExtraModel(&hair_, false);
  PrimitiveTable table;
  table.AddSphere(2.0f, 0, 0, 9);
  tables_.owner = &hairObject;
  tables_.set = &table.Set();

  // The questions alternate between the two models, so an owner remembered from one answer must
  // not be given for the other model.
  EXPECT_EQ(hairWorld_.OwnerOf(&hair_), &hairObject);
  EXPECT_EQ(hairWorld_.OwnerOf(&other_), &bystander);
  EXPECT_EQ(hairWorld_.OwnerOf(&hair_), &hairObject);
  HairCapsule capsules[kMaxHairCapsules] = {};
  ASSERT_EQ(hairWorld_.CollisionCapsules(&hair_, capsules), 1u);
  EXPECT_EQ(capsules[0].a[2], 9.0f);
  // The bystander is found as the owner, but tables_ has a set for hairObject alone, so no
  // capsules come back.
  EXPECT_EQ(hairWorld_.CollisionCapsules(&other_, capsules), 0u);  // no set of its own

  // The drawable goes: the owner it was found in is not answered again.
  DrawableTable().Remove(drawable);
  // The instance is still in the world and tables_ still has its set; only the drawable is gone.
  // The answer must therefore depend on the drawable and not on an owner remembered from the calls
  // above.
  EXPECT_EQ(hairWorld_.OwnerOf(&hair_), nullptr);
  EXPECT_EQ(hairWorld_.CollisionCapsules(&hair_, capsules), 0u);
}

TEST_F(GameHairWorldTest, HairNoInstanceDrawsFeelsNoWindTouchesNothingAndIsNeverReset) {
  HairCapsule capsules[kMaxHairCapsules] = {};
  const Vector3 root{1.0f, 2.0f, 3.0f, 0.0f};
  // Two ways to have no owner: a model that no drawable carries, and no model at all. Both must
  // give zero wind.
  EXPECT_TRUE(hairWorld_.WindAtRoot(&hair_, root).IsZero());
  EXPECT_TRUE(hairWorld_.WindAtRoot(nullptr, root).IsZero());
  EXPECT_EQ(hairWorld_.CollisionCapsules(nullptr, capsules), 0u);
  EXPECT_FALSE(hairWorld_.IsSceneResetting());
  EXPECT_FALSE(hairWorld_.IsCinematicActive());  // no cinematic plays
  EXPECT_FALSE(hairWorld_.CinematicRequestsReset());
}

}  // namespace
}  // namespace zyn
