#pragma once
// The loaded damage definition of an object: what its damage component deals, per collision
// primitive (rows) and per kind of target (row entries), and the rule that turns a measure
// (impact speed, distance moved, time since a start event) into an amount. Read in place
// from the object's section; every pointer is a relocated 32-bit word.
//
//   if (zyn::DamageDefinitionFits(definition, section, sectionSize)) component->Start(owner, definition);

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"
#include "engine/core/math/Curves.h"

namespace zyn {

/// Rule kinds of DamageRuleParameters.
enum class DamageRuleKind : uint32_t {
  kConstant = 0,
  kCurveOfInput = 1,
  kCurveOfDistance = 2,
  kCurveOfTime = 3,
  kRowOverride = 4,
  kPercentage = 5,
};

/// The collision primitive kinds a row can name.
inline constexpr uint32_t kDamagePrimitiveKinds[] = {1, 5, 10, 13};
/// A row's sub-group that matches a contact without a primitive.
inline constexpr int32_t kDamageNoSubGroup = -1;
/// The damage type that deals nothing.
inline constexpr int32_t kNoDamageType = -1;
/// The target key that matches any target.
inline constexpr uint32_t kAnyDamageTarget = 0;

/// A curve of amounts: points {t, y} with t in [0, 1].
struct DamageCurve {
  uint32_t pointCount;
  Ptr32<const CurvePoint> points;
};
static_assert(sizeof(DamageCurve) == 8);

struct DamageRuleParameters {
  int32_t baseAmount;
  int32_t secondAmount;
  float bonusDifficulty0;
  float bonusDifficulty2;
  float inputMinimum;
  float inputMaximum;
  Ptr32<const DamageCurve> curve;
};
static_assert(sizeof(DamageRuleParameters) == 28);
/// The word of the default rule's parameters that holds relative mode's damage type (kind 5).
static_assert(offsetof(DamageRuleParameters, bonusDifficulty0) == 8);

struct DamageRowEntry {
  uint32_t targetKey;  // kAnyDamageTarget: any target
  uint8_t hasOwnRule;
  uint8_t category;
  uint8_t reserved0[2];
  int32_t damageType;
  uint32_t ruleKind;
  DamageRuleParameters rule;
  uint8_t reserved1[12];
};
static_assert(sizeof(DamageRowEntry) == 56);
static_assert(offsetof(DamageRowEntry, damageType) == 8 && offsetof(DamageRowEntry, rule) == 16);

struct DamageRow {
  uint32_t primitiveKind;
  int32_t subGroup;  // kDamageNoSubGroup: contacts without a primitive
  uint32_t entryCount;
  Ptr32<const DamageRowEntry> entries;
};
static_assert(sizeof(DamageRow) == 16);

struct DamageDefinition {
  int32_t defaultDamageType;
  int32_t bonusValue;
  uint32_t reserved0;
  uint8_t bonusGatedByTrait;
  uint8_t reserved1;
  uint16_t trait;
  uint32_t defaultRuleKind;
  DamageRuleParameters defaultRule;
  uint32_t timerStartsAtOnce;
  uint32_t startEventId;
  uint32_t stopEventId;
  uint8_t defaultCategory;
  uint8_t reserved2[3];
  uint32_t rowCount;
  Ptr32<const DamageRow> rows;
};
static_assert(sizeof(DamageDefinition) == 72);
static_assert(offsetof(DamageDefinition, trait) == 14 && offsetof(DamageDefinition, defaultRuleKind) == 16);
static_assert(offsetof(DamageDefinition, timerStartsAtOnce) == 48 && offsetof(DamageDefinition, defaultCategory) == 60);
static_assert(offsetof(DamageDefinition, rowCount) == 64 && offsetof(DamageDefinition, rows) == 68);

/// The replacement damage type of relative mode: the default rule's word at 8 read as an integer.
int32_t RelativeModeDamageType(const DamageDefinition& definition);

/// True when the definition, its rows, their entries and every curve with its points lie
/// inside the section's bytes [section, section + size); loaded data is checked before use.
bool DamageDefinitionFits(const DamageDefinition* definition, const void* section, size_t size);

}  // namespace zyn
