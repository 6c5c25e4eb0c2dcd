#pragma once
// One joint of an uber composite as its object data defines it (224 bytes, read in place):
// the two sections it ties, the settings its physics joint takes, and the break thresholds
// whose crossings run the definition's fragment commands.
//
//   const zyn::UberJointDefinition* joints = zyn::JointDefinitionsOf(record);

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"

namespace zyn {

struct UberFamilyRecord;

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
  uint8_t settings[88];    ///< handed to the physics joint
  uint8_t trackMode;
  uint8_t initialDirection;
  uint8_t reserved76[86];
  uint8_t usesThresholds;
  uint8_t reservedCD[3];
  uint32_t thresholdReceiver;
  float linearThreshold;
  float angularThreshold;
  Ptr32<const void> fragmentCommands;
};
static_assert(sizeof(UberJointDefinition) == 224, "loaded joint definition");
static_assert(offsetof(UberJointDefinition, settings) == 28 && offsetof(UberJointDefinition, trackMode) == 116);
static_assert(offsetof(UberJointDefinition, usesThresholds) == 204);
static_assert(offsetof(UberJointDefinition, linearThreshold) == 212);
static_assert(offsetof(UberJointDefinition, fragmentCommands) == 220);

/// The fragment events a joint runs: made; angular over, linear over, angular back, linear back.
inline constexpr uint32_t kJointMadeEvent = 0;
inline constexpr uint32_t kAngularOverEvent = 9;
inline constexpr uint32_t kLinearOverEvent = 10;
inline constexpr uint32_t kAngularBackEvent = 11;
inline constexpr uint32_t kLinearBackEvent = 12;

}  // namespace zyn
