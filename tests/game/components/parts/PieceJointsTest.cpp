// Joints between pieces: slots from the definitions (indices from 32 up refused, skipped and
// other joint types left empty), the removal clearing the slot, and the key test.

#include "game/components/parts/PieceJoints.h"

#include <gtest/gtest.h>

#include "engine/physics/PhysicsJoint.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "tests/engine/physics/PhysicsFixtures.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn {
namespace piece_joints_test {

using ::test::V;

PieceJointDefinition Joint(uint32_t index, uint8_t a, uint8_t b, uint8_t keyA, uint32_t flags = 0,
                           uint32_t type = PieceJointDefinition::kMakeJoint) {
  PieceJointDefinition definition = {};
  definition.pieceId = index;
  definition.flags = flags;
  definition.pieceA = a;
  definition.pieceB = b;
  definition.keyA = keyA;
  definition.keyB = 255;
  definition.jointType = type;
  return definition;
}

class PieceJointsTest : public testing::Test {
 protected:
  PieceJointsTest() {
    ConstructRigidbodyComponentArray();
    for (uint32_t i = 0; i < 3; ++i) {
      Instance& piece = instances_.Add(20 + i);
      CreateRigidbodyComponent(piece, nullptr)->body =
          ::test::MakeBox(physics_.world, 1.0f, V(1, 1, 1), V(static_cast<float>(i), 0, 0));
      parts_.pieces[i] = &piece;
    }
    parts_.count = 3;
  }
  ~PieceJointsTest() override {
    FreePieceJoints(table_, physics_.world);
    for (uint32_t i = 0; i < 3; ++i) FindRigidbodyComponent(parts_.pieces[i])->body = nullptr;
    ConstructRigidbodyComponentArray();
  }

  ::test::WorldFixture physics_;
  ::test::InstanceWorld instances_;
  PartList parts_ = {};
  PieceJointTable table_;
};

TEST_F(PieceJointsTest, SlotsComeFromTheirDefinitionsAndLargeIndicesAreRefused) {
  const PieceJointDefinition definitions[] = {
      Joint(0, 0, 1, 7, PieceJointDefinition::kSkip),  // skipped: the next one for index 0 serves
      Joint(0, 0, 2, 8, PieceJointDefinition::kJointBit0),
      Joint(1, 1, 2, 9, 0, 5),                       // not a joint type that is made
      Joint(2, 1, 9, 10),                            // names a piece the list does not have
      Joint(40, 0, 1, 11)};
  EXPECT_TRUE(MakePieceJoint(table_, 0, definitions, parts_, physics_.world));
  ASSERT_NE(table_.joints[0], nullptr);
  EXPECT_EQ(table_.joints[0]->kind, static_cast<uint8_t>(JointKind::kFixed));
  EXPECT_NE(table_.joints[0]->flags & 0x1u, 0u);
  EXPECT_FALSE(MakePieceJoint(table_, 1, definitions, parts_, physics_.world));
  EXPECT_FALSE(MakePieceJoint(table_, 2, definitions, parts_, physics_.world));
  EXPECT_FALSE(MakePieceJoint(table_, 5, definitions, parts_, physics_.world));
  for (uint32_t index : {32u, 40u, 0xFFFFFFFFu}) {
    EXPECT_FALSE(MakePieceJoint(table_, index, definitions, parts_, physics_.world)) << index;
  }
  EXPECT_EQ(table_.joints[1], nullptr);
  // The physics removing the joint empties its slot.
  physics_.world.FreeJoint(table_.joints[0]);
  EXPECT_EQ(table_.joints[0], nullptr);
}

TEST_F(PieceJointsTest, AKeyIsIntactWhileAJointThatNamesItHoldsFast) {
  const PieceJointDefinition definitions[] = {Joint(0, 0, 1, 7), Joint(1, 1, 2, 8), Joint(2, 0, 2, 8)};
  EXPECT_TRUE(JointKeyIsIntact(table_, definitions, 7));
  EXPECT_FALSE(JointKeyIsIntact(table_, definitions, 255));
  EXPECT_FALSE(JointKeyIsIntact(table_, definitions, 3));
  table_.brokenMask = 0x1;
  EXPECT_FALSE(JointKeyIsIntact(table_, definitions, 7));
  table_.brokenMask = 0x2;
  EXPECT_TRUE(JointKeyIsIntact(table_, definitions, 8));  // the third still holds it
  table_.brokenMask = 0x6;
  EXPECT_FALSE(JointKeyIsIntact(table_, definitions, 8));
}

}  // namespace piece_joints_test
}  // namespace zyn
