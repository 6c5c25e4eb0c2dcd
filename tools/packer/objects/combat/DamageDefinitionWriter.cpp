/*
 * Serialises a damage definition and the tables hanging off it into a ByteLayout.
 * AppendDamageDefinition places the fixed-size record first, then the default rule's curve, then
 * the row table; PutEntries adds the entry table of each row and PutRule the curve of each rule.
 * Places are kept as offsets into the layout, so they stay usable while it grows. Each table is
 * appended whole before anything its elements point at.
 */
#include "tools/packer/objects/combat/DamageDefinitionWriter.h"

#include <cstddef>

namespace packer {

namespace {

using zyn::DamageDefinition;
using zyn::DamageRow;
using zyn::DamageRowEntry;
using zyn::DamageRuleParameters;

// Writes the rule's parameters at `at`; its curve is appended after.
void PutRule(ByteLayout& out, uint32_t at, const DamageRuleContents& rule) {
  // The rule's kind is not part of these parameters: it sits beside them in the entry or the
  // definition, so whoever calls PutRule writes it separately.
  out.Put<int32_t>(at + offsetof(DamageRuleParameters, baseAmount), rule.baseAmount);
  out.Put<int32_t>(at + offsetof(DamageRuleParameters, secondAmount), rule.secondAmount);
  out.Put<float>(at + offsetof(DamageRuleParameters, bonusDifficulty0), rule.bonusDifficulty0);
  out.Put<float>(at + offsetof(DamageRuleParameters, bonusDifficulty2), rule.bonusDifficulty2);
  out.Put<float>(at + offsetof(DamageRuleParameters, inputMinimum), rule.inputMinimum);
  out.Put<float>(at + offsetof(DamageRuleParameters, inputMaximum), rule.inputMaximum);
  if (rule.curve.empty()) return;
  const uint32_t curve = out.Append(sizeof(zyn::DamageCurve));
  // The count goes to the curve's first word without offsetof, so this line depends on DamageCurve
  // starting with its count.
  out.Put<uint32_t>(curve, static_cast<uint32_t>(rule.curve.size()));
  out.Point(curve + offsetof(zyn::DamageCurve, points), out.AppendArray(rule.curve));
  out.Point(at + offsetof(DamageRuleParameters, curve), curve);
}

void PutEntries(ByteLayout& out, uint32_t row, const DamageRowContents& contents) {
  out.Put<uint32_t>(row + offsetof(DamageRow, entryCount), static_cast<uint32_t>(contents.entries.size()));
  if (contents.entries.empty()) return;
  // All entries are reserved in one block before the loop. PutRule appends curves as it goes, and
  // with entries appended one at a time a curve would land between two of them, breaking the fixed
  // step of sizeof(DamageRowEntry).
  const uint32_t entries = out.Append(contents.entries.size() * sizeof(DamageRowEntry));
  out.Point(row + offsetof(DamageRow, entries), entries);
  for (size_t i = 0; i < contents.entries.size(); ++i) {
    const DamageEntryContents& entry = contents.entries[i];
    const auto at = static_cast<uint32_t>(entries + i * sizeof(DamageRowEntry));
    out.Put<uint32_t>(at + offsetof(DamageRowEntry, targetKey), entry.targetKey);
    out.Put<uint8_t>(at + offsetof(DamageRowEntry, hasOwnRule), entry.hasOwnRule ? 1 : 0);
    out.Put<uint8_t>(at + offsetof(DamageRowEntry, category), entry.category);
    out.Put<int32_t>(at + offsetof(DamageRowEntry, damageType), entry.damageType);
    out.Put<uint32_t>(at + offsetof(DamageRowEntry, ruleKind), entry.rule.kind);
    // The rule is written even when hasOwnRule is false, along with its curve if it has one.
    PutRule(out, at + offsetof(DamageRowEntry, rule), entry.rule);
  }
}

}  // namespace

uint32_t AppendDamageDefinition(ByteLayout& out, const DamageDefinitionContents& definition) {
  const uint32_t at = out.Append(sizeof(DamageDefinition));
  out.Put<int32_t>(at + offsetof(DamageDefinition, defaultDamageType), definition.defaultDamageType);
  out.Put<int32_t>(at + offsetof(DamageDefinition, bonusValue), definition.bonusValue);
  out.Put<uint8_t>(at + offsetof(DamageDefinition, bonusGatedByTrait), definition.bonusGatedByTrait ? 1 : 0);
  out.Put<uint16_t>(at + offsetof(DamageDefinition, trait), definition.trait);
  out.Put<uint32_t>(at + offsetof(DamageDefinition, defaultRuleKind), definition.defaultRule.kind);
  out.Put<uint32_t>(at + offsetof(DamageDefinition, timerStartsAtOnce), definition.timerStartsAtOnce ? 1 : 0);
  out.Put<uint32_t>(at + offsetof(DamageDefinition, startEventId), definition.startEventId);
  out.Put<uint32_t>(at + offsetof(DamageDefinition, stopEventId), definition.stopEventId);
  out.Put<uint8_t>(at + offsetof(DamageDefinition, defaultCategory), definition.defaultCategory);
  out.Put<uint32_t>(at + offsetof(DamageDefinition, rowCount), static_cast<uint32_t>(definition.rows.size()));
  // Runs before the row table is appended, so the default curve lies ahead of the rows in the
  // record.
  PutRule(out, at + offsetof(DamageDefinition, defaultRule), definition.defaultRule);
  if (definition.rows.empty()) return at;
  const uint32_t rows = out.Append(definition.rows.size() * sizeof(DamageRow));
  out.Point(at + offsetof(DamageDefinition, rows), rows);
  // With two rows of one entry each and no curves, the order after the row table is the entry of
  // row 0, then the entry of row 1.
  for (size_t i = 0; i < definition.rows.size(); ++i) {
    const auto row = static_cast<uint32_t>(rows + i * sizeof(DamageRow));
    out.Put<uint32_t>(row + offsetof(DamageRow, primitiveKind), definition.rows[i].primitiveKind);
    out.Put<int32_t>(row + offsetof(DamageRow, subGroup), definition.rows[i].subGroup);
    PutEntries(out, row, definition.rows[i]);
  }
  return at;
}

}  // namespace packer
