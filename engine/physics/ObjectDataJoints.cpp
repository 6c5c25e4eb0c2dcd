#include "engine/physics/ObjectDataJoints.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>

#include "engine/core/FatalError.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/FrameTimeScale.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsWorld.h"

namespace zyn {

namespace {

// Motor speeds per second to one 30 Hz frame.
constexpr float kAngularSpeedPerFrame = 0.0005817764f;
constexpr float kLinearSpeedPerFrame = FrameTimeScale::kSecondsPerFrame;
constexpr float kUnlimitedForce = std::numeric_limits<float>::max();

// One axis of a record: its {low, high} or {speed, force} pair and where its enable flag
// lies (a byte of its own, or a bit of a word).
struct AxisEntry {
  uint8_t axis;
  uint8_t pair;
  uint8_t flagOffset;
  uint8_t flagBit;  ///< kByteFlag: the byte at flagOffset
};
constexpr uint8_t kByteFlag = 0xFF;
constexpr uint32_t kMaxEntries = 3;

struct RecordLayout {
  uint32_t count;
  AxisEntry entries[kMaxEntries];
};

template <typename T>
T Read(const void* record, uint32_t offset) {
  T value;
  std::memcpy(&value, static_cast<const uint8_t*>(record) + offset, sizeof(T));
  return value;
}

bool FlagSet(const void* record, const AxisEntry& entry) {
  if (entry.flagBit == kByteFlag) return Read<uint8_t>(record, entry.flagOffset) != 0;
  return (Read<uint32_t>(record, entry.flagOffset) & (1u << entry.flagBit)) != 0;
}

// Which axes of a kind turn (their limits are degrees, their motor speeds angular).
bool IsAngularAxis(uint8_t kind, uint32_t axis) {
  switch (kind) {
    case 1:
    case 8:
      return true;
    case 2:
      return axis == 1;
    case 4:
      return axis == 2;
    case 9:
      return axis >= 1;
    default:
      return false;
  }
}

// The limit and motor records of each kind (the same layout for both).
RecordLayout StandaloneLayout(uint8_t kind) {
  switch (kind) {
    case 1:
      return {1, {{0, 0, 8, kByteFlag}}};
    case 2:
      return {2, {{1, 0, 16, kByteFlag}, {0, 8, 17, kByteFlag}}};
    case 3:
      return {1, {{0, 0, 8, kByteFlag}}};
    case 4:
    case 9:
    case 10:
      return {3, {{0, 0, 24, 0}, {1, 8, 24, 1}, {2, 16, 24, 2}}};
    case 8:
      return {2, {{0, 0, 16, 0}, {1, 8, 16, 1}}};
    default:
      return {0, {}};
  }
}

// The limits and the motors of a full definition, from offset 72 on.
RecordLayout DefinitionLimits(uint8_t kind) {
  switch (kind) {
    case 1:
      return {1, {{0, 72, 88, 0}}};
    case 2:
      return {2, {{1, 72, 104, 0}, {0, 80, 104, 1}}};
    case 3:
      return {1, {{0, 72, 88, 0}}};
    case 4:
    case 9:
    case 10:
      return {3, {{0, 72, 120, 0}, {1, 80, 120, 1}, {2, 88, 120, 2}}};
    case 8:
      return {2, {{0, 72, 104, 0}, {1, 80, 104, 1}}};
    default:
      return {0, {}};
  }
}

RecordLayout DefinitionMotors(uint8_t kind) {
  switch (kind) {
    case 1:
      return {1, {{0, 80, 88, 1}}};
    case 2:
      return {2, {{1, 88, 104, 2}, {0, 96, 104, 3}}};
    case 3:
      return {1, {{0, 80, 88, 1}}};
    case 4:
    case 9:
    case 10:
      return {3, {{0, 96, 120, 3}, {1, 104, 120, 4}, {2, 112, 120, 5}}};
    case 8:
      return {2, {{0, 88, 104, 2}, {1, 96, 104, 3}}};
    default:
      return {0, {}};
  }
}

void ApplyLimitLayout(PhysicsJoint& joint, const void* record, const RecordLayout& layout) {
  for (uint32_t i = 0; i < layout.count; ++i) {
    const AxisEntry& entry = layout.entries[i];
    const float scale = IsAngularAxis(joint.kind, entry.axis) ? kRadiansPerDegree : 1.0f;
    joint.SetLimits(entry.axis, Read<float>(record, entry.pair) * scale, Read<float>(record, entry.pair + 4) * scale);
    joint.SetLimitEnabled(entry.axis, FlagSet(record, entry));
  }
}

void ApplyMotorLayout(PhysicsJoint& joint, const void* record, const RecordLayout& layout) {
  for (uint32_t i = 0; i < layout.count; ++i) {
    const AxisEntry& entry = layout.entries[i];
    const float perFrame = IsAngularAxis(joint.kind, entry.axis) ? kAngularSpeedPerFrame : kLinearSpeedPerFrame;
    const float force = Read<float>(record, entry.pair + 4);
    // The joint's speed scale is its second factor, its force scale its first.
    joint.SetMotor(entry.axis, Read<float>(record, entry.pair) * perFrame * joint.factor2,
                   (force > 0.0f ? force : kUnlimitedForce) * joint.factor1);
    joint.SetMotorEnabled(entry.axis, FlagSet(record, entry));
  }
}

// The drive record: mode at 4, the four triples from 8, blend at 56, drive byte at 60,
// flags at 68.
constexpr uint32_t kDriveMode = 4;
constexpr uint32_t kDriveBlend = 56;
constexpr uint32_t kDriveByte = 60;
constexpr uint32_t kDriveFlags = 68;
constexpr uint32_t kDriveFlagKeepColliding = 0x1;
constexpr uint32_t kDriveFlagLookAhead = 0x2;
constexpr uint32_t kDriveModes = 4;
// The drive record's place in a full definition for kinds 6 and 7.
constexpr uint32_t kRopeDriveOffset = 104;
constexpr uint32_t kPulleyDriveOffset = 32;

// The record offsets that fill a drive set's six places (0: the value 0).
using DriveSet = uint8_t[6];
struct DriveMode {
  uint8_t sets;  ///< 0 none, 1 one set, 2 a pair
  DriveSet first;
  DriveSet second;
};
using DriveTable = DriveMode[kDriveModes];

constexpr DriveMode kPairModeTwo = {2, {12, 12, 12, 20, 20, 20}, {8, 8, 8, 16, 16, 16}};
constexpr DriveMode kPairModeThree = {2, {20, 24, 28, 44, 48, 52}, {8, 12, 16, 32, 36, 40}};

constexpr DriveTable kHingeLikeDrive = {
    {1, {8, 8, 8, 12, 12, 12}, {}}, {1, {8, 12, 16, 20, 24, 28}, {}}, kPairModeTwo, kPairModeThree};
constexpr DriveTable kPulleyDrive = {
    {1, {8, 8, 8, 8, 8, 8}, {}}, {1, {8, 12, 16, 8, 12, 16}, {}}, kPairModeTwo, kPairModeThree};
constexpr DriveTable kCylinderDrive = {{1, {8, 8, 12, 12, 8, 12}, {}},
                                       {1, {8, 12, 20, 24, 16, 28}, {}},
                                       {2, {12, 12, 20, 20, 12, 20}, {8, 8, 16, 16, 8, 16}},
                                       {2, {20, 24, 44, 48, 28, 52}, {8, 12, 32, 36, 16, 40}}};
constexpr DriveTable kPlanarDrive = {{1, {8, 12, 12, 8, 8, 12}, {}},
                                     {0, {}, {}},
                                     {2, {12, 20, 20, 12, 12, 20}, {8, 16, 16, 8, 8, 16}},
                                     {2, {28, 44, 48, 20, 24, 52}, {16, 32, 36, 8, 12, 40}}};
constexpr DriveTable kBallDrive = {{1, {8, 8, 8, 0, 0, 0}, {}},
                                   {1, {8, 12, 16, 0, 0, 0}, {}},
                                   {2, {12, 12, 12, 0, 0, 0}, {8, 8, 8, 0, 0, 0}},
                                   {2, {28, 44, 48, 0, 0, 0}, {16, 32, 36, 0, 0, 0}}};
constexpr DriveTable kSlidingUniversalDrive = {{1, {8, 8, 12, 8, 12, 12}, {}},
                                               {1, {8, 12, 24, 16, 20, 28}, {}},
                                               {2, {12, 12, 20, 12, 20, 20}, {8, 8, 16, 8, 16, 16}},
                                               {2, {20, 24, 48, 28, 44, 52}, {8, 12, 36, 16, 32, 40}}};
constexpr DriveTable kOrientationLockDrive = {{1, {12, 12, 12, 0, 0, 0}, {}},
                                              {1, {20, 24, 28, 0, 0, 0}, {}},
                                              {2, {20, 20, 20, 0, 0, 0}, {16, 16, 16, 0, 0, 0}},
                                              {2, {44, 48, 52, 0, 0, 0}, {32, 36, 40, 0, 0, 0}}};
constexpr DriveTable kPointDriveDrive = {{1, {8, 8, 8, 0, 0, 0}, {}},
                                         {1, {8, 12, 16, 0, 0, 0}, {}},
                                         {2, {12, 12, 12, 0, 0, 0}, {8, 8, 8, 0, 0, 0}},
                                         {2, {20, 24, 28, 0, 0, 0}, {8, 12, 16, 0, 0, 0}}};

const DriveTable* DriveTableOf(uint8_t kind) {
  switch (kind) {
    case 1:
    case 3:
    case 6:
    case 8:
    case 11:
    case 19:
      return &kHingeLikeDrive;
    case 2:
      return &kCylinderDrive;
    case 4:
      return &kPlanarDrive;
    case 5:
      return &kBallDrive;
    case 7:
      return &kPulleyDrive;
    case 9:
      return &kSlidingUniversalDrive;
    case 10:
      return &kOrientationLockDrive;
    case 12:
      return &kPointDriveDrive;
    default:
      return nullptr;
  }
}

void FillSet(const void* record, const DriveSet& offsets, float out[6]) {
  for (int i = 0; i < 6; ++i) out[i] = offsets[i] != 0 ? Read<float>(record, offsets[i]) : 0.0f;
}

void SetFlag(PhysicsJoint& joint, uint32_t flag, bool on) {
  joint.flags = on ? joint.flags | flag : joint.flags & ~flag;
}

}  // namespace

PhysicsJoint* CreatePhysicsJoint(PhysicsWorld& world, uint32_t kind, PhysicsBody* bodyA, PhysicsBody* bodyB,
                                 const Vector3 vectors[4]) {
  const auto valid = [](uint32_t k) { return (k >= 1 && k <= 5) || (k >= 8 && k <= 12); };
  if (!valid(kind)) FatalError("physics: invalid joint type %d", static_cast<int>(kind));
  PhysicsJoint* joint = world.AllocJoint();
  if (joint == nullptr) return nullptr;
  const Vector3& anchor = vectors[3];
  switch (kind) {
    case 1:
      joint->SetupHinge(bodyA, bodyB, anchor, vectors[2]);
      break;
    case 2:
      joint->SetupCylinder(bodyA, bodyB, anchor, vectors[2]);
      break;
    case 3:
      joint->SetupSlider(bodyA, bodyB, anchor, vectors[2]);
      break;
    case 4:
      joint->SetupPlanar(bodyA, bodyB, anchor, vectors[0], vectors[1]);
      break;
    case 5:
      joint->SetAnchor(bodyA, bodyB, anchor);
      break;
    case 8:
      joint->SetupUniversal(bodyA, bodyB, anchor, vectors[2], vectors[1]);
      break;
    case 9:
      joint->SetupSlidingUniversal(bodyA, bodyB, anchor, vectors[2], vectors[0]);
      break;
    case 10:
      joint->SetupOrientationLock(bodyA, bodyB, anchor);
      break;
    case 11:
      joint->SetupFixed(bodyA, bodyB, anchor);
      break;
    default:
      joint->SetupPointVelocityDrive(bodyA, bodyB, anchor, anchor);
      break;
  }
  return joint;
}

void ApplyJointLimits(PhysicsJoint& joint, const void* limitRecord) {
  ApplyLimitLayout(joint, limitRecord, StandaloneLayout(joint.kind));
}

void ApplyJointMotors(PhysicsJoint& joint, const void* motorRecord) {
  ApplyMotorLayout(joint, motorRecord, StandaloneLayout(joint.kind));
}

void ApplyJointDrive(PhysicsJoint& joint, const void* driveRecord) {
  const DriveTable* table = DriveTableOf(joint.kind);
  if (table == nullptr) return;
  const uint32_t mode = Read<uint32_t>(driveRecord, kDriveMode);
  if (mode < kDriveModes) {
    const DriveMode& drive = (*table)[mode];
    float first[6];
    float second[6];
    FillSet(driveRecord, drive.first, first);
    FillSet(driveRecord, drive.second, second);
    // One set is the rows' softness; a pair their springs (first set, then second).
    if (drive.sets == 1) joint.SetRowSoftness(first);
    if (drive.sets == 2) joint.SetRowSprings(first, second);
  }
  joint.iterationCount = Read<uint8_t>(driveRecord, kDriveByte);
  joint.SetBlend(Read<float>(driveRecord, kDriveBlend));
  const uint32_t flags = Read<uint32_t>(driveRecord, kDriveFlags);
  SetFlag(joint, PhysicsJoint::kKeepColliding, (flags & kDriveFlagKeepColliding) != 0);
  SetFlag(joint, PhysicsJoint::kLimitLookAhead, (flags & kDriveFlagLookAhead) != 0);
}

void ApplyJointDefinition(PhysicsJoint& joint, const void* definition) {
  ApplyLimitLayout(joint, definition, DefinitionLimits(joint.kind));
  ApplyMotorLayout(joint, definition, DefinitionMotors(joint.kind));
  const auto* bytes = static_cast<const uint8_t*>(definition);
  const uint32_t driveAt = joint.kind == static_cast<uint8_t>(JointKind::kRope)     ? kRopeDriveOffset
                           : joint.kind == static_cast<uint8_t>(JointKind::kPulley) ? kPulleyDriveOffset
                                                                                    : 0;
  ApplyJointDrive(joint, bytes + driveAt);
}

uint32_t JointKindFromCode(uint32_t code) {
  constexpr uint32_t kKinds[] = {1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 17, 13};
  return code < std::size(kKinds) ? kKinds[code] : 0;
}

int32_t ReadJointTargetCommand(const JointTargetCommand& command, float& valueA, float& valueB) {
  switch (command.kind) {
    case 0:
    case 2:
      // These kinds keep their two values one word earlier, where the others keep the mode.
      std::memcpy(&valueA, &command.mode, sizeof(float));
      valueB = command.valueA;
      return 0;
    case 1:
    case 5:
    case 3:
    case 6:
    case 7: {
      const int32_t highest = command.kind == 1 || command.kind == 5 ? 1 : 2;
      if (command.mode >= 0 && command.mode <= highest) {
        valueA = command.valueA;
        valueB = command.valueB;
      }
      return command.mode;
    }
    default:
      return 0;
  }
}

}  // namespace zyn
