// Placed instances' IK components: made from their object's IK set-up over their model and
// transform, and the IK components' view of instances through the transform components.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/anim/ik/IKInstances.h"
#include "engine/instance/componentcore/FrameComponents.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "tests/engine/core/jobs/JobTestSupport.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/ObjectFixtures.h"
#include "tests/support/ResidentObject.h"
#include "tools/packer/anim/IKSetupWriter.h"

namespace zyn::test {
namespace {

constexpr uint32_t kLeggedId = 241;
constexpr uint32_t kLeglessId = 242;
constexpr uint32_t kLegChainId = 1;
constexpr uint32_t kBones = 4;

// Root and a leg of three bones (1 to 3) hanging from it; the IK set-up when asked.
packer::ObjectContents LeggedObject(uint32_t id, bool withIK) {
  packer::ObjectContents object = ::test::ObjectOf(id);
  object.models.resize(1);
  // Each entry is an offset and a parent index. The parents run -1, 0, 1, 2, so the four bones
  // form one line from the root down, and a parent stands before its child.
  object.models[0].bones = {{{0, 0, 1, 0}, -1}, {{0, 0, -0.3f, 0}, 0}, {{0, 0, -0.3f, 0}, 1}, {{0, 0, -0.3f, 0}, 2}};
  if (withIK) object.ik = packer::IKSetupWriter::Leg(1);
  return object;
}

struct SizedResident {
  // resident is built from contents, so contents has to stay declared first. The body runs after
  // both exist and dereferences the looked-up record, which must be present by then; its size
  // comes from the packed object section.
  SizedResident(uint32_t id, bool withIK) : contents(LeggedObject(id, withIK)), resident(contents) {
    FindObjectRecord(id)->dataSize = static_cast<uint32_t>(packer::ObjectSection(contents).data.size());
  }
  packer::ObjectContents contents;
  ::test::ResidentObject resident;
};

class IKInstancesTest : public ::testing::Test {
 protected:
  // Runs before the members go, so array_ and the instances in world_ are still alive. An instance
  // without an IK component may be passed too, since the destroy call does nothing for it.
  ~IKInstancesTest() override {
    for (Instance* instance : placed_) {
      DestroyIKInstance(array_.get(), *instance);
      DestroyFrameComponents(*instance);
    }
  }

  Instance& Place(uint32_t uniqueId, SizedResident& object) {
    Instance& instance = world_.Add(uniqueId);
    // Only a pointer to the resident facts is stored, so the SizedResident must outlive the
    // instance's use of it.
    instance.objectData = &object.resident.facts();
    CreateFrameComponents(instance, {});
    placed_.push_back(&instance);
    return instance;
  }

  jobtest::ScopedJobSystem system_{1, "0"};
  std::unique_ptr<IKComponentArray> array_ = std::make_unique<IKComponentArray>();
  ::test::InstanceWorld world_;
  std::vector<Instance*> placed_;
  SizedResident legged_{kLeggedId, true};
  SizedResident legless_{kLeglessId, false};
};

TEST_F(IKInstancesTest, AnObjectWithAnIKSetUpGetsItsChainsOnceAndLosesThemAtRemoval) {
  Instance& doe = Place(1, legged_);
  IKComponent* ik = StartIKInstance(array_.get(), doe);
  ASSERT_NE(ik, nullptr);
  // FindChain takes a chain's id and returns its index: id 1 is the first chain, index 0.
  EXPECT_EQ(ik->FindChain(kLegChainId), 0);
  EXPECT_EQ(StartIKInstance(array_.get(), doe), ik) << "a second start keeps the one it has";
  EXPECT_EQ(array_->Count(), 1u);

  EXPECT_EQ(StartIKInstance(array_.get(), Place(2, legless_)), nullptr) << "no IK set-up";
  EXPECT_EQ(StartIKInstance(nullptr, doe), nullptr) << "no array yet";
  EXPECT_EQ(array_->Count(), 1u);

  DestroyIKInstance(array_.get(), doe);
  EXPECT_EQ(array_->Find(doe.handle), nullptr);
  DestroyIKInstance(array_.get(), doe);  // none left: nothing happens
}

TEST_F(IKInstancesTest, TheIKPartsReadTheTransformsMatricesInsideTheirCount) {
  Instance& doe = Place(1, legged_);
  TransformComponent* transform = TransformComponent::Of(&doe);
  ASSERT_NE(transform, nullptr);
  ASSERT_GE(transform->matrixCount, kBones);
  InstanceIKParts parts;
  EXPECT_EQ(parts.BoneMatrices(doe.handle), transform->current);
  EXPECT_EQ(parts.TransformBoneMatrix(doe.handle, 2), transform->current + 2);
  // Row 3 of a matrix holds the translation, so this moves bone 2 to y 7, and the world matrix
  // read below must show it.
  transform->current[2].m[3][1] = 7.0f;
  Matrix world;
  ASSERT_TRUE(parts.BoneWorldMatrix(doe.handle, 2, &world));
  EXPECT_FLOAT_EQ(world.m[3][1], 7.0f);
  // -1 and matrixCount are the nearest indices outside the valid range. matrixCount is used rather
  // than kBones because it may be larger than the object's four bones.
  for (int32_t bone : {-1, static_cast<int32_t>(transform->matrixCount)}) {
    EXPECT_EQ(parts.TransformBoneMatrix(doe.handle, bone), nullptr) << bone;
    EXPECT_FALSE(parts.BoneWorldMatrix(doe.handle, bone, &world)) << bone;
  }
  // Same slot, different unique id: a stale handle must not resolve to whoever holds the slot now.
  const InstanceHandle gone = {doe.handle.slotIndex, doe.handle.uniqueId + 1};
  EXPECT_EQ(parts.BoneMatrices(gone), nullptr);
}

}  // namespace
}  // namespace zyn::test
