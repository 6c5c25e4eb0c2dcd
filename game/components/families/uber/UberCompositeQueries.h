#pragma once
// The game composite's query routine (family 2): the parts' answer to query 49, the section
// instance of a part, the placement record's tail, and the physics-joint readings of scripts
// and action graphs in degrees and per-second units (a float in the answer's low 32 bits).
// What it does not answer goes to the base composite's routine.
//
//   zyn::RegisterUberCompositeQuery();                   // the game's family registration
//   const uint32_t index = 0;
//   uintptr_t word = zyn::Instance::QueryWithData(tower, zyn::kQueryJointAngle, &index);

#include <cstdint>

namespace zyn {

class Instance;

/// Queries of the game composite.
enum UberCompositeQueryId : uint32_t {
  kQueryPartsFirstAnswer = 49,    ///< the first part's non-zero answer to 49
  kQuerySectionInstance = 381,    ///< argument: the part index; the section's instance
  kQueryPlacementTail = 395,      ///< the placement record advanced by 32 bytes
  kQueryJointAngle = 266,         ///< first of the joint readings 266-300 (argument: the joint index)
  kQueryJointParameter = 300,     ///< last of them
  kQueryAxisMotorFlag = 302,      ///< first of the axis readings 302-307 ({joint index, axis})
  kQueryAxisLowLimit = 307,       ///< last of them
};

/// Radians to degrees; radians per step to degrees per second; per step to per second.
inline constexpr float kJointDegrees = 57.295776f;
inline constexpr float kJointDegreesPerSecond = 1718.8733f;
inline constexpr float kJointPerSecond = 29.999998f;

/// The argument record of the axis readings.
struct JointAxisQuery {
  uint32_t jointIndex;
  uint32_t axis;
};

/// The answers above; the base composite's for everything else and for an instance without a
/// game composite.
uintptr_t UberCompositeQuery(Instance* instance, uint32_t queryId);

/// Binds UberCompositeQuery as family 2's query routine (its other routines stay).
void RegisterUberCompositeQuery();

}  // namespace zyn
