/*
 * Builds a soft body of one link on a fake three-bone skeleton, steps it, and reads the result
 * back from the bone matrices. The fixture installs the fake as the skeleton service, so Build and
 * Step reach the bones through it, and the array they pose is the same one the tests shift to move
 * the base. Build has to come before Step or SnapToPose for either to have an effect. The last
 * case needs no skeleton: it damages one field of a valid definition at a time and expects
 * validation to refuse it.
 */
#include "game/physics/cloth/SoftBodyComponent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/instance/Instance.h"
#include "tests/support/LowPlacedLayout.h"
#include "tools/packer/objects/physics/SoftBodyDefWriter.h"

namespace {

zyn::Matrix At(float x, float y, float z) {
  zyn::Matrix m;
  m.BuildTranslation(zyn::Vector3{x, y, z, 1.0f});
  return m;
}

// Bone 0 the root, bone 1 the swinging bone at the origin, bone 2 its end 10 along x.
class FakeSkeleton final : public zyn::SoftBodyParts {
 public:
  // Hands out pointers into the vectors rather than copies, so what a step writes shows up in
  // pose. The count comes from pose alone, so the three vectors must keep equal lengths.
  bool Skeleton(zyn::Instance&, const zyn::Matrix** rest, const int32_t** parentsOut, zyn::Matrix** world,
                uint32_t* count) override {
    *rest = restPose.data();
    *parentsOut = parents.data();
    *world = pose.data();
    *count = static_cast<uint32_t>(pose.size());
    return true;
  }
  // Counts refreshes as evidence that a step wrote a pose: twenty steps must give twenty, an idle
  // step none.
  void MarkDrawableRefresh(zyn::Instance&) override { ++refreshes; }
  std::vector<zyn::Matrix> restPose{At(0, 0, 0), At(0, 0, 0), At(10, 0, 0)};
  std::vector<int32_t> parents{-1, 0, 1};
  // Copies restPose, which therefore has to be declared first.
  std::vector<zyn::Matrix> pose = restPose;
  uint32_t refreshes = 0;
};

// One set of one group of one link, written by the packer and placed in low memory.
struct Definition {
  explicit Definition(const packer::SoftBodyLinkSource& link) {
    packer::SoftBodySource source;
    source.groups = {{link}};
    // The set names group 0 by index. groupIndex points at that entry, so writing 1 there names a
    // group past the only one.
    source.sets = {{0}};
    source.scratchSize = 64;
    placed = std::make_unique<test::LowPlacedLayout>(packer::WriteSoftBodyDef(source));
    def = placed->As<zyn::SoftBodyDef>(0);
    // The definition gives const pointers; the casts let a test damage a field in place.
    set = const_cast<zyn::SoftBodySetDef*>(def->sets.Get());
    group = const_cast<zyn::SoftBodyGroupDef*>(def->groups.Get());
    links = const_cast<zyn::SoftBodyLinkDef*>(group->links.Get());
    groupIndex = const_cast<int32_t*>(set->groups.Get());
  }
  // Owns the memory the five raw pointers below lead into, so they are valid only as long as this
  // object.
  std::unique_ptr<test::LowPlacedLayout> placed;
  zyn::SoftBodyDef* def;
  zyn::SoftBodySetDef* set;
  zyn::SoftBodyGroupDef* group;
  zyn::SoftBodyLinkDef* links;
  int32_t* groupIndex;
};

packer::SoftBodyLinkSource Link(float droop, float maxAngle) {
  return packer::SoftBodyLinkSource{.droop = droop, .maxAngle = maxAngle};
}

struct SoftBodyTest : ::testing::Test {
  // Row 3 of a matrix holds the translation, so this is the z of bone 2.
  float EndHeight() const { return skeleton.pose[2].m[3][2]; }
  FakeSkeleton skeleton;
  // Declared after skeleton because it refers to it; members are destroyed in reverse order, so
  // the service ends first.
  zyn::ScopedService<zyn::SoftBodyParts> use{zyn::SoftBodyPartsSlot(), skeleton};
  zyn::Instance owner;
};

TEST_F(SoftBodyTest, ALinkAtRestWithoutDroopOrBaseMotionStaysAtRest) {
  Definition d(Link(0.0f, 1.0f));
  zyn::SoftBodyComponent body(&owner);
  ASSERT_TRUE(body.Build(d.def));
  // One over the length squared: the link is 10 long, so 1 / (10 * 10).
  EXPECT_FLOAT_EQ(body.groups[0].links[0].inverseInertia, 1.0f / 100.0f);
  for (int i = 0; i < 20; ++i) body.Step(1.0f);
  EXPECT_NEAR(skeleton.pose[2].m[3][0], 10.0f, 1e-4f);
  EXPECT_NEAR(EndHeight(), 0.0f, 1e-4f);
  EXPECT_EQ(skeleton.refreshes, 20u);
}

TEST_F(SoftBodyTest, DroopSwingsTheEndDownWithinItsAngleAndSpeed) {
  Definition d(Link(-0.05f, 0.5f));  // the torque of a vertical force of -0.05 at the end
  zyn::SoftBodyComponent body(&owner);
  ASSERT_TRUE(body.Build(d.def));
  for (int i = 0; i < 200; ++i) {
    body.Step(1.0f);
    const zyn::Vector3& w = body.groups[0].links[0].angularVelocity;
    ASSERT_LE(std::fabs(w.x), 0.5f);
    ASSERT_LE(std::fabs(w.y), 0.5f);
    ASSERT_LE(std::fabs(w.z), 0.5f);
  }
  EXPECT_LT(EndHeight(), -0.05f) << "the end droops";
  // A link of length 10 turned by at most 0.5 radians lowers its end by at most 10 * sin(0.5),
  // about 4.79.
  EXPECT_GE(EndHeight(), -10.0f * std::sin(0.5f) - 1e-3f) << "no further than the largest angle";
  EXPECT_NEAR(std::hypot(skeleton.pose[2].m[3][0], EndHeight()), 10.0f, 1e-3f) << "the link keeps its length";
}

TEST_F(SoftBodyTest, AZeroLargestAngleKeepsTheRestOrientation) {
  // The droop is ten times that of the case above, so the angle limit alone has to hold the link.
  Definition d(Link(0.5f, 0.0f));
  zyn::SoftBodyComponent body(&owner);
  ASSERT_TRUE(body.Build(d.def));
  for (int i = 0; i < 30; ++i) body.Step(1.0f);
  EXPECT_NEAR(EndHeight(), 0.0f, 1e-4f);
}

TEST_F(SoftBodyTest, NeitherBuildingAwayFromTheOriginNorASnappedJumpKicks) {
  // The skeleton posed 100 units away from its rest frame: Build takes bone B's world position.
  for (zyn::Matrix& m : skeleton.pose) m.m[3][1] += 100.0f;
  Definition d(Link(0.0f, 1.0f));
  zyn::SoftBodyComponent body(&owner);
  ASSERT_TRUE(body.Build(d.def));
  body.Step(1.0f);
  EXPECT_NEAR(EndHeight(), 0.0f, 1e-4f) << "no kick on the first step";
  for (zyn::Matrix& m : skeleton.pose) m.m[3][1] += 50.0f;  // a cut
  // Comes after the bones have moved and before the next step, so that the step sees no base
  // motion.
  body.SnapToPose();
  body.Step(1.0f);
  EXPECT_NEAR(EndHeight(), 0.0f, 1e-4f);
  EXPECT_NEAR(skeleton.pose[2].m[3][1], 150.0f, 1e-4f);
  for (zyn::Matrix& m : skeleton.pose) m.m[3][1] += 50.0f;  // without the snap the jump pushes
  body.Step(1.0f);
  body.Step(1.0f);
  // An unpushed end would sit at 100 + 50 + 50 = 200 along y.
  EXPECT_GT(std::fabs(skeleton.pose[2].m[3][1] - 200.0f), 1e-3f);
}

TEST_F(SoftBodyTest, NothingMovesUnbuiltWithoutASetOrForALinkOfNoLength) {
  Definition d(Link(0.5f, 1.0f));
  zyn::SoftBodyComponent unbuilt(&owner);
  unbuilt.Step(1.0f);
  unbuilt.SnapToPose();
  EXPECT_EQ(skeleton.refreshes, 0u);
  zyn::SoftBodyComponent body(&owner);
  ASSERT_TRUE(body.Build(d.def));
  body.activeSet = -1;
  body.Step(1.0f);
  EXPECT_EQ(skeleton.refreshes, 0u);

  // Rest and current pose both change, so the link has no length in either.
  skeleton.restPose[2] = skeleton.pose[2] = At(0, 0, 0);  // B on A: no length
  zyn::SoftBodyComponent point(&owner);
  ASSERT_TRUE(point.Build(d.def));
  EXPECT_TRUE(std::isinf(point.groups[0].links[0].inverseInertia));
  point.Step(1.0f);
  // An exact comparison also catches a NaN from the infinite inverse inertia, since NaN equals
  // nothing.
  EXPECT_EQ(EndHeight(), 0.0f);

  skeleton.parents[1] = -1;
  zyn::SoftBodyComponent orphan(&owner);
  EXPECT_FALSE(orphan.Build(d.def)) << "bone A needs a parent";
}

TEST(SoftBodyDefTest, SetGroupAndLinkIndicesAreChecked) {
  struct Case {
    const char* name;
    void (*apply)(Definition&);
  };
  const Case cases[] = {
      {"group index", [](Definition& d) { *d.groupIndex = 1; }},
      {"default set", [](Definition& d) { d.def->defaultActiveSet = 1; }},
      {"group count", [](Definition& d) { d.def->groupCount = 65; }},
      {"link count", [](Definition& d) { d.group->linkCount = -1; }},
      {"value", [](Definition& d) { d.links->omega = std::nanf(""); }},
      {"scratch", [](Definition& d) { d.def->scratchSize = -4; }},
  };
  Definition good(Link(0.0f, 1.0f));
  const char* why = nullptr;
  // The undamaged definition has to pass first, or the refusals below would prove nothing.
  EXPECT_TRUE(zyn::ValidateSoftBodyDef(*good.def, &why));
  for (const Case& c : cases) {
    // A fresh definition for each case keeps one case's damage out of the next.
    Definition d(Link(0.0f, 1.0f));
    c.apply(d);
    EXPECT_FALSE(zyn::ValidateSoftBodyDef(*d.def, &why)) << c.name;
  }
}

}  // namespace
