/*
 * Checks loaded damage data against its section from the outside in: definition, rows, entries,
 * curves, points. A block has to pass before the pointers inside it are followed.
 */
#include "engine/instance/damage/DamageDefinition.h"

#include <cstring>

#include "engine/instance/objects/LoadedSpan.h"

namespace zyn {

namespace {

bool CurveFits(const void* section, size_t size, const DamageCurve* curve) {
  if (curve == nullptr) return true;
  if (!ElementsInsideSection(curve, 1, section, size)) return false;
  // An empty curve passes whatever its points pointer holds, so readers must test pointCount
  // first.
  return curve->pointCount == 0 ||
         ElementsInsideSection(curve->points.Get(), curve->pointCount, section, size);
}

}  // namespace

int32_t RelativeModeDamageType(const DamageDefinition& definition) {
  int32_t type;
  // Copies the float's bits instead of converting its value: the word 0x00000003 gives type 3,
  // while a cast of that tiny float would give 0.
  std::memcpy(&type, &definition.defaultRule.bonusDifficulty0, sizeof type);
  return type;
}

bool DamageDefinitionFits(const DamageDefinition* definition, const void* section, size_t size) {
  if (definition == nullptr) return false;
  if (!ElementsInsideSection(definition, 1, section, size)) return false;
  if (!CurveFits(section, size, definition->defaultRule.curve.Get())) return false;
  if (definition->rowCount == 0) return true;
  const DamageRow* rows = definition->rows.Get();
  if (!ElementsInsideSection(rows, definition->rowCount, section, size)) return false;
  for (uint32_t r = 0; r < definition->rowCount; ++r) {
    const DamageRow& row = rows[r];
    if (row.entryCount == 0) continue;
    if (!ElementsInsideSection(row.entries.Get(), row.entryCount, section, size)) return false;
    for (uint32_t e = 0; e < row.entryCount; ++e) {
      if (!CurveFits(section, size, row.entries.Get()[e].rule.curve.Get())) return false;
    }
  }
  return true;
}

}  // namespace zyn
