// A checkpoint keeps the world: instances played for a while are written by the game's
// save services, a restore puts the checkpoint back, and a fresh world reads each instance
// back from the records the births are given, with the same saved state.

#include "game/shell/objectmodel/GameSavedBirthRecords.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/lifecycle/SavedBirthRecord.h"
#include "engine/instance/streaming/StateStreams.h"
#include "game/shell/loop/GameSaveServices.h"
#include "game/shell/objectmodel/InstanceSaveRecords.h"
#include "game/shell/save/SaveServices.h"
#include "game/shell/save/SaveSystem.h"
#include "tests/game/shell/save/SaveTestSupport.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn {
namespace {

// The object header's second-word bit that has an object's instances saved unless removed.
constexpr uint32_t kSavedUnlessRemoved = 0x10;

// How each instance stood when the checkpoint was taken.
struct Played {
  uint32_t id;
  uint16_t flags;
  uint32_t stateFlags;
  Vector3 position;
};

constexpr Played kPlayed[] = {
    {301, 0, 0, {1.0f, 2.0f, 0.5f, 0}},
    {302, Instance::kIntroFlagged, ObjectComponent::kHeld, {-4.0f, 0.25f, 3.0f, 0}},
    {303, 0, 0x20000, {7.5f, -1.0f, 12.0f, 0}},
    {304, Instance::kIntroFlagged, ObjectComponent::kHeld | 0x20000, {0.0f, 0.0f, -2.0f, 0}},
};

std::vector<uint8_t> SavedStateOf(Instance& instance) {
  uint8_t bytes[kInstanceStateRecordBytes];
  StateWriter writer(bytes, sizeof(bytes));
  EXPECT_TRUE(instance.SaveState(writer));
  return std::vector<uint8_t>(bytes, bytes + writer.Length());
}

void CountVisit(const uint8_t*, uint32_t, void* context) { ++*static_cast<int*>(context); }

class GameSavedBirthRecordsTest : public testing::Test {
 protected:
  void SetUp() override {
    InstallGameSaveServices();  // the game's own, as start-up installs them; the scopes put the fakes back
    InstallGameSavedBirthRecords();
    object_.flagWord = kSavedUnlessRemoved;
  }

  ::test::SaveFixture save_;
  ScopedService<SaveServices> keepServices_{SaveServicesSlot(), SaveServicesSlot().Get()};
  ScopedService<SavedBirthRecordStore> keepStore_{SavedBirthRecordStoreSlot(), SavedBirthRecordStoreSlot().Get()};
  ObjectData object_;
};

TEST_F(GameSavedBirthRecordsTest, AFreshWorldGetsBackTheSavedStateOfEveryInstanceOfACheckpoint) {
  std::map<uint32_t, std::vector<uint8_t>> before;
  {
    ::test::InstanceWorld played;
    for (const Played& p : kPlayed) {
      Instance& instance = played.Add(p.id);
      instance.objectData = &object_;
      instance.flags = p.flags;
      instance.position = p.position;
      GetObjectComponent(&instance)->stateFlags = p.stateFlags;
      before[p.id] = SavedStateOf(instance);
    }
    TakeCheckpoint(false);
    // Play goes on after the checkpoint: nothing of it is in the save.
    GetObjectComponent(FindInstanceByIntroID(301))->stateFlags = ObjectComponent::kHeld;
  }
  ASSERT_TRUE(RestoreSavedState(false, false));

  ::test::InstanceWorld fresh;
  int visited = 0;
  SavedBirthRecordStoreSlot().Get().VisitUnitRecords(0, &CountVisit, &visited);
  EXPECT_EQ(visited, static_cast<int>(std::size(kPlayed))) << "every instance comes back with its unit";
  for (const Played& p : kPlayed) {
    SCOPED_TRACE(p.id);
    SavedBirthRecord saved;
    ASSERT_TRUE(FindSavedBirthRecord(p.id, saved));
    EXPECT_EQ(saved.kind, kSavedSpawnedInstance);
    EXPECT_EQ(saved.position.x, p.position.x);
    EXPECT_EQ(saved.position.y, p.position.y);
    EXPECT_EQ(saved.position.z, p.position.z);
    Instance& reborn = fresh.Add(p.id);
    reborn.objectData = &object_;
    StateReader reader(saved.state, saved.stateBytes);
    reborn.LoadState(reader);
    EXPECT_EQ(SavedStateOf(reborn), before[p.id]);
    EXPECT_EQ(reborn.flags, p.flags);
    EXPECT_EQ(GetObjectComponent(&reborn)->stateFlags, p.stateFlags);
  }
}

TEST_F(GameSavedBirthRecordsTest, ARebornInstanceLeavesItsRecordAndOtherUnitsSeeNone) {
  {
    ::test::InstanceWorld played;
    for (const Played& p : kPlayed) played.Add(p.id).objectData = &object_;
    TakeCheckpoint(false);
  }
  ASSERT_TRUE(RestoreSavedState(false, false));
  SavedBirthRecordStore& store = SavedBirthRecordStoreSlot().Get();
  int visited = 0;
  store.VisitUnitRecords(9, &CountVisit, &visited);
  EXPECT_EQ(visited, 0);

  store.RemoveInstanceRecords(302);
  SavedBirthRecord saved;
  EXPECT_FALSE(FindSavedBirthRecord(302, saved));
  EXPECT_TRUE(FindSavedBirthRecord(301, saved));
  store.VisitUnitRecords(0, &CountVisit, &visited);
  EXPECT_EQ(visited, static_cast<int>(std::size(kPlayed)) - 1);
  uint32_t bytes = 0;
  EXPECT_EQ(store.FindRecord(999, bytes), nullptr);
  EXPECT_EQ(bytes, 0u);
}

}  // namespace
}  // namespace zyn
