#pragma once
// A markup's traversal data: how the player's traversal target search treats the markup (its
// reach height, score, tilt and zipline limits, the margins at its segment ends, the probe
// point of her clearance test and its landing-class rules). A unit markup record names its
// record (null: the markup has none, and the search takes the defaults); the record and its
// rules are read in place, so their links are 32-bit words and their layouts are fixed.
//
//   const zyn::TraversalData* data = record.traversal.Get();
//   if (data != nullptr && data->classification != 0) ... data->rules.Get()[i]

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"

namespace zyn {

/// A landing class rule of a markup's traversal data.
struct ClassificationRule {
  int32_t cls;  ///< 2-13
  float lower;
  float upper;
  int32_t subTest;     ///< 0-7; above 7 always holds
  int32_t probeGroup;  ///< 0-4; other values: no probe
};
static_assert(sizeof(ClassificationRule) == 20);

/// The traversal data of a markup.
struct TraversalData {
  static constexpr uint32_t kContactAngleFree = 0x2;

  float heightOffset;
  float scoreBias;
  float tiltLimit;         ///< degrees
  float ziplinePitchLimit; ///< degrees
  int16_t startMargin;
  int16_t endMargin;
  float probeOffset[3];    ///< in the character's frame
  uint32_t classification; ///< 0: off
  Ptr32<const ClassificationRule> rules;
  int32_t ruleCount;
  uint32_t flags;
};
static_assert(sizeof(TraversalData) == 48);
static_assert(offsetof(TraversalData, startMargin) == 16 && offsetof(TraversalData, probeOffset) == 20);
static_assert(offsetof(TraversalData, classification) == 32 && offsetof(TraversalData, rules) == 36 &&
              offsetof(TraversalData, ruleCount) == 40 && offsetof(TraversalData, flags) == 44);

}  // namespace zyn
