/*
 * Checks what joins a unit to the scene and takes it out again: its lights, their blends and saved
 * state, its cell group, and the marks written into its description. RegisterUnitScene does the
 * joining and ReleaseUnitScene undoes it; most tests call the two as a pair and look at the unit's
 * own records or at fake scenes in between. The marks are also driven directly through
 * MarkUnitSceneDescription, with memory damaged on purpose, and the building of a light from a
 * descriptor is tested by itself. Fakes are installed through scoped services that end with the
 * test.
 */
#include "engine/world/units/UnitScene.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/instance/units/UnitDataCheck.h"
#include "engine/world/LeastWorldLayer.h"
#include "engine/instance/units/UnitLightEntry.h"
#include "engine/world/streaming/CellGroupUserData.h"
#include "engine/world/lights/LightDescriptors.h"
#include "engine/world/lights/LightState.h"
#include "engine/world/lights/LightSummary.h"
#include "engine/world/streaming/UnitCellGroupScene.h"
#include "engine/world/units/UnitSceneMarks.h"
#include "engine/world/lights/UnitLights.h"
#include "tests/support/LightFakes.h"
#include "tests/support/LightUnits.h"

namespace {

using zyn::LightRecord;
using zyn::UnitLightEntry;

constexpr int32_t kSceneUnitId = 30;

/// A save holding one record for unit 30.
class OneSavedState final : public zyn::SavedLightStates {
 public:
  bool Find(int32_t unitId, const uint8_t*& record, size_t& size) override {
    // An empty buffer counts as no save, so a test can register a unit first and fill in the
    // record afterwards.
    if (unitId != kSceneUnitId || bytes.empty()) return false;
    record = bytes.data();
    size = bytes.size();
    return true;
  }
  std::vector<uint8_t> bytes;
};

/// Logs what registration asks of the scene's cell groups; its one group is `group`.
class RecordingCellGroupScene final : public zyn::UnitCellGroupScene {
 public:
  void CellGroupsChanged() override { log.push_back("changed"); }
  void* CreateCellGroup(const zyn::UnitData& data, size_t) override {
    log.push_back("create");
    const zyn::UnitHeader* header = data.header.Get();
    // Sampled inside the call because the marks have to be in place by the time the group is made;
    // looking after registration could not tell. It stays -1 if no group is created or the unit
    // has no cells.
    if (header != nullptr && header->cellCount != 0) firstCellFlagsAtCreation = header->cells.Get()[0]->sceneFlags;
    return &group;
  }
  // The two texts tell this scene's own group from one that was made elsewhere and handed to the
  // unit.
  void ReleaseCellGroup(void* released) override { log.push_back(released == &group ? "release" : "release other"); }
  void SetUserData(void*, zyn::CellGroupUserData* data) override {
    userData = data;
    log.push_back("user data");
  }
  void SetOrigin(void*, const zyn::Vector3& origin) override {
    log.push_back("origin " + Text(origin.x) + " " + Text(origin.y) + " " + Text(origin.z));
  }
  void SetName(void*, const char* name) override { log.push_back(std::string("name ") + name); }
  void SetLightVectors(void*, const zyn::Vector4 (&vectors)[kLightVectorCount], float scale) override {
    log.push_back("vectors " + Text(vectors[0].x) + " " + Text(vectors[8].z) + " " + Text(vectors[8].w) + " scale " +
                  Text(scale));
  }

  // Tenths cut to a whole number, which keeps the log free of float formatting: 1.5 becomes "15"
  // and -2.0 becomes "-20".
  static std::string Text(float value) { return std::to_string(static_cast<int>(value * 10.0f)); }
  int group = 0;
  int firstCellFlagsAtCreation = -1;
  zyn::CellGroupUserData* userData = nullptr;
  std::vector<std::string> log;
};

// Two unit lights, of which the second belongs to a controller, and one descriptor whose own
// radius 7 competes with its type's 3. The descriptor gives no intensity of its own, so the type's
// 0.5 should come through.
packer::UnitSource SceneUnit() {
  packer::UnitSource source;
  source.unitId = kSceneUnitId;
  source.unitLights = {{}, {.flags = UnitLightEntry::kAddedByController, .controllerId = 1}};
  source.placedLights = {{.entryUnit = kSceneUnitId, .entryIndex = 0}, {.entryUnit = kSceneUnitId, .entryIndex = 1}};
  source.lightDescriptors = {{.name = "porch", .typeRadius = 3.0f, .typeIntensity = 0.5f, .hasRadius = true,
                              .radius = 7.0f, .modeBits = 0x13, .word = -2}};
  return source;
}

TEST(UnitSceneTest, RegistrationAddsBlendsDescriptorAndPlacedLightsAndTheSavedStateAndReleaseTakesThemBack) {
  ::test::LightStage stage;
  ::test::LoadedLightUnit unit(0, SceneUnit());
  OneSavedState save;
  zyn::ScopedService<zyn::SavedLightStates> useSave(zyn::SavedLightStatesSlot(), save);
  // Room for the header and exactly one entry, matching the count of 1 written into the header
  // next to the unit id.
  save.bytes.resize(zyn::kLightStateHeaderSize + sizeof(zyn::LightStateEntry));
  const uint32_t header[2] = {kSceneUnitId, 1};
  const zyn::LightStateEntry saved = {zyn::LightStateEntry::kPlacedLight, 0, 0, 0, 0.25f, 1.0f};
  std::memcpy(save.bytes.data() + zyn::kLightStateUnitOffset, header, sizeof header);
  std::memcpy(save.bytes.data() + zyn::kLightStateHeaderSize, &saved, sizeof saved);

  zyn::RegisterUnitScene(unit.Unit());
  ASSERT_NE(unit.Unit().cellGroupData, nullptr);
  EXPECT_FALSE(unit.Unit().cellGroupData->loaded);
  EXPECT_NE(zyn::FindUnitLightBlend({kSceneUnitId, 1}), nullptr);
  const zyn::LightDescriptor& descriptor = *unit.Unit().unitData->contents->lightDescriptors.Get()[0];
  // The descriptor's light takes slot 0 and the first placed light slot 1, so descriptors are
  // added before placed lights.
  ASSERT_EQ(descriptor.slot, 0);
  const LightRecord* built = stage.manager.GetLight(0);
  EXPECT_EQ(built->unit.Get(), &unit.Unit());
  EXPECT_EQ(descriptor.sceneLight.Get(), built->sceneLight.Get());
  EXPECT_EQ(unit.Light(0).slot, 1);
  EXPECT_EQ(unit.Light(0).unit.Get(), &unit.Unit());
  EXPECT_EQ(unit.Light(1).slot, -1) << "left to its controller";
  EXPECT_EQ(unit.Light(0).disabled, 1) << "the saved state";
  EXPECT_EQ(unit.Light(0).intensity, 0.25f);
  // One scene light for the descriptor and one for placed light 0. The controller's light has
  // none.
  EXPECT_EQ(stage.scene.lights.size(), 2u);

  zyn::RegisterUnitScene(unit.Unit());  // registered already
  // Still two: registering again must not add the lights a second time.
  ASSERT_EQ(stage.scene.lights.size(), 2u);
  zyn::OffsetUnitLights(unit.Unit(), {0, 0, 5, 0});
  EXPECT_EQ(stage.scene.lights[0]->moved.z, 5.0f);
  EXPECT_EQ(stage.scene.lights[1]->moved.z, 5.0f);
  // The blends count both unit light entries, including the controller's, while the registered
  // lights leave that one out. The two totals of 2 therefore count different things.
  EXPECT_EQ(zyn::LightSummaryText(), "Lights: 2 registered (2 with scene lights), 0 dynamic, 2 unit light blends");
  zyn::MarkUnitSceneLoaded(unit.Unit());
  EXPECT_TRUE(unit.Unit().cellGroupData->loaded);

  zyn::ReleaseUnitScene(unit.Unit());
  EXPECT_EQ(unit.Unit().cellGroupData, nullptr);
  // Both the descriptor and the placed light live in the unit's data, which outlasts the
  // registration. Their slots go back to -1 so that neither points at a slot some other light may
  // take.
  EXPECT_EQ(descriptor.slot, -1);
  EXPECT_EQ(unit.Light(0).slot, -1);
  EXPECT_EQ(stage.manager.GetLight(0), nullptr);
  EXPECT_EQ(stage.manager.GetLight(1), nullptr);
  EXPECT_TRUE(stage.scene.lights.empty());
  EXPECT_EQ(zyn::FindUnitLightBlend({kSceneUnitId, 0}), nullptr);
}

TEST(UnitSceneTest, ARestoreGivesAUnitThatStayedLoadedItsSavedLightStateAgain) {
  ::test::LightStage stage;
  ::test::LoadedLightUnit unit(0, SceneUnit());
  OneSavedState save;
  zyn::ScopedService<zyn::SavedLightStates> useSave(zyn::SavedLightStatesSlot(), save);
  // The save is still empty here, so light 0 starts enabled and the later change can only come
  // from the restore.
  zyn::RegisterUnitScene(unit.Unit());
  ASSERT_EQ(unit.Light(0).disabled, 0);
  // The checkpoint the restore goes back to holds light 0 off at a quarter.
  save.bytes.resize(zyn::kLightStateHeaderSize + sizeof(zyn::LightStateEntry));
  const uint32_t header[2] = {kSceneUnitId, 1};
  const zyn::LightStateEntry saved = {zyn::LightStateEntry::kPlacedLight, 0, 0, 0, 0.25f, 1.0f};
  std::memcpy(save.bytes.data() + zyn::kLightStateUnitOffset, header, sizeof header);
  std::memcpy(save.bytes.data() + zyn::kLightStateHeaderSize, &saved, sizeof saved);
  zyn::LeastWorldLayer world;
  // Hands over the raw record without registering the unit again; the light it already has is
  // updated in place.
  world.ApplyUnitObjectRecords(unit.Unit(), save.bytes.data());
  EXPECT_EQ(unit.Light(0).disabled, 1);
  EXPECT_EQ(unit.Light(0).intensity, 0.25f);
  zyn::ReleaseUnitScene(unit.Unit());
}

TEST(UnitSceneTest, RegistrationMakesTheCellGroupWithItsRecordOffsetNameAndLightVectorsAndReleaseGivesItBack) {
  ::test::LightStage stage;
  packer::UnitSource source = SceneUnit();
  source.environment.lightVectors[0][0] = 1.5f;
  source.environment.lightVectors[8][2] = -2.0f;
  source.environment.lightVectorScale = 0.5f;
  ::test::LoadedLightUnit unit(0, source);
  auto origin = std::make_unique<zyn::StoredVector>(zyn::StoredVector{100.0f, -20.0f, 5.0f, 0.0f});  // a low block
  unit.Unit().unitData->header->origin = origin.get();
  std::strcpy(unit.Unit().name, "quarry");
  RecordingCellGroupScene scene;
  zyn::ScopedService<zyn::UnitCellGroupScene> useScene(zyn::UnitCellGroupSceneSlot(), scene);

  zyn::RegisterUnitScene(unit.Unit());
  EXPECT_EQ(unit.Unit().cellGroup, &scene.group);
  EXPECT_EQ(scene.userData, unit.Unit().cellGroupData);
  // The log holds tenths, and the group gets the negated origin: (100, -20, 5) appears as -1000
  // 200 -50. The user data is attached before the origin, name and vectors are set.
  const std::vector<std::string> made = {"changed",    "create",      "user data", "origin -1000 200 -50",
                                         "name quarry", "vectors 15 -20 0 scale 5"};
  EXPECT_EQ(scene.log, made);
  zyn::ReleaseUnitScene(unit.Unit());
  EXPECT_EQ(scene.log.back(), "release");
  EXPECT_EQ(unit.Unit().cellGroup, nullptr);
  // The origin block is declared after the unit and so is freed first; the header must not keep
  // pointing at it. The null origin also gives the second half its zero offset.
  unit.Unit().unitData->header->origin = nullptr;

  // A group the scene set-up made already is kept and given the same settings.
  scene.log.clear();
  int madeBySetUp = 0;
  unit.Unit().cellGroup = &madeBySetUp;
  zyn::RegisterUnitScene(unit.Unit());
  EXPECT_EQ(unit.Unit().cellGroup, &madeBySetUp);
  // Five entries instead of six: there is no "create", and "user data" moves up to index 1.
  ASSERT_EQ(scene.log.size(), 5u);
  EXPECT_EQ(scene.log[1], "user data");
  EXPECT_EQ(scene.log[2], "origin 0 0 0");
  zyn::ReleaseUnitScene(unit.Unit());
  // Release gives back whatever group the unit holds, even one that registration did not make.
  EXPECT_EQ(scene.log.back(), "release other");
}

// Covers both kinds of mark. The first cell is linked with the exterior only if settings flag 0x2
// is set and the header's first word is 0; flag 0x1 makes no difference. The entry marks do not
// depend on either, so they are expected alike in all four cases.
TEST(UnitSceneTest, TheDescriptionIsMarkedBeforeTheSceneMakesTheGroup) {
  constexpr uint32_t kOpenToExterior = 0x2;
  struct Case {
    uint32_t settingsFlags;
    uint16_t firstWord;
    int firstCellFlags;
  };
  const Case cases[] = {
      {kOpenToExterior, 0, zyn::UnitCell::kLinkedWithExterior},
      {kOpenToExterior | 0x1, 0, zyn::UnitCell::kLinkedWithExterior},
      {kOpenToExterior, 1, 0},  // the first word keeps it apart
      {0x1, 0, 0},
  };
  for (const Case& c : cases) {
    ::test::LightStage stage;
    packer::UnitSource source;
    source.unitId = kSceneUnitId;
    source.settingsFlags = c.settingsFlags;
    source.headerFirstWord = c.firstWord;
    source.cellCount = 2;
    // Entries of cell 1: marked by the record's flag 0x4 or its byte +12 bit 0, not by other
    // bits; the second list is marked by the flag only. Marks add to what the entry holds.
    source.cellEntries = {{}, {{.recordFlags = 0x4}, {.cellBits = 0x1}, {.recordFlags = 0x3, .cellBits = 0x2, .entryFlags = 0x6}}};
    // 0xFB is all the low eight bits except 0x4, so the third entry shows that no other flag there
    // causes a mark.
    source.secondEntries = {{.recordFlags = 0x4, .entryFlags = 0x6}, {.cellBits = 0x1}, {.recordFlags = 0xFB}};
    ::test::LoadedLightUnit unit(0, source);
    RecordingCellGroupScene scene;
    zyn::ScopedService<zyn::UnitCellGroupScene> useScene(zyn::UnitCellGroupSceneSlot(), scene);

    zyn::RegisterUnitScene(unit.Unit());
    const zyn::UnitHeader& header = *unit.Unit().unitData->header;
    EXPECT_EQ(scene.firstCellFlagsAtCreation, c.firstCellFlags) << c.settingsFlags << " " << c.firstWord;
    EXPECT_EQ(header.cells.Get()[1]->sceneFlags, 0) << "only the first cell joins the exterior";
    const zyn::SceneCellEntry* cellEntries = header.cells.Get()[1]->entries.Get();
    EXPECT_EQ(cellEntries[0].flags, zyn::SceneCellEntry::kMarked);
    EXPECT_EQ(cellEntries[1].flags, zyn::SceneCellEntry::kMarked);
    EXPECT_EQ(cellEntries[2].flags, 0x6u);
    const zyn::SceneCellEntry* second = header.secondEntries.Get();
    // The mark is OR-ed in: 0x6 becomes 0x7 and the bits already present survive.
    EXPECT_EQ(second[0].flags, 0x7u);
    EXPECT_EQ(second[1].flags, 0u) << "byte +12 marks cell entries only";
    EXPECT_EQ(second[2].flags, 0u);
    zyn::ReleaseUnitScene(unit.Unit());
  }
}

// Entries and cell pointers may overlap in a unit that passes the check, so a mark can change a
// pointer that is still to be followed. The marking pass must read all cells before it writes any
// mark.
TEST(UnitSceneTest, AnEntryLaidOverACellPointerIsMarkedOnlyAfterEveryCellWasRead) {
  packer::UnitSource source;
  source.unitId = kSceneUnitId;
  source.cellCount = 2;
  source.cellEntries = {{}, {{.recordFlags = 0x4}}};
  ::test::LoadedLightUnit unit(0, source);
  zyn::UnitHeader& header = *unit.Unit().unitData->header;
  zyn::Ptr32<zyn::UnitCell>* cells = header.cells.Get();
  zyn::SceneCellEntry* cellOneEntry = cells[1]->entries.Get();
  // Kept as a number so the altered pointer can be compared and later put back without being
  // followed.
  const auto cellOne = reinterpret_cast<uintptr_t>(cells[1].Get());
  // Cell 0 gets one entry whose record is cell 0 itself (its first word asks for the mark)
  // and whose flag word is the pointer to cell 1.
  const uint32_t marksEntries = zyn::SceneObjectRecord::kMarkedEntries;
  // The record's flag word is the first word of the cell, which is also position.x. Copying the
  // bytes stores the bit pattern; assigning would convert the number to a float.
  std::memcpy(&cells[0]->position.x, &marksEntries, sizeof marksEntries);
  // Starting 4 bytes before cells[1] puts the entry's record pointer on cells[0] and its flag word
  // on cells[1]. Setting the mark bit therefore changes the pointer to cell 1.
  cells[0]->entries = reinterpret_cast<zyn::SceneCellEntry*>(reinterpret_cast<uint8_t*>(&cells[1]) - 4);
  cells[0]->entryCount = 1;
  const zyn::SectionSpan section{reinterpret_cast<uint8_t*>(unit.Unit().unitData), unit.Unit().unitDataSize};
  char reason[160] = {};
  // The check accepts the overlap, so the marking code cannot count on it to keep such units out.
  ASSERT_TRUE(zyn::CheckUnitData(unit.Unit().unitData, section, reason, sizeof reason)) << reason;

  zyn::MarkUnitSceneDescription(*unit.Unit().unitData, section);
  EXPECT_EQ(cellOneEntry->flags, zyn::SceneCellEntry::kMarked) << "cell 1 was read before the mark landed on its pointer";
  EXPECT_EQ(reinterpret_cast<uintptr_t>(cells[1].Get()), cellOne | zyn::SceneCellEntry::kMarked);
  // Takes the mark bit off the pointer again, so whatever reads the unit afterwards finds cell 1
  // at its true address.
  cells[1] = reinterpret_cast<zyn::UnitCell*>(cellOne);
}

TEST(UnitSceneTest, WhatNoLongerFitsTheSectionWhenTheMarksReadItIsLeftUnmarked) {
  packer::UnitSource source;
  source.unitId = kSceneUnitId;
  source.settingsFlags = 0x2;
  source.cellCount = 3;
  source.cellEntries = {{{.recordFlags = 0x4}}, {{.recordFlags = 0x4}}, {{.recordFlags = 0x4}}};
  source.secondEntries = {{.recordFlags = 0x4}};
  ::test::LoadedLightUnit unit(0, source);
  zyn::UnitData& data = *unit.Unit().unitData;
  const zyn::SectionSpan section{reinterpret_cast<uint8_t*>(&data), unit.Unit().unitDataSize};
  zyn::Ptr32<zyn::UnitCell>* cells = data.header->cells.Get();
  zyn::UnitCell* cellZero = cells[0];
  zyn::SceneCellEntry* entries[3] = {cells[0]->entries.Get(), cells[1]->entries.Get(), cells[2]->entries.Get()};
  // Words written over the checked unit since: cell 0's pointer leads past the section's end,
  // cell 1's count runs past it; cell 2 and the second list still fit.
  cells[0] = reinterpret_cast<zyn::UnitCell*>(reinterpret_cast<uint8_t*>(&data) + section.size);
  // An entry holds at least a pointer and a flag word, 8 bytes, so this count would need 2 GiB or
  // more.
  cells[1]->entryCount = 1u << 28;

  zyn::MarkUnitSceneDescription(data, section);
  // Each cell is judged by itself: the two that do not fit are skipped, while cell 2 and the
  // second list are still marked.
  EXPECT_EQ(entries[0]->flags, 0u);
  EXPECT_EQ(entries[1]->flags, 0u);
  EXPECT_EQ(entries[2]->flags, zyn::SceneCellEntry::kMarked);
  EXPECT_EQ(data.header->secondEntries.Get()[0].flags, zyn::SceneCellEntry::kMarked);
  EXPECT_EQ(cellZero->sceneFlags, 0) << "the first cell was not where its pointer led";

  cells[0] = cellZero;
  cells[1]->entryCount = 1;
  // A size of 0 leaves no room for even the root record, so entry 0 stays unmarked although its
  // pointer has been repaired.
  zyn::MarkUnitSceneDescription(data, {section.begin, 0});  // no section: nothing is read
  EXPECT_EQ(entries[0]->flags, 0u);
  // The same call with the real span now marks what was skipped before, which shows that the
  // earlier result came from the damage alone.
  zyn::MarkUnitSceneDescription(data, section);
  EXPECT_EQ(entries[0]->flags, zyn::SceneCellEntry::kMarked);
  EXPECT_EQ(cellZero->sceneFlags, zyn::UnitCell::kLinkedWithExterior);
}

TEST(UnitSceneTest, AUnitWithAParentMarksNothing) {
  ::test::LightStage stage;
  packer::UnitSource source;
  source.unitId = kSceneUnitId;
  // Settings flag, cell and record flag would all earn marks in a unit without a parent, so the
  // parent is the only thing that can hold them back.
  source.settingsFlags = 0x2;
  source.cellCount = 1;
  source.cellEntries = {{{.recordFlags = 0x4}}};
  ::test::LoadedLightUnit unit(0, source);
  packer::UnitSource parentSource;
  parentSource.unitId = 31;
  ::test::LoadedLightUnit parent(1, parentSource);
  unit.Unit().parent = &parent.Unit();

  zyn::RegisterUnitScene(unit.Unit());
  const zyn::UnitCell& cell = *unit.Unit().unitData->header->cells.Get()[0];
  EXPECT_EQ(cell.sceneFlags, 0);
  EXPECT_EQ(cell.entries.Get()[0].flags, 0u);
  zyn::ReleaseUnitScene(unit.Unit());
  // The parent is declared later and destroyed first, so the pointer is cleared while it is still
  // valid.
  unit.Unit().parent = nullptr;
}

TEST(UnitSceneTest, ADescriptorsOwnValuesWinOverItsTypesAndItsFlagBytesBecomeBits) {
  ::test::LightStage stage;
  ::test::LoadedLightUnit unit(0, SceneUnit());
  zyn::LightDescriptor& descriptor = *unit.Unit().unitData->contents->lightDescriptors.Get()[0];
  // Bytes 0 and 7 become bits 0 and 7 of one flag byte: 0x01 | 0x80 = 0x81.
  descriptor.renderBitsA[0] = 1;
  descriptor.renderBitsA[7] = 1;
  // Both placement choices are set at once to show which wins; the result is the own-cell mode.
  descriptor.placementOwnCell = 1;
  descriptor.placementWithWords = 1;
  descriptor.hasColour = 1;
  descriptor.colour[1] = 9;
  LightRecord record;
  zyn::BuildLightFromDescriptor(record, descriptor);
  // The descriptor's 7 beats the type's 3, whereas intensity has no value of its own and falls
  // back to the type's 0.5.
  EXPECT_EQ(record.radius, 7.0f);
  EXPECT_EQ(record.intensity, 0.5f);
  EXPECT_EQ(record.savedIntensity, 0.5f);
  EXPECT_EQ(record.colour[0], 0) << "the descriptor's colour, all three bytes";
  EXPECT_EQ(record.colour[1], 9);
  EXPECT_EQ(record.falloff[1], 254);
  EXPECT_EQ(record.modeFlags, 0x13);
  // The packed word -2 kept as 16 unsigned bits: 65536 - 2 = 0xFFFE.
  EXPECT_EQ(record.descriptorWord, 0xFFFE);
  EXPECT_EQ(record.renderFlags[0], 0x81);
  EXPECT_EQ(record.placementMode, LightRecord::kPlacementOwnCell);
  EXPECT_EQ(record.rangeScale, 1.0f);
  EXPECT_STREQ(record.name.Get(), "porch");

  descriptor.type = nullptr;  // no type data: the descriptor alone
  descriptor.word = nullptr;
  // Reuses the filled record on purpose. The word and intensity must drop from 0xFFFE and 0.5 to
  // 0, so building overwrites old values even when their sources are null.
  zyn::BuildLightFromDescriptor(record, descriptor);
  EXPECT_EQ(record.descriptorWord, 0);
  EXPECT_EQ(record.intensity, 0.0f);
}

}  // namespace
