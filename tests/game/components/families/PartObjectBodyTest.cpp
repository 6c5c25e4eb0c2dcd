// A part object's bodies in the game's physics world, read from the same source statements
// the sample fence uses: one body of its parts' segments that the parts share, a body of its
// own for each released part, and the shared value spread over them.
#include <gtest/gtest.h>

#include <string>

#include "engine/collision/components/CollideComponentArray.h"
#include "engine/collision/components/CollideDefinition.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/ComponentCreation.h"
#include "engine/instance/componentcore/ComponentDefinitionHooks.h"
#include "engine/instance/componentcore/ComponentRegistry.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/components/families/partobject/PartObjectBody.h"
#include "game/components/parts/PartList.h"
#include "game/components/parts/PieceDefinitions.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/collision/InstanceCollision.h"
#include "game/physics/multibody/VN9MultibodyClient.h"
#include "tests/engine/instance/objects/ObjectTestSupport.h"
#include "tests/game/physics/GamePhysicsServices.h"
#include "tests/game/physics/multibody/MultibodyFixtures.h"
#include "tools/packer/objects/ObjectSources.h"

namespace zyn::test {
namespace part_object_body_test {

// Three planks side by side, 2, 4 and 6 units of mass, each its own collision segment.
constexpr const char* kFenceSource =
    "id 1\nbox 0.4 0.3 1.2 -1 0 0.6 2 physical\ncollision-segment\nbox 0.4 0.3 1.2 0 0 0.6 4 physical\n"
    "collision-segment\nbox 0.4 0.3 1.2 1 0 0.6 6 physical\nphysical 6 0 1\ncollide-filter 0xFFFF 0x4 0\n";
constexpr uint32_t kParts = 3;

class PartObjectBodyTest : public ObjectTest {
 protected:
  PartObjectBodyTest() {
    AddObjectList("1\n1,fence\n");
    ReadObjectList();
    InitCollideComponentArray();
    ConstructRigidbodyComponentArray();
    ::test::ScriptedNow() = 1000;
    client.SetClock(&::test::ReadScriptedNow);
    client.Initialise();
    packer::ObjectContents object;
    std::string error;
    EXPECT_TRUE(packer::ParseObjectSource(kFenceSource, "fence.object.txt", &object, &error)) << error;
    AddObject("fence", object);
    LoadObject(object.objectId);
    Pump();
    record_ = IsObjectResident(object.objectId);
    for (uint8_t i = 0; i < kParts; ++i) definitions_[i].pieceId = i;
  }
  ~PartObjectBodyTest() override {
    ConstructRigidbodyComponentArray();
    InitCollideComponentArray();
    UnregisterComponentDefinitionHooks(ComponentKey(kCollideDefinitionName));
  }

  // The fence as its birth makes it (its collision and its own dynamic body), and its parts
  // as they are born: the object's data and nothing else, until the object gives them physics.
  Instance& Fence() {
    Instance& fence = instances.Add(100);
    fence.objectData = &record_->facts;
    fence.position = {10, 0, 0, 0};
    EXPECT_TRUE(AssignObjectComponentBlock(fence));
    EXPECT_NE(CreateInstanceCollision(fence), nullptr);
    fence.AddToPhysicsWorldAtBirth(true);
    for (uint32_t i = 0; i < kParts; ++i) {
      Instance& part = instances.Add(200 + i);
      part.objectData = &record_->facts;
      part.position = fence.position;
      GivePartPhysics(fence, part);
      parts_.pieces[i] = &part;
    }
    parts_.count = kParts;
    return fence;
  }

  ::test::InstanceWorld instances;
  ::test::GamePhysicsServices physics;
  VN9MultibodyClient& client = physics.client;
  const ObjectRecord* record_ = nullptr;
  PieceDefinition definitions_[kParts] = {};
  PartList parts_ = {};
};

TEST_F(PartObjectBodyTest, ThePartsShareOneBodyOfTheirSegmentsThenEachTakesItsOwn) {
  ASSERT_NE(record_, nullptr);
  Instance& fence = Fence();
  ASSERT_NE(PieceBody(&fence), nullptr) << "born with a body of its own";
  // Only the first two planks are parts: the compound body leaves the third out.
  parts_.count = 2;
  PhysicsBody* compound = BuildCompoundBody(fence, parts_, definitions_);
  ASSERT_NE(compound, nullptr);
  EXPECT_EQ(PieceBody(&fence), compound);
  EXPECT_FLOAT_EQ(compound->mass, 6.0f);
  EXPECT_EQ(client.World()->BodyCount(), 1u) << "the birth's body is gone";
  EXPECT_EQ(client.World()->ShapeCount(), 2u);
  EXPECT_NEAR(compound->position.x, 10.0f - 1.0f / 3.0f, 1e-4f) << "centred on the planks' centre of mass";
  EXPECT_EQ(PieceBody(parts_.pieces[0]), compound);
  EXPECT_EQ(PieceBody(parts_.pieces[1]), compound);
  EXPECT_EQ(compound->owner, &fence) << "contacts name the object";

  // All three as parts; the shared value of 24 weighs the one body.
  parts_.count = kParts;
  compound = BuildCompoundBody(fence, parts_, definitions_);
  ASSERT_NE(compound, nullptr);
  EXPECT_FLOAT_EQ(compound->mass, 12.0f);
  DistributePartValue(fence, parts_, 24.0f, false);
  EXPECT_FLOAT_EQ(compound->mass, 24.0f);

  // Released: the parts let go of the shared body, it goes, and each part gets its segment.
  UnsharePartBodies(parts_);
  client.RemoveInstance(fence);
  for (uint32_t i = 0; i < kParts; ++i) {
    PhysicsBody* own = CreatePartBody(*parts_.pieces[i], static_cast<uint8_t>(i));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(PieceBody(parts_.pieces[i]), own);
    EXPECT_EQ(own->owner, parts_.pieces[i]);
    EXPECT_NEAR(own->position.x, 9.0f + static_cast<float>(i), 1e-4f) << "at its plank";
  }
  EXPECT_FLOAT_EQ(PieceBody(parts_.pieces[2])->mass, 6.0f);
  EXPECT_EQ(client.World()->BodyCount(), kParts);
  EXPECT_EQ(client.World()->ShapeCount(), kParts);
  DistributePartValue(fence, parts_, 24.0f, true);
  EXPECT_FLOAT_EQ(TotalPieceMass(parts_), 24.0f);
  EXPECT_FLOAT_EQ(PieceBody(parts_.pieces[0])->mass, 4.0f) << "their ratios kept";
  for (uint32_t i = 0; i < kParts; ++i) {
    client.RemoveInstance(*parts_.pieces[i]);
    RemoveCollideComponent(parts_.pieces[i]->handle.slotIndex, parts_.pieces[i]->handle.uniqueId);
  }
  RemoveCollideComponent(fence.handle.slotIndex, fence.handle.uniqueId);
  EXPECT_EQ(client.World()->BodyCount(), 0u);
}

TEST_F(PartObjectBodyTest, WithoutCollisionOrRigidBodyThereIsNoBody) {
  ASSERT_NE(record_, nullptr);
  Instance& bare = instances.Add(300);  // no object data: no components at all
  EXPECT_EQ(BuildCompoundBody(bare, parts_, definitions_), nullptr);
  Instance& part = instances.Add(301);
  EXPECT_EQ(CreatePartBody(part, 0), nullptr);
  EXPECT_EQ(client.World()->BodyCount(), 0u);
}

}  // namespace part_object_body_test
}  // namespace zyn::test
