/*
 * Serialises three kinds of game data object, the general bank, the game flow and the progression
 * data, into the byte layout their records have in memory. Each public writer reserves a fixed
 * head first, then appends tables, lists and texts behind it and links them with Point, which
 * notes a pointer from one offset to another. Positions are passed around as offsets into the
 * layout, because it keeps growing while it is filled. Words that name another section are listed
 * in the object's recordResources as well. Take hands the finished bytes and pointers to the
 * object, so it has to be the last step.
 */
#include "tools/packer/archives/BankWriters.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "engine/render/resources/GeneralBankRenderRecord.h"
#include "game/render/screen/DynamicLightRig.h"
#include "game/render/screen/OffscreenAlphaRender.h"
#include "engine/resource/SectionFormat.h"
#include "game/shell/data/GameFlowData.h"
#include "game/shell/data/GeneralBank.h"
#include "engine/core/hash/NameHash.h"
#include "game/player/progression/PlayerProgression.h"
#include "game/player/progression/ProgressionData.h"
#include "game/shell/data/ProgressionIndex.h"
#include "game/ui/map/ObjectiveData.h"
#include "tools/packer/models/RenderMeshWriter.h"

namespace packer {
namespace {

// Stored beside the offset of a material id in recordResources; mesh ids use
// kRenderMeshSectionType instead.
constexpr uint8_t kMaterialSectionType = 10;

// Head offsets of the two level tables, in the same order as ProgressionSource::levels. Each names
// a count word, with the table's address kProgressionTableAddress bytes further on.
constexpr uint32_t kLevelTables[2] = {zyn::kProgressionLevelTable0, zyn::kProgressionLevelTable1};
constexpr size_t kMaxUpgradeListLength = 255;  // the length is a byte

// Moves the bytes and pointers out, leaving the layout spent, and replaces what the object held in
// those two fields. Resources and design sections are added to the object directly and are not
// touched here.
void Take(ByteLayout& out, ObjectContents* object) {
  object->record = std::move(out.bytes);
  object->recordPointers = std::move(out.pointers);
}

// One objective list of the rules at `at`: its count and its records, each cut or padded
// with zeros to the list's record size.
void WriteObjectiveList(ByteLayout& out, uint32_t at, const std::vector<std::vector<uint8_t>>& records,
                        uint32_t recordBytes) {
  // The count is stored before the early return, so an empty list has a count of 0 and no pointer.
  out.Put<uint32_t>(at + offsetof(zyn::GameRulesObjectiveList, count), static_cast<uint32_t>(records.size()));
  if (records.empty()) return;
  std::vector<uint8_t> bytes(records.size() * recordBytes, 0);
  // Record i starts at i * recordBytes whatever the lengths of the sources. With recordBytes 16, a
  // 10-byte source is followed by 6 zeros and a 20-byte one loses its last 4 bytes; the next
  // record starts at a multiple of 16 either way.
  for (size_t i = 0; i < records.size(); ++i)
    std::memcpy(bytes.data() + i * recordBytes, records[i].data(), std::min<size_t>(records[i].size(), recordBytes));
  out.Point(at + offsetof(zyn::GameRulesObjectiveList, records), out.AppendArray(bytes));
}

// Appends the rules of one mode and returns their offset, which the caller links into the mode's
// entry. The four objective list heads lie inside the record, while their records are appended
// behind it.
uint32_t WriteRules(ByteLayout& out, const GameModeSource& mode) {
  const uint32_t rules = out.Append(sizeof(zyn::GameRulesRecord));
  out.Put<uint16_t>(rules + offsetof(zyn::GameRulesRecord, mainResourceId), mode.mainResourceId);
  out.Put<uint32_t>(rules + offsetof(zyn::GameRulesRecord, resourceCount), static_cast<uint32_t>(mode.resourceIds.size()));
  if (!mode.resourceIds.empty())
    out.Point(rules + offsetof(zyn::GameRulesRecord, resourceIds), out.AppendArray(mode.resourceIds));
  // The record size differs by list: both primary lists use kPrimaryBytes, the challenges
  // kRecordBytes and the tutorials kTutorialBytes. Passing the wrong one would shift every record
  // after the first.
  WriteObjectiveList(out, rules + offsetof(zyn::GameRulesRecord, primaryObjectives), mode.primaryObjectives,
                     zyn::ObjectiveData::kPrimaryBytes);
  WriteObjectiveList(out, rules + offsetof(zyn::GameRulesRecord, challengeObjectives), mode.challengeObjectives,
                     zyn::ObjectiveData::kRecordBytes);
  WriteObjectiveList(out, rules + offsetof(zyn::GameRulesRecord, secondPrimaryObjectives),
                     mode.secondPrimaryObjectives, zyn::ObjectiveData::kPrimaryBytes);
  WriteObjectiveList(out, rules + offsetof(zyn::GameRulesRecord, tutorials), mode.tutorials,
                     zyn::ObjectiveData::kTutorialBytes);
  return rules;
}

// The mode's level table at `at`: its count, its entries (the first word of each 0) and its
// maximum prestige.
void WriteLevels(ByteLayout& out, uint32_t at, const GameModeSource& mode) {
  using zyn::ProgressionLevelEntry;
  using zyn::StoredLevelTable;
  out.Put<uint32_t>(at + offsetof(StoredLevelTable, count), static_cast<uint32_t>(mode.levels.size()));
  // Stored ahead of the empty check, so a mode without levels still keeps its maximum prestige.
  out.Put<int32_t>(at + offsetof(StoredLevelTable, maxPrestige), mode.maxPrestige);
  if (mode.levels.empty()) return;
  // The entries are reserved as one block, so entry i can be found by multiplying; nothing else
  // may be appended between them.
  const uint32_t entries = out.Append(sizeof(ProgressionLevelEntry) * mode.levels.size());
  out.Point(at + offsetof(StoredLevelTable, entries), entries);
  for (size_t i = 0; i < mode.levels.size(); ++i) {
    const uint32_t entry = entries + static_cast<uint32_t>(i * sizeof(ProgressionLevelEntry));
    out.Put<uint32_t>(entry + offsetof(ProgressionLevelEntry, threshold), mode.levels[i].threshold);
    out.Put<uint32_t>(entry + offsetof(ProgressionLevelEntry, skillPoints), mode.levels[i].skillPoints);
  }
}

// Appends one map record and returns its offset for the caller's pointer list. The content name
// goes behind the record, and without a name its pointer is not made.
uint32_t WriteMap(ByteLayout& out, const MapSource& source) {
  const uint32_t map = out.Append(sizeof(zyn::MapRecord));
  out.Put<int16_t>(map + offsetof(zyn::MapRecord, displayNameId), source.displayNameId);
  out.Put<int16_t>(map + offsetof(zyn::MapRecord, secondNameId), source.secondNameId);
  out.Put<uint32_t>(map + offsetof(zyn::MapRecord, type), source.type);
  out.Put<uint16_t>(map + offsetof(zyn::MapRecord, unitId), source.unitId);
  out.Put<uint16_t>(map + offsetof(zyn::MapRecord, resourceId), source.resourceId);
  out.Put<uint32_t>(map + offsetof(zyn::MapRecord, contentFlag), source.contentFlag);
  if (!source.contentName.empty())
    out.Point(map + offsetof(zyn::MapRecord, contentName), out.AppendText(source.contentName));
  return map;
}

// True when at least one light volume model or light material is set; an id of 0 means an unused
// slot, so arrays holding only zeros do not count.
bool HasLightShaders(const GeneralBankSource& bank) {
  for (uint32_t id : bank.lightVolumeModelIds)
    if (id != 0) return true;
  for (uint32_t id : bank.lightMaterialIds)
    if (id != 0) return true;
  return false;
}

// Decides whether the bank gets a render record, and with it the longest head. One value that
// differs from its default is enough. Lists count as soon as they are non-empty, whatever they
// contain. A new source field that ends up in the render record has to be tested here too, or a
// bank that sets only that field is written without the record.
bool HasRenderRecord(const GeneralBankSource& bank) {
  return HasLightShaders(bank) || bank.queryModelId != 0 || bank.queryMaterialIds[0] != 0 || bank.queryMaterialIds[1] != 0 ||
         bank.secondQueryModelId != 0 || bank.secondQueryMaterialId != 0 || bank.subsurfaceMaterialIds[0] != 0 ||
         bank.subsurfaceMaterialIds[1] != 0 || !bank.screenEffectMaterials.empty() ||
         bank.offscreenDepthScale != 0.0f || bank.offscreenDepthRange != 0.0f || !bank.rigLights.empty() ||
         !bank.rigView.empty();
}

// The lens, offscreen alpha and light rig words: materials relocated like the query's, the
// floats and the rig's records in place.
void WriteScreenEffectWords(const GeneralBankSource& bank, uint32_t record, ByteLayout& out, ObjectContents* object) {
  for (const auto& [offset, id] : bank.screenEffectMaterials) {
    // Skips unused materials and offsets whose four bytes would run past the end of the screen
    // effect words. If that end were 100, offset 96 would still fit and 98 would not.
    if (id == 0 || offset + sizeof(uint32_t) > zyn::kRenderRecordScreenEffectsEnd) continue;
    out.Put<uint32_t>(record + offset, id);
    object->recordResources.push_back({record + offset, kMaterialSectionType});
  }
  out.Put<float>(record + zyn::OffscreenAlphaRender::kCompositeDepthScale, bank.offscreenDepthScale);
  out.Put<float>(record + zyn::OffscreenAlphaRender::kCompositeDepthRange, bank.offscreenDepthRange);
  // The light descriptors are copied as raw bytes, and only when their size is exactly that of all
  // kRigLightCount lights; with another size the words keep what Append put there. The view
  // settings below follow the same rule.
  if (bank.rigLights.size() == zyn::kRigLightCount * sizeof(zyn::RigLightDescriptor))
    memcpy(out.bytes.data() + record + zyn::kRigLightDescriptors, bank.rigLights.data(), bank.rigLights.size());
  if (bank.rigView.size() == sizeof(zyn::RigViewSettings))
    memcpy(out.bytes.data() + record + zyn::kRigViewSettings, bank.rigView.data(), bank.rigView.size());
}

// The render record after the bank's words, its handles relocated by the loader.
void WriteRenderRecord(const GeneralBankSource& bank, ByteLayout& out, ObjectContents* object) {
  // Appended behind the head, which the caller has already made long enough to hold the pointer
  // word at kGeneralBankRenderRecord.
  const uint32_t record = out.Append(zyn::kGeneralBankRenderRecordSize);
  out.Point(zyn::kGeneralBankRenderRecord, record);
  const struct {
    uint32_t offset;
    uint32_t id;
    uint8_t sectionType;
  } handles[] = {
      {zyn::kRenderRecordQueryModel, bank.queryModelId, kRenderMeshSectionType},
      {zyn::kRenderRecordQueryMaterials, bank.queryMaterialIds[0], kMaterialSectionType},
      {zyn::kRenderRecordQueryMaterials + 4, bank.queryMaterialIds[1], kMaterialSectionType},
      {zyn::kRenderRecordSecondQueryModel, bank.secondQueryModelId, kRenderMeshSectionType},
      {zyn::kRenderRecordSecondQueryMaterial, bank.secondQueryMaterialId, kMaterialSectionType},
      {zyn::kRenderRecordSubsurfaceMaterials, bank.subsurfaceMaterialIds[0], kMaterialSectionType},
      {zyn::kRenderRecordSubsurfaceMaterials + 4, bank.subsurfaceMaterialIds[1], kMaterialSectionType},
  };
  // Stores an id and registers its word as a resource in one step, so the two cannot drift apart.
  // An id of 0 does neither, which leaves the loader nothing to relocate for that slot.
  const auto put = [&](uint32_t offset, uint32_t id, uint8_t sectionType) {
    if (id == 0) return;
    out.Put<uint32_t>(record + offset, id);
    object->recordResources.push_back({record + offset, sectionType});
  };
  for (const auto& handle : handles) put(handle.offset, handle.id, handle.sectionType);
  // Slots are addressed by index and not packed together: with ids {7, 0, 9}, 7 goes to +0 and 9
  // to +8, and the word at +4 is left alone.
  for (uint32_t i = 0; i < zyn::kRenderRecordLightVolumeModelCount; ++i)
    put(zyn::kRenderRecordLightVolumeModels + 4 * i, bank.lightVolumeModelIds[i], kRenderMeshSectionType);
  for (uint32_t i = 0; i < zyn::kRenderRecordLightMaterialCount; ++i)
    put(zyn::kRenderRecordLightMaterials + 4 * i, bank.lightMaterialIds[i], kMaterialSectionType);
  WriteScreenEffectWords(bank, record, out, object);
}

}  // namespace

// Fills a general bank: the head words, the action maps and curves behind them, and last the
// optional render record. The conductor settings do not go into the record but into a design
// section of their own.
void WriteGeneralBankRecord(const GeneralBankSource& bank, ObjectContents* object) {
  ByteLayout out;
  const bool render = HasRenderRecord(bank);
  // The head must be the first thing appended, because the kGeneralBank constants are used below
  // as offsets from the start of the layout. Its length depends on the content: render data takes
  // the longest choice, then conductor settings, then the script words alone. With both render
  // data and conductor settings the render length is used, so it has to cover the conductor word
  // as well.
  out.Append(render                             ? zyn::kGeneralBankRenderWordsEnd
             : bank.conductorSettingsId != 0 ? zyn::kGeneralBankConductorWordsEnd
                                             : zyn::kGeneralBankScriptWordsEnd);
  if (bank.conductorSettingsId != 0) {
    // The head word and the new section carry the same id, which is how the two are tied together;
    // the word is not added to recordResources.
    out.Put<uint32_t>(zyn::kGeneralBankConductorSettings, bank.conductorSettingsId);
    SectionFileSection& design = object->designSections.emplace_back();
    design.type = zyn::kDesignDataSectionType;
    design.id = bank.conductorSettingsId;
    design.data = WriteConductorSettings(bank.conductor);
  }
  out.Put<uint32_t>(zyn::kGeneralBankGlobalsSection, bank.globalsSection);
  // The three symbols fill consecutive words from kGeneralBankScriptPackage on, at +0, +4 and +8.
  for (uint32_t i = 0; i < 3; ++i) out.Put<uint32_t>(zyn::kGeneralBankScriptPackage + 4 * i, bank.scriptSymbols[i]);
  out.Put<uint32_t>(zyn::kGeneralBankDefaultScriptSection, bank.defaultScriptSection);
  out.Put<uint32_t>(zyn::kGeneralBankDefaultInstanceType, bank.defaultInstanceClass);
  // The source gives the head offset itself, and three floats go to offset, offset + 4 and offset
  // + 8. Those 12 bytes must lie inside the head length chosen above.
  for (const AttachOffset& attach : bank.attachOffsets)
    for (uint32_t i = 0; i < 3; ++i) out.Put<float>(attach.offset + 4 * i, attach.value[i]);
  for (uint32_t i = 0; i < zyn::kGeneralBankMaterialCount; ++i) {
    if (bank.materialIds[i] == 0) continue;
    out.Put<uint32_t>(zyn::kGeneralBankMaterials + 4 * i, bank.materialIds[i]);
    // The bank's own materials sit in the head, so the resource offset is the word's plain
    // position, without the record base that the render handles add.
    object->recordResources.push_back({zyn::kGeneralBankMaterials + 4 * i, kMaterialSectionType});
  }
  out.Put<uint32_t>(zyn::kGeneralBankActionMapCount, static_cast<uint32_t>(bank.actionMaps.size()));
  if (!bank.actionMaps.empty()) {
    // The whole table is reserved before the first map's array is appended, which keeps its
    // entries side by side with the arrays behind them.
    const uint32_t table = out.Append(sizeof(zyn::GeneralBankActionMap) * bank.actionMaps.size());
    out.Point(zyn::kGeneralBankActionMaps, table);
    for (size_t i = 0; i < bank.actionMaps.size(); ++i) {
      const uint32_t entry = table + static_cast<uint32_t>(i * sizeof(zyn::GeneralBankActionMap));
      // An entry starts with the address of its array, followed by the number of elements at +4. A
      // map of five elements thus gets a pointer at +0 and a 5 at +4.
      out.Point(entry, out.AppendArray(bank.actionMaps[i]));
      out.Put<uint32_t>(entry + 4, static_cast<uint32_t>(bank.actionMaps[i].size()));
    }
  }
  out.Put<uint32_t>(zyn::kGeneralBankCurveCount, static_cast<uint32_t>(bank.curves.size()));
  if (!bank.curves.empty()) {
    // The curves share one block, with kResponseCurveSamples bytes for each, so a single pointer
    // serves them all and curve i starts at i * kResponseCurveSamples. Samples beyond that number
    // are dropped, and a shorter curve leaves the rest of its bytes as they were reserved.
    const uint32_t curves = out.Append(bank.curves.size() * zyn::kResponseCurveSamples);
    for (size_t i = 0; i < bank.curves.size(); ++i)
      for (size_t s = 0; s < bank.curves[i].size() && s < zyn::kResponseCurveSamples; ++s)
        out.bytes[curves + i * zyn::kResponseCurveSamples + s] = bank.curves[i][s];
    out.Point(zyn::kGeneralBankCurves, curves);
  }
  // The same flag chose the head length, so the pointer word this writes is known to exist.
  if (render) WriteRenderRecord(bank, out, object);
  Take(out, object);
}

namespace {
// The region table with each region's stage and pacing tables after it.
void WriteRegions(ByteLayout& out, uint32_t head, const std::vector<RegionSource>& regions) {
  using zyn::RegionDataRecord;
  out.Put<uint32_t>(head + offsetof(zyn::GameFlowData, regionCount), static_cast<uint32_t>(regions.size()));
  if (regions.empty()) return;
  // The region records form one table; the stages and pacing of region 0 come behind it, then
  // those of region 1, and so on. Appending inside the loop does not disturb at, as it is an
  // offset.
  const uint32_t table = out.Append(sizeof(RegionDataRecord) * regions.size());
  out.Point(head + offsetof(zyn::GameFlowData, regions), table);
  for (size_t r = 0; r < regions.size(); ++r) {
    const RegionSource& region = regions[r];
    const uint32_t at = table + static_cast<uint32_t>(r * sizeof(RegionDataRecord));
    out.Put<uint32_t>(at + offsetof(RegionDataRecord, key), region.key);
    out.Put<uint32_t>(at + offsetof(RegionDataRecord, flags), region.flags);
    out.Put<int16_t>(at + offsetof(RegionDataRecord, nameTextId), region.nameTextId);
    out.Put<uint8_t>(at + offsetof(RegionDataRecord, countsForCompletion), region.countsForCompletion);
    for (uint32_t i = 0; i < 7; ++i) out.Put<uint32_t>(at + offsetof(RegionDataRecord, totals) + 4 * i, region.totals[i]);
    for (uint32_t i = 0; i < 3; ++i) out.Put<uint32_t>(at + offsetof(RegionDataRecord, lootCaps) + 4 * i, region.lootCaps[i]);
    // The stages field is a pair with the address first and the count at +4, the reverse of the
    // progression tables, where the count comes first. The count is stored even when it is 0, and
    // then no address is.
    out.Put<uint32_t>(at + offsetof(RegionDataRecord, stages) + 4, static_cast<uint32_t>(region.stages.size()));
    if (!region.stages.empty()) {
      const uint32_t stages = out.Append(sizeof(zyn::RegionStageEntry) * region.stages.size());
      out.Point(at + offsetof(RegionDataRecord, stages), stages);
      for (size_t i = 0; i < region.stages.size(); ++i) {
        const RegionSource::Stage& stage = region.stages[i];
        const uint32_t entry = stages + static_cast<uint32_t>(i * sizeof(zyn::RegionStageEntry));
        out.Put<int32_t>(entry + offsetof(zyn::RegionStageEntry, stage), stage.stage);
        out.Put<uint32_t>(entry + offsetof(zyn::RegionStageEntry, value1), stage.value1);
        out.Put<uint32_t>(entry + offsetof(zyn::RegionStageEntry, value2), stage.value2);
        // The three quotas are signed words at +0, +4 and +8 of the entry's quotas field.
        for (uint32_t q = 0; q < 3; ++q)
          out.Put<int32_t>(entry + offsetof(zyn::RegionStageEntry, quotas) + 4 * q, stage.quotas[q]);
        out.Put<int32_t>(entry + offsetof(zyn::RegionStageEntry, lastPacingStep), stage.lastPacingStep);
      }
    }
    // The pacing field has the same shape as stages: the address in its first word, the count at
    // +4.
    out.Put<uint32_t>(at + offsetof(RegionDataRecord, pacing) + 4, static_cast<uint32_t>(region.pacing.size()));
    if (!region.pacing.empty()) {
      const uint32_t pacing = out.Append(sizeof(zyn::RegionPacingEntry) * region.pacing.size());
      out.Point(at + offsetof(RegionDataRecord, pacing), pacing);
      for (size_t i = 0; i < region.pacing.size(); ++i) {
        const uint32_t entry = pacing + static_cast<uint32_t>(i * sizeof(zyn::RegionPacingEntry));
        out.Put<uint32_t>(entry + offsetof(zyn::RegionPacingEntry, item), region.pacing[i].item);
        out.Put<uint32_t>(entry + offsetof(zyn::RegionPacingEntry, dropCount), region.pacing[i].dropCount);
        out.Put<uint32_t>(entry + offsetof(zyn::RegionPacingEntry, span), region.pacing[i].span);
      }
    }
  }
}
// Marks a coordinate text as absent. A camp with this text gets no pointer for it; other text is
// appended and linked.
constexpr const char* kNoCampText = "-";
// Writes the camp table and its count into the game flow head. Coordinate texts are appended while
// the table is filled, which is fine because the table was reserved whole beforehand.
void WriteCamps(ByteLayout& out, uint32_t head, const std::vector<CampSource>& camps) {
  using zyn::CampRecord;
  out.Put<uint32_t>(head + offsetof(zyn::GameFlowData, campCount), static_cast<uint32_t>(camps.size()));
  if (camps.empty()) return;
  const uint32_t table = out.Append(sizeof(CampRecord) * camps.size());
  out.Point(head + offsetof(zyn::GameFlowData, camps), table);
  for (size_t i = 0; i < camps.size(); ++i) {
    const CampSource& camp = camps[i];
    const uint32_t at = table + static_cast<uint32_t>(i * sizeof(CampRecord));
    out.Put<uint32_t>(at + offsetof(CampRecord, campId), camp.campId);
    out.Put<uint16_t>(at + offsetof(CampRecord, markerUnit), camp.markerUnit);
    out.Put<int32_t>(at + offsetof(CampRecord, campsiteNumber), camp.campsiteNumber);
    out.Put<uint16_t>(at + offsetof(CampRecord, nameTextKey), camp.nameTextKey);
    if (camp.latitude != kNoCampText) out.Point(at + offsetof(CampRecord, latitude), out.AppendText(camp.latitude));
    if (camp.longitude != kNoCampText) out.Point(at + offsetof(CampRecord, longitude), out.AppendText(camp.longitude));
    out.Put<float>(at + offsetof(CampRecord, mapX), camp.mapX);
    out.Put<float>(at + offsetof(CampRecord, mapY), camp.mapY);
    out.Put<int32_t>(at + offsetof(CampRecord, initialState), camp.initialState);
    // Flags are stored as a byte of exactly 0 or 1, here and in the other tables that hold them.
    out.Put<uint8_t>(at + offsetof(CampRecord, crypt), camp.crypt ? 1 : 0);
  }
}

// Writes the pairs in the order given, without sorting them or merging equal keys.
void WriteKeyValues(ByteLayout& out, uint32_t head, const std::vector<std::pair<int32_t, int32_t>>& values) {
  using zyn::GameFlowKeyValue;
  out.Put<uint32_t>(head + offsetof(zyn::GameFlowData, keyValueCount), static_cast<uint32_t>(values.size()));
  if (values.empty()) return;
  const uint32_t table = out.Append(sizeof(GameFlowKeyValue) * values.size());
  out.Point(head + offsetof(zyn::GameFlowData, keyValues), table);
  for (size_t i = 0; i < values.size(); ++i) {
    const uint32_t at = table + static_cast<uint32_t>(i * sizeof(GameFlowKeyValue));
    out.Put<int32_t>(at + offsetof(GameFlowKeyValue, key), values[i].first);
    out.Put<int32_t>(at + offsetof(GameFlowKeyValue, value), values[i].second);
  }
}

void WriteWorldMaps(ByteLayout& out, uint32_t head, const std::vector<WorldMapSource>& maps) {
  using zyn::WorldMapRecord;
  out.Put<uint32_t>(head + offsetof(zyn::GameFlowData, worldMapCount), static_cast<uint32_t>(maps.size()));
  if (maps.empty()) return;
  const uint32_t table = out.Append(sizeof(WorldMapRecord) * maps.size());
  out.Point(head + offsetof(zyn::GameFlowData, worldMaps), table);
  for (size_t i = 0; i < maps.size(); ++i) {
    const uint32_t at = table + static_cast<uint32_t>(i * sizeof(WorldMapRecord));
    out.Put<uint16_t>(at + offsetof(WorldMapRecord, mapId), maps[i].mapId);
    out.Put<uint16_t>(at + offsetof(WorldMapRecord, cornerA), maps[i].cornerA);
    out.Put<uint16_t>(at + offsetof(WorldMapRecord, cornerB), maps[i].cornerB);
    out.Put<uint8_t>(at + offsetof(WorldMapRecord, initiallyDiscovered), maps[i].initiallyDiscovered ? 1 : 0);
    out.Put<uint32_t>(at + offsetof(WorldMapRecord, mapNumber), maps[i].mapNumber);
    // The image name is linked for every world map without a check, unlike the content name of a
    // mode's map, which may be left out.
    out.Point(at + offsetof(WorldMapRecord, imageName), out.AppendText(maps[i].imageName));
  }
}

}  // namespace

// Fills the game flow record: the head, the mode entries with their rules, levels and maps, and
// then the four head tables. Those are written by helpers that take the head's offset and store
// their own count and address in it.
void WriteGameFlowRecord(const GameFlowSource& flow, ObjectContents* object) {
  ByteLayout out;
  const uint32_t head = out.Append(sizeof(zyn::GameFlowData));
  const uint32_t modesAt = head + offsetof(zyn::GameFlowData, modes);
  out.Put<uint32_t>(modesAt + offsetof(zyn::GameModeTable, count), static_cast<uint32_t>(flow.modes.size()));
  // All mode entries are reserved together before rules or maps are appended, so that entry m lies
  // at entries + m * sizeof(GameModeEntry). With no modes this reserves nothing and the address is
  // left out.
  const uint32_t entries = out.Append(sizeof(zyn::GameModeEntry) * flow.modes.size());
  if (!flow.modes.empty()) out.Point(modesAt + offsetof(zyn::GameModeTable, entries), entries);
  for (size_t m = 0; m < flow.modes.size(); ++m) {
    const GameModeSource& mode = flow.modes[m];
    const uint32_t entry = entries + static_cast<uint32_t>(m * sizeof(zyn::GameModeEntry));
    out.Put<uint32_t>(entry + offsetof(zyn::GameModeEntry, mode), mode.mode);
    out.Put<int16_t>(entry + offsetof(zyn::GameModeEntry, displayNameId), mode.displayNameId);
    out.Put<uint32_t>(entry + offsetof(zyn::GameModeEntry, mapCount), static_cast<uint32_t>(mode.maps.size()));
    out.Put<uint32_t>(entry + offsetof(zyn::GameModeEntry, roundTimeLimit), mode.roundTimeLimit);
    out.Put<uint16_t>(entry + offsetof(zyn::GameModeEntry, endScreenA), mode.endScreenA);
    out.Put<uint16_t>(entry + offsetof(zyn::GameModeEntry, endScreenB), mode.endScreenB);
    // WriteRules runs before Point is entered, as it is one of its arguments, so the rules are
    // already in the layout when they are linked. A mode without rules has no pointer here, which
    // differs from a mode with empty rules.
    if (mode.hasRules) out.Point(entry + offsetof(zyn::GameModeEntry, rules), WriteRules(out, mode));
    WriteLevels(out, entry + offsetof(zyn::GameModeEntry, levels), mode);
    // The map count of 0 is already stored. Rules and levels have to be written above this line,
    // or a mode without maps would lose them.
    if (mode.maps.empty()) continue;
    // An entry reaches its maps in two steps: it points at a list of 4-byte pointers, and each of
    // those points at a map record. Three maps reserve 12 bytes here, and the third map's pointer
    // sits at list + 8.
    const uint32_t list = out.Append(4 * mode.maps.size());
    out.Point(entry + offsetof(zyn::GameModeEntry, maps), list);
    for (size_t i = 0; i < mode.maps.size(); ++i) out.Point(list + 4 * static_cast<uint32_t>(i), WriteMap(out, mode.maps[i]));
  }
  WriteCamps(out, head, flow.camps);
  WriteRegions(out, head, flow.regions);
  WriteWorldMaps(out, head, flow.worldMaps);
  WriteKeyValues(out, head, flow.keyValues);
  Take(out, object);
}

namespace {
// The award record of a level entry (its id word is the entry's award key).
constexpr uint32_t kAwardRecordOffset = 32;
// Fills the award part embedded in a level entry, with at being the start of that part. It does
// not write the id; the caller stores that as the entry's award key. Only the condition list lies
// outside the entry, appended behind the level table.
void WriteAwardRecord(ByteLayout& out, uint32_t at, const ProgressionLevelSource& level) {
  using zyn::AwardProgressRecord;
  out.Put<uint32_t>(at + offsetof(AwardProgressRecord, targetCount), level.targetCount);
  out.Put<int32_t>(at + offsetof(AwardProgressRecord, experience), level.experience);
  out.Put<int32_t>(at + offsetof(AwardProgressRecord, health), level.health);
  out.Put<int32_t>(at + offsetof(AwardProgressRecord, meter), level.meter);
  out.Put<uint8_t>(at + offsetof(AwardProgressRecord, experienceOnCompletion), level.experienceOnCompletion ? 1 : 0);
  out.Put<uint8_t>(at + offsetof(AwardProgressRecord, healthOnCompletion), level.healthOnCompletion ? 1 : 0);
  out.Put<uint8_t>(at + offsetof(AwardProgressRecord, meterOnCompletion), level.meterOnCompletion ? 1 : 0);
  out.Put<uint8_t>(at + offsetof(AwardProgressRecord, countInGameFlow), level.countInGameFlow ? 1 : 0);
  out.Put<int32_t>(at + offsetof(AwardProgressRecord, context), level.context);
  out.Put<int16_t>(at + offsetof(AwardProgressRecord, bonusNameId), level.bonusNameId);
  out.Put<uint32_t>(at + offsetof(AwardProgressRecord, conditionCount), static_cast<uint32_t>(level.conditions.size()));
  if (level.conditions.empty()) return;
  const uint32_t list = out.Append(level.conditions.size() * sizeof(zyn::AwardCondition));
  out.Point(at + offsetof(AwardProgressRecord, conditions), list);
  for (size_t c = 0; c < level.conditions.size(); ++c) {
    const uint32_t condition = list + static_cast<uint32_t>(c * sizeof(zyn::AwardCondition));
    // In each source pair the first value is the trait and the second says whether the condition
    // is negated.
    out.Put<int32_t>(condition + offsetof(zyn::AwardCondition, trait), level.conditions[c].first);
    out.Put<uint8_t>(condition + offsetof(zyn::AwardCondition, negate), level.conditions[c].second ? 1 : 0);
  }
}
}  // namespace

namespace {
// The achievement table: {count, address} in the record's head, 12-byte records, their texts.
void WriteAchievements(ByteLayout& out, const std::vector<ProgressionAchievementSource>& achievements) {
  using zyn::ProgressionAchievement;
  out.Put<uint32_t>(zyn::kProgressionAchievementTable, static_cast<uint32_t>(achievements.size()));
  if (achievements.empty()) return;
  const uint32_t table = out.Append(achievements.size() * sizeof(ProgressionAchievement));
  // As with the other progression tables, the count sits at the table's head offset and the
  // address kProgressionTableAddress bytes after it.
  out.Point(zyn::kProgressionAchievementTable + zyn::kProgressionTableAddress, table);
  for (size_t i = 0; i < achievements.size(); ++i) {
    const uint32_t at = table + static_cast<uint32_t>(i * sizeof(ProgressionAchievement));
    out.Put<uint32_t>(at + offsetof(ProgressionAchievement, id), achievements[i].id);
    out.Put<uint32_t>(at + offsetof(ProgressionAchievement, bitIndex), achievements[i].bitIndex);
    if (!achievements[i].text.empty())
      out.Point(at + offsetof(ProgressionAchievement, text), out.AppendText(achievements[i].text));
  }
}
}  // namespace

// Fills the progression record, or returns false when an upgrade list is too long. The tables come
// first, then the single settings and the upgrade lists; each part has its own fixed place in the
// head, so their order only decides where the appended data lies.
bool WriteProgressionRecord(const ProgressionSource& source, ObjectContents* object) {
  using zyn::ProgressionData;
  // Checked before anything is built, so on failure the object is left as it was. The limit
  // protects the one-byte length stored near the end: 255 fits, while 256 would be cut to 0.
  for (const ProgressionUpgradeSource& list : source.upgrades)
    if (list.traits.size() > kMaxUpgradeListLength) return false;
  ByteLayout out;
  // The head has to start at offset 0, because the kProgression constants are used as offsets into
  // the layout without a base.
  out.Append(ProgressionData::kMinimumSize);
  for (uint32_t t = 0; t < 2; ++t) {
    const std::vector<ProgressionLevelSource>& levels = source.levels[t];
    out.Put<uint32_t>(kLevelTables[t], static_cast<uint32_t>(levels.size()));
    if (levels.empty()) continue;
    const uint32_t table = out.Append(levels.size() * sizeof(zyn::ProgressionLevel));
    out.Point(kLevelTables[t] + zyn::kProgressionTableAddress, table);
    for (size_t i = 0; i < levels.size(); ++i) {
      const uint32_t at = table + static_cast<uint32_t>(i * sizeof(zyn::ProgressionLevel));
      out.Put<int32_t>(at + offsetof(zyn::ProgressionLevel, kind), levels[i].kind);
      for (uint32_t v = 0; v < 3; ++v)
        out.Put<int32_t>(at + offsetof(zyn::ProgressionLevel, values) + 4 * v, levels[i].values[v]);
      // The award is stored as the hash of its name within kAwardScope, not as text. A level
      // without an award skips the hash altogether, so its key is not the hash of an empty name.
      if (!levels[i].award.empty())
        out.Put<uint32_t>(at + offsetof(zyn::ProgressionLevel, awardKey),
                          zyn::NameHash(ProgressionData::kAwardScope, levels[i].award.c_str()).Value());
      out.Put<uint16_t>(at + offsetof(zyn::ProgressionLevel, nameText), levels[i].nameText);
      out.Put<uint16_t>(at + offsetof(zyn::ProgressionLevel, descriptionText), levels[i].descriptionText);
      out.Put<uint16_t>(at + offsetof(zyn::ProgressionLevel, unlockItem), levels[i].unlockItem);
      out.Put<uint32_t>(at + offsetof(zyn::ProgressionLevel, achievementId), levels[i].achievementId);
      out.Put<int32_t>(at + offsetof(zyn::ProgressionLevel, rewardId), levels[i].rewardId);
      // The award part lies 32 bytes into the same entry. Conditions it appends go behind the
      // complete level table, so the entries still to be filled do not move.
      WriteAwardRecord(out, at + kAwardRecordOffset, levels[i]);
    }
  }
  out.Put<uint32_t>(zyn::kProgressionTraitTable, static_cast<uint32_t>(source.traits.size()));
  if (!source.traits.empty()) {
    // Traits are written in several passes over one table: fixed fields first, then names, model
    // parts and pictures. Each later pass appends its data and links it back into the entries.
    const uint32_t table = out.Append(source.traits.size() * sizeof(zyn::ProgressionTrait));
    out.Point(zyn::kProgressionTraitTable + zyn::kProgressionTableAddress, table);
    for (size_t i = 0; i < source.traits.size(); ++i) {
      const ProgressionTraitSource& trait = source.traits[i];
      const uint32_t at = table + static_cast<uint32_t>(i * sizeof(zyn::ProgressionTrait));
      out.Put<uint16_t>(at + offsetof(zyn::ProgressionTrait, nameId), trait.nameId);
      out.Put<int32_t>(at + offsetof(zyn::ProgressionTrait, category), trait.category);
      out.Put<int32_t>(at + offsetof(zyn::ProgressionTrait, type), trait.type);
      out.Put<int32_t>(at + offsetof(zyn::ProgressionTrait, tier), trait.tier);
      out.Put<int32_t>(at + offsetof(zyn::ProgressionTrait, prerequisite), trait.prerequisite);
      out.Put<int32_t>(at + offsetof(zyn::ProgressionTrait, skillPointCost), trait.skillPointCost);
      out.Put<int32_t>(at + offsetof(zyn::ProgressionTrait, salvageCost), trait.salvageCost);
      out.Put<int32_t>(at + offsetof(zyn::ProgressionTrait, otherCost), trait.otherCost);
      out.Put<uint16_t>(at + offsetof(zyn::ProgressionTrait, outfitId), trait.outfitId);
      out.Put<int16_t>(at + offsetof(zyn::ProgressionTrait, challengeAngle), trait.challengeAngle);
      for (uint32_t m = 0; m < 2; ++m)
        out.Put<uint32_t>(at + offsetof(zyn::ProgressionTrait, skillMasks) + m * 4, trait.skillMasks[m]);
      out.Put<uint8_t>(at + offsetof(zyn::ProgressionTrait, doNotRecord), trait.doNotRecord ? 1 : 0);
      out.Put<uint16_t>(at + offsetof(zyn::ProgressionTrait, titleText), trait.titleText);
      out.Put<uint16_t>(at + offsetof(zyn::ProgressionTrait, descriptionText), trait.descriptionText);
      out.Put<float>(at + offsetof(zyn::ProgressionTrait, pictureInterval), trait.pictureInterval);
      // Only the count is stored in this pass. The last pass over the traits appends the pictures
      // themselves and skips traits that have none, so their count of 0 has to come from here.
      out.Put<uint32_t>(at + offsetof(zyn::ProgressionTrait, pictureCount), static_cast<uint32_t>(trait.pictures.size()));
    }
    // The names follow the table, so its entries stay together.
    for (size_t i = 0; i < source.traits.size(); ++i)
      if (!source.traits[i].name.empty())
        out.Point(table + static_cast<uint32_t>(i * sizeof(zyn::ProgressionTrait) + offsetof(zyn::ProgressionTrait, nameText)),
                  out.AppendText(source.traits[i].name));
    for (size_t i = 0; i < source.traits.size(); ++i) {
      const auto& parts = source.traits[i].modelParts;
      const uint32_t entry = table + static_cast<uint32_t>(i * sizeof(zyn::ProgressionTrait));
      out.Put<uint32_t>(entry + offsetof(zyn::ProgressionTrait, modelPartCount), static_cast<uint32_t>(parts.size()));
      if (parts.empty()) continue;
      // Each trait with model parts gets its own list, made up of a symbol and a float per part,
      // and the entry holds the count and the address.
      const uint32_t list = out.Append(static_cast<uint32_t>(parts.size() * sizeof(zyn::ProgressionModelPart)));
      out.Point(entry + offsetof(zyn::ProgressionTrait, modelParts), list);
      for (size_t p = 0; p < parts.size(); ++p) {
        const uint32_t at = list + static_cast<uint32_t>(p * sizeof(zyn::ProgressionModelPart));
        out.Put<uint16_t>(at + offsetof(zyn::ProgressionModelPart, symbol), parts[p].first);
        out.Put<float>(at + offsetof(zyn::ProgressionModelPart, value), parts[p].second);
      }
    }
    for (size_t i = 0; i < source.traits.size(); ++i) {
      const auto& pictures = source.traits[i].pictures;
      if (pictures.empty()) continue;
      // The picture entries of a trait are reserved as a block before their image names are
      // appended, so a trait with two pictures gives entry, entry, text, text.
      const uint32_t list = out.Append(static_cast<uint32_t>(pictures.size() * sizeof(zyn::ProgressionPicture)));
      out.Point(table + static_cast<uint32_t>(i * sizeof(zyn::ProgressionTrait) + offsetof(zyn::ProgressionTrait, pictures)), list);
      for (size_t p = 0; p < pictures.size(); ++p) {
        const uint32_t at = list + static_cast<uint32_t>(p * sizeof(zyn::ProgressionPicture));
        out.Put<int32_t>(at + offsetof(zyn::ProgressionPicture, kind), pictures[p].first);
        out.Point(at + offsetof(zyn::ProgressionPicture, image), out.AppendText(pictures[p].second));
      }
    }
  }
  out.Put<uint32_t>(zyn::kProgressionRecord56Table, source.record56Count);
  // These records are only reserved, not filled from the source; just their number is given.
  // Widening the count to size_t first keeps the multiplication from being done in 32 bits.
  if (source.record56Count != 0)
    out.Point(zyn::kProgressionRecord56Table + zyn::kProgressionTableAddress, out.Append(size_t{source.record56Count} * ProgressionData::kRecordSize));
  out.Put<uint32_t>(zyn::kProgressionMpDataId, source.mpDataId);
  out.Put<uint32_t>(zyn::kProgressionRecordCount, static_cast<uint32_t>(source.entries.size()));
  // The entries are copied as one array. Their count and address have separate constants, unlike
  // the tables above, where the address is found from the count's offset.
  if (!source.entries.empty()) out.Point(zyn::kProgressionRecords, out.AppendArray(source.entries));
  out.Put<uint16_t>(zyn::kProgressionSpecialTrait1, source.specialTrait1);
  // The widths matter in these settings: some are one byte and the others two, and a wider Put
  // would spill into the bytes next to them.
  out.Put<uint8_t>(zyn::kProgressionSetting48, source.setting48);
  out.Put<uint16_t>(zyn::kProgressionTraitValue50, source.traitValue50);
  out.Put<uint16_t>(zyn::kProgressionSpecialTrait2, source.specialTrait2);
  out.Put<uint8_t>(zyn::kProgressionSetting54, source.setting54);
  out.Put<uint16_t>(zyn::kProgressionDefaultOutfit, source.defaultOutfit);
  out.Put<uint16_t>(zyn::kProgressionAchievementTrait, source.achievementTrait);
  out.Put<uint16_t>(zyn::kProgressionInstinctTrait, source.instinctTrait);
  WriteAchievements(out, source.achievements);
  // There are five upgrade slots, and a slot's index is its position in the source. Each takes
  // kProgressionUpgradeStride bytes and starts with the address of its trait list.
  for (uint32_t k = 0; k < 5; ++k) {
    const ProgressionUpgradeSource& list = source.upgrades[k];
    const uint32_t at = zyn::kProgressionUpgradeLists + k * zyn::kProgressionUpgradeStride;
    // The cast cannot lose anything, since longer lists were refused at the top. An empty list
    // stores 0 and gets no address.
    out.Put<uint8_t>(at + zyn::kProgressionUpgradeLength, static_cast<uint8_t>(list.traits.size()));
    if (!list.traits.empty()) out.Point(at, out.AppendArray(list.traits));
    // The names are not part of the slots but form an array of 16-bit ids of their own, so list 3
    // has its name id at kProgressionUpgradeNameIds + 6.
    out.Put<uint16_t>(zyn::kProgressionUpgradeNameIds + 2 * k, list.nameId);
  }
  Take(out, object);
  return true;
}

}  // namespace packer
