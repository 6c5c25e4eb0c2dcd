#pragma once
// The loaded records that steer the player's traversal target search: a prediction request
// with its rule sets, rules, conditions, type and bit lists, and the scoring terms (a markup's
// traversal data with its classification rules is the markup's own, MarkupTraversal.h). They
// are read in place from the player's object data, so their links are 32-bit words and their
// layouts are fixed; a request is checked against the bytes it was read from before a search
// uses it.
//
//   const zyn::PredictionRequest* r = ...;
//   if (zyn::CheckPredictionRequest(r, sectionBegin, sectionSize)) search.UpdateLink(...);

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"
#include "engine/world/markup/MarkupTraversal.h"

namespace zyn {

/// One measurement of a rule: a kind, two reference-vector kinds, a threshold and the tag
/// bits it sets when it holds.
struct RuleCondition {
  static constexpr uint32_t kOwnThreshold = 0x1;  ///< else the kind's default threshold
  static constexpr uint32_t kInvert = 0x2;
  static constexpr uint32_t kEnabled = 0x4;       ///< a disabled condition holds and sets nothing

  uint32_t kind;  ///< 0-51
  int32_t vectorA;
  int32_t vectorB;
  float threshold;
  Ptr32<const uint32_t> bits;  ///< tag-bit indices
  uint32_t bitCount;
  uint32_t flags;
};
static_assert(sizeof(RuleCondition) == 28);
static_assert(offsetof(RuleCondition, threshold) == 12 && offsetof(RuleCondition, bits) == 16);
static_assert(offsetof(RuleCondition, flags) == 24);

/// A list of conditions that must all hold, with a type list for the candidate's markup and
/// one for the markup the character is on.
struct TraversalRule {
  static constexpr uint8_t kFirstExcludes = 0x01;
  static constexpr uint8_t kHasConditions = 0x02;  ///< without it the rule never passes
  static constexpr uint8_t kSecondApplies = 0x04;
  static constexpr uint8_t kSecondExcludes = 0x08;
  static constexpr uint8_t kFirstApplies = 0x10;

  float reference[3];  ///< the reference offset when the context gives none
  uint8_t flags;
  uint8_t padding[3];
  Ptr32<const uint32_t> bits;
  uint32_t bitCount;
  Ptr32<const RuleCondition> conditions;
  uint32_t conditionCount;
  Ptr32<const uint8_t> firstTypes;  ///< tested on the candidate's markup
  uint32_t firstTypeCount;
  Ptr32<const uint8_t> secondTypes;  ///< tested on the markup the character is on
  uint32_t secondTypeCount;
};
static_assert(sizeof(TraversalRule) == 48);

/// Rules tried in order; the set's bits go to a candidate that passes one.
struct RuleSet {
  static constexpr uint32_t kTypesExclude = 0x2;
  static constexpr uint32_t kApplyToGathered = 0x4;

  Ptr32<const uint32_t> bits;
  uint32_t bitCount;
  uint32_t flags;
  Ptr32<const uint8_t> types;
  uint32_t typeCount;
  Ptr32<const TraversalRule> rules;
  uint32_t ruleCount;
};
static_assert(sizeof(RuleSet) == 28);

/// One term of a contact's score (lower scores win).
struct ScoringTerm {
  uint32_t kind;  ///< 0-10
  float parameter;
  float weight;
  float scale;  ///< kind 10 only
};
static_assert(sizeof(ScoringTerm) == 16);

/// The request's optional height limits (rule-condition kinds 31 and 32).
struct HeightLimitRecord {
  float first;
  float second;
};
static_assert(sizeof(HeightLimitRecord) == 8);

/// What one search looks for and how it chooses. The jump to a predicted markup reads the
/// clearance vector's three floats at bytes 48, 52 and 56 (as the z, y and x of its take-off
/// offset) and the scoring terms' count and list at bytes 96 and 100: the record keeps them
/// there, and the fields no reader names fill the rest.
struct PredictionRequest {
  static constexpr uint32_t kClassify = 0x0008;
  static constexpr uint32_t kLandingMode = 0x0010;
  static constexpr uint32_t kAlwaysFallback = 0x0100;
  static constexpr uint32_t kKeepTargetInstance = 0x0800;
  static constexpr uint32_t kSkipAimOffset = 0x4000;

  int32_t id;
  int32_t kind;  ///< kinds 4 and 5 correct the aim by the body velocity
  uint32_t flags;
  int32_t clearanceMode;
  Ptr32<const HeightLimitRecord> heightLimit;
  int32_t headingKind;
  float headingValues[3];  ///< keep angle, side angle, back switch (PredictHeading)
  uint8_t aimByte;
  uint8_t padding[1];
  int16_t timeDivisor;  ///< the default score's time divisor (0 counts as 1)
  float landing;
  Ptr32<const RuleSet> ruleSet;        ///< applied to the gathered candidates
  float clearanceOffset[3];
  Ptr32<const TraversalRule> rule;     ///< the single rule
  Ptr32<const RuleSet> chosenRuleSet;  ///< applied to the chosen contact
  uint8_t unnamed[28];                 ///< words no reader takes
  uint32_t termCount;
  Ptr32<const ScoringTerm> terms;
};
static_assert(sizeof(PredictionRequest) == 104);
static_assert(offsetof(PredictionRequest, clearanceOffset) == 48 && offsetof(PredictionRequest, termCount) == 96 &&
              offsetof(PredictionRequest, terms) == 100);

/// The player object data's values the search reads.
struct PlayerTraversalData {
  int16_t probeForward;
  int16_t probeSide;
  int16_t probeDepth;
  int16_t leadFrames;
  int16_t lagFrames;
  uint8_t marginDividesByTime;
  uint8_t padding;
  float characterHeight;
  float landingLimits[4];  ///< descending lower, upper; ascending lower, upper
  float sameMarkupMargin;
  float dropLimits[2];
  float coverCrouchReach;
  float heightLimit;  ///< kind 32 without a height-limit record
};
static_assert(sizeof(PlayerTraversalData) == 52);

/// True when every link of `request` (rule sets, rules, conditions, lists, terms) with its
/// count lies inside the `size` bytes at `begin`, which hold the request too.
bool CheckPredictionRequest(const PredictionRequest* request, const void* begin, size_t size);
/// The same for a markup's traversal data and its classification rules.
bool CheckTraversalData(const TraversalData* data, const void* begin, size_t size);

}  // namespace zyn
