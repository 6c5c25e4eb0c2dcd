/*
 * Checks that a damage definition, with the rows, entries and curves it points to, lies wholly
 * inside one section of loaded data. DamageDefinitionFits works from the top down, checking each
 * block's bounds before reading the counts and pointers in it, and stops at the first that does
 * not fit.
 */
#include "engine/instance/DamageDefinition.h"

#include <cstring>

namespace zyn {

namespace {

// The bytes [begin, begin + size) of loaded data lie inside the section.
class SectionBounds {
 public:
  SectionBounds(const void* section, size_t size)
      : begin_(reinterpret_cast<uintptr_t>(section)), end_(begin_ + size) {}

  bool Holds(const void* at, uint64_t count, size_t elementSize) const {
    const auto start = reinterpret_cast<uintptr_t>(at);
    if (start < begin_ || start > end_) return false;
    // Dividing avoids the overflow that count * elementSize could have: with 100 bytes left and
    // 24-byte elements the limit is 4.
    return count <= (end_ - start) / elementSize;
  }

 private:
  uintptr_t begin_;
  uintptr_t end_;
};

bool CurveFits(const SectionBounds& bounds, const DamageCurve* curve) {
  // A missing curve fits, and an empty one fits whatever its points pointer holds.
  if (curve == nullptr) return true;
  if (!bounds.Holds(curve, 1, sizeof(DamageCurve))) return false;
  return curve->pointCount == 0 || bounds.Holds(curve->points.Get(), curve->pointCount, sizeof(CurvePoint));
}

}  // namespace

int32_t RelativeModeDamageType(const DamageDefinition& definition) {
  int32_t type;
  // Copies the field's bits unchanged; an assignment could convert the value.
  std::memcpy(&type, &definition.defaultRule.bonusDifficulty0, sizeof type);
  return type;
}

bool DamageDefinitionFits(const DamageDefinition* definition, const void* section, size_t size) {
  const SectionBounds bounds(section, size);
  if (definition == nullptr || !bounds.Holds(definition, 1, sizeof(DamageDefinition))) return false;
  if (!CurveFits(bounds, definition->defaultRule.curve.Get())) return false;
  if (definition->rowCount == 0) return true;
  const DamageRow* rows = definition->rows.Get();
  if (!bounds.Holds(rows, definition->rowCount, sizeof(DamageRow))) return false;
  for (uint32_t r = 0; r < definition->rowCount; ++r) {
    const DamageRow& row = rows[r];
    // The entries pointer of an empty row is never examined.
    if (row.entryCount == 0) continue;
    if (!bounds.Holds(row.entries.Get(), row.entryCount, sizeof(DamageRowEntry))) return false;
    for (uint32_t e = 0; e < row.entryCount; ++e) {
      if (!CurveFits(bounds, row.entries.Get()[e].rule.curve.Get())) return false;
    }
  }
  return true;
}

}  // namespace zyn
