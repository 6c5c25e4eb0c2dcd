#pragma once
// Lays out an object's Health data (engine/instance/components/health/HealthData.h) in a record:
// the data, its trait bonuses, cell definitions, regions with their cell entries, responses,
// both health-state tables and the type lists.
//
//   packer::HealthDataContents crate{.startingHealth = 100, .baseMaximum = 100};
//   crate.states = {packer::HealthStateAt(1.0f), packer::HealthStateAt(0.0f)};
//   uint32_t at = packer::AppendHealthData(layout, crate);

#include <cstdint>
#include <vector>

#include "engine/instance/components/health/HealthData.h"
#include "tools/packer/archives/ByteLayout.h"

namespace packer {

struct HealthCellDefinitionContents {
  bool switchesSegments = false;
  int32_t initialValue = 1;
  std::vector<zyn::HealthCellParameter> parameters;  // type factors
  bool scalesDamage = false;
  zyn::FactorCombine combine = zyn::FactorCombine::kTypeFirst;
  std::vector<zyn::HealthAngleFactor> angleFactors;
  std::vector<zyn::HealthDistanceFactor> distanceFactors;
  uint32_t defaultOverflowRule = 0;
  float overflowPercentage = 0.0f;
  std::vector<zyn::HealthOverflowRule> overflowRules;
  uint8_t rawFlagSource = 0;
  bool lastStand = false;
  float lastStandSeconds = 0.0f;
};

struct HealthCellEntryContents {
  int32_t definitionIndex = zyn::kNoCellDefinition;
  bool enabled = true;
  float chancePercent = 100.0f;
  uint32_t response = 0;
  uint32_t cellState = 0;
  std::vector<int32_t> firstSegments;
  std::vector<int32_t> secondSegments;
  std::vector<zyn::HealthAngleWindow> angleWindows;
  std::vector<int32_t> ignoredTypes;
  bool listedTypesOnly = false;
};

struct HealthRegionContents {
  bool enabled = true;
  zyn::RegionMatch match = zyn::RegionMatch::kEveryPrimitive;
  uint32_t group = 0;
  std::vector<uint32_t> pairs;  // {group, sub-group} flattened, for kPairList
  std::vector<HealthCellEntryContents> cells;
};

struct HealthDataContents {
  int32_t startingHealth = 100;
  float startingFactor0 = 1.0f;
  float startingFactor2 = 1.0f;
  int32_t baseMaximum = 100;
  float maximumFactor0 = 1.0f;
  float maximumFactor2 = 1.0f;
  std::vector<zyn::HealthTraitBonus> traitBonuses;
  std::vector<HealthCellDefinitionContents> cellDefinitions;
  std::vector<HealthRegionContents> regions;
  bool armourResponseEnabled = false;
  uint32_t armourResponse = 0;
  bool responsesEnabled = false;
  std::vector<zyn::HealthResponse> responses;
  uint32_t defaultResponse = 0;
  std::vector<zyn::HealthState> states;
  int16_t meleeTestCellRow = zyn::kNoMeleeTestCell;  // the cell melee condition 395 reads
  int16_t meleeTestCellColumn = zyn::kNoMeleeTestCell;
  std::vector<zyn::HealthState> alternateStates;
  uint32_t killReportWords[2] = {0, 0};  // passed with the kill report, the second first
  bool friendlyRuleEnabled = false;
  float friendlyScale = 1.0f;
  uint32_t sourcePlayerEvent = 0;
  uint32_t ownerPlayerEvent = 0;
  std::vector<int32_t> exemptTypes;
  bool acceptedTypesEnabled = false;
  std::vector<int32_t> acceptedTypes;
};

/// A cell definition that switches segments or not, with its initial value and type factors.
HealthCellDefinitionContents CellDefinition(bool switchesSegments, int32_t initialValue,
                                            std::vector<zyn::HealthCellParameter> typeFactors = {});

/// A health state beginning at `threshold` with no events, times or regeneration (delay -1).
zyn::HealthState HealthStateAt(float threshold);

/// Appends the data and what it points at; returns the data's offset.
uint32_t AppendHealthData(ByteLayout& out, const HealthDataContents& data);

}  // namespace packer
