/*
 * Keeps a grid of cells for a Health component, one row per region of the Health data, and carries
 * their effects over to collision primitives and attached segments. RollCells builds the grid: it
 * saves the primitives' own values, decides which cells start active and applies their looks.
 * Later changes go through SetCellValue and SetCellActive, which may leave a change to the host.
 * Switching a cell off falls back on an earlier active cell of the row, then on the saved values,
 * so the save must come before the first change.
 */
#include <algorithm>

#include "engine/core/random/Random.h"
#include "engine/instance/components/health/CellPrimitives.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthHost.h"
#include "engine/instance/Instance.h"

namespace zyn {

namespace {

constexpr float kCertainChance = 100.0f;
// Cell states a primitive can take.
constexpr uint32_t kOwnFlags = 0;
constexpr uint32_t kFlagAOnly = 1;
constexpr uint32_t kBothFlags = 2;
constexpr uint32_t kNoFlags = 3;

template <size_t N>
bool Listed(const uint32_t (&list)[N], uint32_t value) {
  return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

}  // namespace

// The kind and surface filter comes first, so even a region that takes every primitive leaves out
// unlisted kinds and skipped surfaces. SavePrimitives uses the same filter, which is why a
// primitive matched here normally has saved values to return to.
bool HealthComponent::RegionMatchesPrimitive(const HealthRegion& region, const CellPrimitive& primitive) const {
  if (!Listed(CellPrimitives::kCellKinds, primitive.kind) ||
      Listed(CellPrimitives::kSkippedSurfaces, primitive.surfaceType)) {
    return false;
  }
  switch (static_cast<RegionMatch>(region.matchKind)) {
    case RegionMatch::kEveryPrimitive:
      return true;
    // The meaning of groupOrPairCount depends on the match kind: here it is the group to compare
    // with, while for a pair list it is the number of pairs.
    case RegionMatch::kGroup:
      return static_cast<uint32_t>(primitive.group) == region.groupOrPairCount;
    case RegionMatch::kPairList:
      for (uint32_t i = 0; i < region.groupOrPairCount; ++i) {
        // Pairs lie flat as group then subgroup, so pair 2 starts at word 4. Both words must match
        // the primitive.
        const uint32_t* pair = region.pairs.Get() + 2 * i;
        if (static_cast<int32_t>(pair[0]) == primitive.group && static_cast<int32_t>(pair[1]) == primitive.subGroup) {
          return true;
        }
      }
      return false;
  }
  return false;
}

// The snapshot is keyed by the primitive's address, so it holds only while the owner's primitives
// stay where they are. It must be taken while they still carry their own values; a snapshot taken
// after a cell was applied would make that cell's look the one restored later.
void HealthComponent::SavePrimitives() {
  primitiveOverrides.clear();
  if (owner == nullptr || data == nullptr || data->regionCount == 0) return;
  CellPrimitives& primitives = CellPrimitivesSlot().Get();
  for (uint32_t i = 0; i < primitives.Count(*owner); ++i) {
    const CellPrimitive* primitive = primitives.At(*owner, i);
    if (primitive == nullptr || !Listed(CellPrimitives::kCellKinds, primitive->kind) ||
        Listed(CellPrimitives::kSkippedSurfaces, primitive->surfaceType)) {
      continue;
    }
    primitiveOverrides[primitive] = {primitive->response, primitive->flagA, primitive->flagB};
  }
}

// Touches the two flags and leaves the response to the caller. A primitive without a snapshot, or
// a state outside the four known ones, keeps the flags it has.
void HealthComponent::ApplyCellState(CellPrimitive& primitive, uint32_t state) const {
  switch (state) {
    case kOwnFlags: {
      const auto saved = primitiveOverrides.find(&primitive);
      if (saved == primitiveOverrides.end()) return;
      primitive.flagA = saved->second.flagA;
      primitive.flagB = saved->second.flagB;
      return;
    }
    case kFlagAOnly:
      primitive.flagA = 1;
      primitive.flagB = 0;
      return;
    case kBothFlags:
      primitive.flagA = 1;
      primitive.flagB = 1;
      return;
    case kNoFlags:
      primitive.flagA = 0;
      primitive.flagB = 0;
      return;
    default:
      return;
  }
}

// Callers must have checked the row and column, as neither is tested here. The cell's own active
// field is not consulted either: the caller decides that this cell's look applies.
void HealthComponent::ApplyCellToPrimitives(uint32_t row, uint32_t column) {
  if (owner == nullptr) return;
  const HealthRegion& region = data->regions.Get()[row];
  const HealthCellEntry& entry = CellEntry(row, column);
  CellPrimitives& primitives = CellPrimitivesSlot().Get();
  for (uint32_t i = 0; i < primitives.Count(*owner); ++i) {
    CellPrimitive* primitive = primitives.At(*owner, i);
    if (primitive == nullptr || !RegionMatchesPrimitive(region, *primitive)) continue;
    primitive->response = entry.response;
    ApplyCellState(*primitive, entry.cellState);
  }
}

// Undoes the cell at this column. The nearest active column below it takes over; for example, with
// columns 0 and 1 active, restoring column 2 applies column 1 again. The saved values return only
// when no lower column is active.
void HealthComponent::RestorePrimitives(uint32_t row, uint32_t column) {
  if (owner == nullptr) return;
  int32_t earlier = -1;
  for (uint32_t c = 0; c < column; ++c) {
    if (cells[row][c].active != 0) earlier = static_cast<int32_t>(c);
  }
  if (earlier >= 0) {
    ApplyCellToPrimitives(row, static_cast<uint32_t>(earlier));
    return;
  }
  const HealthRegion& region = data->regions.Get()[row];
  CellPrimitives& primitives = CellPrimitivesSlot().Get();
  for (uint32_t i = 0; i < primitives.Count(*owner); ++i) {
    CellPrimitive* primitive = primitives.At(*owner, i);
    if (primitive == nullptr || !RegionMatchesPrimitive(region, *primitive)) continue;
    const auto saved = primitiveOverrides.find(primitive);
    if (saved == primitiveOverrides.end()) continue;
    primitive->response = saved->second.response;
    ApplyCellState(*primitive, kOwnFlags);
  }
}

// The grid stays empty when RollCells runs without data, so a passed check also tells callers that
// there was a data record to build the row from.
bool HealthComponent::CellInRange(uint32_t row, uint32_t column) const {
  return row < cells.size() && column < static_cast<uint32_t>(cellsPerRegion[row]);
}

const HealthCellEntry& HealthComponent::CellEntry(uint32_t row, uint32_t column) const {
  return data->regions.Get()[row].cells.Get()[column];
}

// A negative index marks an entry without a definition. Callers must expect null and treat such a
// cell as having no starting value, segments or parameters.
const HealthCellDefinition* HealthComponent::CellDefinition(uint32_t row, uint32_t column) const {
  const int32_t index = CellEntry(row, column).definitionIndex;
  if (index < 0 || data->cellDefinitions == nullptr) return nullptr;
  return data->cellDefinitions.Get() + index;
}

HealthCell* HealthComponent::GetCell(uint32_t row, uint32_t column) {
  return CellInRange(row, column) ? &cells[row][column] : nullptr;
}

HealthCell* HealthComponent::CurrentCell() {
  if (data == nullptr || data->meleeTestCellRow == kNoMeleeTestCell || data->meleeTestCellColumn == kNoMeleeTestCell)
    return nullptr;
  return GetCell(static_cast<uint32_t>(data->meleeTestCellRow), static_cast<uint32_t>(data->meleeTestCellColumn));
}

int32_t HealthComponent::CellValue(uint32_t row, uint32_t column) {
  const HealthCell* cell = GetCell(row, column);
  return cell != nullptr ? cell->value : 0;
}

// Stricter than the cell's active field: the value must also be above zero and the definition must
// switch segments. An active cell of the plain kind therefore gives false.
bool HealthComponent::CellActive(uint32_t row, uint32_t column) {
  const HealthCell* cell = GetCell(row, column);
  if (cell == nullptr || cell->active == 0 || cell->value <= 0) return false;
  const HealthCellDefinition* definition = CellDefinition(row, column);
  return definition != nullptr && definition->switchesSegments != 0;
}

// Numbers the cells row after row. With rows of 3 and 2 cells, row 1 column 1 becomes 1 + 3 = 4.
// The output is left untouched when the cell is out of range.
bool HealthComponent::FlatIndex(uint32_t row, uint32_t column, uint32_t& index) const {
  if (!CellInRange(row, column)) return false;
  index = column;
  for (uint32_t r = 0; r < row; ++r) index += static_cast<uint32_t>(cellsPerRegion[r]);
  return true;
}

// The inverse of FlatIndex. With rows of 3 and 2 cells, index 4 loses 3 in row 0 and lands on row
// 1 column 1; index 5 runs past both rows and gives false.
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

bool HealthComponent::SetCellValue(uint32_t row, uint32_t column, int32_t value, bool force) {
  if (!CellInRange(row, column)) return false;
  // True here means that the change has been left to the host, so a true result does not promise
  // that the local cell already holds the new value.
  if (LeftToHost(row, column, force, CellChange::kValue, value)) return true;
  HealthCell& cell = cells[row][column];
  const HealthCellDefinition* definition = CellDefinition(row, column);
  // The stored value is compared with the new one, so this must run before the assignment. A
  // change from 5 to 3 stays on the same side of zero and switches no segments.
  if (definition != nullptr && definition->switchesSegments != 0) {
    if (cell.value <= 0 && value > 0) SwitchSegments(row, column, true);
    if (cell.value > 0 && value <= 0) SwitchSegments(row, column, false);
  }
  cell.value = value;
  return true;
}

bool HealthComponent::SetCellActive(uint32_t row, uint32_t column, bool flag, bool force) {
  if (!CellInRange(row, column)) return false;
  if (LeftToHost(row, column, force, CellChange::kActive, flag ? 1 : 0)) return true;
  HealthCell& cell = cells[row][column];
  const HealthCellDefinition* definition = CellDefinition(row, column);
  if (definition != nullptr && definition->switchesSegments != 0) {
    if (flag && cell.value <= 0) SwitchSegments(row, column, true);
    if (!flag && cell.value > 0) SwitchSegments(row, column, false);
  }
  // The highest active column decides the look of the row's primitives. With columns 0 and 2
  // active, a change to column 1 is recorded but leaves the primitives alone. The search runs
  // before the cell's own flag changes, so switching off column 2 still counts as a change at the
  // top and restores column 0. With no active cell the result is 0, which lets every column
  // through.
  uint32_t lastActive = 0;
  for (uint32_t c = 0; c < static_cast<uint32_t>(cellsPerRegion[row]); ++c) {
    if (cells[row][c].active != 0) lastActive = c;
  }
  if (column >= lastActive) {
    if (flag) {
      ApplyCellToPrimitives(row, column);
    } else {
      RestorePrimitives(row, column);
    }
  }
  cell.active = flag ? 1 : 0;
  return true;
}

// Puts back the starting value alone; the active flag, the segments and the primitives stay as
// they are.
void HealthComponent::ResetCell(uint32_t row, uint32_t column) {
  if (!CellInRange(row, column)) return;
  const HealthCellDefinition* definition = CellDefinition(row, column);
  cells[row][column].value = definition != nullptr ? definition->initialValue : 0;
}

void HealthComponent::RollCells() {
  cells.clear();
  cellsPerRegion.clear();
  if (data == nullptr) return;
  // The primitives are prepared before the snapshot, and the snapshot is taken before the loop
  // below starts to change them. Swapping these steps could leave the snapshot describing
  // different primitives or values.
  if (owner != nullptr && data->regionCount != 0) CellPrimitivesSlot().Get().PrepareForCellChanges(*owner);
  SavePrimitives();
  for (uint32_t row = 0; row < data->regionCount; ++row) {
    const HealthRegion& region = data->regions.Get()[row];
    cells.push_back(std::make_unique<HealthCell[]>(region.cellCount));
    cellsPerRegion.push_back(static_cast<int32_t>(region.cellCount));
    // Columns run from last to first, so when several cells of a row are applied to one primitive,
    // the lowest column's response is written last. The order also decides which cell gets which
    // random draw.
    for (uint32_t column = region.cellCount; column-- > 0;) {
      const HealthCellEntry& entry = CellEntry(row, column);
      const HealthCellDefinition* definition = CellDefinition(row, column);
      HealthCell& cell = cells[row][column];
      bool active = entry.enabled != 0;
      // A chance of 100 or more uses no random draw. With a chance of 30, a draw of 0.25 gives 25
      // and keeps the cell active, while 0.5 gives 50 and does not. A chance of 0 can never win,
      // since the comparison is strict.
      if (active && entry.chancePercent < kCertainChance) {
        active = entry.chancePercent > GlobalRandom().NextFloatInRange(0.0f, 1.0f) * kCertainChance;
      }
      const bool switches = definition != nullptr && definition->switchesSegments != 0;
      // A segment-switching cell with a starting value below 1 begins with the broken look and
      // inactive, whatever the roll said.
      const bool startsBroken = switches && definition->initialValue < 1;
      cell.value = definition != nullptr ? definition->initialValue : 0;
      cell.active = active && definition != nullptr && !startsBroken ? 1 : 0;
      // A cell in a disabled region still has its value and active flag set above; it just changes
      // no segments or primitives.
      if (region.enabled == 0 || definition == nullptr) continue;
      if (switches && (startsBroken || entry.enabled == 0)) {
        SwitchSegments(row, column, true);
      } else if (entry.enabled != 0) {
        ApplyCellToPrimitives(row, column);
      }
    }
  }
}

// Looks for a row with an active, defined cell of the wanted mode whose region covers the
// primitive. When a primitive is given, the group id is ignored; without one, any matching
// primitive of that group will do. Owners whose object data marks them as player objects always
// get false.
bool HealthComponent::HasGoverningCell(int32_t groupId, const CellPrimitive* primitive, uint32_t mode) {
  if (owner == nullptr || data == nullptr) return false;
  if (owner->objectData != nullptr && (owner->objectData->flagWord & ObjectData::kPlayerObject) != 0) return false;
  CellPrimitives& primitives = CellPrimitivesSlot().Get();
  for (uint32_t row = 0; row < cells.size(); ++row) {
    bool governs = false;
    for (uint32_t column = 0; column < static_cast<uint32_t>(cellsPerRegion[row]) && !governs; ++column) {
      const HealthCellDefinition* definition = CellDefinition(row, column);
      if (cells[row][column].active == 0 || definition == nullptr) continue;
      const bool switches = definition->switchesSegments != 0;
      governs = mode == kAnyCell || (mode == kSegmentCells && switches) || (mode == kPlainCells && !switches);
    }
    if (!governs) continue;
    const HealthRegion& region = data->regions.Get()[row];
    if (primitive != nullptr) {
      if (RegionMatchesPrimitive(region, *primitive)) return true;
      continue;
    }
    for (uint32_t i = 0; i < primitives.Count(*owner); ++i) {
      const CellPrimitive* candidate = primitives.At(*owner, i);
      if (candidate != nullptr && candidate->group == groupId && RegionMatchesPrimitive(region, *candidate)) {
        return true;
      }
    }
  }
  return false;
}

// Reads the definitions, not the cells' active flags or values, so an inactive cell's immunity
// counts as well. An immunity parameter grants immunity only when its value is exactly zero.
bool HealthComponent::PrimitiveImmune(const CellPrimitive& primitive) const {
  if (data == nullptr) return false;
  for (uint32_t row = 0; row < cells.size(); ++row) {
    if (!RegionMatchesPrimitive(data->regions.Get()[row], primitive)) continue;
    for (uint32_t column = 0; column < static_cast<uint32_t>(cellsPerRegion[row]); ++column) {
      const HealthCellDefinition* definition = CellDefinition(row, column);
      if (definition == nullptr) continue;
      for (uint32_t i = 0; i < definition->parameterCount; ++i) {
        const HealthCellParameter& parameter = definition->parameters.Get()[i];
        if (parameter.type == kImmunityParameter && parameter.value == 0.0f) return true;
      }
    }
  }
  return false;
}

}  // namespace zyn
