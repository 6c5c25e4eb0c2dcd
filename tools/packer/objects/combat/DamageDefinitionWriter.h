#pragma once
// Lays out an object's damage definition (engine/instance/damage/DamageDefinition.h) in a record:
// the definition, its rows, their entries and the amount curves, every pointer a noted word.
//
//   packer::DamageDefinitionContents rock{.defaultDamageType = 3};
//   rock.rows.push_back({.primitiveKind = 1, .entries = {{.targetKey = 0}}});
//   uint32_t at = packer::AppendDamageDefinition(layout, rock);

#include <cstdint>
#include <vector>

#include "engine/instance/damage/DamageDefinition.h"
#include "tools/packer/archives/ByteLayout.h"

namespace packer {

struct DamageRuleContents {
  uint32_t kind = 0;
  int32_t baseAmount = 0;
  int32_t secondAmount = 0;
  float bonusDifficulty0 = 0.0f;  // for the default rule of kind 5: relative mode's type (as bits)
  float bonusDifficulty2 = 0.0f;
  float inputMinimum = 0.0f;
  float inputMaximum = 0.0f;
  std::vector<zyn::CurvePoint> curve;  // empty: no curve
};

struct DamageEntryContents {
  uint32_t targetKey = zyn::kAnyDamageTarget;
  bool hasOwnRule = false;
  uint8_t category = 0;
  int32_t damageType = 0;
  DamageRuleContents rule;
};

struct DamageRowContents {
  uint32_t primitiveKind = 1;
  int32_t subGroup = zyn::kDamageNoSubGroup;
  std::vector<DamageEntryContents> entries;
};

struct DamageDefinitionContents {
  int32_t defaultDamageType = 0;
  int32_t bonusValue = 0;
  bool bonusGatedByTrait = false;
  uint16_t trait = 0;
  DamageRuleContents defaultRule;
  bool timerStartsAtOnce = false;
  uint32_t startEventId = 0;
  uint32_t stopEventId = 0;
  uint8_t defaultCategory = 0;
  std::vector<DamageRowContents> rows;
};

/// Appends the definition and what it points at; returns the definition's offset.
uint32_t AppendDamageDefinition(ByteLayout& out, const DamageDefinitionContents& definition);

}  // namespace packer
