// Instance records in the saved state: written from the instance's facts and state, read
// back and restored into a newly born instance; a state that does not fit is left out.

#include "game/shell/objectmodel/InstanceSaveRecords.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/InstanceStateParts.h"
#include "engine/instance/lifecycle/IntroIds.h"
#include "engine/instance/objects/ObjectFamilyHandlers.h"
#include "engine/instance/streaming/StateStreams.h"
#include "engine/instance/units/IntroRecord.h"
#include "game/shell/save/SaveSystem.h"
#include "game/shell/save/SavedState.h"
#include "engine/core/statics/Service.h"
#include "engine/spline/SplineComponent.h"
#include "engine/spline/SplineMotion.h"
#include "tests/game/shell/save/SaveTestSupport.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn {
namespace {

uint32_t g_extraBytes = 0;
void SaveExtra(Instance&, StateWriter& w) {
  for (uint32_t i = 0; i < g_extraBytes; ++i) w.WriteU8(static_cast<uint8_t>(i));
}
void LoadExtra(Instance&, StateReader&) {}

class SaveSystemIntros final : public SavedIntroState {
 public:
  bool FindInstanceState(uint32_t id, SavedInstanceRecord& out) override { return ReadSavedInstanceRecord(id, out); }
  bool HasSavedInstanceRecord(uint32_t) override { return false; }
  bool IsIntroDead(uint32_t) override { return false; }
};

class InstanceSaveRecordsTest : public testing::Test {
 protected:
  void SetUp() override {
    SetGameExtendedStateCallbacks(&SaveExtra, &LoadExtra);
    object_.flagWord = kSavedObject;
  }
  // The object header's second-word bit that has its instances saved.
  static constexpr uint32_t kSavedObject = 0x10;
  void TearDown() override {
    SetGameExtendedStateCallbacks(nullptr, nullptr);
    g_extraBytes = 0;
  }

  Instance& SavedWhole(uint32_t id, uint32_t stateFlags) {
    Instance& instance = world_.Add(id);
    instance.objectData = &object_;
    GetObjectComponent(&instance)->stateFlags = ObjectComponent::kSavesToPool | stateFlags;
    return instance;
  }

  ::test::SaveFixture save_;
  ::test::InstanceWorld world_;
  ObjectData object_;
};

TEST_F(InstanceSaveRecordsTest, AStateRecordIsWrittenAndRestoredIntoTheNextBirth) {
  Instance& before = SavedWhole(77, ObjectComponent::kHeld | 0x20000);
  before.flags = Instance::kIntroFlagged;
  ASSERT_TRUE(WriteSavedInstance(before));
  SavedInstanceRecord record;
  ASSERT_TRUE(ReadSavedInstanceRecord(77, record));
  EXPECT_EQ(record.savedBytes, 0u);
  EXPECT_GT(record.stateBytes, 0u);
  EXPECT_FALSE(ReadSavedInstanceRecord(78, record));

  SaveSystemIntros saved;  // the save system answers the restore, as the game's start-up installs it
  ScopedService<SavedIntroState> use(SavedIntroStateSlot(), saved);
  Instance& after = world_.Add(77);
  RestoreSavedState(after);
  EXPECT_EQ(GetObjectComponent(&after)->stateFlags,
            ObjectComponent::kSavesToPool | ObjectComponent::kHeld | 0x20000u);
  EXPECT_EQ(after.flags, Instance::kIntroFlagged);
}

TEST_F(InstanceSaveRecordsTest, AStateThatDoesNotFitIsLeftOutWhole) {
  g_extraBytes = kInstanceStateRecordBytes;  // the extra state alone fills the record
  Instance& big = SavedWhole(90, 0);
  EXPECT_FALSE(WriteSavedInstance(big));
  SavedInstanceRecord record;
  EXPECT_FALSE(ReadSavedInstanceRecord(90, record)) << "no record at all rather than a cut one";
  g_extraBytes = 16;
  EXPECT_TRUE(WriteSavedInstance(big));
  EXPECT_TRUE(ReadSavedInstanceRecord(90, record));
}

// A family's private save data: the answer to query 23, {length, pointer to the bytes}.
struct FamilySaveData {
  uint32_t length;
  const uint8_t* bytes;
};
const uint8_t kFamilyBytes[] = {9, 8, 7, 6, 5};
FamilySaveData g_familyData{sizeof(kFamilyBytes), kFamilyBytes};
uintptr_t AnswerSaveData(Instance*, uint32_t queryId) {
  return queryId == 23 ? reinterpret_cast<uintptr_t>(&g_familyData) : 0;
}

TEST_F(InstanceSaveRecordsTest, AFamilysSaveDataIsKeptBesideTheStateAndAnEmptyAnswerAddsNothing) {
  Instance& holder = SavedWhole(61, 0);
  GetObjectComponent(&holder)->handlers.query = &AnswerSaveData;
  ASSERT_TRUE(WriteSavedInstance(holder));
  SavedInstanceRecord record;
  ASSERT_TRUE(ReadSavedInstanceRecord(61, record));
  ASSERT_EQ(record.savedBytes, sizeof(kFamilyBytes));
  EXPECT_EQ(std::vector<uint8_t>(record.savedData, record.savedData + record.savedBytes),
            std::vector<uint8_t>(std::begin(kFamilyBytes), std::end(kFamilyBytes)));
  EXPECT_GT(record.stateBytes, 0u);

  g_familyData = {0, kFamilyBytes};
  Instance& quiet = SavedWhole(62, 0);
  GetObjectComponent(&quiet)->handlers.query = &AnswerSaveData;
  ASSERT_TRUE(WriteSavedInstance(quiet));
  ASSERT_TRUE(ReadSavedInstanceRecord(62, record));
  EXPECT_EQ(record.savedBytes, 0u);
  g_familyData = {sizeof(kFamilyBytes), kFamilyBytes};
}

// A composite (family 2 or 3 of its tagged object record) is saved though its object asks
// for nothing; another tagged family is not.
TEST_F(InstanceSaveRecordsTest, ACompositeIsSavedByItsFamilyAlone) {
  struct Case {
    uint16_t family;
    bool saved;
  };
  for (const Case c : {Case{2, true}, Case{3, true}, Case{34, false}}) {
    SCOPED_TRACE(c.family);
    const ObjectFamilyTag tag{0, c.family, ObjectFamilyTag::kTag};
    const uint32_t id = 200 + c.family;
    Instance& composite = SavedWhole(id, 0);
    object_.flagWord = 0;
    composite.objectRecord = &tag;
    ASSERT_TRUE(WriteSavedInstance(composite));
    SavedInstanceRecord record;
    EXPECT_EQ(ReadSavedInstanceRecord(id, record), c.saved);
    composite.objectRecord = nullptr;
    object_.flagWord = kSavedObject;
  }
}

// An instance born from its unit's record is placed while it stays in that unit (a placed
// record, with its position only when it moved off the placement), moved once it is in
// another unit.
TEST_F(InstanceSaveRecordsTest, AnInstanceBornFromItsUnitsRecordIsSavedAsPlacedUntilItLeavesTheUnit) {
  IntroRecord placement{};
  placement.position[0] = 4.0f;
  struct Case {
    const char* what;
    uint16_t currentUnit;
    float x;
    uint32_t type;
  };
  const Case cases[] = {
      {"at its placement", 7, 4.0f, kSaveEntryPlacedInstance},
      {"moved in its unit", 7, 9.0f, kSaveEntryPlacedInstance},
      {"in another unit", 8, 9.0f, kSaveEntryMovedInstance},
  };
  uint32_t id = 300;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Instance& crate = world_.Add(++id);
    crate.objectData = &object_;
    crate.position.x = c.x;
    CreateIntroComponent(crate)->placementRecord = &placement;
    StreamComponent* stream = CreateStreamComponent(crate);
    stream->placementUnitId = 7;
    stream->currentUnitId = c.currentUnit;
    ASSERT_TRUE(WriteSavedInstance(crate));
    const uint8_t* entry = FindInstanceRecord(id);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(GetSaveEntryType(entry), c.type);
  }
  // A placed record keeps the position only when it moved: 12 bytes more than the one at rest.
  EXPECT_GT(GetSaveEntryBytes(FindInstanceRecord(302)), GetSaveEntryBytes(FindInstanceRecord(301)));
}

TEST_F(InstanceSaveRecordsTest, InstancesWithoutObjectDataAreNotSaved) {
  Instance& bare = world_.Add(5);
  EXPECT_TRUE(WriteSavedInstance(bare));
  SavedInstanceRecord record;
  EXPECT_FALSE(ReadSavedInstanceRecord(5, record));
}

}  // namespace
}  // namespace zyn

namespace zyn {
namespace {

TEST(InstanceSplineRecordsTest, ARidersPlayStateIsSavedAsItsSplineRecordAndFoundByItsBirth) {
  ::test::SaveFixture save;
  ::test::InstanceWorld world;
  ObjectData plain;  // nothing else has it saved: a rider on a path gets the spline record
  Instance& rider = world.Add(61);
  rider.objectData = &plain;
  SplineMotion motion = {};
  SplineComponent spline(rider, &motion);
  spline.flags = SplineComponent::kLoopForever;
  spline.state |= SplineComponent::kReverseState | SplineComponent::kPlayingState;
  spline.clipStart = 4;
  spline.clipEnd = -1;
  rider.spline = &spline;
  ASSERT_TRUE(WriteSavedInstance(rider));
  rider.spline = nullptr;

  SplineSavedPlay play = {};
  ASSERT_TRUE(ReadSavedSplinePlay(61, play));
  EXPECT_EQ(play.flags, SplineComponent::kLoopForever | SplineComponent::kReverse | SplineComponent::kPlaying)
      << "the direction and playing states travel in the flags";
  EXPECT_EQ(play.frame, 0);
  EXPECT_EQ(play.clipStart, 4);
  EXPECT_EQ(play.clipEnd, -1);
  EXPECT_FALSE(ReadSavedSplinePlay(62, play));

  ScopedService<SplineComponentParts> restore(SplineComponentPartsSlot(), SplineComponentPartsSlot().Get());
  InstallGameSplineComponentParts();  // as the instance system's start-up does; `restore` puts the least back
  SplineSavedPlay found = {};
  EXPECT_TRUE(SplineComponentPartsSlot().Get().FindSavedPlay(rider, found));
  EXPECT_EQ(found.clipStart, 4);
  Instance& stranger = world.Add(63);
  EXPECT_FALSE(SplineComponentPartsSlot().Get().FindSavedPlay(stranger, found));
}

TEST(InstanceSplineRecordsTest, ARiderWithoutAPathWritesNoSplineRecord) {
  ::test::SaveFixture save;
  ::test::InstanceWorld world;
  ObjectData plain;
  Instance& rider = world.Add(64);
  rider.objectData = &plain;
  SplineComponent spline(rider, nullptr);  // no path: never saved as a rider
  rider.spline = &spline;
  ASSERT_TRUE(WriteSavedInstance(rider));
  rider.spline = nullptr;
  SplineSavedPlay play = {};
  EXPECT_FALSE(ReadSavedSplinePlay(64, play));
}

}  // namespace
}  // namespace zyn
