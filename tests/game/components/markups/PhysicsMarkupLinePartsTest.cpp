// The line's joint in the physics world: it joins the attached object's body to the owner's
// at the line's start (the world stands in without an attached body), takes the limits and
// flags of the line's data, clears the line's pointer when the physics removes it, and goes
// back to its world when the line stops; an owner without a body gets none.
#include "game/components/markups/PhysicsMarkupLineParts.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/components/DynamicMarkupComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "tests/engine/physics/PhysicsFixtures.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/archives/ByteLayout.h"

namespace zyn {
namespace physics_markup_line_parts_test {

using ::test::V;

constexpr float kSixLimits[6] = {1, 2, 3, 4, 5, 6};

/// A line over one slope band that makes a joint, with the given limits flag and data flags.
packer::ByteLayout JointLine(uint32_t limitsFlag, uint32_t flags) {
  packer::ByteLayout layout;
  DynamicMarkupData data = {};
  data.bandCount = 1;
  data.makeJoint = 1;
  data.limitsFlag = limitsFlag;
  for (int i = 0; i < 6; ++i) data.limits[i] = kSixLimits[i];
  data.flags = flags;
  const uint32_t at = layout.AppendArray(std::vector<DynamicMarkupData>{data});
  const uint32_t bands = layout.AppendArray(std::vector<MarkupSlopeBand>{{0.0f, 90.0f, 11, {}}});
  layout.Point(at + offsetof(DynamicMarkupData, bands), bands);
  return layout;
}

class PhysicsMarkupLinePartsTest : public testing::Test {
 protected:
  PhysicsMarkupLinePartsTest() {
    InitEventSystem();
    DynamicMarkupComponentArray().Construct("DynamicMarkupComponentArray");
    ConstructRigidbodyComponentArray();
  }
  ~PhysicsMarkupLinePartsTest() override {
    DynamicMarkupComponentArray().Reset();
    for (Instance* instance : withBodies_) FindRigidbodyComponent(instance)->body = nullptr;
    ConstructRigidbodyComponentArray();
  }

  Instance& Thing(uint32_t id, const Vector3& at, bool withBody) {
    Instance& instance = instances_.Add(id);
    instance.position = at;
    if (withBody) {
      CreateRigidbodyComponent(instance, nullptr)->body = ::test::MakeBox(physics_.world, 1.0f, V(1, 1, 1), at);
      withBodies_.push_back(&instance);
    }
    return instance;
  }
  DynamicMarkupComponent& Line(Instance& owner, const packer::ByteLayout& layout) {
    data_.push_back(std::make_unique<::test::PlacedLayout>(layout));
    DynamicMarkupComponent* line = CreateDynamicMarkupComponent(owner.handle.slotIndex, owner.handle.uniqueId, &owner,
                                                                data_.back()->As<const DynamicMarkupData>(0));
    EXPECT_NE(line, nullptr);
    return *line;
  }
  static PhysicsBody* Body(const Instance& instance) { return FindRigidbodyComponent(&instance)->body; }

  ::test::WorldFixture physics_;
  ::test::InstanceWorld instances_;
  PhysicsMarkupLineParts parts_;
  ScopedService<MarkupLineParts> useParts_{MarkupLinePartsSlot(), parts_};

 private:
  std::vector<Instance*> withBodies_;
  std::vector<std::unique_ptr<::test::PlacedLayout>> data_;
};

TEST_F(PhysicsMarkupLinePartsTest, TheJointTakesTheLinesBodiesStartLimitsAndFlags) {
  const struct {
    const char* name;
    uint32_t limitsFlag;
    uint32_t flags;
    float softness[6];
    bool lookAhead;
  } cases[] = {
      {"six limits", 1, 0, {1, 2, 3, 4, 5, 6}, false},
      {"two limits, three times each", 0, DynamicMarkupData::kJointFlagB, {1, 1, 1, 2, 2, 2}, true},
  };
  uint32_t id = 40;
  for (const auto& c : cases) {
    Instance& crate = Thing(id++, V(10, 0, 0), true);
    Instance& cart = Thing(id++, V(200, 0, 0), true);
    DynamicMarkupComponent& line = Line(crate, JointLine(c.limitsFlag, c.flags));
    ASSERT_TRUE(line.Start(V(210, 0, 0), &cart)) << c.name;
    auto* joint = static_cast<PhysicsJoint*>(line.joint);
    ASSERT_NE(joint, nullptr) << c.name;
    EXPECT_EQ(joint->bodyA, Body(cart)) << c.name;
    EXPECT_EQ(joint->bodyB, Body(crate)) << c.name;
    Vector3 anchor;
    joint->GetAnchorBWorld(&anchor);
    EXPECT_NEAR(anchor.x, 10.0f, 1e-4f) << c.name << ": the joint sits at the line's start";
    for (int row = 0; row < 6; ++row) EXPECT_EQ(joint->rowSoftness[row], c.softness[row]) << c.name << row;
    EXPECT_NE(joint->flags & PhysicsJoint::kKeepColliding, 0u) << c.name;
    EXPECT_EQ((joint->flags & PhysicsJoint::kLimitLookAhead) != 0, c.lookAhead) << c.name;
    line.Stop();
    EXPECT_EQ(line.joint, nullptr) << c.name;
    EXPECT_EQ(physics_.world.ActiveJoints(), nullptr) << c.name << ": the stopped line gives its joint back";
  }
}

TEST_F(PhysicsMarkupLinePartsTest, WithoutAnAttachedBodyTheWorldHoldsTheOwner) {
  Instance& crate = Thing(40, V(10, 0, 0), true);
  Instance& post = Thing(41, V(200, 0, 0), false);
  for (Instance* attached : {static_cast<Instance*>(nullptr), &post}) {
    DynamicMarkupComponent& line = Line(crate, JointLine(1, 0));
    line.Start(V(210, 0, 0), attached);
    auto* joint = static_cast<PhysicsJoint*>(line.joint);
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->bodyA, nullptr);
    EXPECT_EQ(joint->bodyB, Body(crate));
    RemoveDynamicMarkupComponent(crate.handle.slotIndex);
    EXPECT_EQ(physics_.world.ActiveJoints(), nullptr);
  }
}

TEST_F(PhysicsMarkupLinePartsTest, TheLineForgetsAJointThePhysicsRemoves) {
  Instance& crate = Thing(40, V(10, 0, 0), true);
  Instance& cart = Thing(41, V(200, 0, 0), true);
  DynamicMarkupComponent& line = Line(crate, JointLine(1, 0));
  line.Start(V(210, 0, 0), &cart);
  ASSERT_NE(line.joint, nullptr);
  physics_.world.FreeJoint(static_cast<PhysicsJoint*>(line.joint));
  EXPECT_EQ(line.joint, nullptr);
  EXPECT_EQ(line.active, 1) << "the line itself stays";
}

TEST_F(PhysicsMarkupLinePartsTest, AnOwnerWithoutABodyGetsNoJoint) {
  Instance& crate = Thing(40, V(10, 0, 0), false);
  Instance& cart = Thing(41, V(200, 0, 0), true);
  DynamicMarkupComponent& line = Line(crate, JointLine(1, 0));
  EXPECT_TRUE(line.Start(V(210, 0, 0), &cart));
  EXPECT_EQ(line.joint, nullptr);
  EXPECT_EQ(physics_.world.ActiveJoints(), nullptr);
}

}  // namespace physics_markup_line_parts_test
}  // namespace zyn
