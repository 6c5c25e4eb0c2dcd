/*
 * Finds the global banks by name, loads them together, waits once and then hands each one's data
 * to the systems that read it. LoadGlobalBanks fills g_banks through GetResidentData, and the
 * getters return what it kept. The UI information goes to its two readers and the world map; the
 * general bank goes to GeneralBank, whose input data, render record, conductor id and materials
 * are used only after that. A missing general bank ends the load early, with the UI part already
 * in place.
 */
#include "game/npc/BattleConductor.h"
#include "game/shell/data/GlobalBanks.h"

#include "engine/core/log/Log.h"
#include "engine/file/FileSystem.h"
#include "engine/instance/objects/ObjectList.h"
#include "engine/render/resources/GeneralBankRenderRecord.h"
#include "engine/render/resources/RenderResources.h"
#include "engine/sound/SoundLayer.h"
#include "game/player/progression/UiInfo.h"
#include "game/shell/data/GeneralBank.h"
#include "game/ui/GlobalUiInfo.h"
#include "game/ui/map/WorldMap.h"

namespace zyn {
namespace {

// The values index both kBankNames and g_banks, so a new bank needs its name at the same position.
enum BankIndex : uint32_t { kGeneral, kSoundInfo, kAnimInfo, kUi, kWeather, kUiInfo, kBankCount };
constexpr const char* kBankNames[kBankCount] = {"generalbank", "globalsoundinfo", "globalaniminfo",
                                                 "globalUI",    "fx_weather",      "globaluiinfo"};

ResidentData g_banks[kBankCount];  // main thread only

}  // namespace

// Each pump call does its work in the loop condition, so the body is empty. This blocks the caller
// until loading has nothing left to do.
void WaitForObjectLoads() {
  while (PumpResourceLoading()) {
  }
  if (FileSystem* fileSystem = GetFileSystem()) fileSystem->Sync();
}

ResidentData GetResidentData(uint32_t objectId) {
  ObjectRecord* record = objectId != 0 ? IsObjectResident(objectId) : nullptr;
  // The state is tested before `data` is followed, so a record that is still loading gives an
  // empty result like an unknown id.
  if (record == nullptr || record->state != kObjectResident) return {};
  return {record, record->data->dataRecord, record->dataRecordSize};
}

void LoadGlobalBanks() {
  uint32_t ids[kBankCount];
  for (uint32_t i = 0; i < kBankCount; ++i) ids[i] = FindObjectIDByName(kBankNames[i]);
  // The loads are all requested before the one wait below, so they can proceed together. The kUi
  // entry is never loaded, and its slot in g_banks stays empty.
  for (uint32_t i = 0; i < kBankCount; ++i)
    if (i != kUi) LoadObject(ids[i]);
  WaitForObjectLoads();
  GetSoundLayer().OnGlobalBanksLoaded();
  for (uint32_t i = 0; i < kBankCount; ++i)
    if (i != kUi) g_banks[i] = GetResidentData(ids[i]);

  // The collectible catalogue of the UI information bank, checked as it is handed down.
  const ResidentData& uiInfo = g_banks[kUiInfo];
  // Set even when the bank is missing, so that an earlier catalogue does not stay current. The log
  // that follows is for data that is present but refused.
  UiInfo::SetCurrent(UiInfo(uiInfo.data, uiInfo.size));
  if (uiInfo.data != nullptr && !UiInfo::Current().IsValid())
    Log("The UI information bank's collectible catalogue is refused: a table lies outside its %u bytes", uiInfo.size);
  GlobalUiInfo::SetCurrent(GlobalUiInfo(uiInfo.data, uiInfo.size));
  if (uiInfo.data != nullptr && !GlobalUiInfo::Current().IsValid())
    Log("The UI information bank is refused: shorter than %u bytes, or a table or text lies outside its %u bytes",
        static_cast<uint32_t>(kGlobalUiInfoSize), uiInfo.size);
  // The world map reads its settings from the same record: none when it is refused.
  const GlobalUiInfo& ui = GlobalUiInfo::Current();
  GetWorldMap().SetSettings(ui.MapSettings());
  GetWorldMap().SetDefaultMapImage(ui.DefaultMapImage());
  uint32_t mapGroups = 0;
  // Counts groups across the lists: lists of 3 and 5 groups give 8.
  for (const auto& list : ui.MapSettings().collectibles) mapGroups += static_cast<uint32_t>(list.size());
  if (ui.IsValid()) Log("[UI] World map settings: %u collectible groups, default map image %s", mapGroups,
                        ui.DefaultMapImage() != nullptr ? ui.DefaultMapImage() : "none");

  const ResidentData& general = g_banks[kGeneral];
  // Installed before the null test, so a failed load also clears the bank kept earlier.
  SetGeneralBank(static_cast<const uint8_t*>(general.data), general.size);
  if (general.data == nullptr) {
    Log("The general bank is not loaded");
    return;
  }
  // A problem here is logged and the load goes on: the materials and conductor settings do not
  // depend on the input data.
  if (const char* problem = InstallGeneralBankInputData()) Log("General bank input data not installed: %s", problem);
  // The screen effects draw through the record's materials: without a whole record they draw nothing.
  if (GetGeneralBankRenderRecord() == nullptr)
    Log("[Render] The general bank has no whole render record: the screen effects and the light rig have no "
        "materials, lights or settings");
  // The conductor's settings travel with the bank and hold for every level.
  BattleConductor& conductor = BattleConductor::Get();
  conductor.SetLevelSettingsId(GetGeneralBankConductorSettingsId());
  conductor.SetSettings(nullptr, 0);
  if (const ConductorSettingsBlock* settings = conductor.Settings())
    Log("[NPC] conductor settings %u: max active %d, %u channels, %u groups", GetGeneralBankConductorSettingsId(),
        settings->maxActive, settings->channelDefCount, static_cast<uint32_t>(settings->groupCount));
  Log("[Banks] Global data banks loaded: general bank of %u bytes with %u action maps", general.size,
      GetGeneralBankInputData().mapCount);
  // Reads the bank installed above, so it must follow SetGeneralBank. A slot whose word names no
  // live material is skipped.
  for (uint32_t i = 0; i < kGeneralBankMaterialCount; ++i) {
    if (Material* material = GetGeneralBankMaterial(i)) {
      material->SetVariantWord(-1, true);
      material->SetVariantWord(-1, false);
    }
  }
}

// The references point into g_banks: they stay valid, but their contents change with a new load or
// ForgetGlobalBanks.
const ResidentData& GetGeneralBankData() { return g_banks[kGeneral]; }
const ResidentData& GetSoundInfoBank() { return g_banks[kSoundInfo]; }
const ResidentData& GetAnimInfoBank() { return g_banks[kAnimInfo]; }
const ResidentData& GetUiInfoBank() { return g_banks[kUiInfo]; }
ObjectRecord* GetWeatherObject() { return g_banks[kWeather].object; }

// Clears the kept pointers and unloads no object. The input data needs its own reset because
// SetGeneralBank leaves it alone.
void ForgetGlobalBanks() {
  for (ResidentData& bank : g_banks) bank = {};
  SetGeneralBank(nullptr, 0);
  SetGeneralBankInputData({});
  UiInfo::SetCurrent(UiInfo());
  GlobalUiInfo::SetCurrent(GlobalUiInfo());
}

}  // namespace zyn
