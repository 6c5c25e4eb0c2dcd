#pragma once
// One joint of an uber composite as its object data defines it (224 bytes, read in place):
// the two sections it ties, the settings its physics joint takes, and the break thresholds
// whose crossings run the definition's fragment commands.
//
//   const zyn::UberJointDefinition* joints = zyn::JointDefinitionsOf(record);

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/core/Ptr32.h"

namespace zyn {

struct UberFamilyRecord;

/// The head of a joint definition's fragment command list: the bytes of the commands that
/// follow it (the walk over them never passes that count).
struct UberJointCommandList {
  uint32_t byteCount;

  const uint8_t* Commands() const { return reinterpret_cast<const uint8_t*>(this + 1); }
};
static_assert(sizeof(UberJointCommandList) == 4, "loaded joint command list head");

struct UberJointDefinition {
  /// Kinds with makers of their own; every other kind is a physics joint between two sections.
  static constexpr uint8_t kMotorised = 10;
  static constexpr uint8_t kCoupling = 11;
  static constexpr uint8_t kRopeBetweenSections = 12;
  static constexpr uint8_t kRopeToInstance = 13;
  /// No section.
  static constexpr int32_t kNoSection = -1;
  /// `thresholdReceiver`: section B receives the threshold events (else section A).
  static constexpr uint32_t kReceiverB = 1;

  uint8_t kind;
  uint8_t reserved01[3];
  int32_t sectionA;
  int32_t sectionB;
  uint8_t markerGroup;
  uint8_t markerIndex;
  uint8_t reserved0E[2];
  uint32_t frameSelector;  ///< 0 the composite, 1 section A, 2 section B
  uint8_t reserved14[8];
  uint8_t settings[88];    ///< handed to the physics joint (+72, +76: the motorised joint's drive limits)
  uint8_t trackMode;
  uint8_t initialDirection;
  uint8_t reserved76[86];
  uint8_t usesThresholds;
  uint8_t reservedCD[3];
  uint32_t thresholdReceiver;
  float linearThreshold;
  float angularThreshold;
  Ptr32<const UberJointCommandList> fragmentCommands;  ///< events 0 and 9 to 12, or null
};
static_assert(sizeof(UberJointDefinition) == 224, "loaded joint definition");
static_assert(offsetof(UberJointDefinition, settings) == 28 && offsetof(UberJointDefinition, trackMode) == 116);
static_assert(offsetof(UberJointDefinition, usesThresholds) == 204);
static_assert(offsetof(UberJointDefinition, linearThreshold) == 212);
static_assert(offsetof(UberJointDefinition, fragmentCommands) == 220);

/// The two rope kinds.
inline bool IsRopeKind(uint8_t kind) {
  return kind == UberJointDefinition::kRopeBetweenSections || kind == UberJointDefinition::kRopeToInstance;
}

/// The words of a definition that one kind reads its own way.
template <typename T>
T DefinitionWord(const UberJointDefinition& definition, size_t offset) {
  T value;
  std::memcpy(&value, reinterpret_cast<const uint8_t*>(&definition) + offset, sizeof(T));
  return value;
}

/// A rope's layout of the definition's first words: per end a section, a marker group and
/// index (a second index for the second marker of a kind-12 end) and a frame selector.
struct UberRopeLayout {
  static constexpr size_t kSectionA = 4;
  static constexpr size_t kGroupA = 8;
  static constexpr size_t kIndexA = 9;
  static constexpr size_t kSecondIndexA = 10;
  static constexpr size_t kSelectorA = 12;
  static constexpr size_t kSectionB = 16;
  static constexpr size_t kGroupB = 20;
  static constexpr size_t kIndexB = 21;
  static constexpr size_t kSecondIndexB = 22;
  static constexpr size_t kSecondSelector = 24;
  /// Selector of end A's frame without section A: the composite's, or section B's transform.
  static constexpr uint32_t kCompositeFrame = 0;
  static constexpr uint32_t kSectionBFrame = 2;
};

/// The coupling's layout: the two coupled joints' definitions and the ratio.
struct UberCouplingLayout {
  static constexpr size_t kFirst = 4;
  static constexpr size_t kSecond = 8;
  static constexpr size_t kRatio = 12;
};

/// The motorised joint's words: drive force limit and drive time (30 Hz frames) in the
/// settings, the two drive limits.
struct UberMotorisedLayout {
  static constexpr size_t kForceLimit = 28 + 80;
  static constexpr size_t kDriveFrames = 28 + 84;
  static constexpr size_t kDriveLimitLow = 100;
  static constexpr size_t kDriveLimitHigh = 104;
};

/// The fragment events a joint runs: made; angular over, linear over, angular back, linear back.
inline constexpr uint32_t kJointMadeEvent = 0;
inline constexpr uint32_t kAngularOverEvent = 9;
inline constexpr uint32_t kLinearOverEvent = 10;
inline constexpr uint32_t kAngularBackEvent = 11;
inline constexpr uint32_t kLinearBackEvent = 12;

}  // namespace zyn
