// The resident data the game loads at initialisation: the global banks, the game-flow data
// with its mode and map lookups, the progression index, and the reloads after new content.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/hash/NameHash.h"
#include "engine/render/null/NullRenderDevice.h"
#include "engine/render/resources/GeneralBankRenderRecord.h"
#include "engine/render/resources/RenderResources.h"
#include "engine/render/resources/RenderSections.h"
#include "engine/sound/SoundLayer.h"
#include "engine/render/world/OcclusionQueryModels.h"
#include "engine/world/WorldLayer.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "game/player/progression/MultiplayerItemData.h"
#include "game/player/progression/ProgressionData.h"
#include "game/shell/data/DataReloads.h"
#include "game/shell/data/GameFlowData.h"
#include "game/shell/data/GeneralBank.h"
#include "game/shell/data/GlobalBanks.h"
#include "game/shell/data/GlobalGameFlow.h"
#include "game/shell/data/ItemNameId.h"
#include "game/shell/data/MultiplayerItemLoad.h"
#include "game/shell/data/ProgressionIndex.h"
#include "game/ui/map/ObjectiveData.h"
#include "online/DLCManager.h"
#include "tests/engine/instance/objects/ObjectTestSupport.h"
#include "tests/game/player/PackedProgressionRecord.h"
#include "tests/support/ObjectFixtures.h"
#include "tests/support/QuietServices.h"
#include "tools/packer/InputActionMapWriter.h"
#include "tools/packer/PackToolConverters.h"
#include "tools/packer/archives/BankWriters.h"
#include "tools/packer/objects/ObjectSources.h"

namespace zyn::test {
namespace {

// The first line is the number of entries. The ids are relied on throughout: objects are packed
// with them, maps name units 9 and 10 to get the names den and harbour, and the fixture's
// destructor walks 1 to 11.
constexpr const char* kObjectList =
    "11\n1,generalbank\n2,globalsoundinfo\n3,globalaniminfo\n4,globalUI\n5,fx_weather\n6,globaluiinfo\n"
    "7,GlobalGameFlow\n8,GlobalAchievements\n9,den\n10,harbour\n11,globalmultiplayerloadout\n";

class CountingSound : public ::test::QuietSoundLayer {
 public:
  // Counts the notice that the banks are in, so that a test can tell one notice from none or a
  // repeated one.
  void OnGlobalBanksLoaded() override { ++banksLoaded; }
  int banksLoaded = 0;
};

using ::test::ObjectOf;

// Builds a map with only the fields the list and lookup tests depend on. The other fields keep the
// source's defaults.
packer::MapSource Map(uint16_t unitId, uint32_t type, int16_t nameId = 0, const char* content = "") {
  packer::MapSource map;
  map.unitId = unitId;
  map.type = type;
  map.displayNameId = nameId;
  map.contentName = content;
  return map;
}

packer::GameModeSource Mode(uint32_t number, std::vector<packer::MapSource> maps) {
  packer::GameModeSource mode;
  mode.mode = number;
  mode.maps = std::move(maps);
  return mode;
}

// A progression record of the 12-byte entries and two traits.
packer::ObjectContents ProgressionObject(std::vector<packer::ProgressionEntry> entries) {
  packer::ProgressionSource source;
  source.entries = std::move(entries);
  source.traits.resize(2);
  // Only the second trait gets category 4, so a count of that category gives 1 while the item
  // count gives 2.
  source.traits[1].category = 4;
  packer::ObjectContents object = ObjectOf(8);
  // EXPECT is used because ASSERT needs a function returning void. A failed write is reported, but
  // the object is still returned.
  EXPECT_TRUE(packer::WriteProgressionRecord(source, &object));
  return object;
}

class GlobalDataTest : public ObjectTest {
 protected:
  GlobalDataTest() {
    AddObjectList(kObjectList);
    ReadObjectList();
  }
  // Gives back the loaded objects first and then drops the global pointers that were set from
  // them. Up to four uses of an object are released, and the bound ends the loop even if the
  // object stays resident. The packs, the profile manager and the two loaders are global too and
  // would otherwise carry over into the next test.
  ~GlobalDataTest() override {
    for (uint32_t id = 1; id <= 11; ++id)
      for (int use = 0; use < 4 && IsObjectResident(id) != nullptr; ++use) ReleaseResidentObject(IsObjectResident(id));
    ForgetGlobalBanks();
    ForgetGlobalGameFlow();
    ForgetProgressionData();
    ForgetMultiplayerItemData();
    GetDLCManager().ClearPacks();
    DestroyDLCManager();
    PlayerProfileManager::Destroy();
    SetSymbolNameLoader(nullptr);
    SetOutfitDataLoader(nullptr);
  }

  // Packs a bank in which each part has its own recognisable value, so that a getter reading the
  // wrong word shows up as a wrong number and not as a lucky match.
  void AddGeneralBank() {
    packer::GeneralBankSource bank;
    // Puts three floats at byte 180 of the bank. The test reads them back from the raw bytes at
    // the same offset.
    bank.attachOffsets.push_back({180, {1.0f, 2.0f, 3.0f}});
    packer::InputActionMapWriter map;
    // AddSource runs first and its result tells the action which source it starts with. The action
    // must name a source the map has, or the map fails its check at load.
    map.AddAction(5, map.AddSource(kInputSourceButton, 3, 0.5f, 1.0f)).triggerMode = 1;
    bank.actionMaps.push_back(map.Write());
    // One curve takes 64 bytes, so index 63 in the test is its last byte and shows that the whole
    // curve arrived.
    bank.curves.push_back(std::vector<uint8_t>(64, 7));
    bank.globalsSection = 4321;
    bank.scriptSymbols[0] = 7;
    bank.scriptSymbols[1] = 8;
    bank.scriptSymbols[2] = 9;
    bank.defaultScriptSection = 4322;
    bank.defaultInstanceClass = 10;
    packer::ObjectContents object = ObjectOf(1);
    packer::WriteGeneralBankRecord(bank, &object);
    AddObject("generalbank", object);
  }
  // Base table: mode 1 with den and harbour (type 2), mode 2 with harbour; a pack (id 3)
  // whose own table has mode 1 with harbour (type 2) and den.
  void AddGameFlowWithPack() {
    packer::GameFlowSource flow;
    flow.modes.push_back(Mode(1, {Map(9, kMapListedAlways, 0), Map(10, kMapListedForPacks, 0)}));
    flow.modes.push_back(Mode(2, {Map(10, kMapListedAlways)}));
    // Only mode 2 gets rules. Mode 1 has none in either table, which lets the tests see the null
    // answer for a mode that exists.
    flow.modes.back().hasRules = true;
    flow.modes.back().mainResourceId = 4;
    flow.modes.back().resourceIds = {5, 6};
    packer::ObjectContents object = ObjectOf(7);
    packer::WriteGameFlowRecord(flow, &object);
    AddObject("GlobalGameFlow", object);

    packer::GameFlowSource pack;
    // The order is the reverse of the base table: harbour is map 0 and den is map 1, so the pack's
    // ids are 0x0300 and 0x0301. A lookup that mixed up the tables would return the wrong name.
    pack.modes.push_back(Mode(1, {Map(10, kMapListedForPacks), Map(9, kMapListedAlways, 0, "4")}));
    packer::ObjectContents packObject = ObjectOf(6);  // any loaded object can carry a pack's table
    packer::WriteGameFlowRecord(pack, &packObject);
    AddObject("globaluiinfo", packObject);
  }
  // The pack is given the address of a table inside object 6's data record, so the object must be
  // loaded and pumped first. It has to stay resident for as long as the pack is used.
  void RegisterPack() {
    LoadObject(6);
    Pump();
    const auto* packData = static_cast<const GameFlowData*>(GetLoadedObjectData(6)->dataRecord.Get());
    GetDLCManager().AddPack({3, &packData->modes});
  }

  CountingSound sound;
  // Declared after the sound layer it installs, so it is destroyed before that layer.
  ScopedService<SoundLayer> useSound_{SoundLayerSlot(), sound};
};

TEST_F(GlobalDataTest, BanksAreLoadedKeptAndTheGeneralBankInstalled) {
  AddGeneralBank();
  // Object 4, globalUI, is left out on purpose. The last check of this test goes through the files
  // read and expects no attempt to load it.
  for (const auto& [name, id] : {std::pair{"globalsoundinfo", 2u}, {"globalaniminfo", 3u}, {"fx_weather", 5u},
                                 {"globaluiinfo", 6u}})
    AddObject(name, ObjectOf(id));
  LoadGlobalBanks();
  EXPECT_EQ(sound.banksLoaded, 1);
  ASSERT_NE(GetGeneralBank(), nullptr);
  EXPECT_EQ(GetGeneralBank(), GetGeneralBankData().data);
  // The bank is read at fixed offsets, so its size must reach the minimum even when the source
  // fills in only a few of its parts.
  EXPECT_GE(GetGeneralBankSize(), uint32_t{kGeneralBankMinimumSize});
  float attach[3];
  memcpy(attach, GetGeneralBank() + 180, sizeof attach);
  EXPECT_EQ(attach[2], 3.0f);
  ASSERT_EQ(GetGeneralBankInputData().mapCount, 1u);
  ASSERT_NE(GetInputActionMap(0), nullptr);
  // The check answers null for a good map and a reason otherwise, so null here means success.
  EXPECT_EQ(ValidateInputActionMap(*GetInputActionMap(0)), nullptr);
  EXPECT_EQ(GetGeneralBankInputData().curveCount, 1u);
  EXPECT_EQ(GetGeneralBankInputData().curves[63], 7);
  EXPECT_EQ(GetGeneralBankGlobalsSection(), 4321u);
  EXPECT_EQ(GetGeneralBankScriptWord(kGeneralBankScriptPackage), 7u);
  // The third script symbol of the source, 9, comes back as the game base type, while the first,
  // 7, is the script package. The symbols keep their order in the bank.
  EXPECT_EQ(GetGeneralBankScriptWord(kGeneralBankGameBaseType), 9u);
  EXPECT_EQ(GetGeneralBankScriptWord(kGeneralBankDefaultScriptSection), 4322u);
  EXPECT_EQ(GetGeneralBankScriptSymbol(kGeneralBankDefaultInstanceType), 10u);
  EXPECT_EQ(GetGeneralBankScriptWord(kGeneralBankScriptWordsEnd), 0u) << "past the script words";
  EXPECT_NE(GetSoundInfoBank().object, nullptr);
  // A bank keeps its object and its data apart. Code that uses the data must test that pointer
  // itself, since a loaded object does not imply a data record.
  EXPECT_EQ(GetSoundInfoBank().data, nullptr);  // an object without a data record
  EXPECT_EQ(GetWeatherObject(), IsObjectResident(5));
  EXPECT_NE(GetAnimInfoBank().object, nullptr);
  EXPECT_NE(GetUiInfoBank().object, nullptr);
  // The packed source names no materials, so the slot is empty.
  EXPECT_EQ(GetGeneralBankMaterial(0), nullptr);
  for (const std::string& read : files.reads) EXPECT_EQ(read.find("globalUI"), std::string::npos) << read;
}

TEST_F(GlobalDataTest, TheGeneralBanksMaterialsClearTheirVariantWords) {
  NullRenderDevice device;
  CommonRenderDevice* previous = g_renderDevice;
  // The render sections are installed after the null device is in place, and the old device is put
  // back at the end. Leaving the pointer set would let it outlive the local device.
  g_renderDevice = &device;
  InstallRenderSections();
  packer::GeneralBankSource bank;
  bank.materialIds[0] = 40;
  bank.materialIds[1] = 41;
  packer::ObjectContents object = ObjectOf(1);
  packer::WriteGeneralBankRecord(bank, &object);
  packer::SectionFileContents file = packer::ObjectSectionFile(object);
  for (uint32_t id : {40u, 41u}) {  // the materials travel in the bank's own file
    packer::SectionFileSection material;
    material.type = 10;
    material.id = id;
    // The data is all zeros, so the -1 variant words checked below cannot have come from the file.
    // They are written while the bank is loaded.
    material.data.assign(48, 0);
    file.sections.push_back(material);
  }
  // The file is added by its path because it holds more sections than the object alone.
  files.Add("data\\generalbank.drm", packer::WriteSectionFile(file));
  // This list replaces the fixture's, so the bank is the only object the loader can find by name.
  AddObjectList("1\n1,generalbank\n");
  ReadObjectList();
  LoadGlobalBanks();
  for (uint32_t i = 0; i < kGeneralBankMaterialCount; ++i) {
    Material* material = GetGeneralBankMaterial(i);
    ASSERT_NE(material, nullptr) << i;
    // The bank's material must be the very object the material section holds for that id, 40 for
    // slot 0 and 41 for slot 1, and not a copy.
    EXPECT_EQ(material, GetResolveSection(10)->GetData(40 + i)) << i;
    EXPECT_EQ(material->GetVariantWord(true), -1) << i;
    EXPECT_EQ(material->GetVariantWord(false), -1) << i;
  }
  // The bank and its materials are let go while the null device is still installed. Only then is
  // the device swapped back and the resolve system set up again with the object sections.
  ReleaseResidentObject(IsObjectResident(1));
  ForgetGlobalBanks();
  g_renderDevice = previous;
  InitResolve("data\\");
  InstallObjectSections();
}

// The render record travels after the bank's words; the loader relocates its handles, the
// bank hands it to the renderer, and a handle that names nothing loaded reads as none.
TEST_F(GlobalDataTest, TheGeneralBankHandsItsRenderRecordToTheRenderer) {
  NullRenderDevice device;
  CommonRenderDevice* previous = g_renderDevice;
  g_renderDevice = &device;
  InstallRenderSections();
  packer::GeneralBankSource bank;
  bank.queryModelId = 0x1206;  // no such model is loaded
  // The ids 40 to 46 are spread over the record's material fields in the same order as the offsets
  // listed further down, so id 40 + i belongs to offset i.
  bank.queryMaterialIds[0] = 40;
  bank.queryMaterialIds[1] = 41;
  bank.secondQueryModelId = 0x1206;
  bank.secondQueryMaterialId = 42;
  bank.subsurfaceMaterialIds[0] = 43;
  bank.subsurfaceMaterialIds[1] = 44;
  bank.lightMaterialIds[0] = 45;
  // Filling only the first and the last light slot checks both ends of that table. The last one is
  // also the final word of the record, which is why its offset is the record size minus 4.
  bank.lightMaterialIds[kRenderRecordLightMaterialCount - 1] = 46;
  packer::ObjectContents object = ObjectOf(1);
  packer::WriteGeneralBankRecord(bank, &object);
  packer::SectionFileContents file = packer::ObjectSectionFile(object);
  for (uint32_t id : {40u, 41u, 42u, 43u, 44u, 45u, 46u}) {
    packer::SectionFileSection material;
    material.type = 10;
    material.id = id;
    material.data.assign(48, 0);
    file.sections.push_back(material);
  }
  files.Add("data\\generalbank.drm", packer::WriteSectionFile(file));
  AddObjectList("1\n1,generalbank\n");
  ReadObjectList();
  LoadGlobalBanks();
  // The bank must be large enough for its own words and a whole record behind them. Otherwise the
  // record could not lie inside the bank.
  ASSERT_GE(GetGeneralBankSize(), uint32_t{kGeneralBankRenderWordsEnd} + kGeneralBankRenderRecordSize);
  const uint8_t* record = GetGeneralBankRenderRecord();
  ASSERT_NE(record, nullptr);
  EXPECT_GE(record, GetGeneralBank() + kGeneralBankRenderWordsEnd) << "after the bank's words";
  // Each query and subsurface table holds two 4-byte handles, so its second entry is found at +4.
  const uint32_t offsets[] = {kRenderRecordQueryMaterials, kRenderRecordQueryMaterials + 4,
                              kRenderRecordSecondQueryMaterial, kRenderRecordSubsurfaceMaterials,
                              kRenderRecordSubsurfaceMaterials + 4, kRenderRecordLightMaterials,
                              kGeneralBankRenderRecordSize - 4};
  for (uint32_t i = 0; i < 7; ++i)
    EXPECT_EQ(GeneralBankRenderMaterial(offsets[i]), GetResolveSection(10)->GetData(40 + i)) << i;
  EXPECT_EQ(GeneralBankRenderModel(kRenderRecordQueryModel), nullptr) << "not loaded";
  EXPECT_EQ(GeneralBankRenderMaterial(kRenderRecordQueryModel), nullptr) << "a word that names no material";
  EXPECT_EQ(GeneralBankRenderMaterial(kGeneralBankRenderRecordSize), nullptr) << "past the record";
  // The query models take what the record resolved to. Model 0x1206 was not loaded, so both models
  // stay null and no unresolved number is passed on as a pointer.
  OcclusionQueryModels& models = OcclusionQueryModelsSlot().Get();
  EXPECT_EQ(models.SharedModel(), nullptr);
  EXPECT_EQ(models.SecondModel(), nullptr);
  EXPECT_EQ(models.SharedMaterial(OcclusionQueryModels::kSharedMaterials), nullptr);
  ReleaseResidentObject(IsObjectResident(1));
  ForgetGlobalBanks();
  EXPECT_EQ(GetGeneralBankRenderRecord(), nullptr) << "taken back with the bank";
  g_renderDevice = previous;
  InitResolve("data\\");
  InstallObjectSections();
}

// A render record word that leads outside the bank names no record.
TEST(GeneralBankRenderRecordTest, ARecordOutsideTheBankIsNone) {
  // The buffer is exactly the bank's words plus one record, so a record that starts right after
  // the words just fits and any later start does not.
  std::vector<uint8_t> bank(size_t{kGeneralBankRenderWordsEnd} + kGeneralBankRenderRecordSize, 0);
  const auto at = [&bank](uint32_t offset) {
    // The bank stores addresses in 32 bits, so the pointer is cut to that width. It names the same
    // byte again only where the buffer lies in the low 4 GB.
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(bank.data()) + offset);
  };
  struct Case {
    uint32_t size;
    uint32_t word;
    bool kept;
  };
  // Moving the start by 4 leaves the record's last four bytes outside the bank, and a word of 0
  // means that there is no record. In the last case the word is good, but the given size ends
  // before it, so it must not be read.
  const Case cases[] = {
      {static_cast<uint32_t>(bank.size()), at(kGeneralBankRenderWordsEnd), true},
      {static_cast<uint32_t>(bank.size()), at(kGeneralBankRenderWordsEnd + 4), false},  // runs past the end
      {static_cast<uint32_t>(bank.size()), 0, false},
      {kGeneralBankConductorWordsEnd, at(kGeneralBankRenderWordsEnd), false},  // a bank without the word
  };
  for (const Case& c : cases) {
    // The word is written before the bank is set, so the bank is examined with the new word in
    // place.
    memcpy(bank.data() + kGeneralBankRenderRecord, &c.word, sizeof c.word);
    SetGeneralBank(bank.data(), c.size);
    EXPECT_EQ(GetGeneralBankRenderRecord() != nullptr, c.kept) << c.size << " " << c.word;
  }
  // The global pointer refers to the local buffer and has to be cleared before the buffer is
  // freed.
  SetGeneralBank(nullptr, 0);
  EXPECT_EQ(GetGeneralBankRenderRecord(), nullptr);
}

// Words of the bank that should name materials or its sub-record are data: a word that names
// no material the material section holds, or a sub-record outside the bank, reads as none
// and nothing is written through it.
TEST_F(GlobalDataTest, BankWordsThatNameNoMaterialOrRecordReadAsNone) {
  NullRenderDevice device;
  CommonRenderDevice* previous = g_renderDevice;
  g_renderDevice = &device;
  InstallRenderSections();
  packer::GeneralBankSource bank;
  packer::ObjectContents object = ObjectOf(1);
  packer::WriteGeneralBankRecord(bank, &object);
  const uint32_t stray = 0x1000;  // unmapped: a write through it would crash
  // The words are patched after the writer has finished, so they hold a plain number where the
  // loader expects a material or a sub-record. Two material slots and the sub-record are spoiled
  // together.
  memcpy(object.record.data() + kGeneralBankMaterials, &stray, 4);
  memcpy(object.record.data() + kGeneralBankMaterials + 4, &stray, 4);
  memcpy(object.record.data() + kGeneralBankSubRecord, &stray, 4);
  AddObject("generalbank", object);
  AddObjectList("1\n1,generalbank\n");
  ReadObjectList();
  // Loading normally writes the variant words of the bank's materials. Getting past this call
  // shows that the stray words were turned away before that write.
  LoadGlobalBanks();
  ASSERT_NE(GetGeneralBank(), nullptr);
  EXPECT_EQ(GetGeneralBankMaterial(0), nullptr);
  EXPECT_EQ(GetGeneralBankMaterial(1), nullptr);
  EXPECT_EQ(GetGeneralBankSubRecord(), nullptr);
  ReleaseResidentObject(IsObjectResident(1));
  ForgetGlobalBanks();
  g_renderDevice = previous;
  InitResolve("data\\");
  InstallObjectSections();
}

TEST_F(GlobalDataTest, WithoutBanksEveryGetterAnswersNull) {
  AddObjectList("1\n9,den\n");  // names none of them
  // Reading the new list drops the names of the fixture's list, so the loaders below find no id
  // for their objects.
  ReadObjectList();
  LoadGlobalBanks();
  EXPECT_EQ(GetGeneralBank(), nullptr);
  EXPECT_EQ(GetGeneralBankSize(), 0u);
  EXPECT_EQ(GetInputActionMap(0), nullptr);
  EXPECT_EQ(GetGeneralBankSubRecord(), nullptr);
  EXPECT_EQ(GetGeneralBankGlobalsSection(), 0u);
  EXPECT_EQ(GetUiInfoBank().data, nullptr);
  // The flow and the progression data are missing in the same way. Each getter then has its own
  // empty answer: null for records, 0 for counts, an empty string for names and kNoMapId for map
  // ids. Callers that print a name therefore need no null test.
  LoadGlobalGameFlow();
  LoadProgressionData();
  EXPECT_EQ(GetGlobalGameFlow(), nullptr);
  EXPECT_EQ(GetGameModeCount(), 0u);
  EXPECT_EQ(GetGameModeEntryAt(0), nullptr);
  EXPECT_EQ(GetCurrentGameModeEntry(), nullptr);
  EXPECT_EQ(GetCurrentGameModeRules(), nullptr);
  EXPECT_STREQ(GetGameModeDisplayName(1), "");
  EXPECT_STREQ(GetMapNameById(0xFF00, 1, true), "");
  EXPECT_EQ(FindGameModeMapId(1, "den"), kNoMapId);
  EXPECT_EQ(FindProgressionRecord(100), nullptr);
}

TEST_F(GlobalDataTest, AnActionMapThatFailsItsCheckIsNotInstalled) {
  packer::GeneralBankSource bank;
  packer::InputActionMapWriter map;
  map.AddAction(5, 9);  // a first source the map does not have
  bank.actionMaps.push_back(map.Write());
  packer::ObjectContents object = ObjectOf(1);
  packer::WriteGeneralBankRecord(bank, &object);
  AddObject("generalbank", object);
  AddObjectList("1\n1,generalbank\n");  // the other banks are not named
  ReadObjectList();
  LoadGlobalBanks();
  ASSERT_NE(GetGeneralBank(), nullptr);
  // The bad map costs only the input data. The bank itself stays installed, as the check above
  // shows.
  EXPECT_EQ(GetGeneralBankInputData().mapCount, 0u);
  // Installing again returns the reason for the refusal, and a null here would mean that the map
  // had been accepted.
  EXPECT_NE(InstallGeneralBankInputData(), nullptr);
}

TEST_F(GlobalDataTest, GameModesAndMapsAreFoundInTheBaseTableFirst) {
  AddGameFlowWithPack();
  LoadGlobalGameFlow();
  RegisterPack();
  ASSERT_NE(GetGlobalGameFlow(), nullptr);
  EXPECT_EQ(GetGameModeCount(), 2u);
  EXPECT_EQ(GetGameModeEntryAt(1)->mode, 2u);
  EXPECT_EQ(GetGameModeEntryAt(2), nullptr);
  // FindEntry looks for the mode's number while GetGameModeEntryAt counts positions, so mode 2 is
  // the entry at position 1.
  EXPECT_EQ(GlobalGameFlow::FindEntry(2), GetGameModeEntryAt(1));
  EXPECT_EQ(GlobalGameFlow::FindEntry(3), nullptr);

  // An id has the table in its high byte and the map's position within the mode in its low byte.
  // Harbour is second in mode 1 and gives 0xFF01, but first in mode 2 and gives 0xFF00. So an id
  // means nothing without its mode. Names must match in case, and a null name is answered like an
  // unknown one.
  struct Case {
    uint32_t mode;
    const char* name;
    uint16_t id;
  } cases[] = {
      {1, "den", 0xFF00},     {1, "harbour", 0xFF01}, {2, "harbour", 0xFF00},
      {2, "den", kNoMapId},   {1, "Den", kNoMapId},   {1, nullptr, kNoMapId},
  };
  for (const Case& c : cases) EXPECT_EQ(FindGameModeMapId(c.mode, c.name), c.id) << c.mode << " " << (c.name ? c.name : "null");

  // The pack's own table: found by pack id, used where the base table has no match.
  const GameModeEntry* packEntry = FindGameModeEntry(1, 3);
  ASSERT_NE(packEntry, nullptr);
  // Both tables have a mode 1. The two entries must differ, or the pack id would have been
  // ignored.
  EXPECT_NE(packEntry, FindGameModeEntry(1, kBaseGameModeTable));
  EXPECT_EQ(FindGameModeEntry(1, 4), nullptr);
  // Den is the second map of the pack's entry, so its index is 1, although it is 0 in the base
  // table.
  EXPECT_EQ(FindMapIndexByName(packEntry, "den"), 1);
  // 0x0300 splits into pack 3 and position 0, which is harbour in the pack's order.
  EXPECT_STREQ(GetMapNameById(0x0300, 1, false), "harbour");
  EXPECT_STREQ(GetMapNameById(0xFF01, 1, true), "harbour");  // no text id: the object-list name
  // Mode 1 has two maps, at positions 0 and 1, so position 2 is the first one out of range. The
  // record lookup gives null there, and the name lookup gives an empty string.
  EXPECT_EQ(GetMapRecordById(0xFF02, 1), nullptr);
  EXPECT_STREQ(GetMapNameById(0xFF02, 1, true), "");
  EXPECT_STREQ(GetMapDisplayName(nullptr), "");
}

TEST_F(GlobalDataTest, TheSelectionPicksTheCurrentEntryAndItsRules) {
  AddGameFlowWithPack();
  LoadGlobalGameFlow();
  RegisterPack();
  EXPECT_EQ(GetCurrentGameMode(), 0);
  EXPECT_EQ(GetSelectedMapWord(), 0xFF00);
  // The selection starts with mode 0, which the table does not hold, so there is no current entry
  // until a mode is set.
  EXPECT_EQ(GetCurrentGameModeEntry(), nullptr);
  EXPECT_TRUE(SetCurrentGameMode(2));
  ASSERT_NE(GetCurrentGameModeRules(), nullptr);
  EXPECT_EQ(GetCurrentGameModeRules()->mainResourceId, 4);
  EXPECT_EQ(GetCurrentGameModeRules()->resourceIds[1], 6);
  SetCurrentGameMode(1);
  // The high byte 3 moves the selection to pack 3's table. The mode stays 1, but the current entry
  // is now the pack's own.
  SetSelectedMapWord(0x0301);
  EXPECT_EQ(GetCurrentGameModeEntry(), FindGameModeEntry(1, 3));
  EXPECT_EQ(GetCurrentGameModeRules(), nullptr);
}

TEST_F(GlobalDataTest, MapListsFollowTypesContentAndTheProfilesHiddenPacks) {
  AddGameFlowWithPack();
  LoadGlobalGameFlow();
  RegisterPack();
  // Reduces a list to its map ids, so that one comparison covers both which maps are listed and
  // their order.
  auto ids = [](const Array<GameModeMapItem>& list) {
    std::vector<uint16_t> result;
    for (const GameModeMapItem& item : list) result.push_back(item.mapId);
    return result;
  };
  Array<GameModeMapItem> list;
  ListAllGameModeMaps(list, 1);
  // Base: only the always-listed den; pack: harbour (type 2 is listed for packs), not the
  // den whose content is not mounted.
  EXPECT_EQ(ids(list), (std::vector<uint16_t>{0xFF00, 0x0300}));
  // Harbour was packed without text ids, so both names fall back to the name in the object list.
  EXPECT_STREQ(list[1].objectListName, "harbour");
  EXPECT_STREQ(list[1].secondName, "harbour");
  EXPECT_EQ(list[0].unitId, 9);

  CreateDLCManager();
  GetDLCManager().Update();  // the mount pass: the feature packs 1 to 3
  RegisterPack();            // the pass lists the pack data objects it found (none here)
  ListAllGameModeMaps(list, 1);
  // The pack's den, 0x0301, joins the list now that its content is mounted. The rest of the list
  // and its order are unchanged.
  EXPECT_EQ(ids(list), (std::vector<uint16_t>{0xFF00, 0x0300, 0x0301}));

  // The flags count from 0 while the packs count from 1, so flag 2 stands for pack 3. Hiding the
  // pack removes both of its maps and leaves the base table's den.
  PlayerProfileManager::GetCurrentProfile().SetContentFlag(2, true);  // pack 3 hidden
  ListAllGameModeMaps(list, 1);
  EXPECT_EQ(ids(list), (std::vector<uint16_t>{0xFF00}));

  // A null entry adds nothing, and the list keeps the one item it already had.
  ListGameModeMaps(list, nullptr, kBaseGameModeTable);
  EXPECT_EQ(list.Count(), 1u);
}

TEST_F(GlobalDataTest, AGameFlowSourceLoadsAsItReads) {
  // The mode line gives number 4, name text 12 and a time limit of 600. Map lines give unit,
  // resource, type, two text ids and an optional content name. The rules line starts with the main
  // resource, 3, followed by the resources 1 and 2.
  const std::string text =
      "id 7\nrecord game-flow\nmode 4 12 600\nmap 9 0 1 0 0\nmap 10 2 2 -1 5 vintrel\nrules 3 1 2\ncamps 2\n";
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(packer::ConvertSource("GlobalGameFlow.object.txt", {text.begin(), text.end()}, &bytes, &error)) << error;
  files.Add("data\\GlobalGameFlow.drm", bytes);
  LoadGlobalGameFlow();
  ASSERT_EQ(GetGameModeCount(), 1u);
  const GameModeEntry& entry = *GetGameModeEntryAt(0);
  EXPECT_EQ(entry.mode, 4u);
  EXPECT_EQ(entry.displayNameId, 12);
  EXPECT_EQ(entry.roundTimeLimit, 600u);
  // The source says nothing about end screens, and the field then reads 0xFFFF instead of 0.
  EXPECT_EQ(entry.endScreenA, 0xFFFF);
  ASSERT_EQ(entry.mapCount, 2u);
  const MapRecord& second = *entry.maps[1];
  EXPECT_EQ(second.resourceId, 2);
  EXPECT_EQ(second.type, kMapListedForPacks);
  EXPECT_EQ(second.displayNameId, -1);
  EXPECT_EQ(second.secondNameId, 5);
  EXPECT_STREQ(second.contentName, "vintrel");
  ASSERT_NE(entry.rules, nullptr);
  EXPECT_EQ(entry.rules->mainResourceId, 3);
  EXPECT_EQ(entry.rules->resourceCount, 2u);
  EXPECT_EQ(GetGlobalGameFlow()->campCount, 2u);
  // The statement camps 2 only asks for two records. They are left at zero, so a camp id of 0 is
  // what an unfilled record shows.
  EXPECT_EQ(GetGlobalGameFlow()->camps[1].campId, 0u);
  // The name is not in the source. It comes from the object list, where unit 10 is harbour, and
  // the map's position 1 gives the low byte.
  EXPECT_EQ(FindGameModeMapId(4, "harbour"), 0xFF01);
}

TEST_F(GlobalDataTest, TheWorldMapsAreasLoadAsTheSourceListsThem) {
  // After the map id come the map's number, two corners, the discovered flag and the image name.
  // The second line uses other values in each place, so swapped fields would be noticed.
  const std::string text =
      "id 7\nrecord game-flow\nworld-map 10 1 4 5 0 null\nworld-map 12 3 0 0 1 map_cliffs\n";
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(packer::ConvertSource("GlobalGameFlow.object.txt", {text.begin(), text.end()}, &bytes, &error)) << error;
  files.Add("data\\GlobalGameFlow.drm", bytes);
  LoadGlobalGameFlow();
  const GameFlowData& flow = *GetGlobalGameFlow();
  ASSERT_EQ(flow.worldMapCount, 2u);
  const WorldMapRecord& harbour = flow.worldMaps[0];
  EXPECT_EQ(harbour.mapId, 10);
  EXPECT_EQ(harbour.cornerA, 4);
  EXPECT_EQ(harbour.cornerB, 5);
  EXPECT_EQ(harbour.initiallyDiscovered, 0);
  // The word null is kept as ordinary text. It does not become a null pointer.
  EXPECT_STREQ(harbour.imageName, "null");
  EXPECT_EQ(flow.worldMaps[1].mapNumber, 3u);
  EXPECT_EQ(flow.worldMaps[1].initiallyDiscovered, 1);
  EXPECT_STREQ(flow.worldMaps[1].imageName, "map_cliffs");

  // Differs from the first good line only in the flag, which is 2 instead of 0, so the flag must
  // be what gets the line refused.
  const std::string broken = "id 7\nrecord game-flow\nworld-map 10 1 4 5 2 null\n";
  EXPECT_FALSE(packer::ConvertSource("GlobalGameFlow.object.txt", {broken.begin(), broken.end()}, &bytes, &error));
  EXPECT_NE(error.find("expected world-map"), std::string::npos) << error;
}

TEST_F(GlobalDataTest, TheCampsLoadAsTheSourceListsThem) {
  // The fields are camp id, campsite number, name text, latitude, longitude, two map coordinates,
  // initial state, crypt flag and an optional marker unit. A dash stands for a missing text and
  // becomes a null pointer, unlike an empty string.
  const std::string text =
      "id 7\nrecord game-flow\ncamp 9 4 31 N41.2 - 0.25 0.75 1 0 10\ncamp 12 5 0 - W8.6 0.5 0.25 2 1\n";
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(packer::ConvertSource("GlobalGameFlow.object.txt", {text.begin(), text.end()}, &bytes, &error)) << error;
  files.Add("data\\GlobalGameFlow.drm", bytes);
  LoadGlobalGameFlow();
  // The table is returned as a count and a pointer together, so the count is checked before the
  // records are indexed.
  const CampTable camps = GetGameFlowCamps();
  ASSERT_EQ(camps.count, 2u);
  const CampRecord& harbour = camps.records[0];
  EXPECT_EQ(harbour.campId, 9u);
  EXPECT_EQ(harbour.campsiteNumber, 4);
  EXPECT_EQ(harbour.nameTextKey, 31);
  EXPECT_STREQ(harbour.latitude, "N41.2");
  EXPECT_EQ(harbour.longitude.Get(), nullptr);
  EXPECT_EQ(harbour.mapY, 0.75f);
  EXPECT_EQ(harbour.initialState, 1);
  EXPECT_EQ(harbour.crypt, 0);
  EXPECT_EQ(harbour.markerUnit, 10u);
  EXPECT_EQ(camps.records[1].markerUnit, 0u) << "no unit given";
  EXPECT_EQ(camps.records[1].latitude.Get(), nullptr);
  EXPECT_STREQ(camps.records[1].longitude, "W8.6");
  EXPECT_EQ(camps.records[1].initialState, 2);
  EXPECT_EQ(camps.records[1].crypt, 1);

  // Each line breaks one thing: a state of 3, where 2 is still accepted; a unit of 70000, which
  // does not fit in 16 bits; and one value too many at the end.
  for (const char* broken : {"id 7\nrecord game-flow\ncamp 9 4 31 N41.2 - 0.25 0.75 3 0\n",
                             "id 7\nrecord game-flow\ncamp 9 4 31 N41.2 - 0.25 0.75 1 0 70000\n",
                             "id 7\nrecord game-flow\ncamp 9 4 31 N41.2 - 0.25 0.75 1 0 10 4\n"}) {
    const std::string line = broken;
    EXPECT_FALSE(packer::ConvertSource("GlobalGameFlow.object.txt", {line.begin(), line.end()}, &bytes, &error));
    EXPECT_NE(error.find("expected camp ID"), std::string::npos) << error;
  }
}

TEST_F(GlobalDataTest, TheKeyValueTableAnswersItsFirstEntryOfAKey) {
  // Missing data and an unknown key both answer 0. A caller cannot tell either of them from an
  // entry whose value is 0.
  EXPECT_EQ(GetGameFlowValue(3), 0) << "no data";
  // Key 3 appears twice, with 40 and then 50, to show which one wins. The negative key checks that
  // keys are compared as signed numbers.
  const std::string text = "id 7\nrecord game-flow\nkey-value 3 40\nkey-value -2 7\nkey-value 3 50\n";
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(packer::ConvertSource("GlobalGameFlow.object.txt", {text.begin(), text.end()}, &bytes, &error)) << error;
  files.Add("data\\GlobalGameFlow.drm", bytes);
  LoadGlobalGameFlow();
  ASSERT_NE(GetGlobalGameFlow(), nullptr);
  EXPECT_EQ(GetGameFlowValue(3), 40) << "the first entry of the key";
  EXPECT_EQ(GetGameFlowValue(-2), 7);
  EXPECT_EQ(GetGameFlowValue(4), 0) << "no such key";
  for (const char* broken : {"id 7\nrecord game-flow\nkey-value 3\n", "id 7\nrecord game-flow\nkey-value 3 x\n"}) {
    const std::string line = broken;
    EXPECT_FALSE(packer::ConvertSource("GlobalGameFlow.object.txt", {line.begin(), line.end()}, &bytes, &error));
    EXPECT_NE(error.find("expected key-value"), std::string::npos) << error;
  }
}

// A camp's latitude, longitude and content name lie inside the data.
TEST(GameFlowDataCheck, CampTextsMustLieInsideTheData) {
  // The buffer is laid out by hand as the flow data, one camp record and four bytes of text. Any
  // address from kSize on is outside.
  constexpr uint32_t kCampAt = sizeof(GameFlowData);
  constexpr uint32_t kTextAt = kCampAt + sizeof(CampRecord);
  constexpr uint32_t kSize = kTextAt + 4;
  std::vector<uint8_t> record(kSize);  // the game heap, low as loaded data is
  const auto address = [&record](uint32_t at) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(record.data() + at));
  };
  // The field 0 sets none; the others point past the data.
  for (size_t field : {size_t{0}, offsetof(CampRecord, latitude), offsetof(CampRecord, longitude),
                       offsetof(CampRecord, contentName)}) {
    SCOPED_TRACE(field);
    std::fill(record.begin(), record.end(), 0);
    // The count and the address of the table are neighbouring words, so one copy starting at
    // campCount sets both.
    const uint32_t table[] = {1, address(kCampAt)};
    memcpy(record.data() + offsetof(GameFlowData, campCount), table, sizeof(table));
    // The bytes behind the N are zero, so the text ends inside the data. A start inside the data
    // would not be enough without that end.
    record[kTextAt] = 'N';
    const uint32_t inside = address(kTextAt);
    // The latitude is made good in each round, so the field overwritten below is the only thing
    // wrong. In the round for the latitude itself, this good address is replaced.
    memcpy(record.data() + kCampAt + offsetof(CampRecord, latitude), &inside, 4);
    if (field == 0) {
      // Longitude and content name are still zero here, so this also shows that a text left out is
      // accepted.
      EXPECT_EQ(ValidateGameFlowData(record.data(), kSize), nullptr);
      continue;
    }
    // This address is one past the last byte, the nearest one that must be refused.
    const uint32_t outside = address(kSize);
    memcpy(record.data() + kCampAt + field, &outside, 4);
    EXPECT_STREQ(ValidateGameFlowData(record.data(), kSize), "a camp's text lies outside the data");
  }
}

TEST_F(GlobalDataTest, AModesObjectivesLoadAsTheSourceListsThem) {
  // An objective line gives id, title, description and unit, and a tutorial line gives id, title
  // and description. A sub-objective line gives id, title, total count and an auto-start flag, and
  // it belongs to the objective above it.
  const std::string text =
      "id 7\nrecord game-flow\nmode 0 0 0\nrules 0\nobjective 1 20 21 10\nsub-objective 2 22 0 1\n"
      "sub-objective 3 23 5 0\ntutorial 4 24 25\n";
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(packer::ConvertSource("GlobalGameFlow.object.txt", {text.begin(), text.end()}, &bytes, &error)) << error;
  files.Add("data\\GlobalGameFlow.drm", bytes);
  LoadGlobalGameFlow();
  const GameRulesRecord& rules = *GetGameModeEntryAt(0)->rules;
  ASSERT_EQ(rules.primaryObjectives.count, 1u);
  // The rules keep objectives as raw bytes, and ObjectiveData reads them through a view. The size
  // passed must be that of the list's own record kind, because primaries and tutorials differ in
  // length.
  const ObjectiveData primary(rules.primaryObjectives.records, ObjectiveData::kPrimaryBytes);
  EXPECT_EQ(primary.Type(), kPrimaryObjective);
  EXPECT_EQ(primary.Id(), 1u);
  EXPECT_EQ(primary.TitleId(), 20);
  EXPECT_EQ(primary.DescriptionId(), 21);
  EXPECT_EQ(primary.UnitId(), 10);
  EXPECT_TRUE(primary.Listed());
  ASSERT_TRUE(primary.HasSubObjectives());
  ASSERT_EQ(primary.SubObjectiveCount(), 2u);
  EXPECT_EQ(primary.SubObjective(0).Id(), 2u);
  EXPECT_TRUE(primary.SubObjective(0).AutoStart());
  EXPECT_EQ(primary.SubObjective(1).Type(), kSubObjective);
  EXPECT_EQ(primary.SubObjective(1).TotalCount(), 5u);
  EXPECT_FALSE(primary.SubObjective(1).AutoStart());
  ASSERT_EQ(rules.tutorials.count, 1u);
  const ObjectiveData tutorial(rules.tutorials.records, ObjectiveData::kTutorialBytes);
  EXPECT_EQ(tutorial.Id(), 4u);
  EXPECT_EQ(tutorial.DescriptionId(), 25);

  // Seventeen sub-objectives are one more than an objective can hold.
  std::string seventeen = "id 7\nrecord game-flow\nmode 0 0 0\nobjective 1 0 0 0\n";
  for (int i = 0; i < 17; ++i) seventeen += "sub-objective " + std::to_string(10 + i) + " 0 0 0\n";
  // The other sources fail on a sub-objective without a parent, an objective id of 0 and a
  // tutorial line with an extra value.
  const struct {
    std::string text;
    const char* reason;
  } broken[] = {{"id 7\nrecord game-flow\nmode 0 0 0\nsub-objective 2 0 0 0\n", "before any objective"},
                {seventeen, "at most 16 sub-objectives"},
                {"id 7\nrecord game-flow\nmode 0 0 0\nobjective 0 0 0 0\n", "expected objective ID"},
                {"id 7\nrecord game-flow\nmode 0 0 0\ntutorial 4 0 0 9\n", "expected tutorial ID"}};
  for (const auto& source : broken) {
    EXPECT_FALSE(packer::ConvertSource("GlobalGameFlow.object.txt", {source.text.begin(), source.text.end()}, &bytes,
                                       &error));
    EXPECT_NE(error.find(source.reason), std::string::npos) << error;
  }
}

TEST_F(GlobalDataTest, BrokenGameFlowDataIsFatal) {
  // EXPECT_EXIT runs the block in a child process, so the exit and the half-loaded state do not
  // reach the other tests. It also compares the exit code and the message.
  EXPECT_EXIT(
      {
        packer::GameFlowSource flow;
        flow.modes.push_back(Mode(1, {Map(9, kMapListedAlways)}));
        packer::ObjectContents object = ObjectOf(7);
        packer::WriteGameFlowRecord(flow, &object);
        const uint32_t count = 1000;  // far more modes than the record holds
        memcpy(object.record.data() + offsetof(GameFlowData, modes), &count, 4);
        AddObject("GlobalGameFlow", object);
        LoadGlobalGameFlow();
      },
      ::testing::ExitedWithCode(1), "GlobalGameFlow data is broken: the game modes lie outside the data");
  // The count is chosen for its size. With entries of a multiple of four bytes, 0x40000000 times
  // the entry size wraps to 0 in 32 bits, so a bounds check done in 32 bits would let it through.
  EXPECT_EXIT(
      {
        packer::GameFlowSource flow;
        packer::ObjectContents object = ObjectOf(7);
        packer::WriteGameFlowRecord(flow, &object);
        const uint32_t count = 0x40000000;  // a sense table far larger than the record
        memcpy(object.record.data() + offsetof(GameFlowData, senseCount), &count, 4);
        AddObject("GlobalGameFlow", object);
        LoadGlobalGameFlow();
      },
      ::testing::ExitedWithCode(1), "GlobalGameFlow data is broken: the sense table lies outside the data");
}

// A table word may point anywhere in the data: game modes one byte off their words' alignment
// are refused, not read.
TEST(GameFlowDataCheck, GameModesOffTheirAlignmentAreRefused) {
  // There is room for two entries although only one is counted. Moved by one byte, the entry still
  // lies fully inside the data, so alignment is the only reason left to refuse it.
  constexpr uint32_t kSize = sizeof(GameFlowData) + 2 * sizeof(GameModeEntry);
  std::vector<uint8_t> record(kSize);  // the game heap, low as loaded data is
  // Offset 0 is the control round. It shows that the hand-built data passes when the entry is
  // aligned.
  for (uint32_t offset : {0u, 1u}) {
    SCOPED_TRACE(offset);
    std::fill(record.begin(), record.end(), 0);
    const uint32_t count = 1;
    const auto entries = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(record.data() + sizeof(GameFlowData) + offset));
    memcpy(record.data() + offsetof(GameFlowData, modes) + offsetof(GameModeTable, count), &count, 4);
    memcpy(record.data() + offsetof(GameFlowData, modes) + offsetof(GameModeTable, entries), &entries, 4);
    const char* problem = ValidateGameFlowData(record.data(), kSize);
    if (offset == 0) {
      EXPECT_EQ(problem, nullptr);
    } else {
      // Misalignment is reported with the same text as a table out of bounds, so the message alone
      // does not tell the two apart.
      EXPECT_STREQ(problem, "the game modes lie outside the data");
    }
  }
}

// A mode's rules name four objective lists, each of its own record size: a list that ends
// past the data, or starts outside it, is refused.
TEST(GameFlowDataCheck, ObjectiveListsMustLieInsideTheData) {
  // The layout is the flow data, one mode entry, one rules record and then the space of exactly
  // one primary objective, which the four lists take turns to use.
  constexpr uint32_t kRecordsAt = sizeof(GameFlowData) + sizeof(GameModeEntry) + sizeof(GameRulesRecord);
  constexpr uint32_t kSize = kRecordsAt + ObjectiveData::kPrimaryBytes;
  struct Case {
    size_t listAt;
    uint32_t recordBytes;
  };
  const Case cases[] = {{offsetof(GameRulesRecord, primaryObjectives), ObjectiveData::kPrimaryBytes},
                        {offsetof(GameRulesRecord, challengeObjectives), ObjectiveData::kRecordBytes},
                        {offsetof(GameRulesRecord, secondPrimaryObjectives), ObjectiveData::kPrimaryBytes},
                        {offsetof(GameRulesRecord, tutorials), ObjectiveData::kTutorialBytes}};
  std::vector<uint8_t> record(kSize);  // the game heap, low as loaded data is
  const auto address = [&record](uint32_t at) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(record.data() + at));
  };
  for (size_t c = 0; c < std::size(cases); ++c) {
    SCOPED_TRACE(c);
    // This is how many records of the list's size fit in the space of one primary record. For the
    // primary lists it is 1; shorter records may fit more often. One more than this must run past
    // the end, because the division rounds down.
    const uint32_t fitting = ObjectiveData::kPrimaryBytes / cases[c].recordBytes;
    const struct {
      uint32_t count;
      uint32_t at;
      bool holds;
    } lists[] = {{fitting, kRecordsAt, true}, {fitting + 1, kRecordsAt, false}, {1, kSize, false}, {0, kSize, true}};
    // The last of these lists is empty and starts at the end of the data. It is accepted, since no
    // record is read, while a single record at the same place is refused.
    for (const auto& list : lists) {
      // Clearing the buffer drops the list set in the round before, so exactly one of the four
      // lists is filled each time.
      std::fill(record.begin(), record.end(), 0);
      const uint32_t modes[] = {1, address(sizeof(GameFlowData))};
      memcpy(record.data() + offsetof(GameFlowData, modes), modes, sizeof(modes));
      // The list can only be reached through the mode's rules pointer, so the flow, the mode and
      // the rules are linked before the list is set.
      const uint32_t rules = address(sizeof(GameFlowData) + sizeof(GameModeEntry));
      memcpy(record.data() + sizeof(GameFlowData) + offsetof(GameModeEntry, rules), &rules, 4);
      const uint32_t words[] = {list.count, address(list.at)};
      memcpy(record.data() + sizeof(GameFlowData) + sizeof(GameModeEntry) + cases[c].listAt, words, sizeof(words));
      const char* problem = ValidateGameFlowData(record.data(), kSize);
      if (list.holds) {
        EXPECT_EQ(problem, nullptr) << list.count << " records";
      } else {
        EXPECT_STREQ(problem, "an objective list lies outside the data") << list.count << " records";
      }
    }
  }
}

// The world map's table, each map's image name and its three lists lie inside the data.
TEST(GameFlowDataCheck, WorldMapTablesNamesAndListsMustLieInsideTheData) {
  constexpr uint32_t kMapAt = sizeof(GameFlowData);
  // Eight bytes are left after the one map record. They serve as the image name's text in some
  // cases and as a list's entries in others.
  constexpr uint32_t kSize = kMapAt + sizeof(WorldMapRecord) + 8;
  std::vector<uint8_t> record(kSize);  // the game heap, low as loaded data is
  const auto address = [&record](uint32_t at) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(record.data() + at));
  };
  struct Case {
    uint32_t tableCount;
    size_t wordAt;  ///< a word of the map record to set (0: none)
    uint32_t words[2];
    const char* problem;
  };
  const uint32_t textAt = kMapAt + sizeof(WorldMapRecord);
  // Two camps fit in the eight spare bytes and three do not. Two map records do not fit either,
  // since only the first has its space. A list or name starting at kSize is outside at its first
  // byte.
  const Case cases[] = {
      {1, 0, {0, 0}, nullptr},
      {2, 0, {0, 0}, "the world map's table lies outside the data"},
      {1, offsetof(WorldMapRecord, imageName), {address(textAt), 0}, nullptr},
      {1, offsetof(WorldMapRecord, imageName), {address(kSize), 0}, "a world map's image name lies outside the data"},
      {1, offsetof(WorldMapRecord, camps), {2, address(textAt)}, nullptr},
      {1, offsetof(WorldMapRecord, camps), {3, address(textAt)}, "a world map's list lies outside the data"},
      {1, offsetof(WorldMapRecord, semiVisibleRegions), {1, address(kSize)}, "a world map's list lies outside the data"},
  };
  for (size_t c = 0; c < std::size(cases); ++c) {
    SCOPED_TRACE(c);
    std::fill(record.begin(), record.end(), 0);
    record[textAt] = 'm';  // "m": an image name ending inside the data
    const uint32_t table[] = {cases[c].tableCount, address(kMapAt)};
    memcpy(record.data() + offsetof(GameFlowData, worldMapCount), table, sizeof(table));
    if (cases[c].wordAt != 0) {
      // An image name is a single address, but a list is a count followed by an address. Copying
      // eight bytes for the name would also overwrite the word behind it.
      const size_t bytes = cases[c].wordAt == offsetof(WorldMapRecord, imageName) ? 4 : 8;
      memcpy(record.data() + kMapAt + cases[c].wordAt, cases[c].words, bytes);
    }
    const char* problem = ValidateGameFlowData(record.data(), kSize);
    if (cases[c].problem == nullptr) {
      EXPECT_EQ(problem, nullptr);
    } else {
      EXPECT_STREQ(problem, cases[c].problem);
    }
  }
}

TEST_F(GlobalDataTest, ProgressionRecordsAreIndexedById) {
  // The ids are out of order and far apart, so they can be neither positions in the table nor
  // found by assuming a sorted one.
  AddObject("GlobalAchievements", ProgressionObject({{100, {1, 2}}, {7, {3, 4}}, {100000, {5, 6}}}));
  LoadProgressionData();
  ASSERT_NE(GetProgressionData().object, nullptr);
  EXPECT_EQ(ProgressionData::Current().GetItemCount(), 2u) << "the record is handed down";
  EXPECT_EQ(ProgressionData::Current().CountItemsInCategory(4), 1u);
  for (uint32_t id : {100u, 7u, 100000u}) {
    const ProgressionRecord* record = FindProgressionRecord(id);
    ASSERT_NE(record, nullptr) << id;
    EXPECT_EQ(record->id, id);
  }
  EXPECT_EQ(FindProgressionRecord(7)->words[1], 4u);
  EXPECT_EQ(FindProgressionRecord(8), nullptr);
  // The number of files read so far is kept, so the second load can be shown to read nothing at
  // all.
  const size_t reads = files.reads.size();
  LoadProgressionData();  // loaded already: nothing happens
  EXPECT_EQ(files.reads.size(), reads);
  ForgetProgressionData();
  // Forgetting the data must also clear the view handed down to ProgressionData, or that view
  // would keep pointing into data that is no longer held.
  EXPECT_FALSE(ProgressionData::Current().IsValid());
}

TEST_F(GlobalDataTest, AProgressionSourceLoadsAsItReads) {
  // Level lines give table, kind, three values and an optional award name. An award-notice line
  // completes the last level of its table with name text, description text, unlock item,
  // achievement and an optional reward. That makes the order of the lines matter.
  const std::string text =
      "id 8\nrecord progression\nlevel 0 131 0 0 0\nlevel 0 1 1 0 0 The_Professional\naward-notice 0 306 307 4 89\n"
      "level 1 2 10 0 0 Shopaholic\naward-notice 1 310 311 none none 6\nachievement 89 2 Seasoned\nachievement 57 1\n"
      "trait 200 1 3 0 -1 Aim_Steady\ntrait 201 1 3 1 0 Aim_Focus no-record\ntrait 213 9 5 0 -1 Outfit\n"
      "upgrade 0 220 1 0\nupgrade 14 224\nrecords56 1\nvalue special-trait-1 131\nvalue special-trait-2 89\n"
      "value trait-value-50 86\nvalue setting-48 64\nvalue default-outfit 2\nvalue mp-data 12\nentry 100 1 0\n";
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(packer::ConvertSource("GlobalAchievements.object.txt", {text.begin(), text.end()}, &bytes, &error)) << error;
  files.Add("data\\GlobalAchievements.drm", bytes);
  LoadProgressionData();
  const ProgressionData& data = ProgressionData::Current();
  ASSERT_TRUE(data.IsValid());
  EXPECT_EQ(data.GetLevelCount(0), 2u);
  EXPECT_EQ(data.CountActiveLevels(), 2u);
  EXPECT_EQ(data.FindLevelEntryByAward("The_Professional", 0), 1u);
  EXPECT_EQ(data.FindLevelEntryByAward("Shopaholic", 1), 0u);
  // The index comes first and the table second, so (1, 0) is the second level of table 0.
  const ProgressionLevel& professional = *data.GetLevelEntry(1, 0);
  EXPECT_EQ(professional.nameText, 306);
  EXPECT_EQ(professional.descriptionText, 307);
  EXPECT_EQ(professional.unlockItem, 4);
  EXPECT_EQ(professional.achievementId, 89u);
  EXPECT_EQ(data.GetLevelEntry(0, 0)->achievementId, ProgressionData::kNoAchievement) << "no notice line";
  EXPECT_EQ(data.GetLevelEntry(0, 0)->unlockItem, ProgressionData::kNone);
  EXPECT_EQ(data.GetLevelEntry(0, 1)->unlockItem, ProgressionData::kNone) << "none";
  EXPECT_EQ(data.GetLevelEntry(0, 1)->achievementId, ProgressionData::kNoAchievement) << "none";
  EXPECT_EQ(professional.rewardId, -1) << "a notice without a reward id";
  EXPECT_EQ(data.GetLevelEntry(0, 0)->rewardId, -1) << "no notice line";
  EXPECT_EQ(data.GetLevelEntry(0, 1)->rewardId, 6);
  ASSERT_NE(data.FindAchievement(89), nullptr);
  EXPECT_EQ(data.FindAchievement(89)->bitIndex, 2u);
  EXPECT_STREQ(data.FindAchievement(89)->text.Get(), "Seasoned");
  ASSERT_NE(data.FindAchievement(57), nullptr);
  // The achievement line for 57 has no text, which reads as a null pointer. Code that shows the
  // text must allow for that.
  EXPECT_EQ(data.FindAchievement(57)->text.Get(), nullptr);
  EXPECT_EQ(data.FindAchievement(56), nullptr);
  ASSERT_EQ(data.GetItemCount(), 3u);
  EXPECT_STREQ(data.GetItem(1)->nameText.Get(), "Aim_Focus");
  EXPECT_EQ(data.GetItem(1)->doNotRecord, 1u);
  // Trait 1 has tier 1 and names trait 0 as its prerequisite, so the chain that starts at trait 0
  // has two members. The third trait has no prerequisite and is not counted.
  EXPECT_EQ(data.CountTiersFrom(0), 2u);
  // The line holds kind 0, name text 220 and then the trait numbers 1 and 0. They are kept in that
  // order, so the first upgrade is trait 1.
  EXPECT_EQ(data.GetUpgradeCount(0), 2u);
  EXPECT_EQ(data.GetUpgradeId(0, 0), 1u);
  // Kind 14 is given without any traits, and its name is still kept.
  EXPECT_EQ(data.GetUpgradeNameId(14), 224u);
  EXPECT_EQ(data.GetRecord56Count(), 1u);
  EXPECT_EQ(data.GetSpecialTrait1(), 131u);
  EXPECT_EQ(data.GetSpecialTrait2(), 89u);
  EXPECT_EQ(data.GetTraitValue50(), 86u);
  EXPECT_EQ(data.GetSetting48(), 64u);
  EXPECT_EQ(data.GetDefaultOutfit(), 2u);
  EXPECT_EQ(data.GetMpDataId(), 12u);
  EXPECT_NE(FindProgressionRecord(100), nullptr);
}

TEST(ProgressionSourceTest, MalformedLinesAreRefusedWithTheirReason) {
  struct Case {
    const char* line;
    const char* problem;
  };
  // Some cases span two lines, because the error depends on what came before: a notice for the
  // wrong table, or a second achievement with a used id. Limits are tested one step past the end,
  // such as 256 for setting-48 and bit 64 where 63 is the last.
  const Case cases[] = {
      {"level 2 1 0 0 0", "expected level TABLE KIND V1 V2 V3 [AWARD]"},
      {"level 0 1 0 0 0 Award extra", "expected level TABLE KIND V1 V2 V3 [AWARD]"},
      {"trait 1 2 3 4 -2 Name", "expected trait NAME-ID CATEGORY TYPE TIER PREREQUISITE NAME [no-record]"},
      {"trait 1 2 3 4 -1 Name record", "expected no-record or nothing after the trait's name"},
      {"upgrade 5 1 2", "an upgrade kind other than 0, 1, 2, 3 or 14"},
      {"upgrade 0 1 2 x", "expected trait numbers after upgrade KIND NAME-ID"},
      {"value setting-48 256", "expected value FIELD NUMBER with a known field and its range"},
      {"value colour 1", "expected value FIELD NUMBER with a known field and its range"},
      {"award 1", "unknown progression statement award"},
      {"award-notice 0 1 2 none none", "award-notice before any level of its table"},
      {"level 0 1 0 0 0 A\naward-notice 1 1 2 none none", "award-notice before any level of its table"},
      {"level 0 1 0 0 0 A\naward-notice 0 1 2 65535 none", "expected award-notice TABLE NAME-ID"},
      {"level 0 1 0 0 0 A\naward-notice 0 1 2 none", "expected award-notice TABLE NAME-ID"},
      {"level 0 1 0 0 0 A\naward-notice 0 1 2 none none -2", "expected award-notice TABLE NAME-ID"},
      {"level 0 1 0 0 0 A\naward-notice 0 1 2 none none 3 4", "expected award-notice TABLE NAME-ID"},
      {"achievement 56 64", "expected achievement ID BIT [TEXT], BIT 0 to 63"},
      {"achievement 56 1 two words", "expected achievement ID BIT [TEXT], the text one word"},
      {"achievement 56 1\nachievement 56 2", "a second achievement of the same id"},
  };
  for (const Case& c : cases) {
    const std::string text = std::string("id 8\nrecord progression\n") + c.line + "\n";
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_FALSE(packer::ConvertSource("GlobalAchievements.object.txt", {text.begin(), text.end()}, &bytes, &error)) << c.line;
    // Only part of the message is compared, so the converter may add details around the reason
    // without breaking the test.
    EXPECT_NE(error.find(c.problem), std::string::npos) << c.line << ": " << error;
  }
  std::string longList = "id 8\nrecord progression\nupgrade 3 1";
  // The line already holds kind 3 and name text 1, so the loop adds 256 traits, one above the
  // limit of 255.
  for (int i = 0; i < 256; ++i) longList += " 1";
  std::vector<uint8_t> bytes;
  std::string error;
  EXPECT_FALSE(packer::ConvertSource("GlobalAchievements.object.txt", {longList.begin(), longList.end()}, &bytes, &error));
  EXPECT_NE(error.find("more than 255 upgrade traits"), std::string::npos) << error;
}

TEST_F(GlobalDataTest, ProgressionRecordsOutsideTheDataAreFatal) {
  // The object is packed with one entry and only its count is changed to 50. The record keeps its
  // real size, so the entries would reach past its end.
  EXPECT_EXIT(
      {
        packer::ObjectContents object = ProgressionObject({{100, {1, 2}}});
        const uint32_t count = 50;
        memcpy(object.record.data() + kProgressionRecordCount, &count, 4);
        AddObject("GlobalAchievements", object);
        LoadProgressionData();
      },
      ::testing::ExitedWithCode(1), "Progression data is broken: its 50 records lie outside it");
  EXPECT_EXIT(
      {
        packer::ObjectContents object = ProgressionObject({});
        const uint32_t traits = 40;  // far more than the record holds
        memcpy(object.record.data() + kProgressionTraitTable, &traits, 4);
        AddObject("GlobalAchievements", object);
        LoadProgressionData();
      },
      ::testing::ExitedWithCode(1), "Progression data is broken: a table lies outside it");
}

// The counters live at namespace scope, so the loaders can be lambdas without captures.
int g_symbolLoads = 0;
int g_outfitLoads = 0;

TEST_F(GlobalDataTest, ReloadsReadTheNewListsAndCallTheOwnersLoaders) {
  // Both counters are cleared here because they keep their values if the test runs more than once
  // in a process.
  g_symbolLoads = g_outfitLoads = 0;
  AddUnitNames({"den"}, 1);
  // The first unit list is loaded before it is replaced. The later count of 2 then shows that the
  // reload read the new list and did not keep the old one.
  GetWorldLayer().LoadObjListFile(true);
  SetSymbolNameLoader([] { ++g_symbolLoads; });
  SetOutfitDataLoader([] { ++g_outfitLoads; });
  // Replaces the object list while the old one is still in use. Number 11 is now lake, and nothing
  // changes for the game until the reload is called.
  AddObjectList("11\n1,generalbank\n2,a\n3,b\n4,c\n5,d\n6,e\n7,f\n8,GlobalAchievements\n9,den\n10,harbour\n11,lake\n");
  AddUnitNames({"den", "lake"}, 2);
  ReloadObjectListAndSymbols();
  EXPECT_EQ(FindObjectIDByName("lake"), 11u);
  EXPECT_EQ(GetUnitNameCount(), 2u);
  EXPECT_EQ(g_symbolLoads, 1);

  // The object is added only after the new list has been read, and the reload finds it through
  // that list under id 8.
  AddObject("GlobalAchievements", ProgressionObject({{1, {0, 0}}}));
  ReloadOutfitAndProgressionData();
  EXPECT_EQ(g_outfitLoads, 1);
  EXPECT_NE(FindProgressionRecord(1), nullptr);
  SetSymbolNameLoader(nullptr);
  SetOutfitDataLoader(nullptr);
}

TEST(ItemNameIdTest, IsTheScopedNameHashKeptInTheRecord) {
  ItemRecord item;
  item.name = "Salvage";
  const uint32_t id = GetItemNameId(item);
  // The name is given as Salvage but hashed in capitals with an empty scope. Code that computes
  // the id by itself must change the case first to get the same number.
  EXPECT_EQ(id, NameHash("", "SALVAGE").Value());
  item.name = "Other";
  // The id still belongs to the old name. A record whose name changes after its first use keeps
  // the first id.
  EXPECT_EQ(GetItemNameId(item), id);  // computed once
  ItemRecord unnamed;
  EXPECT_EQ(GetItemNameId(unnamed), NameHash("", "").Value());
}

}  // namespace
}  // namespace zyn::test

namespace zyn::test {
namespace {

// An mp-item line gives id, kind, requirement, price or free, and content or none, and it belongs
// to the category above it. The upgrades line names item 2 before that item is listed, so it can
// only be resolved once the whole category is known.
constexpr const char* kItemSource =
    "id 11\nrecord mp-items\nslot-requirement 0 none\nslot-requirement 1 prestige:1\n"
    "category 4\nmp-item 1 0 none free none\nupgrades 2\nmp-item 2 5 level:3 400 2\ncategory 5\nmp-item 100 2 none 90 none\n";

// Parses straight to an object without going through a file, so that tests can damage the record's
// bytes. A parse error is reported, but the object is still returned.
packer::ObjectContents ParsedItems(const std::string& text) {
  packer::ObjectContents object;
  std::string error;
  EXPECT_TRUE(packer::ParseObjectSource(text, "globalmultiplayerloadout.object.txt", &object, &error)) << error;
  return object;
}

TEST_F(GlobalDataTest, TheMultiplayerItemDataLoadsFromItsObjectAndIsHandedDown) {
  const std::string text = kItemSource;
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(packer::ConvertSource("globalmultiplayerloadout.object.txt", {text.begin(), text.end()}, &bytes, &error)) << error;
  files.Add("data\\globalmultiplayerloadout.drm", bytes);
  LoadMultiplayerItemData();
  const MultiplayerItemData& data = MultiplayerItemData::Current();
  ASSERT_TRUE(data.IsValid());
  EXPECT_EQ(data.GetDefaultLoadout(0, 0), nullptr) << "no default loadout lines";
  ASSERT_EQ(data.GetSlotCount(), 2u);
  // The requirement prestige:1 is split into a kind, 2, and the value 1.
  EXPECT_EQ(data.GetSlotRequirement(1)->kind, 2);
  EXPECT_EQ(data.GetSlotRequirement(1)->value, 1);
  EXPECT_EQ(data.GetSlotRequirement(2), nullptr);
  ASSERT_EQ(data.GetItemCount(), 3u);
  // Positions run through the categories in order: 0 and 1 are the two items of category 4, and 2
  // is the only item of category 5. Position 3 is therefore the first that answers null.
  const MpItemRecord& upgrade = *data.GetItemAt(1);
  EXPECT_EQ(upgrade.id, 2);
  EXPECT_EQ(upgrade.priced, 1);
  EXPECT_EQ(upgrade.price, 400);
  EXPECT_EQ(upgrade.contentIndex, 2);
  EXPECT_EQ(upgrade.requirement.value, 3);
  const MpItemRecord& rifle = *data.GetItemAt(0);
  ASSERT_EQ(rifle.upgradeCount, 1u);
  EXPECT_EQ(rifle.upgrades.Get()[0], 1) << "the upgrade's index in its category";
  EXPECT_EQ(data.GetItemAt(2)->contentIndex, MpItemRecord::kNoContent);
  EXPECT_EQ(data.GetItemAt(3), nullptr);
  ASSERT_NE(data.FindCategory(5), nullptr);
  // Items are looked up by id within one category, so the category has to be found first.
  EXPECT_EQ(data.FindItem(*data.FindCategory(5), 100)->price, 90);
  ForgetMultiplayerItemData();
  EXPECT_FALSE(MultiplayerItemData::Current().IsValid());
}

TEST_F(GlobalDataTest, ABrokenMultiplayerItemRecordIsFatal) {
  // Only the count of slots is raised, and the record still holds two. The loader has to stop
  // here, before it reads requirements beyond the data.
  EXPECT_EXIT(
      {
        packer::ObjectContents object = ParsedItems(kItemSource);
        const uint32_t slots = 1000;  // far more slot requirements than the record holds
        memcpy(object.record.data() + kMpItemSlotCount, &slots, 4);
        AddObject("globalmultiplayerloadout", object);
        LoadMultiplayerItemData();
      },
      ::testing::ExitedWithCode(1), "Multiplayer item data is broken: a table lies outside its");
}

// Each count or address of the record, or an upgrade index, reaching outside it: no data.
TEST(MultiplayerItemDataTest, TablesOutsideTheRecordAreRefused) {
  // The source must have all ten default loadouts, five for each of two sides, because a partial
  // set is refused. The last line has values of its own, so reading side 1, loadout 4 shows that
  // the position is worked out correctly.
  const std::string full = std::string(kItemSource) +
                           "default-loadout 0 0 1 2 3 none none\ndefault-loadout 0 1 1 2 3 none none\n"
                           "default-loadout 0 2 1 2 3 none none\ndefault-loadout 0 3 1 2 3 none none\n"
                           "default-loadout 0 4 1 2 3 none none\ndefault-loadout 1 0 1 2 3 none none\n"
                           "default-loadout 1 1 1 2 3 none none\ndefault-loadout 1 2 1 2 3 none none\n"
                           "default-loadout 1 3 1 2 3 none none\ndefault-loadout 1 4 4 5 6 7 8\n";
  const packer::ObjectContents object = ParsedItems(full);
  {
    // This block uses the undamaged record as a control. Without it, the refusals below could have
    // some other cause than the word that was changed.
    const ::test::PackedRecord record(object);
    const MultiplayerItemData data(record.Bytes(), record.Size());
    ASSERT_TRUE(data.IsValid());
    EXPECT_EQ(data.GetDefaultLoadout(1, 4)->relic, 8);
    // Side 2 and loadout 5 are the first values past their ranges of 0 to 1 and 0 to 4.
    EXPECT_EQ(data.GetDefaultLoadout(2, 0), nullptr);
    EXPECT_EQ(data.GetDefaultLoadout(0, 5), nullptr);
    EXPECT_FALSE(MultiplayerItemData(record.Bytes(), kMpItemSlots - 4).IsValid()) << "shorter than the head";
    // The bytes are the same and only the stated size is smaller. The check must go by that size
    // and not by what lies in memory behind it.
    EXPECT_FALSE(MultiplayerItemData(record.Bytes(), kMpItemSlots + 12).IsValid()) << "the second slot cut";
  }
  struct Case {
    const char* what;
    uint32_t offset;  // a word of the record, or of the first category's first item
    bool inItem;
    uint32_t value;
  };
  const Case cases[] = {
      {"default count", kMpItemDefaultCount, false, 11000},
      {"category count", kMpItemCategoryCount, false, 5000},
      {"item count", 4, false, 100000},  // of the first category, written below
      {"upgrade count", offsetof(MpItemRecord, upgradeCount), true, 4000},
      {"upgrade index", 0, true, 0},  // the upgrade's index, written below
  };
  // Each round packs a fresh record, so one round's damage does not carry over and a refusal
  // belongs to the case it names.
  for (const Case& c : cases) {
    ::test::PackedRecord record(object);
    uint8_t* bytes = record.Bytes();
    uint32_t categories = 0;
    // The word holds a 32-bit address, which is widened before it is used as a pointer to the
    // categories.
    memcpy(&categories, bytes + kMpItemCategories, 4);
    auto* first = reinterpret_cast<MpItemCategory*>(static_cast<uintptr_t>(categories));
    if (std::string(c.what) == "item count") {
      first->itemCount = c.value;
    } else if (std::string(c.what) == "upgrade index") {
      // The category's two items have the indexes 0 and 1, so 2 is the first index outside it. The
      // list itself lies inside the record, so checking only its bounds would miss this.
      const_cast<uint16_t*>(first->items.Get()[0].upgrades.Get())[0] = 2;  // the category has two items
    } else if (c.inItem) {
      memcpy(reinterpret_cast<uint8_t*>(const_cast<MpItemRecord*>(first->items.Get())) + c.offset, &c.value, 4);
    } else {
      memcpy(bytes + c.offset, &c.value, 4);
    }
    EXPECT_FALSE(MultiplayerItemData(bytes, record.Size()).IsValid()) << c.what;
  }
}

TEST(MultiplayerItemSourceTest, MalformedLinesAreRefusedWithTheirReason) {
  struct Case {
    const char* lines;
    const char* problem;
  };
  // The side, loadout and slot cases go one step past their ranges or out of order. The lone
  // default-loadout line is well formed and fails only because the other nine are missing. The
  // number 65536 does not fit in 16 bits, and inf is a number that must still be refused as a
  // stat.
  const Case cases[] = {
      {"default-loadout 2 0 1 2 3 none none", "expected default-loadout SIDE LOADOUT"},
      {"default-loadout 0 5 1 2 3 none none", "expected default-loadout SIDE LOADOUT"},
      {"default-loadout 0 0 1 2 3 none", "expected default-loadout SIDE LOADOUT"},
      {"default-loadout 0 0 1 2 3 none none\ndefault-loadout 0 0 1 2 3 none none",
       "a second default-loadout of the same side and loadout"},
      {"default-loadout 0 0 1 2 3 none none", "default loadouts for some sides and loadouts but not all ten"},
      {"slot-requirement 1 none", "slot requirements out of order"},
      {"slot-requirement 0 rank:2", "expected slot-requirement SLOT"},
      {"slot-requirement 0 level:x", "expected slot-requirement SLOT"},
      {"mp-item 1 0 none free none", "an mp-item before any category"},
      {"category 4\nmp-item 1 0 none -5 none", "expected mp-item ID KIND REQUIREMENT PRICE|free CONTENT|none"},
      {"category 4\nmp-item 1 0 none free 65536", "expected mp-item ID KIND REQUIREMENT PRICE|free CONTENT|none"},
      {"category 4\nmp-item 1 0 none free none\nmp-item 1 1 none free none", "a second item of the same id in the category"},
      {"category 4\ncategory 4", "a second category of the same number"},
      {"category 4\nupgrades 2", "upgrades before any mp-item"},
      {"category 4\nmp-item 1 0 none free none\nupgrades x", "expected item ids after upgrades"},
      {"category 4\nmp-item 1 0 none free none\nupgrades 9", "an upgrade that names no item of its category"},
      {"category 4\nstats 1 2 3 4 5 6 7", "stats before any mp-item"},
      {"category 4\nmp-item 1 0 none free none\nstats 1 2 3", "expected stats and seven values"},
      {"category 4\nmp-item 1 0 none free none\nstats 1 2 3 4 5 6 x", "expected a finite stat value, not x"},
      {"category 4\nmp-item 1 0 none free none\nstats 1 2 3 4 5 6 inf", "expected a finite stat value, not inf"},
      {"category 4\nmp-item 1 0 none free none\nstats 1 2 3 4 5 6 hidden:", "expected a finite stat value"},
      {"category 4\nmp-item 1 0 none free none\nstats 1 2 3 4 5 6 7 8", "more than seven stats"},
      {"loadout 1", "unknown multiplayer item statement loadout"},
  };
  for (const Case& c : cases) {
    // The two header lines make the text a valid item source up to the tested lines, so the error
    // has to come from them.
    const std::string text = std::string("id 11\nrecord mp-items\n") + c.lines + "\n";
    packer::ObjectContents object;
    std::string error;
    EXPECT_FALSE(packer::ParseObjectSource(text, "globalmultiplayerloadout.object.txt", &object, &error)) << c.lines;
    // The reason is searched for within the message, and both the source lines and the full
    // message are printed when it is not there.
    EXPECT_NE(error.find(c.problem), std::string::npos) << c.lines << ": " << error;
  }
}

}  // namespace
}  // namespace zyn::test
