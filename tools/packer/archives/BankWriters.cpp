#include "tools/packer/archives/BankWriters.h"

#include <cstddef>

#include "game/shell/data/GameFlowData.h"
#include "game/shell/data/GeneralBank.h"
#include "game/shell/data/ProgressionIndex.h"

namespace packer {
namespace {

constexpr uint8_t kMaterialSectionType = 10;

void Take(ByteLayout& out, ObjectContents* object) {
  object->record = std::move(out.bytes);
  object->recordPointers = std::move(out.pointers);
}

uint32_t WriteRules(ByteLayout& out, const GameModeSource& mode) {
  const uint32_t rules = out.Append(sizeof(zyn::GameRulesRecord));
  out.Put<uint16_t>(rules + offsetof(zyn::GameRulesRecord, mainResourceId), mode.mainResourceId);
  out.Put<uint32_t>(rules + offsetof(zyn::GameRulesRecord, resourceCount), static_cast<uint32_t>(mode.resourceIds.size()));
  if (!mode.resourceIds.empty())
    out.Point(rules + offsetof(zyn::GameRulesRecord, resourceIds), out.AppendArray(mode.resourceIds));
  return rules;
}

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

}  // namespace

void WriteGeneralBankRecord(const GeneralBankSource& bank, ObjectContents* object) {
  ByteLayout out;
  out.Append(zyn::kGeneralBankScriptWordsEnd);
  out.Put<uint32_t>(zyn::kGeneralBankGlobalsSection, bank.globalsSection);
  for (uint32_t i = 0; i < 3; ++i) out.Put<uint32_t>(zyn::kGeneralBankScriptPackage + 4 * i, bank.scriptSymbols[i]);
  out.Put<uint32_t>(zyn::kGeneralBankDefaultScriptSection, bank.defaultScriptSection);
  out.Put<uint32_t>(zyn::kGeneralBankDefaultInstanceType, bank.defaultInstanceClass);
  for (const AttachOffset& attach : bank.attachOffsets)
    for (uint32_t i = 0; i < 3; ++i) out.Put<float>(attach.offset + 4 * i, attach.value[i]);
  for (uint32_t i = 0; i < zyn::kGeneralBankMaterialCount; ++i) {
    if (bank.materialIds[i] == 0) continue;
    out.Put<uint32_t>(zyn::kGeneralBankMaterials + 4 * i, bank.materialIds[i]);
    object->recordResources.push_back({zyn::kGeneralBankMaterials + 4 * i, kMaterialSectionType});
  }
  out.Put<uint32_t>(zyn::kGeneralBankActionMapCount, static_cast<uint32_t>(bank.actionMaps.size()));
  if (!bank.actionMaps.empty()) {
    const uint32_t table = out.Append(sizeof(zyn::GeneralBankActionMap) * bank.actionMaps.size());
    out.Point(zyn::kGeneralBankActionMaps, table);
    for (size_t i = 0; i < bank.actionMaps.size(); ++i) {
      const uint32_t entry = table + static_cast<uint32_t>(i * sizeof(zyn::GeneralBankActionMap));
      out.Point(entry, out.AppendArray(bank.actionMaps[i]));
      out.Put<uint32_t>(entry + 4, static_cast<uint32_t>(bank.actionMaps[i].size()));
    }
  }
  out.Put<uint32_t>(zyn::kGeneralBankCurveCount, static_cast<uint32_t>(bank.curves.size()));
  if (!bank.curves.empty()) {
    const uint32_t curves = out.Append(bank.curves.size() * zyn::kResponseCurveSamples);
    for (size_t i = 0; i < bank.curves.size(); ++i)
      for (size_t s = 0; s < bank.curves[i].size() && s < zyn::kResponseCurveSamples; ++s)
        out.bytes[curves + i * zyn::kResponseCurveSamples + s] = bank.curves[i][s];
    out.Point(zyn::kGeneralBankCurves, curves);
  }
  Take(out, object);
}

void WriteGameFlowRecord(const GameFlowSource& flow, ObjectContents* object) {
  ByteLayout out;
  const uint32_t head = out.Append(sizeof(zyn::GameFlowData));
  const uint32_t modesAt = head + offsetof(zyn::GameFlowData, modes);
  out.Put<uint32_t>(modesAt + offsetof(zyn::GameModeTable, count), static_cast<uint32_t>(flow.modes.size()));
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
    if (mode.hasRules) out.Point(entry + offsetof(zyn::GameModeEntry, rules), WriteRules(out, mode));
    if (mode.maps.empty()) continue;
    const uint32_t list = out.Append(4 * mode.maps.size());
    out.Point(entry + offsetof(zyn::GameModeEntry, maps), list);
    for (size_t i = 0; i < mode.maps.size(); ++i) out.Point(list + 4 * static_cast<uint32_t>(i), WriteMap(out, mode.maps[i]));
  }
  out.Put<uint32_t>(head + offsetof(zyn::GameFlowData, campCount), flow.campCount);
  if (flow.campCount != 0)
    out.Point(head + offsetof(zyn::GameFlowData, camps), out.Append(sizeof(zyn::CampRecord) * flow.campCount));
  Take(out, object);
}

void WriteProgressionRecord(const std::vector<ProgressionEntry>& entries, ObjectContents* object) {
  ByteLayout out;
  out.Append(zyn::kProgressionMinimumSize);
  out.Put<uint32_t>(zyn::kProgressionRecordCount, static_cast<uint32_t>(entries.size()));
  if (!entries.empty()) out.Point(zyn::kProgressionRecords, out.AppendArray(entries));
  Take(out, object);
}

}  // namespace packer
