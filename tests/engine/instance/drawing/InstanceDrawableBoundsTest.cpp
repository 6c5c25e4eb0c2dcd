// Instance drawable bounds: the skeleton's bone spheres, a static object's proxy, collision
// or bone boxes with its margin, the model's own box with the second bone's, and the box
// that GetBounds hands the scene when the object gives no radius.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/instance/drawing/DrawableBoundsSources.h"
#include "engine/instance/componentcore/FrameComponents.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/Instance.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "engine/instance/componentcore/MeshComponent.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "tests/support/DrawableFakes.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/ObjectFixtures.h"
#include "tests/support/ResidentObject.h"

namespace zyn {
namespace {

// Each table case edits a three-bone object and, where needed, scripts the proxy and collision
// boxes. The fixture then makes the object resident, births an instance from it, poses its
// matrices by hand and compares ComputeBounds with six numbers relative to the instance's
// position. The scripted sources answer in world space, so their boxes also show that the position
// is subtracted. Two further tests cover the volume handed to the scene, the box copied into the
// transform, and a drawable without an owner.
constexpr uint32_t kBoundedObject = 540;
constexpr uint32_t kNoSecondBoneBox = 0x40000000u;

// Answers the proxy and collision boxes a case gives (world space).
class ScriptedBoundsSources final : public DrawableBoundsSources {
 public:
  bool ProxyBounds(Instance&, Vector3& minimum, Vector3& maximum) override { return Answer(proxy, minimum, maximum); }
  bool CollisionBounds(Instance&, Vector3& minimum, Vector3& maximum) override {
    return Answer(collision, minimum, maximum);
  }
  bool hasProxy = false;
  bool hasCollision = false;
  float proxy[6] = {};
  float collision[6] = {};

 private:
  // The array's address tells which of the two boxes is asked for, so this works only with the
  // members proxy and collision themselves. On false the outputs are left untouched.
  bool Answer(const float* box, Vector3& minimum, Vector3& maximum) const {
    if ((box == proxy && !hasProxy) || (box == collision && !hasCollision)) return false;
    minimum = {box[0], box[1], box[2], 0.0f};
    maximum = {box[3], box[4], box[5], 0.0f};
    return true;
  }
};

// The box is given as minimum x, y, z and then maximum x, y, z, in the bone's own space. Left out,
// it is a point at the bone.
zyn::BoneBounds Bone(float radius, float size, std::array<float, 6> box = {}) {
  zyn::BoneBounds bone = {};
  bone.sphereCentre[2] = 1.0f;  // a sphere one unit up the bone
  bone.sphereRadius = radius;
  for (int axis = 0; axis < 3; ++axis) {
    bone.boxMinimum[axis] = box[axis];
    bone.boxMaximum[axis] = box[3 + axis];
  }
  bone.size = size;
  return bone;
}

struct BoundsCase {
  const char* name;
  std::function<void(packer::ObjectContents&)> object;
  std::function<void(ScriptedBoundsSources&)> sources;
  // Writes 0x1 over the segment mask after birth, so the object must keep masks or the test stops.
  bool hideAllButBoneZero;
  float expected[6];  // minimum then maximum, relative to the instance's position
};

// Every case places the instance at (10, 20, 30) with bone i's matrix at the position plus
// (2i, 0, 0); the root matrix is turned a quarter about z (x goes to y).
const BoundsCase kCases[] = {
    {"SkeletonSpheresOfVisibleBonesAndTheTransformBox",
     [](packer::ObjectContents& o) {
       o.transformFlags = kObjectSkeletonBounds;
       o.transformBox = {-0.5f, -0.5f, 0.0f, 0.5f, 0.5f, 0.5f};
       // Bone 0 gives -1 to 1 in x and y and 0 to 2 in z. Bone 2 sits at x = 4, so its radius of
       // 0.5 carries the maximum to 4.5. The transform box lies inside bone 0's part.
       o.models[0].boneBounds = {Bone(1.0f, 0.0f), Bone(0.0f, 0.0f), Bone(0.5f, 0.0f)};
     },
     nullptr, false, {-1.0f, -1.0f, 0.0f, 4.5f, 1.0f, 2.0f}},
    {"SkeletonBoneOneCountsEvenHiddenAndWithoutSphere",
     [](packer::ObjectContents& o) {
       o.transformFlags = kObjectSkeletonBounds;
       o.flags1 = 0x01000000;  // keeps segment masks
       o.models[0].segmentMask = true;
       // Bone 2 would push x to 4.5 if its cleared mask bit were ignored. The maximum of x = 2 and
       // z = 1 is the centre of bone 1's sphere, one unit up.
       o.models[0].boneBounds = {Bone(0.0f, 0.0f), Bone(0.0f, 0.0f), Bone(0.5f, 0.0f)};
     },
     nullptr, true, {0.0f, 0.0f, 0.0f, 2.0f, 0.0f, 1.0f}},
    {"SkeletonFlagWinsOverTheStaticOne",
     [](packer::ObjectContents& o) {
       o.transformFlags = kObjectSkeletonBounds;
       o.flags1 = kObjectStaticBounds;
     },
     [](ScriptedBoundsSources& s) { s.hasProxy = true; }, false, {0.0f, 0.0f, 0.0f, 2.0f, 0.0f, 0.0f}},
    {"StaticTakesTheProxyFirst",
     [](packer::ObjectContents& o) { o.flags1 = kObjectStaticBounds; },
     [](ScriptedBoundsSources& s) {
       s.hasProxy = s.hasCollision = true;
       // In x, 9 to 11 less the position's 10 is -1 to 1; in z, 29 to 33 less 30 is -1 to 3. The
       // collision box stays at zero, so choosing it would show at once.
       s.proxy[0] = 9.0f, s.proxy[1] = 19.0f, s.proxy[2] = 29.0f, s.proxy[3] = 11.0f, s.proxy[4] = 21.0f, s.proxy[5] = 33.0f;
     },
     false, {-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 3.0f}},
    {"StaticTakesTheCollisionWithoutAProxy",
     [](packer::ObjectContents& o) { o.flags1 = kObjectStaticBounds; },
     [](ScriptedBoundsSources& s) {
       s.hasCollision = true;
       s.collision[0] = 8.0f, s.collision[1] = 20.0f, s.collision[2] = 30.0f;
       s.collision[3] = 12.0f, s.collision[4] = 22.0f, s.collision[5] = 31.0f;
     },
     false, {-2.0f, 0.0f, 0.0f, 2.0f, 2.0f, 1.0f}},
    {"StaticTwoBonesTakeTheirBoxCornersAndTheMargin",
     [](packer::ObjectContents& o) {
       o.flags1 = kObjectStaticBounds;
       o.boxMargin = 0.25f;
       o.models[0].bones.resize(2);
       // Bone 1's box moves by 2 to x from 1 to 2, so the union is 0 to 2 in x and -1 to 1 in y
       // and z, widened by 0.25 on each side. The size of 9 must not count with two bones.
       o.models[0].boneBounds = {Bone(0.0f, 9.0f, {0, 0, 0, 1, 1, 1}), Bone(0.0f, 9.0f, {-1, -1, -1, 0, 0, 0})};
     },
     nullptr, false, {-0.25f, -1.25f, -1.25f, 2.25f, 1.25f, 1.25f}},
    {"StaticManyBonesTakeSpheresOfHalfTheirSize",
     [](packer::ObjectContents& o) {
       o.flags1 = kObjectStaticBounds;
       o.boxMargin = 0.5f;
       // Bone 0 has radius 1 at x = 0 and bone 2 radius 2 at x = 4, which gives -1 to 6, and -1.5
       // to 6.5 with the margin. The spheres sit on the bones themselves: z is even about 0,
       // without the unit up of sphereCentre. The box reaching to 5 is ignored.
       o.models[0].boneBounds = {Bone(0.0f, 2.0f, {0, 0, 0, 5, 5, 5}), Bone(0.0f, 0.0f), Bone(0.0f, 4.0f)};
     },
     nullptr, false, {-1.5f, -2.5f, -2.5f, 6.5f, 2.5f, 2.5f}},
    {"StaticWithoutBoneBoundsIsTheMarginAroundThePosition",
     [](packer::ObjectContents& o) {
       o.flags1 = kObjectStaticBounds;
       // The bones still stand at x = 2 and x = 4, but without bounds they add nothing.
       o.boxMargin = 0.5f;
     },
     nullptr, false, {-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f}},
    {"ModelBoxByTheRootAndTheSecondBonesBox",
     [](packer::ObjectContents& o) {
       o.models[0].bounds = {0, 0, 0, 2, 1, 1};
       // The root turns the model box from 2 by 1 into x from -1 to 0 and y from 0 to 2. The
       // second bone's box lands at x from 2 to 3 with z up to 3, and the union of both is
       // expected.
       o.models[0].boneBounds = {Bone(0.0f, 0.0f), Bone(0.0f, 0.0f, {0, 0, 0, 1, 1, 3}), Bone(0.0f, 0.0f)};
     },
     nullptr, false, {-1.0f, 0.0f, 0.0f, 3.0f, 2.0f, 3.0f}},
    {"ModelBoxAloneWhenTheHeaderKeepsTheSecondBoneOut",
     [](packer::ObjectContents& o) {
       // The bones are as in the case above, so the missing x = 3 and z = 3 come from this bit
       // alone.
       o.flags1 = kNoSecondBoneBox;
       o.models[0].bounds = {0, 0, 0, 2, 1, 1};
       o.models[0].boneBounds = {Bone(0.0f, 0.0f), Bone(0.0f, 0.0f, {0, 0, 0, 1, 1, 3}), Bone(0.0f, 0.0f)};
     },
     nullptr, false, {-1.0f, 0.0f, 0.0f, 0.0f, 2.0f, 1.0f}},
};

class InstanceDrawableBoundsTest : public testing::TestWithParam<BoundsCase> {
 protected:
  InstanceDrawableBoundsTest() { ConstructTables(); }
  ~InstanceDrawableBoundsTest() override { ConstructTables(); }
  // The component tables are global. Building them again on both sides of a test keeps its slots
  // from reaching the next one.
  static void ConstructTables() {
    DrawableTable().Construct("DrawableArray");
    MeshComponentTable().Construct("MeshComponentArray");
    HierarchyComponentTable().Construct("HierarchyComponentArray");
    TransformComponentTable().Construct("TransformComponentArray");
  }

  static packer::ObjectContents ThreeBoneObject() {
    packer::ObjectContents object = ::test::ObjectOf(kBoundedObject);
    packer::ObjectModelContents model;
    model.bones.resize(3);
    model.bones[1].parent = 0;
    model.bones[2].parent = 1;
    object.models.push_back(model);
    return object;
  }

  // Births the instance at (10, 20, 30) and poses its matrices as the cases say.
  InstanceDrawable& Born(::test::ResidentObject& resident) {
    Instance& instance = world_.Add(1);
    // Must be set before CreateFrameComponents, because the components take their models and boxes
    // from the object. The instance holds only a pointer into the resident object.
    instance.objectData = &resident.facts();
    resident.data().flags1 = resident.data().description->flags1;  // as the loader copies it
    instance.position = {10.0f, 20.0f, 30.0f, 1.0f};
    CreateFrameComponents(instance, {});
    TransformComponent& transform = *TransformComponent::Of(&instance);
    Matrix& root = *transform.RootMatrix();
    root.SetIdentity();
    // Vectors are rows here: row 0 is where x goes, (0, 1, 0), and row 1 is where y goes, (-1, 0,
    // 0). Row 3 holds the translation.
    root.m[0][0] = 0.0f, root.m[0][1] = 1.0f, root.m[1][0] = -1.0f, root.m[1][1] = 0.0f;
    root.m[3][0] = 10.0f, root.m[3][1] = 20.0f, root.m[3][2] = 30.0f;
    // The matrices are written after the components exist, so these poses replace whatever birth
    // left in them.
    for (uint32_t bone = 0; bone < transform.matrixCount; ++bone) {
      transform.current[bone].SetIdentity();
      transform.current[bone].m[3][0] = 10.0f + 2.0f * static_cast<float>(bone);
      transform.current[bone].m[3][1] = 20.0f;
      transform.current[bone].m[3][2] = 30.0f;
    }
    return *InstanceDrawable::Of(&instance);
  }

  ::test::DrawableStage stage_;
  ::test::InstanceWorld world_;
  ScriptedBoundsSources sources_;
  // Declared after sources_, so the slot is given back before the object it points to is
  // destroyed.
  ScopedService<DrawableBoundsSources> useSources_{DrawableBoundsSourcesSlot(), sources_};
};

TEST_P(InstanceDrawableBoundsTest, ComputesTheBoxOfItsBranch) {
  const BoundsCase& c = GetParam();
  packer::ObjectContents object = ThreeBoneObject();
  // The object is edited before it is made resident, since the resident copy is built from it.
  c.object(object);
  if (c.sources) c.sources(sources_);
  ::test::ResidentObject resident(object);
  InstanceDrawable& drawable = Born(resident);
  if (c.hideAllButBoneZero) {
    ASSERT_NE(drawable.GetSegmentMask(), nullptr);
    // The drawable hands out its mask as const. Writing through it changes the live mask that
    // ComputeBounds reads, leaving just bone 0 visible.
    const_cast<uint32_t*>(drawable.GetSegmentMask())[0] = 0x1;
  }
  Vector3 minimum, maximum;
  drawable.ComputeBounds(minimum, maximum);
  const float got[6] = {minimum.x, minimum.y, minimum.z, maximum.x, maximum.y, maximum.z};
  // No position is subtracted here: ComputeBounds already answers relative to the instance.
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(got[i], c.expected[i]) << "word " << i;
}

INSTANTIATE_TEST_SUITE_P(Branches, InstanceDrawableBoundsTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InstanceDrawableBoundsTest, TheSceneGetsTheBoxOnlyWhenTheObjectGivesNoRadius) {
  packer::ObjectContents object = ThreeBoneObject();
  // A box of -1 to 1 stays the same under the root's quarter turn, so the numbers below need no
  // turning.
  object.models[0].bounds = {-1, -1, -1, 1, 1, 1};
  ::test::ResidentObject resident(object);
  InstanceDrawable& drawable = Born(resident);
  BoundingVolume volume;
  drawable.GetBoundingVolume(volume);
  EXPECT_EQ(volume.kind, BoundingVolume::kBox);
  EXPECT_FLOAT_EQ(volume.minimum.x, -1.0f);
  EXPECT_FLOAT_EQ(volume.maximum.y, 1.0f);
  resident.data().radius = 4.0f;
  drawable.GetBoundingVolume(volume);
  EXPECT_EQ(volume.kind, BoundingVolume::kSphere);
  // The same volume held -1 after the first call, so the second call is expected to bring this
  // back to 0 and not keep the old corner.
  EXPECT_EQ(volume.minimum.x, 0.0f) << "a sphere leaves the box words alone";
}

TEST_F(InstanceDrawableBoundsTest, TheTransformStartsWithTheObjectsBoxAndNoOwnerHasNoBox) {
  packer::ObjectContents object = ThreeBoneObject();
  object.transformBox = {-1, -2, -3, 4, 5, 6};
  ::test::ResidentObject resident(object);
  InstanceDrawable& drawable = Born(resident);
  const TransformComponent& transform = *TransformComponent::Of(drawable.owner);
  EXPECT_EQ(transform.boxMinimum.y, -2.0f);
  EXPECT_EQ(transform.boxMaximum.z, 6.0f);
  drawable.owner = nullptr;
  // Starting from 1 shows that the zeros below are written by the call and were not there before
  // it.
  Vector3 minimum = {1, 1, 1, 1}, maximum = {1, 1, 1, 1};
  drawable.ComputeBounds(minimum, maximum);
  EXPECT_EQ(minimum.x, 0.0f);
  EXPECT_EQ(maximum.z, 0.0f);
}

}  // namespace
}  // namespace zyn
