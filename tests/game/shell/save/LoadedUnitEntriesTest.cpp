// A checkpoint keeps, for each loaded unit whose data flags ask for it, the unit's height above
// its origin and the positions of its placed models that have a model and an offset; the
// entries go through a game save's file whole.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/instance/units/UnitImfRecord.h"
#include "engine/world/units/UnitRelocation.h"
#include "game/shell/loop/GameSaveServices.h"
#include "game/shell/save/SaveBytes.h"
#include "game/shell/save/SaveRequests.h"
#include "game/shell/save/UnitSaveRecords.h"
#include "tests/game/shell/save/SaveTestSupport.h"
#include "tests/support/LightUnits.h"

namespace zyn {
namespace loaded_unit_entries_test {

constexpr int32_t kModelsUnitId = 51;   // data flag bit 1, an origin, models
constexpr int32_t kDefaultUnitId = 52;  // data flag bit 0, the default height
constexpr int32_t kPlainUnitId = 53;    // no data flag: no entry
constexpr float kOriginZ = 5.0f;
constexpr float kRelocatedHeight = 12.0f;  // 7 above the origin

struct ModelCase {
  uint32_t modelKey;
  float offset;
  float position[3];
  bool kept;
};
// The kept models are the first and the last, so their indices 0 and 4 differ from their places 0
// and 1 in the entry. The last offset is negative: what counts is that it is not zero, not its
// sign.
const ModelCase kModels[] = {
    {7, 1.5f, {1.0f, 2.0f, 3.0f}, true},
    {0, 1.5f, {4.0f, 5.0f, 6.0f}, false},            // no model
    {0xFFFFFFFFu, 2.0f, {7.0f, 8.0f, 9.0f}, false},  // no model either
    {9, 0.0f, {10.0f, 11.0f, 12.0f}, false},         // no offset of its own
    {11, -0.25f, {-13.0f, 14.0f, -15.0f}, true},
};
constexpr uint32_t kModelCount = sizeof(kModels) / sizeof(kModels[0]);

packer::UnitSource ModelsUnit() {
  packer::UnitSource source;
  source.unitId = kModelsUnitId;
  // Only the number of models is set here; the fixture's constructor fills in their keys, offsets
  // and positions once the unit is loaded.
  source.imfs.resize(kModelCount);
  source.portalOpenings = {{.corners = {{0, 1, 0}, {1, 1, 0}, {1, 1, 1}, {0, 1, 1}}, .portalId = 1}};
  return source;
}

packer::UnitSource UnitWithId(int32_t id) {
  packer::UnitSource source;
  source.unitId = id;
  return source;
}

float EntryFloat(const uint8_t* entry, uint32_t offset) {
  float value;
  std::memcpy(&value, entry + offset, sizeof(value));
  return value;
}

class LoadedUnitEntriesTest : public testing::Test {
 protected:
  // The units are declared further down but are already built when this body runs, so their data
  // can be edited in place.
  LoadedUnitEntriesTest() {
    UnitData& data = *models.Unit().unitData;
    data.settingsWord = 0x2;
    data.header->origin->z = kOriginZ;
    data.height = kRelocatedHeight;
    for (uint32_t i = 0; i < kModelCount; ++i) {
      UnitImfRecord& record = *data.contents->imfs[i];
      record.modelKey = kModels[i].modelKey;
      record.offset = kModels[i].offset;
      // The position goes into matrix elements 12 to 14, from which a checkpoint takes it.
      std::memcpy(&record.matrix[12], kModels[i].position, sizeof(kModels[i].position));
    }
    defaultHeight.Unit().unitData->settingsWord = 0x1;
    defaultHeight.Unit().unitData->height = -kUnitDefaultHeight;
    // A flag word that is not zero but has neither bit 0 nor bit 1, so an entry written for just
    // any flag would be noticed.
    plain.Unit().unitData->settingsWord = 0x4;
  }

  // Finds the entry by its type and the unit id stored in it; null when the unit has none.
  const uint8_t* SavedEntryOf(int32_t unitId) {
    return GetSavedRecord()->FindEntryByKey(kSaveEntryLoadedUnit, kLoadedUnitIdAt, static_cast<uint32_t>(unitId));
  }
  // Walks the whole record, since a lookup by id would not reveal a second entry for the same
  // unit.
  uint32_t SavedEntryCount() {
    uint32_t count = 0;
    SavedState& record = *GetSavedRecord();
    for (uint8_t* e = record.NextEntry(nullptr); e != nullptr; e = record.NextEntry(e))
      count += GetSaveEntryType(e) == kSaveEntryLoadedUnit ? 1 : 0;
    return count;
  }

  // The bytes the models unit's entry must hold.
  static std::vector<uint8_t> ExpectedModelsEntry() {
    std::vector<uint32_t> kept;
    for (uint32_t i = 0; i < kModelCount; ++i)
      if (kModels[i].kept) kept.push_back(i);
    // Sized for the head plus two models, as two of the five are kept.
    std::vector<uint8_t> bytes(kLoadedUnitHeadBytes + kept.size() * kLoadedUnitModelBytes);
    StoreSaveU32(bytes.data(), 0, MakeSaveEntryHeader(kSaveEntryLoadedUnit, static_cast<uint32_t>(bytes.size())));
    StoreSaveU32(bytes.data(), kLoadedUnitIdAt, kModelsUnitId);
    // 12 - 5 = 7, the height above the origin. The default height of the other unit is stored
    // without this subtraction.
    const float height = kRelocatedHeight - kOriginZ;
    std::memcpy(bytes.data() + kLoadedUnitHeightAt, &height, sizeof(height));
    StoreSaveU32(bytes.data(), kLoadedUnitCountAt, static_cast<uint32_t>(kept.size()));
    for (size_t k = 0; k < kept.size(); ++k) {
      uint8_t* out = bytes.data() + kLoadedUnitHeadBytes + k * kLoadedUnitModelBytes;
      std::memcpy(out, kModels[kept[k]].position, 3 * sizeof(float));
      // Each model's three floats are followed by its index in the unit, not its place among the
      // kept ones, so the second one here stores 4.
      StoreSaveU32(out, 12, kept[k]);
    }
    return bytes;
  }

  ::test::SaveFixture save;
  // Puts the game's own save services in the slot in place of the fixture's. It must stay declared
  // after the save fixture: members are destroyed in reverse order, so this replacement ends
  // before the fixture does.
  ScopedService<SaveServices> useGame{SaveServicesSlot(), GetGameSaveServices()};
  ::test::LoadedLightUnit models{0, ModelsUnit()};
  ::test::LoadedLightUnit defaultHeight{1, UnitWithId(kDefaultUnitId)};
  ::test::LoadedLightUnit plain{2, UnitWithId(kPlainUnitId)};
};

TEST_F(LoadedUnitEntriesTest, ACheckpointWritesTheEntriesOfTheUnitsThatAskForThem) {
  TakeCheckpoint(false);
  const uint8_t* entry = SavedEntryOf(kModelsUnitId);
  ASSERT_NE(entry, nullptr);
  const std::vector<uint8_t> expected = ExpectedModelsEntry();
  ASSERT_EQ(GetSaveEntryBytes(entry), expected.size());
  EXPECT_EQ(std::memcmp(entry, expected.data(), expected.size()), 0) << "header, id, height, the kept models";

  const uint8_t* sentinel = SavedEntryOf(kDefaultUnitId);
  ASSERT_NE(sentinel, nullptr);
  EXPECT_EQ(GetSaveEntryBytes(sentinel), kLoadedUnitHeadBytes);
  EXPECT_EQ(EntryFloat(sentinel, kLoadedUnitHeightAt), -kUnitDefaultHeight) << "the default height is kept as it is";
  EXPECT_EQ(LoadSaveU32(sentinel, kLoadedUnitCountAt), 0u) << "a unit without models has none to keep";

  EXPECT_EQ(SavedEntryOf(kPlainUnitId), nullptr) << "data flags without bit 0 or 1";
  EXPECT_EQ(SavedEntryCount(), 2u);
}

TEST_F(LoadedUnitEntriesTest, EachCheckpointReplacesTheEntriesWithTheUnitsLoadedNow) {
  TakeCheckpoint(true);
  TakeCheckpoint(true);
  EXPECT_EQ(SavedEntryCount(), 2u) << "one entry per unit however many checkpoints";

  // Model 0 is the first one kept, so its new x must turn up as the first float after the entry's
  // head.
  models.Unit().unitData->contents->imfs[0]->matrix[12] = 40.0f;  // the model has moved
  // The unit object still exists and keeps its data flag; the state alone must make the next
  // checkpoint leave it out.
  defaultHeight.Unit().state = StreamUnit::kUnloading;
  TakeCheckpoint(false);
  EXPECT_EQ(SavedEntryOf(kDefaultUnitId), nullptr) << "an unloaded unit's entry goes";
  const uint8_t* entry = SavedEntryOf(kModelsUnitId);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(EntryFloat(entry, kLoadedUnitHeadBytes), 40.0f);
}

TEST_F(LoadedUnitEntriesTest, AGameSaveCarriesTheEntriesThroughItsFile) {
  // The request does not write the file by itself: the pending save has to be processed and the
  // queue run before there is anything to load.
  RequestGameSave();
  ProcessPendingSaves();
  save.RunQueue();
  // Empties the saved state in memory, so an entry found after the load can only have come from
  // the file.
  ResetSavedState(false);
  ASSERT_EQ(SavedEntryOf(kModelsUnitId), nullptr);
  // Loads from the current profile's slot, and the queue has to run again before the result can be
  // checked.
  save.saveLoad.QueueGameLoad(GetGameSaveServices().GetCurrentProfileSlot());
  save.RunQueue();
  ASSERT_FALSE(save.saveLoad.HasGameLoadFailed());

  const uint8_t* entry = SavedEntryOf(kModelsUnitId);
  ASSERT_NE(entry, nullptr);
  const std::vector<uint8_t> expected = ExpectedModelsEntry();
  ASSERT_EQ(GetSaveEntryBytes(entry), expected.size());
  EXPECT_EQ(std::memcmp(entry, expected.data(), expected.size()), 0);
}

}  // namespace loaded_unit_entries_test
}  // namespace zyn
