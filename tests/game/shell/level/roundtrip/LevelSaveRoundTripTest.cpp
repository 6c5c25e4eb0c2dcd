// A checkpoint holds the whole level: the game starts headless on the packed sample data as
// the main job does, plays its benchmark level for a few seconds of fixed-step game time,
// takes a checkpoint and rebuilds the world from it.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/streaming/StateStreams.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "game/shell/level/LevelChange.h"
#include "game/shell/loop/GameStart.h"
#include "game/shell/objectmodel/InstanceSaveRecords.h"
#include "game/shell/save/CheckpointSummary.h"
#include "game/shell/save/SaveSystem.h"
#include "tests/support/HeadlessGame.h"

namespace zyn {
namespace round_trip {

// Frames of fixed-step play before the checkpoint: three seconds at 30 frames a second.
constexpr int kPlayedFrames = 90;
constexpr const char* kLevelUnit = "oceanvista";

// The saved state of every live instance, by its unique id.
using SavedStates = std::map<uint32_t, std::vector<uint8_t>>;

SavedStates SavedStateOfEveryInstance() {
  SavedStates states;
  for (Instance& instance : UsedInstances()) {
    if (instance.flags & Instance::kQueuedForRemoval) continue;
    uint8_t bytes[kInstanceStateRecordBytes];
    StateWriter writer(bytes, sizeof(bytes));
    EXPECT_TRUE(instance.SaveState(writer)) << instance.uniqueId;
    states[instance.uniqueId].assign(bytes, bytes + writer.Length());
  }
  return states;
}

// Live instances whose stream component places them in the unit.
int CountInstancesOfUnit(int32_t unitId) {
  int count = 0;
  for (Instance& instance : UsedInstances()) {
    const StreamComponent* stream = GetStreamComponent(&instance);
    if (stream != nullptr && static_cast<int32_t>(stream->currentUnitId) == unitId &&
        !(instance.flags & Instance::kQueuedForRemoval))
      ++count;
  }
  return count;
}

// A started game ends its process without exit handlers, as the game's own exit does: the
// static component arrays would otherwise free the last components after the services
// their destructors call. The program's result stands as the tests left it.
class EndLikeTheGame final : public testing::EmptyTestEventListener {
 public:
  void OnTestProgramEnd(const testing::UnitTest& tests) override {
    std::fflush(nullptr);
    std::_Exit(tests.Passed() ? EXIT_SUCCESS : EXIT_FAILURE);
  }
};
const bool kEndsLikeTheGame = [] {
  testing::UnitTest::GetInstance()->listeners().Append(new EndLikeTheGame);
  return true;
}();

// The game as the main job runs it, in fixed steps. Started once per process: the start
// installs the game's services for good.
class LevelSaveRoundTripTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    game_ = new ::test::HeadlessGame(VALLORN_DATA_PATH, ::test::HeadlessGame::Timing::kFixedStep);
  }
  static void TearDownTestSuite() {
    // The instances leave while every service their removal calls still stands.
    RemoveAllInstances();
    delete game_;
  }
  void SetUp() override { ASSERT_TRUE(game_->IsPlaying()); }

  static void Play() {
    for (int frame = 0; frame < kPlayedFrames; ++frame) ASSERT_TRUE(RunMainLoopFrame());
  }

  static inline ::test::HeadlessGame* game_ = nullptr;
};

// The unload of a unit gives its section back: a reload of the checkpoint reads the level's
// unit again, where a held section once left it loading for ever and the world empty.
TEST_F(LevelSaveRoundTripTest, ARestartFromTheCheckpointBringsTheLevelUnitAndItsInstancesBack) {
  Play();
  StreamUnit* level = FindStreamUnitByName(kLevelUnit);
  ASSERT_NE(level, nullptr);
  const int32_t levelId = level->unitId;
  const int levelInstances = CountInstancesOfUnit(levelId);
  ASSERT_GT(levelInstances, 0);
  TakeCheckpoint(false);
  const CheckpointCounts counts = CountCheckpointEntries(*GetSavedRecord());
  EXPECT_GT(counts.byType[kSaveEntryMovedInstance], 0u);

  ReloadCurrentUnit();
  ASSERT_TRUE(RunMainLoopFrame());  // the births the reload queued

  level = FindStreamUnitByName(kLevelUnit);
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->GetState(), StreamUnit::kLoaded);
  EXPECT_NE(level->flags & StreamUnit::kFlagLevelUnit, 0u);
  EXPECT_EQ(CountInstancesOfUnit(levelId), levelInstances);
}

// What a save holds is what the world gets back: every instance's saved state byte for byte,
// and a second checkpoint with the first one's entries. Disabled: the rebuilt world does not
// hold it yet. The neighbour units' instances are born a frame after the reload; the unit
// streamed in during play (the lighthouse) is not requested again; and of the crates and
// deer, most come back without their rigid body or with the body elsewhere, while the
// static objects (signals, beacons, windmills, the rope) come back byte for byte.
TEST_F(LevelSaveRoundTripTest, DISABLED_AWorldRebuiltFromACheckpointHasEveryInstanceAsItWasSaved) {
  Play();
  TakeCheckpoint(false);
  const SavedStates saved = SavedStateOfEveryInstance();
  const CheckpointCounts counts = CountCheckpointEntries(*GetSavedRecord());
  ASSERT_GT(saved.size(), 0u);

  ReloadCurrentUnit();

  const SavedStates restored = SavedStateOfEveryInstance();
  EXPECT_EQ(restored.size(), saved.size());
  for (const auto& [id, bytes] : saved) {
    SCOPED_TRACE(id);
    const auto back = restored.find(id);
    ASSERT_NE(back, restored.end()) << "the instance did not come back";
    EXPECT_EQ(back->second, bytes);
  }
  TakeCheckpoint(false);
  const CheckpointCounts again = CountCheckpointEntries(*GetSavedRecord());
  EXPECT_EQ(again.entries, counts.entries);
  for (uint32_t type = 0; type < kSaveEntryTypeCount; ++type) EXPECT_EQ(again.byType[type], counts.byType[type]) << type;
}

}  // namespace round_trip
}  // namespace zyn
