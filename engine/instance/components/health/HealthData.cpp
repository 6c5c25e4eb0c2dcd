/*
 * Checks that loaded health data stays inside its section before anything reads it in place.
 * HealthDataFits goes from the outside in: the header, its lists, then each region's cells and,
 * through CellEntryFits, the definition a cell names. That order is essential, because each
 * level's counts and pointers are read only after the bytes holding them have passed. The first
 * failure rejects the whole data.
 */
#include "engine/instance/components/health/HealthData.h"

#include "engine/instance/objects/LoadedSpan.h"

namespace zyn {

namespace {

// An empty list passes whatever its pointer holds, so readers must test the count before the
// pointer. The count is 64 bits wide so that 0x80000000 pairs arrive as 0x100000000 words and not
// as 0.
template <typename T>
bool ListFits(const Ptr32<const T>& list, uint64_t count, const void* section, size_t size) {
  return count == 0 || ElementsInsideSection(list.Get(), count, section, size);
}

bool CellEntryFits(const HealthData& data, const HealthCellEntry& entry, const void* section, size_t size) {
  if (!ListFits(entry.firstSegments, entry.firstSegmentCount, section, size) ||
      !ListFits(entry.secondSegments, entry.secondSegmentCount, section, size) ||
      !ListFits(entry.angleWindows, entry.angleWindowCount, section, size) ||
      !ListFits(entry.ignoredTypes, entry.ignoredTypeCount, section, size)) {
    return false;
  }
  if (entry.definitionIndex == kNoCellDefinition) return true;
  // The table of definitions has no count, so only its start and the sign of the index can be
  // tested here; the one definition named is then checked by its own address.
  if (entry.definitionIndex < 0 || data.cellDefinitions == nullptr) return false;
  const HealthCellDefinition* definition = data.cellDefinitions.Get() + entry.definitionIndex;
  if (!ElementsInsideSection(definition, 1, section, size)) return false;
  return ListFits(definition->parameters, definition->parameterCount, section, size) &&
         ListFits(definition->angleFactors, definition->angleFactorCount, section, size) &&
         ListFits(definition->distanceFactors, definition->distanceFactorCount, section, size) &&
         ListFits(definition->overflowRules, definition->overflowRuleCount, section, size);
}

}  // namespace

// Null data fails. Pairs are checked only for regions that match by pair list, since for the group
// kind the same field holds a group and not a length.
bool HealthDataFits(const HealthData* data, const void* section, size_t size) {
  if (data == nullptr || !ElementsInsideSection(data, 1, section, size)) return false;
  if (!ListFits(data->traitBonuses, data->traitBonusCount, section, size) ||
      !ListFits(data->responses, data->responseCount, section, size) ||
      !ListFits(data->states, data->stateCount, section, size) ||
      !ListFits(data->alternateStates, data->alternateStateCount, section, size) ||
      !ListFits(data->exemptTypes, data->exemptTypeCount, section, size) ||
      !ListFits(data->acceptedTypes, data->acceptedTypeCount, section, size) ||
      !ListFits(data->regions, data->regionCount, section, size)) {
    return false;
  }
  for (uint32_t r = 0; r < data->regionCount; ++r) {
    const HealthRegion& region = data->regions.Get()[r];
    // Two words a pair, counted in 64 bits so that no count wraps to a short list.
    if (region.matchKind == static_cast<uint32_t>(RegionMatch::kPairList) &&
        !ListFits(region.pairs, uint64_t{region.groupOrPairCount} * 2, section, size)) {
      return false;
    }
    if (!ListFits(region.cells, region.cellCount, section, size)) return false;
    for (uint32_t c = 0; c < region.cellCount; ++c) {
      if (!CellEntryFits(*data, region.cells.Get()[c], section, size)) return false;
    }
  }
  return true;
}

}  // namespace zyn
