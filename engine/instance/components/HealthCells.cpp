/*
 * Keeps a value and an active flag for each cell of a component's health regions, in rows that
 * mirror the loaded region data. RollCells builds the rows and decides which cells start active;
 * the other methods address a cell by row and column, or by one flat index across the rows.
 * Changes to cells whose definition switches segments also show or hide parts of the owner's model
 * through the health host.
 */
#include <algorithm>

#include "engine/core/random/Random.h"
#include "engine/instance/components/HealthComponent.h"
#include "engine/instance/components/HealthHost.h"

namespace zyn {

namespace {

// Chances are percentages; from this value up no random number is drawn.
constexpr float kCertainChance = 100.0f;

}  // namespace

bool HealthComponent::CellInRange(uint32_t row, uint32_t column) const {
  // The row test must come first, since it guards the cellsPerRegion lookup. RollCells fills both
  // vectors together, so one size serves for both.
  return row < cells.size() && column < static_cast<uint32_t>(cellsPerRegion[row]);
}

// Checks nothing: the caller needs loaded data and a valid row and column.
const HealthCellEntry& HealthComponent::CellEntry(uint32_t row, uint32_t column) const {
  return data->regions.Get()[row].cells.Get()[column];
}

// Null means that the entry has a negative index or there is no definition table. Callers then
// treat the cell as having no segments and an initial value of 0.
const HealthCellDefinition* HealthComponent::CellDefinition(uint32_t row, uint32_t column) const {
  const int32_t index = CellEntry(row, column).definitionIndex;
  if (index < 0 || data->cellDefinitions == nullptr) return nullptr;
  return data->cellDefinitions.Get() + index;
}

// The pointer holds until the next RollCells, which frees the rows.
HealthCell* HealthComponent::GetCell(uint32_t row, uint32_t column) {
  return CellInRange(row, column) ? &cells[row][column] : nullptr;
}

int32_t HealthComponent::CellValue(uint32_t row, uint32_t column) {
  const HealthCell* cell = GetCell(row, column);
  // A missing cell reads as 0, just like a present cell with value 0.
  return cell != nullptr ? cell->value : 0;
}

// Needs the flag, a value above 0 and a definition that switches segments, so a cell can have its
// flag set and still be reported inactive.
bool HealthComponent::CellActive(uint32_t row, uint32_t column) {
  const HealthCell* cell = GetCell(row, column);
  if (cell == nullptr || cell->active == 0 || cell->value <= 0) return false;
  const HealthCellDefinition* definition = CellDefinition(row, column);
  return definition != nullptr && definition->switchesSegments != 0;
}

// Adds the sizes of the earlier rows to the column: with rows of 3 and 2 cells, row 1, column 1 is
// index 4. On failure the output is left untouched.
bool HealthComponent::FlatIndex(uint32_t row, uint32_t column, uint32_t& index) const {
  if (!CellInRange(row, column)) return false;
  index = column;
  for (uint32_t r = 0; r < row; ++r) index += static_cast<uint32_t>(cellsPerRegion[r]);
  return true;
}

// The reverse of FlatIndex: with rows of 3 and 2 cells, index 4 becomes 4 - 3 = 1 in row 1, while
// index 5 runs past the end and fails. Empty rows are stepped over.
bool HealthComponent::CellOfFlatIndex(uint32_t index, uint32_t& row, uint32_t& column) const {
  for (uint32_t r = 0; r < cells.size(); ++r) {
    const auto count = static_cast<uint32_t>(cellsPerRegion[r]);
    if (index < count) {
      row = r;
      column = index;
      return true;
    }
    index -= count;
  }
  return false;
}

// A mended look (`broken` false) turns the first list's segments on and the second's off;
// the broken look the other way round. Ids are 1-based; negative ids are skipped.
void HealthComponent::SwitchSegments(uint32_t row, uint32_t column, bool broken) {
  // Without an owner there is no model to change, but the callers still store their new cell
  // state.
  if (owner == nullptr) return;
  const HealthCellEntry& entry = CellEntry(row, column);
  HealthHost& host = HealthHostSlot().Get();
  for (uint32_t i = 0; i < entry.firstSegmentCount; ++i) {
    const int32_t segment = entry.firstSegments.Get()[i];
    if (segment >= 0) host.SetAttachedSegmentBit(*owner, segment, !broken);
  }
  for (uint32_t i = 0; i < entry.secondSegmentCount; ++i) {
    const int32_t segment = entry.secondSegments.Get()[i];
    if (segment >= 0) host.SetAttachedSegmentBit(*owner, segment, broken);
  }
}

bool HealthComponent::SetCellValue(uint32_t row, uint32_t column, int32_t value, bool /*force*/) {
  if (!CellInRange(row, column)) return false;
  HealthCell& cell = cells[row][column];
  const HealthCellDefinition* definition = CellDefinition(row, column);
  if (definition != nullptr && definition->switchesSegments != 0) {
    // Segments switch when the value crosses zero: 5 to 3 changes nothing, 5 to 0 does. Both tests
    // need the old value, so the store comes after them.
    if (cell.value <= 0 && value > 0) SwitchSegments(row, column, true);
    if (cell.value > 0 && value <= 0) SwitchSegments(row, column, false);
  }
  cell.value = value;
  return true;
}

bool HealthComponent::SetCellActive(uint32_t row, uint32_t column, bool flag, bool /*force*/) {
  if (!CellInRange(row, column)) return false;
  HealthCell& cell = cells[row][column];
  const HealthCellDefinition* definition = CellDefinition(row, column);
  if (definition != nullptr && definition->switchesSegments != 0) {
    // Compares the flag with the cell's value, not with the old flag. The value itself stays as it
    // is.
    if (flag && cell.value <= 0) SwitchSegments(row, column, true);
    if (!flag && cell.value > 0) SwitchSegments(row, column, false);
  }
  cell.active = flag ? 1 : 0;
  return true;
}

void HealthComponent::ResetCell(uint32_t row, uint32_t column) {
  if (!CellInRange(row, column)) return;
  const HealthCellDefinition* definition = CellDefinition(row, column);
  // Writes the value directly, so unlike SetCellValue it switches no segments; the active flag
  // stays too.
  cells[row][column].value = definition != nullptr ? definition->initialValue : 0;
}

void HealthComponent::RollCells() {
  // Clearing first means that without data there are no rows, and CellInRange then rejects every
  // cell before the data is read.
  cells.clear();
  cellsPerRegion.clear();
  if (data == nullptr) return;
  for (uint32_t row = 0; row < data->regionCount; ++row) {
    const HealthRegion& region = data->regions.Get()[row];
    cells.push_back(std::make_unique<HealthCell[]>(region.cellCount));
    cellsPerRegion.push_back(static_cast<int32_t>(region.cellCount));
    // Runs from the last column to the first. The random draws follow this order, so reversing it
    // would hand the same numbers to other cells.
    for (uint32_t column = region.cellCount; column-- > 0;) {
      const HealthCellEntry& entry = CellEntry(row, column);
      const HealthCellDefinition* definition = CellDefinition(row, column);
      HealthCell& cell = cells[row][column];
      bool active = entry.enabled != 0;
      if (active && entry.chancePercent < kCertainChance) {
        // A chance of 25 succeeds for draws below 0.25, and a chance of 0 cannot succeed.
        active = entry.chancePercent > GlobalRandom().NextFloatInRange(0.0f, 1.0f) * kCertainChance;
      }
      const bool switches = definition != nullptr && definition->switchesSegments != 0;
      // A segment-switching cell with an initial value of 0 or less starts inactive, whatever its
      // chance gave.
      const bool startsBroken = switches && definition->initialValue < 1;
      cell.value = definition != nullptr ? definition->initialValue : 0;
      cell.active = active && definition != nullptr && !startsBroken ? 1 : 0;
      // Cells of a disabled region are still filled in; just their segments are left alone.
      if (region.enabled == 0 || definition == nullptr) continue;
      // Looks at the entry's enabled flag, not at the rolled result, so a cell that merely lost
      // its chance roll switches no segments.
      if (switches && (startsBroken || entry.enabled == 0)) SwitchSegments(row, column, true);
    }
  }
}

}  // namespace zyn
