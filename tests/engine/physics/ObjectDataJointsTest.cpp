// Physics joints from object data: creation by kind, the limit and motor records with their
// conversions and scales, the drive tables by kind and mode with the common tail, full
// definitions, joint codes and joint target commands.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/physics/ObjectDataJoints.h"
#include "engine/physics/PhysicsJoint.h"
#include "tests/engine/physics/PhysicsFixtures.h"

namespace {

using zyn::PhysicsJoint;
// The largest finite float, which is what an unlimited motor force is stored as.
constexpr float kMax = std::numeric_limits<float>::max();

// Object-data bytes with words written at offsets.
struct JointRecord {
  // Zeroed, so a test writes only the fields it is about and every enable flag left out reads as
  // off.
  alignas(4) uint8_t bytes[192] = {};
  template <typename T>
  JointRecord& Put(uint32_t offset, T value) {
    // The type of the value decides how many bytes are written. Flags of one byte therefore need
    // Put<uint8_t>, since a plain 1 is an int and would overwrite the three bytes after it.
    std::memcpy(bytes + offset, &value, sizeof(T));
    return *this;
  }
  JointRecord& Pair(uint32_t offset, float a, float b) { return Put(offset, a).Put(offset + 4, b); }
};

struct ObjectDataJointsTest : ::testing::Test, test::WorldFixture {
  // Each call adds a new box and a new joint to the world, and body names the latest box only.
  // Body A is null, so the joint holds the box to the world.
  PhysicsJoint& Make(uint32_t kind) {
    body = test::MakeBox(world, 1.0f, test::V(1, 1, 1), test::V(0, 0, 0));
    const zyn::Vector3 vectors[4] = {test::V(1, 0, 0), test::V(0, 1, 0), test::V(0, 0, 1), test::V(0, 0, 2)};
    PhysicsJoint* joint = zyn::CreatePhysicsJoint(world, kind, nullptr, body, vectors);
    EXPECT_NE(joint, nullptr) << kind;
    return *joint;
  }
  zyn::PhysicsBody* body = nullptr;
};

TEST_F(ObjectDataJointsTest, EachKindIsMadeByItsSetUpOnTheWorldsPool) {
  for (uint32_t kind : {1u, 2u, 3u, 4u, 5u, 8u, 9u, 10u, 11u, 12u}) {
    PhysicsJoint& joint = Make(kind);
    EXPECT_EQ(joint.kind, kind);
    EXPECT_EQ(joint.bodyB, body);
    EXPECT_EQ(joint.bodyA, nullptr) << "the world";
    // Given back on each round, so the loop needs only one free joint in the pool at a time.
    world.FreeJoint(&joint);
  }
}

TEST_F(ObjectDataJointsTest, AnEmptyPoolMakesNoJoint) {
  test::WorldFixture tiny({8, 8, 0, 0, 8, 1});
  const zyn::Vector3 vectors[4] = {};
  EXPECT_EQ(zyn::CreatePhysicsJoint(tiny.world, 1, nullptr, nullptr, vectors), nullptr);
}

TEST_F(ObjectDataJointsTest, AKindWithoutACreationIsFatal) {
  const zyn::Vector3 vectors[4] = {};
  // The death test runs the call in a child process, so this world is untouched. Kind 13 is one
  // that a joint code can name, yet it cannot be created here.
  EXPECT_DEATH(zyn::CreatePhysicsJoint(world, 6, nullptr, nullptr, vectors), "physics: invalid joint type 6");
  EXPECT_DEATH(zyn::CreatePhysicsJoint(world, 13, nullptr, nullptr, vectors), "physics: invalid joint type 13");
}

TEST_F(ObjectDataJointsTest, LimitsTurnDegreesToRadiansOnTurningAxesAndFollowTheirFlags) {
  PhysicsJoint& hinge = Make(1);
  zyn::ApplyJointLimits(hinge, JointRecord().Pair(0, -45.0f, 45.0f).Put<uint8_t>(8, 1).bytes);
  float low = 0.0f;
  float high = 0.0f;
  hinge.GetLimits(0, &low, &high);
  EXPECT_FLOAT_EQ(low, -0.7853982f);
  EXPECT_FLOAT_EQ(high, 0.7853982f);
  EXPECT_TRUE(hinge.IsLimitEnabled(0));

  PhysicsJoint& cylinder = Make(2);  // axis 1 turns (first pair), axis 0 slides
  // The enable bytes follow the order of the pairs, not of the axes: byte 16 belongs to the first
  // pair, axis 1, and byte 17 to the second, axis 0. The limits of axis 1 are stored even though
  // it stays switched off.
  zyn::ApplyJointLimits(cylinder, JointRecord().Pair(0, -90.0f, 90.0f).Pair(8, -2.0f, 3.0f).Put<uint8_t>(17, 1).bytes);
  cylinder.GetLimits(1, &low, &high);
  EXPECT_FLOAT_EQ(high, 1.5707964f);
  cylinder.GetLimits(0, &low, &high);
  EXPECT_EQ(low, -2.0f) << "a sliding axis keeps its units";
  EXPECT_TRUE(cylinder.IsLimitEnabled(0));
  EXPECT_FALSE(cylinder.IsLimitEnabled(1));

  PhysicsJoint& planar = Make(4);
  // Three pairs come first, then one word of flags with a bit for each axis: 0x5 is bits 0 and 2.
  // Only the third pair, at 16, is an angle here and turned into radians.
  zyn::ApplyJointLimits(planar, JointRecord().Pair(16, -10.0f, 10.0f).Put<uint32_t>(24, 0x5).bytes);
  EXPECT_TRUE(planar.IsLimitEnabled(0));
  EXPECT_FALSE(planar.IsLimitEnabled(1));
  EXPECT_TRUE(planar.IsLimitEnabled(2));
  planar.GetLimits(2, &low, &high);
  EXPECT_FLOAT_EQ(high, 10.0f * 0.017453293f);
}

TEST_F(ObjectDataJointsTest, MotorSpeedsAreMadePerFrameAndScaledAndNoForceIsUnlimited) {
  PhysicsJoint& hinge = Make(1);
  zyn::ApplyJointMotors(hinge, JointRecord().Pair(0, 30.0f, 0.0f).Put<uint8_t>(8, 1).bytes);
  // 30 degrees a second at thirty frames a second is 1 degree a frame, or 0.01745 radians.
  EXPECT_FLOAT_EQ(hinge.motorSpeed[0], 0.017453293f) << "30 degrees a second";
  EXPECT_EQ(hinge.motorMaxForce[0], kMax) << "a force of 0 is unlimited";

  PhysicsJoint& slider = Make(3);
  slider.factor1 = 0.5f;  // force scale
  slider.factor2 = 2.0f;  // speed scale
  zyn::ApplyJointMotors(slider, JointRecord().Pair(0, 30.0f, 40.0f).bytes);
  // 30 units a second is 1 a frame, doubled by the speed scale to 2; the force is 40 * 0.5 = 20.
  // Speed and force are stored although the enable byte is 0.
  EXPECT_FLOAT_EQ(slider.motorSpeed[0], 30.0f * 0.033333335f * 2.0f);
  EXPECT_FLOAT_EQ(slider.motorMaxForce[0], 20.0f);
  EXPECT_FALSE(slider.IsAxisFlagSet(0));
}

TEST_F(ObjectDataJointsTest, TheDriveTakesTheSetsOfItsKindAndModeThenTheCommonTail) {
  JointRecord drive;
  // Each word holds its own offset as a float, so the expected numbers below can be read as the
  // places in the record that they came from.
  for (uint32_t offset = 8; offset <= 52; offset += 4) drive.Put<float>(offset, static_cast<float>(offset));
  // The common tail: the warm start blend at 56, the iteration count in one byte at 60 and the
  // flags at 68, of which 0x2 turns on the limit look-ahead.
  drive.Put<float>(56, 1.5f).Put<uint8_t>(60, 7).Put<uint32_t>(68, 0x2);

  PhysicsJoint& cylinder = Make(2);
  zyn::ApplyJointDrive(cylinder, drive.Put<uint32_t>(4, 3).bytes);
  const float first[6] = {20, 24, 44, 48, 28, 52};
  const float second[6] = {8, 12, 32, 36, 16, 40};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(cylinder.rowFrequency[i], first[i]) << i;
    EXPECT_EQ(cylinder.rowSoftness[i], second[i]) << i;
  }
  EXPECT_NE(cylinder.flags & PhysicsJoint::kSpringRows, 0u) << "a pair";
  EXPECT_EQ(cylinder.iterationCount, 7);
  EXPECT_EQ(cylinder.warmStartFactor, 1.0f) << "a blend of 1.5";
  EXPECT_NE(cylinder.flags & PhysicsJoint::kLimitLookAhead, 0u);
  EXPECT_EQ(cylinder.flags & PhysicsJoint::kKeepColliding, 0u);

  PhysicsJoint& lock = Make(10);
  // The same record is used again with only the mode and the blend overwritten. Mode 0 of this
  // kind reads one word, at 12, for the first three rows and sets the other three to 0.
  zyn::ApplyJointDrive(lock, drive.Put<uint32_t>(4, 0).Put<float>(56, -0.2f).bytes);
  const float one[6] = {12, 12, 12, 0, 0, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(lock.rowSoftness[i], one[i]) << i;
  EXPECT_EQ(lock.flags & PhysicsJoint::kSpringRows, 0u) << "one set";
  EXPECT_EQ(lock.warmStartFactor, 0.0f) << "a blend of -0.2";

  PhysicsJoint& planar = Make(4);
  // Values that occur nowhere in the drive record, so any write to the softness would show.
  const float before[6] = {1, 2, 3, 4, 5, 6};
  planar.SetRowSoftness(before);
  zyn::ApplyJointDrive(planar, drive.Put<uint32_t>(4, 1).Put<float>(56, 0.25f).bytes);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(planar.rowSoftness[i], before[i]) << "mode 1 of kind 4 sets nothing";
  EXPECT_EQ(planar.warmStartFactor, 0.25f) << "but takes the tail";
  EXPECT_EQ(planar.iterationCount, 7);
}

TEST_F(ObjectDataJointsTest, AFullDefinitionTakesItsLimitsMotorsAndDriveByItsEnableBits) {
  JointRecord definition;
  definition.Put<uint32_t>(4, 0).Put<float>(8, 3.0f).Put<float>(12, 4.0f);
  // Two limit pairs, then two speed and force pairs for the motors. In both groups the turning
  // axis 1 comes first and the sliding axis 0 second, which is why bit 0x2 is the limit of axis 0.
  definition.Pair(72, -90.0f, 90.0f).Pair(80, -1.0f, 1.0f).Pair(88, 60.0f, 5.0f).Pair(96, 3.0f, 0.0f);
  definition.Put<uint32_t>(104, 0x2 | 0x4);  // limit of axis 0, motor of axis 1
  PhysicsJoint& cylinder = Make(2);
  zyn::ApplyJointDefinition(cylinder, definition.bytes);
  float low = 0.0f;
  float high = 0.0f;
  cylinder.GetLimits(1, &low, &high);
  EXPECT_FLOAT_EQ(high, 1.5707964f);
  EXPECT_FALSE(cylinder.IsLimitEnabled(1));
  EXPECT_TRUE(cylinder.IsLimitEnabled(0));
  // 0.0005817764 is a degree in radians divided by 30, so 60 degrees a second becomes 2 degrees a
  // frame.
  EXPECT_FLOAT_EQ(cylinder.motorSpeed[1], 60.0f * 0.0005817764f);
  EXPECT_FLOAT_EQ(cylinder.motorSpeed[0], 3.0f * 0.033333335f);
  EXPECT_EQ(cylinder.rowSoftness[2], 4.0f) << "the drive record at the start, mode 0";

  JointRecord rope;
  // Offsets are counted from 104, so the mode is at 108 and the softness of row 2 at 120. For the
  // cylinder above, the word at 104 held the enable bits instead.
  rope.Put<uint32_t>(104 + 4, 1).Put<float>(104 + 16, 9.0f).Put<float>(56, 0.5f);
  PhysicsJoint& ropeJoint = Make(5);
  ropeJoint.kind = static_cast<uint8_t>(zyn::JointKind::kRope);  // a rope made elsewhere
  zyn::ApplyJointDefinition(ropeJoint, rope.bytes);
  EXPECT_EQ(ropeJoint.rowSoftness[2], 9.0f) << "a rope's drive record lies at 104";
}

TEST(ObjectDataJointCodesTest, CodesNameKindsAndTargetCommandsTheirValues) {
  // Indexed by code. The order is not that of the kinds: code 10 gives 17, code 11 gives 13, and
  // code 12 gives 0, as does a code far beyond the table.
  const uint32_t kinds[] = {1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 17, 13, 0};
  for (uint32_t code = 0; code < 13; ++code) EXPECT_EQ(zyn::JointKindFromCode(code), kinds[code]) << code;
  EXPECT_EQ(zyn::JointKindFromCode(0xFFFFFFFF), 0u);

  struct Case {
    uint8_t kind;
    int32_t mode;
    int32_t answer;
    bool copied;
  };
  // The answer and the copying are separate: kind 1 in mode 2 answers 2 but copies nothing, while
  // kind 5 in mode 0 answers 0 and copies both values.
  const Case cases[] = {{1, 1, 1, true},  {1, 2, 2, false}, {5, 0, 0, true},  {3, 2, 2, true},
                        {6, 3, 3, false}, {7, -1, -1, false}, {4, 1, 0, false}, {9, 1, 0, false}};
  for (const Case& c : cases) {
    const zyn::JointTargetCommand command = {c.kind, {}, c.mode, 2.0f, 3.0f};
    // Starts at -1, which no command holds as a value, so an output left alone can be told from a
    // copied one.
    float a = -1.0f;
    float b = -1.0f;
    EXPECT_EQ(zyn::ReadJointTargetCommand(command, a, b), c.answer) << int{c.kind} << " / " << c.mode;
    EXPECT_EQ(a, c.copied ? 2.0f : -1.0f) << int{c.kind} << " / " << c.mode;
    EXPECT_EQ(b, c.copied ? 3.0f : -1.0f) << int{c.kind} << " / " << c.mode;
  }
  float mode = 1.25f;
  zyn::JointTargetCommand early = {0, {}, 0, 7.0f, 8.0f};
  // For kind 0 the word of the mode is itself the first value, so the bits of 1.25f are copied
  // into the integer field. The second value is then the 7 in the next word, and the 8 is not
  // read.
  std::memcpy(&early.mode, &mode, sizeof(mode));
  float a = 0.0f;
  float b = 0.0f;
  EXPECT_EQ(zyn::ReadJointTargetCommand(early, a, b), 0);
  EXPECT_EQ(a, 1.25f) << "kinds 0 and 2 read their values one word earlier";
  EXPECT_EQ(b, 7.0f);
}

}  // namespace
