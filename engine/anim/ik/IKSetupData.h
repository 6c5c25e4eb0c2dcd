#pragma once
// The IK set-up of an object type, as object data stores it: chain descriptors, joint-limit
// sets, bone groups, exclusion groups and speed-limit sets, every pointer addressing a block
// of the same record. Checked once when a component is created from it (CheckIKSetup).
//
//   if (zyn::CheckIKSetup(setup, bytes, skeleton.GetBones(), boneCount) != zyn::IKSetupCheck::kGood) {
//     ... log, no component ...
//   }

#include <cstddef>
#include <cstdint>

#include "engine/anim/ik/IKRecords.h"
#include "engine/core/Ptr32.h"
#include "engine/core/skinning/SkeletonSegment.h"

namespace zyn {

/// Most solver passes a set-up may ask for.
inline constexpr uint32_t kMaxIKIterations = 64;

struct IKJointSetup {
  uint16_t bone;
  uint16_t pad;
  float stiffness;
  uint8_t twoBone;
  uint8_t unread[7];
};
static_assert(sizeof(IKJointSetup) == 16);

struct IKChainSetup {
  uint32_t unread0;
  uint32_t chainId;
  Ptr32<const IKJointSetup> joints;
  uint32_t jointCount;
  uint32_t solverKind;
  uint32_t jointOrder;
  uint32_t startMode;
  int16_t limitSet;
  uint16_t pad;
  float weight;
  float reachLimit;
  float blendOutTime;
  uint32_t copiedWord;
  uint8_t pin;
  uint8_t unread49;
  uint8_t defaultTarget[10];
};
static_assert(sizeof(IKChainSetup) == 60);

struct IKLimitSetSetup {
  Ptr32<const IKJointLimit> entries;
  uint32_t count;
};

struct IKBoneGroupEntry {
  int32_t chain;
  uint32_t unread;
};

struct IKBoneGroup {
  int16_t bone;
  uint16_t pad;
  Ptr32<const IKBoneGroupEntry> entries;
  uint32_t count;
};
static_assert(sizeof(IKBoneGroup) == 12);

struct IKExclusionGroup {
  Ptr32<const int32_t> chains;   // in priority order
  uint32_t count;
};

struct IKSpeedLimitEntry {
  int16_t bone;
  uint16_t pad;
  float maxSpeed;
};

struct IKSpeedLimitSet {
  float maxSpeed;
  Ptr32<const IKSpeedLimitEntry> entries;
  uint32_t count;
};
static_assert(sizeof(IKSpeedLimitSet) == 12);

struct IKSetupData {
  uint32_t iterations;
  float tolerance;
  int32_t speedLimitSet;         // applied at set-up; -1 none
  Ptr32<const IKChainSetup> chains;
  uint32_t chainCount;
  Ptr32<const IKLimitSetSetup> limitSets;
  uint32_t limitSetCount;
  Ptr32<const IKBoneGroup> boneGroups;
  uint32_t boneGroupCount;
  Ptr32<const IKExclusionGroup> exclusionGroups;
  uint32_t exclusionGroupCount;
  Ptr32<const IKSpeedLimitSet> speedLimitSets;
};
static_assert(sizeof(IKSetupData) == 48);
static_assert(offsetof(IKSetupData, chains) == 12 && offsetof(IKSetupData, speedLimitSets) == 44);

/// Outcome of the set-up check.
enum class IKSetupCheck : uint8_t {
  kGood,
  kTooSmall,
  kBadIterations,      // not 1 to kMaxIKIterations, or a tolerance below 0 or not a number
  kTooManyChains,
  kBlockOutside,       // a block or its entries outside the record, or misaligned
  kBadJoints,          // no joints or more than 8
  kBoneOutOfRange,     // a joint, limit, group or speed entry naming a bone the skeleton lacks
  kChainAtRoot,        // a chain starting at bone 0, whose parent the loader would write
  kBadIndex,           // a limit-set, speed-set or chain index past its table
  kBadLimitKind,
};

/// Name of a check outcome, for the log.
const char* IKSetupCheckName(IKSetupCheck check);

/// Checks a set-up record of `bytes` bytes at its loaded address for a skeleton of `boneCount` bones.
IKSetupCheck CheckIKSetup(const IKSetupData* setup, uint32_t bytes, uint32_t boneCount);

}  // namespace zyn
