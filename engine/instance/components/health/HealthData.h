#pragma once
// The object's Health data as loaded: starting and maximum health with their difficulty
// factors and trait bonuses, the damageable regions and their cells, the damage responses,
// the normal and the alternate (injured) health-state tables, and the type lists. Read in
// place; pointers are relocated 32-bit words.
//
//   if (zyn::HealthDataFits(data, section, size)) component->Setup(owner, data);

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"

namespace zyn {

/// The damage type a response entry names to match any type.
inline constexpr int32_t kAnyDamageType = 64;
/// A cell entry's definition index of no definition.
inline constexpr int32_t kNoCellDefinition = -1;
/// The melee test cell's row or column that names no cell.
inline constexpr int16_t kNoMeleeTestCell = -1;

struct HealthTraitBonus {
  uint16_t trait;
  uint8_t reserved[2];
  int32_t bonus;
  float factorDifficulty0;
  float factorDifficulty2;
};
static_assert(sizeof(HealthTraitBonus) == 16);

/// A cell definition's factor for a damage type (kAnyDamageType: any).
struct HealthCellParameter {
  uint32_t type;
  float value;
};
static_assert(sizeof(HealthCellParameter) == 8);

/// Which hit angle a window or factor reads: 0 the second, 1 the first.
struct HealthAngleFactor {
  uint32_t selector;
  float upper;
  float lower;  // lower < angle <= upper
  float factor;
};
static_assert(sizeof(HealthAngleFactor) == 16);

struct HealthDistanceFactor {
  float lower;  // inclusive
  float upper;  // exclusive
  float factor;
};
static_assert(sizeof(HealthDistanceFactor) == 12);

/// How much of a hit passes an armour cell, per damage type.
struct HealthOverflowRule {
  int32_t damageType;
  uint32_t rule;
};
static_assert(sizeof(HealthOverflowRule) == 8);

/// How a cell combines its factors.
enum class FactorCombine : uint32_t { kTypeFirst = 0, kAngleFirst = 1, kDistanceFirst = 2, kSum = 3, kProduct = 4 };

struct HealthCellDefinition {
  uint8_t scalesDamage;
  uint8_t reserved0[3];
  uint32_t combineMode;  // FactorCombine
  uint32_t parameterCount;  // type factors
  Ptr32<const HealthCellParameter> parameters;
  uint32_t angleFactorCount;
  Ptr32<const HealthAngleFactor> angleFactors;
  uint32_t distanceFactorCount;
  Ptr32<const HealthDistanceFactor> distanceFactors;
  uint8_t switchesSegments;
  uint8_t reserved2[3];
  int32_t initialValue;
  uint32_t defaultOverflowRule;
  float overflowPercentage;  // rules 1 and 2
  uint32_t overflowRuleCount;
  Ptr32<const HealthOverflowRule> overflowRules;
  uint8_t rawFlagSource;  // bit 0 becomes the hit's raw flag when a type or angle factor matched
  uint8_t reserved3[8];
  uint8_t lastStand;
  uint8_t reserved4[2];
  float lastStandSeconds;
};
static_assert(sizeof(HealthCellDefinition) == 72);
static_assert(offsetof(HealthCellDefinition, switchesSegments) == 32);
static_assert(offsetof(HealthCellDefinition, angleFactorCount) == 16);
static_assert(offsetof(HealthCellDefinition, distanceFactors) == 28);
static_assert(offsetof(HealthCellDefinition, defaultOverflowRule) == 40);
static_assert(offsetof(HealthCellDefinition, overflowRules) == 52);
static_assert(offsetof(HealthCellDefinition, rawFlagSource) == 56 && offsetof(HealthCellDefinition, lastStand) == 65);
static_assert(offsetof(HealthCellDefinition, lastStandSeconds) == 68);
static_assert(offsetof(HealthCellDefinition, initialValue) == 36);

/// A window of a hit angle: lower < angle <= upper.
struct HealthAngleWindow {
  uint32_t selector;
  float upper;
  float lower;
};
static_assert(sizeof(HealthAngleWindow) == 12);

struct HealthCellEntry {
  int32_t definitionIndex;  // kNoCellDefinition: none
  uint8_t enabled;
  uint8_t reserved0[11];
  uint32_t firstSegmentCount;
  Ptr32<const int32_t> firstSegments;  // 1-based ids
  uint32_t secondSegmentCount;
  Ptr32<const int32_t> secondSegments;
  float chancePercent;
  uint32_t response;
  uint32_t angleWindowCount;
  Ptr32<const HealthAngleWindow> angleWindows;  // none: every angle
  uint32_t cellState;
  uint32_t ignoredTypeCount;
  Ptr32<const int32_t> ignoredTypes;
  uint8_t listedTypesOnly;  // take only the types of the definition's type factors
  uint8_t reserved2[3];
};
static_assert(sizeof(HealthCellEntry) == 64);
static_assert(offsetof(HealthCellEntry, firstSegmentCount) == 16 && offsetof(HealthCellEntry, chancePercent) == 32);
static_assert(offsetof(HealthCellEntry, response) == 36 && offsetof(HealthCellEntry, cellState) == 48);
static_assert(offsetof(HealthCellEntry, angleWindows) == 44 && offsetof(HealthCellEntry, ignoredTypes) == 56);
static_assert(offsetof(HealthCellEntry, listedTypesOnly) == 60);

/// How a region matches collision primitives.
enum class RegionMatch : uint32_t { kPairList = 0, kGroup = 1, kEveryPrimitive = 2 };

struct HealthRegion {
  uint8_t enabled;
  uint8_t reserved0[3];
  uint32_t matchKind;  // RegionMatch
  uint32_t groupOrPairCount;
  Ptr32<const uint32_t> pairs;  // {group, sub-group} pairs for kPairList
  uint32_t cellCount;
  Ptr32<const HealthCellEntry> cells;
  uint32_t reserved1;
};
static_assert(sizeof(HealthRegion) == 28);
static_assert(offsetof(HealthRegion, cellCount) == 16 && offsetof(HealthRegion, cells) == 20);

struct HealthResponse {
  uint32_t response;
  int32_t damageType;  // kAnyDamageType: any
  float lowBound;      // exclusive
  float highBound;     // inclusive
};
static_assert(sizeof(HealthResponse) == 16);

/// Regeneration values per difficulty, in the order normal, easy, hard.
struct DifficultyTriple {
  float normal;
  float easy;
  float hard;
  /// The value for a difficulty setting (0 easy, 1 normal, 2 hard).
  float For(int32_t difficulty) const { return difficulty == 0 ? easy : difficulty == 2 ? hard : normal; }
};
static_assert(sizeof(DifficultyTriple) == 12);

struct HealthState {
  float threshold;  // fraction of maximum health at which the state begins
  uint32_t reserved0;
  float secondsAfterEnteringFromWorse;
  uint32_t enterFromWorseEvent;
  uint32_t leaveToBetterEvent;
  uint8_t stop;
  uint8_t reserved1[3];
  float secondsAfterEnteringFromBetter;
  uint32_t enterFromBetterEvent;
  uint32_t leaveToWorseEvent;
  DifficultyTriple regenerationDelay;  // seconds; negative: no regeneration
  DifficultyTriple regenerationTime;   // seconds
  uint8_t creepsAtTop;
  uint8_t regenerationWaitsForPending;
  uint8_t reserved2[2];
  DifficultyTriple traitRegenerationDelay;
  float traitRegenerationTimeFactor;
  uint8_t traitApplies;
  uint8_t reserved3;
  uint16_t trait;
  uint32_t reserved4;
};
static_assert(sizeof(HealthState) == 88);
static_assert(offsetof(HealthState, stop) == 20 && offsetof(HealthState, regenerationDelay) == 36);
static_assert(offsetof(HealthState, regenerationTime) == 48 && offsetof(HealthState, creepsAtTop) == 60);
static_assert(offsetof(HealthState, traitRegenerationDelay) == 64 && offsetof(HealthState, trait) == 82);

struct HealthData {
  uint8_t reserved0[8];
  int32_t startingHealth;
  float startingFactor0;
  float startingFactor2;
  int32_t baseMaximum;
  float maximumFactor0;
  float maximumFactor2;
  uint32_t traitBonusCount;
  Ptr32<const HealthTraitBonus> traitBonuses;
  uint8_t forwardToSection;
  uint8_t reserved1[3];
  int32_t sectionIndex;
  uint8_t forwardAlsoHere;
  uint8_t reserved2[7];
  Ptr32<const HealthCellDefinition> cellDefinitions;
  uint32_t regionCount;
  Ptr32<const HealthRegion> regions;
  uint8_t responsesEnabled;
  uint8_t reserved3[3];
  uint32_t responseCount;
  Ptr32<const HealthResponse> responses;
  uint32_t defaultResponse;
  uint8_t armourResponseEnabled;
  uint8_t reserved4[3];
  uint32_t armourResponse;
  uint32_t stateCount;
  Ptr32<const HealthState> states;
  // The cell a melee test of the counterpart reads (shared state-control condition 395: is
  // its active byte set?): the row (region) and the column (cell in it); -1 names none.
  int16_t meleeTestCellRow;
  int16_t meleeTestCellColumn;
  uint32_t alternateStateCount;
  Ptr32<const HealthState> alternateStates;
  uint32_t killReportWords[2];
  uint32_t friendlyRuleEnabled;
  float friendlyScale;
  uint32_t sourcePlayerEvent;
  uint32_t ownerPlayerEvent;
  uint32_t exemptTypeCount;
  Ptr32<const int32_t> exemptTypes;
  uint8_t acceptedTypesEnabled;
  uint8_t reserved6[3];
  uint32_t acceptedTypeCount;
  Ptr32<const int32_t> acceptedTypes;
};
static_assert(sizeof(HealthData) == 156);
static_assert(offsetof(HealthData, startingHealth) == 8 && offsetof(HealthData, baseMaximum) == 20);
static_assert(offsetof(HealthData, traitBonuses) == 36 && offsetof(HealthData, forwardToSection) == 40);
static_assert(offsetof(HealthData, sectionIndex) == 44 && offsetof(HealthData, forwardAlsoHere) == 48);
static_assert(offsetof(HealthData, cellDefinitions) == 56 && offsetof(HealthData, regions) == 64);
static_assert(offsetof(HealthData, responsesEnabled) == 68 && offsetof(HealthData, defaultResponse) == 80);
static_assert(offsetof(HealthData, armourResponse) == 88 && offsetof(HealthData, states) == 96);
static_assert(offsetof(HealthData, meleeTestCellRow) == 100 && offsetof(HealthData, meleeTestCellColumn) == 102);
static_assert(offsetof(HealthData, alternateStateCount) == 104 && offsetof(HealthData, killReportWords) == 112);
static_assert(offsetof(HealthData, friendlyRuleEnabled) == 120 && offsetof(HealthData, sourcePlayerEvent) == 128);
static_assert(offsetof(HealthData, exemptTypeCount) == 136 && offsetof(HealthData, acceptedTypesEnabled) == 144);
static_assert(offsetof(HealthData, acceptedTypes) == 152);

/// True when the data and every table, list, region, cell entry and the cell definitions
/// they name lie inside the section's bytes [section, section + size).
bool HealthDataFits(const HealthData* data, const void* section, size_t size);

}  // namespace zyn
