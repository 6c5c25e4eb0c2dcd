/*
 * Serialises an object's health data into a ByteLayout. AppendHealthData reserves the fixed-size
 * record and fills it field by field, handing the nested parts to PutCellDefinitions and
 * PutRegions, and PutRegions hands each region's cells to PutCells. Flat lists go through
 * PointAtArray, with their counts written separately by the caller. Offsets rather than addresses
 * are passed along, so the layout may grow between two writes to the same record. CellDefinition
 * and HealthStateAt build pieces of the contents before anything is written.
 */
#include "tools/packer/objects/combat/HealthDataWriter.h"

#include <cstddef>
#include <utility>

namespace packer {

namespace {

using zyn::HealthCellDefinition;
using zyn::HealthCellEntry;
using zyn::HealthData;
using zyn::HealthRegion;

// Appends the values and points the word at `pointerAt` at them (nothing for none).
template <typename T>
void PointAtArray(ByteLayout& out, uint32_t pointerAt, const std::vector<T>& values) {
  // The values go out as one array, not field by field, so T has to be the element type the loaded
  // data uses. The count is not written here; a caller that forgets it leaves a pointer without a
  // length.
  if (!values.empty()) out.Point(pointerAt, out.AppendArray(values));
}

// Writes no count for the table, unlike the regions and cells below.
void PutCellDefinitions(ByteLayout& out, uint32_t data, const std::vector<HealthCellDefinitionContents>& all) {
  if (all.empty()) return;
  // The whole table is reserved first because the loop appends arrays for each definition.
  // Definition i is then found at table + i * sizeof(HealthCellDefinition), whatever was appended
  // in between.
  const uint32_t table = out.Append(all.size() * sizeof(HealthCellDefinition));
  out.Point(data + offsetof(HealthData, cellDefinitions), table);
  for (size_t i = 0; i < all.size(); ++i) {
    const auto at = static_cast<uint32_t>(table + i * sizeof(HealthCellDefinition));
    out.Put<uint32_t>(at + offsetof(HealthCellDefinition, parameterCount),
                      static_cast<uint32_t>(all[i].parameters.size()));
    out.Put<uint8_t>(at + offsetof(HealthCellDefinition, switchesSegments), all[i].switchesSegments ? 1 : 0);
    out.Put<int32_t>(at + offsetof(HealthCellDefinition, initialValue), all[i].initialValue);
    // For each definition the arrays follow in the order parameters, angle factors, distance
    // factors, overflow rules. With two definitions, all the arrays of the first come before those
    // of the second.
    PointAtArray(out, at + offsetof(HealthCellDefinition, parameters), all[i].parameters);
    const HealthCellDefinitionContents& d = all[i];
    out.Put<uint8_t>(at + offsetof(HealthCellDefinition, scalesDamage), d.scalesDamage ? 1 : 0);
    out.Put<uint32_t>(at + offsetof(HealthCellDefinition, combineMode), static_cast<uint32_t>(d.combine));
    // The count comes from the same vector as the pointer below, so the two agree; for an empty
    // vector the count is zero and no pointer is written.
    out.Put<uint32_t>(at + offsetof(HealthCellDefinition, angleFactorCount),
                      static_cast<uint32_t>(d.angleFactors.size()));
    PointAtArray(out, at + offsetof(HealthCellDefinition, angleFactors), d.angleFactors);
    out.Put<uint32_t>(at + offsetof(HealthCellDefinition, distanceFactorCount),
                      static_cast<uint32_t>(d.distanceFactors.size()));
    PointAtArray(out, at + offsetof(HealthCellDefinition, distanceFactors), d.distanceFactors);
    out.Put<uint32_t>(at + offsetof(HealthCellDefinition, defaultOverflowRule), d.defaultOverflowRule);
    out.Put<float>(at + offsetof(HealthCellDefinition, overflowPercentage), d.overflowPercentage);
    out.Put<uint32_t>(at + offsetof(HealthCellDefinition, overflowRuleCount),
                      static_cast<uint32_t>(d.overflowRules.size()));
    PointAtArray(out, at + offsetof(HealthCellDefinition, overflowRules), d.overflowRules);
    out.Put<uint8_t>(at + offsetof(HealthCellDefinition, rawFlagSource), d.rawFlagSource);
    out.Put<uint8_t>(at + offsetof(HealthCellDefinition, lastStand), d.lastStand ? 1 : 0);
    out.Put<float>(at + offsetof(HealthCellDefinition, lastStandSeconds), d.lastStandSeconds);
  }
}

void PutCells(ByteLayout& out, uint32_t region, const std::vector<HealthCellEntryContents>& cells) {
  // The count is written before the early return, so a region without cells still states zero.
  out.Put<uint32_t>(region + offsetof(HealthRegion, cellCount), static_cast<uint32_t>(cells.size()));
  if (cells.empty()) return;
  // Reserved in one piece for the same reason as the definitions: the segment, window and type
  // lists appended in the loop must not split the cells.
  const uint32_t table = out.Append(cells.size() * sizeof(HealthCellEntry));
  out.Point(region + offsetof(HealthRegion, cells), table);
  for (size_t i = 0; i < cells.size(); ++i) {
    const HealthCellEntryContents& cell = cells[i];
    const auto at = static_cast<uint32_t>(table + i * sizeof(HealthCellEntry));
    // Goes out as given, with no comparison against the number of cell definitions, so the caller
    // keeps the two in step.
    out.Put<int32_t>(at + offsetof(HealthCellEntry, definitionIndex), cell.definitionIndex);
    out.Put<uint8_t>(at + offsetof(HealthCellEntry, enabled), cell.enabled ? 1 : 0);
    out.Put<float>(at + offsetof(HealthCellEntry, chancePercent), cell.chancePercent);
    out.Put<uint32_t>(at + offsetof(HealthCellEntry, response), cell.response);
    out.Put<uint32_t>(at + offsetof(HealthCellEntry, cellState), cell.cellState);
    // The two segment lists have separate counts and arrays and may differ in length; either can
    // be empty while the other is not.
    out.Put<uint32_t>(at + offsetof(HealthCellEntry, firstSegmentCount),
                      static_cast<uint32_t>(cell.firstSegments.size()));
    out.Put<uint32_t>(at + offsetof(HealthCellEntry, secondSegmentCount),
                      static_cast<uint32_t>(cell.secondSegments.size()));
    PointAtArray(out, at + offsetof(HealthCellEntry, firstSegments), cell.firstSegments);
    PointAtArray(out, at + offsetof(HealthCellEntry, secondSegments), cell.secondSegments);
    out.Put<uint32_t>(at + offsetof(HealthCellEntry, angleWindowCount),
                      static_cast<uint32_t>(cell.angleWindows.size()));
    PointAtArray(out, at + offsetof(HealthCellEntry, angleWindows), cell.angleWindows);
    out.Put<uint32_t>(at + offsetof(HealthCellEntry, ignoredTypeCount),
                      static_cast<uint32_t>(cell.ignoredTypes.size()));
    PointAtArray(out, at + offsetof(HealthCellEntry, ignoredTypes), cell.ignoredTypes);
    out.Put<uint8_t>(at + offsetof(HealthCellEntry, listedTypesOnly), cell.listedTypesOnly ? 1 : 0);
  }
}

void PutRegions(ByteLayout& out, uint32_t data, const std::vector<HealthRegionContents>& regions) {
  out.Put<uint32_t>(data + offsetof(HealthData, regionCount), static_cast<uint32_t>(regions.size()));
  if (regions.empty()) return;
  // Reserves every region before the loop, since PutCells appends tables of its own. The cells of
  // region 0 and their lists therefore come after the last region, followed by those of region 1.
  const uint32_t table = out.Append(regions.size() * sizeof(HealthRegion));
  out.Point(data + offsetof(HealthData, regions), table);
  for (size_t i = 0; i < regions.size(); ++i) {
    const HealthRegionContents& region = regions[i];
    const auto at = static_cast<uint32_t>(table + i * sizeof(HealthRegion));
    out.Put<uint8_t>(at + offsetof(HealthRegion, enabled), region.enabled ? 1 : 0);
    out.Put<uint32_t>(at + offsetof(HealthRegion, matchKind), static_cast<uint32_t>(region.match));
    const bool pairList = region.match == zyn::RegionMatch::kPairList;
    // One word serves two purposes, depending on the match kind. For a pair list it is the number
    // of pairs, and since pairs is a flat list of values, six values give 3; for other kinds it is
    // the group.
    out.Put<uint32_t>(at + offsetof(HealthRegion, groupOrPairCount),
                      pairList ? static_cast<uint32_t>(region.pairs.size() / 2) : region.group);
    // Pairs are written only for the pair list kind. Values left in region.pairs under another
    // kind are dropped, because the shared word then holds a group and not a length.
    if (pairList) PointAtArray(out, at + offsetof(HealthRegion, pairs), region.pairs);
    PutCells(out, at, region.cells);
  }
}

}  // namespace

// Shorthand for a definition that needs only these three values; all other fields keep the
// defaults of HealthCellDefinitionContents and can be set on the result. The factors are taken by
// value and moved, so a caller passing a temporary avoids a copy.
HealthCellDefinitionContents CellDefinition(bool switchesSegments, int32_t initialValue,
                                            std::vector<zyn::HealthCellParameter> typeFactors) {
  HealthCellDefinitionContents definition;
  definition.switchesSegments = switchesSegments;
  definition.initialValue = initialValue;
  definition.parameters = std::move(typeFactors);
  return definition;
}

// Builds a state from a value-initialised record and then sets the fields whose starting value is
// not zero: all three delays of both sets to -1 and the time factor to 1. Code that fills a
// HealthState by hand has to set these itself.
zyn::HealthState HealthStateAt(float threshold) {
  zyn::HealthState state{};
  state.threshold = threshold;
  state.regenerationDelay = {-1.0f, -1.0f, -1.0f};
  state.traitRegenerationDelay = {-1.0f, -1.0f, -1.0f};
  state.traitRegenerationTimeFactor = 1.0f;
  return state;
}

uint32_t AppendHealthData(ByteLayout& out, const HealthDataContents& data) {
  // The record is reserved before any array, so the returned offset is where the HealthData starts
  // and the arrays follow behind it.
  const uint32_t at = out.Append(sizeof(HealthData));
  out.Put<int32_t>(at + offsetof(HealthData, startingHealth), data.startingHealth);
  out.Put<float>(at + offsetof(HealthData, startingFactor0), data.startingFactor0);
  out.Put<float>(at + offsetof(HealthData, startingFactor2), data.startingFactor2);
  out.Put<int32_t>(at + offsetof(HealthData, baseMaximum), data.baseMaximum);
  out.Put<float>(at + offsetof(HealthData, maximumFactor0), data.maximumFactor0);
  out.Put<float>(at + offsetof(HealthData, maximumFactor2), data.maximumFactor2);
  out.Put<uint32_t>(at + offsetof(HealthData, traitBonusCount), static_cast<uint32_t>(data.traitBonuses.size()));
  // From here on, scalar writes into the record alternate with appends at the end of the layout.
  // The order of these calls decides where the arrays lie: trait bonuses, cell definitions,
  // regions, responses, states, alternate states, exempt types, accepted types. Moving a call
  // changes the bytes produced, but each pointer still finds its array.
  PointAtArray(out, at + offsetof(HealthData, traitBonuses), data.traitBonuses);
  PutCellDefinitions(out, at, data.cellDefinitions);
  PutRegions(out, at, data.regions);
  out.Put<uint8_t>(at + offsetof(HealthData, armourResponseEnabled), data.armourResponseEnabled ? 1 : 0);
  out.Put<uint32_t>(at + offsetof(HealthData, armourResponse), data.armourResponse);
  // The flag is independent of the list: it can be on with no responses, or off while the
  // responses are still written.
  out.Put<uint8_t>(at + offsetof(HealthData, responsesEnabled), data.responsesEnabled ? 1 : 0);
  out.Put<uint32_t>(at + offsetof(HealthData, responseCount), static_cast<uint32_t>(data.responses.size()));
  PointAtArray(out, at + offsetof(HealthData, responses), data.responses);
  out.Put<uint32_t>(at + offsetof(HealthData, defaultResponse), data.defaultResponse);
  out.Put<uint32_t>(at + offsetof(HealthData, stateCount), static_cast<uint32_t>(data.states.size()));
  PointAtArray(out, at + offsetof(HealthData, states), data.states);
  out.Put<int16_t>(at + offsetof(HealthData, meleeTestCellRow), data.meleeTestCellRow);
  out.Put<int16_t>(at + offsetof(HealthData, meleeTestCellColumn), data.meleeTestCellColumn);
  out.Put<uint32_t>(at + offsetof(HealthData, alternateStateCount), static_cast<uint32_t>(data.alternateStates.size()));
  PointAtArray(out, at + offsetof(HealthData, alternateStates), data.alternateStates);
  // Both words share one field, so the second is reached by adding four bytes to the field's
  // offset.
  out.Put<uint32_t>(at + offsetof(HealthData, killReportWords), data.killReportWords[0]);
  out.Put<uint32_t>(at + offsetof(HealthData, killReportWords) + sizeof(uint32_t), data.killReportWords[1]);
  out.Put<uint32_t>(at + offsetof(HealthData, friendlyRuleEnabled), data.friendlyRuleEnabled ? 1 : 0);
  out.Put<float>(at + offsetof(HealthData, friendlyScale), data.friendlyScale);
  out.Put<uint32_t>(at + offsetof(HealthData, sourcePlayerEvent), data.sourcePlayerEvent);
  out.Put<uint32_t>(at + offsetof(HealthData, ownerPlayerEvent), data.ownerPlayerEvent);
  out.Put<uint32_t>(at + offsetof(HealthData, exemptTypeCount), static_cast<uint32_t>(data.exemptTypes.size()));
  PointAtArray(out, at + offsetof(HealthData, exemptTypes), data.exemptTypes);
  // Like the responses flag, this is not derived from the list, so an empty list with the flag on
  // is written exactly as given.
  out.Put<uint8_t>(at + offsetof(HealthData, acceptedTypesEnabled), data.acceptedTypesEnabled ? 1 : 0);
  out.Put<uint32_t>(at + offsetof(HealthData, acceptedTypeCount), static_cast<uint32_t>(data.acceptedTypes.size()));
  PointAtArray(out, at + offsetof(HealthData, acceptedTypes), data.acceptedTypes);
  return at;
}

}  // namespace packer
