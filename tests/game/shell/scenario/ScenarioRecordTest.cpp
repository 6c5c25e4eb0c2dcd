/*
 * Checks how a scenario requests overlay units over loaded base units and gives those requests
 * back when it starts. The stream slots and the manager record are global, so the fixture resets
 * them around each test and fills slots 0 to 2, which leaves slot 3 as the first free one. Start
 * prepares by itself if needed, and once started, Prepare does nothing until the scenario is
 * stopped.
 */
#include "game/shell/scenario/ScenarioRecord.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/world/streaming/UnitStreaming.h"
#include "game/shell/scenario/ScenarioManagerRecord.h"

namespace zyn {
namespace {

// Answers from a fixed set of names and logs requests in order, without loading anything.
class FakeUnitFiles : public StreamUnitFiles {
 public:
  bool UnitFileExists(const char* unitName) override { return present.count(unitName) != 0; }
  void RequestUnitFile(const char* unitName, int) override { requested.push_back(unitName); }

  std::set<std::string> present = {"overlay_a", "overlay_b"};
  std::vector<std::string> requested;
};

constexpr uint32_t kOwner = 0x5CE0;

// Loaded base units: slot 0 unit 10, slot 1 unit 20, slot 2 unit 10 but itself an overlay.
class ScenarioRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetStreamUnits();
    // With -1 no loaded base unit matches the manager's unit, so none is left out.
    GetScenarioManagerRecord().unitId = -1;
    Load(0, 10, StreamUnit::kNoOrigin);
    Load(1, 20, StreamUnit::kNoOrigin);
    Load(2, 10, 1);
    scenario_.units = refs_;
    scenario_.unitCount = 3;
    scenario_.ownerWord = kOwner;
  }
  void TearDown() override {
    ResetStreamUnits();
    GetScenarioManagerRecord().unitId = -1;
  }
  static void Load(int slot, int32_t unitId, int origin) {
    StreamUnit& unit = GetStreamUnits()[slot];
    unit.state = StreamUnit::kLoaded;
    unit.unitId = unitId;
    unit.originSlot = origin;
  }
  static int CountOwned() {
    int count = 0;
    for (int slot = 0; slot < kStreamUnitSlots; ++slot) count += GetStreamUnits()[slot].ownerWord == kOwner;
    return count;
  }

  FakeUnitFiles files_;
  ScopedService<StreamUnitFiles> useFiles_{StreamUnitFilesSlot(), files_};
  // The last number is the id of the base unit that the overlay goes over. The third name is not
  // among the present files.
  ScenarioUnitRef refs_[3] = {{"overlay_a", 0, 10}, {"overlay_b", 0, 20}, {"overlay_missing", 0, 10}};
  ScenarioRecord scenario_;
};

TEST_F(ScenarioRecordTest, PrepareOverlaysOnlyLoadedBaseUnitsInTheirOwnPlace) {
  scenario_.Prepare();

  EXPECT_EQ(scenario_.prepared, 1);
  EXPECT_EQ(scenario_.started, 0);
  // overlay_a over slot 0 (not slot 2, an overlay itself), overlay_b over slot 1; the
  // missing file is skipped.
  EXPECT_EQ(files_.requested, (std::vector<std::string>{"overlay_a", "overlay_b"}));
  // The requests took the first free slots, 3 and 4, in the order of the references.
  const StreamUnit& a = GetStreamUnits()[3];
  const StreamUnit& b = GetStreamUnits()[4];
  EXPECT_EQ(a.originSlot, 0);
  EXPECT_EQ(b.originSlot, 1);
  EXPECT_EQ(a.ownerWord, kOwner);
  EXPECT_EQ(a.requested, 1);
}

TEST_F(ScenarioRecordTest, ScenarioManagersUnitGetsNoOverlays) {
  GetScenarioManagerRecord().unitId = 10;
  scenario_.Prepare();
  // Unit 10 now belongs to the manager, so the references over it drop out and the one over unit
  // 20 remains.
  EXPECT_EQ(files_.requested, (std::vector<std::string>{"overlay_b"}));
}

TEST_F(ScenarioRecordTest, StartReleasesOnlyOwnRequestsAndRunsOnce) {
  GetStreamUnits()[9] = StreamUnit{};
  GetStreamUnits()[9].state = StreamUnit::kLoading;
  GetStreamUnits()[9].requested = 1;
  // A request by another owner, alike in the other fields, shows that Start picks its slots by
  // owner word.
  GetStreamUnits()[9].ownerWord = kOwner + 1;

  EXPECT_TRUE(scenario_.Start());
  EXPECT_EQ(scenario_.started, 1);
  // Prepare was not called here, so Start did it first and then released the two requests it had
  // made.
  EXPECT_EQ(scenario_.prepared, 1);
  EXPECT_EQ(GetStreamUnits()[3].requested, 0);
  EXPECT_EQ(GetStreamUnits()[4].requested, 0);
  EXPECT_EQ(GetStreamUnits()[9].requested, 1);

  // Raised by hand: if the refused second Start still released anything, this would go back to 0.
  GetStreamUnits()[3].requested = 1;
  EXPECT_FALSE(scenario_.Start());
  EXPECT_EQ(GetStreamUnits()[3].requested, 1);
}

TEST_F(ScenarioRecordTest, PrepareAfterStartWaitsForStopOrReset) {
  ASSERT_TRUE(scenario_.Start());
  // Frees the slots and loads just unit 10, so a new Prepare would show up as a request for
  // overlay_a.
  ResetStreamUnits();
  Load(0, 10, StreamUnit::kNoOrigin);
  files_.requested.clear();

  scenario_.Prepare();
  EXPECT_TRUE(files_.requested.empty());

  EXPECT_TRUE(scenario_.Stop(1));
  // A second Stop has nothing started to end and says so.
  EXPECT_FALSE(scenario_.Stop(1));
  EXPECT_EQ(scenario_.prepared, 0);
  scenario_.Prepare();
  EXPECT_EQ(files_.requested, (std::vector<std::string>{"overlay_a"}));
  EXPECT_EQ(CountOwned(), 1);

  ASSERT_TRUE(scenario_.Start());
  scenario_.Reset();
  EXPECT_EQ(scenario_.started, 0);
  EXPECT_EQ(scenario_.prepared, 0);
}

TEST_F(ScenarioRecordTest, FlagsAreSetToOne) {
  scenario_.SetFlagA();
  EXPECT_EQ(scenario_.flagA, 1);
  EXPECT_EQ(scenario_.flagB, 0);
  scenario_.SetFlagB();
  EXPECT_EQ(scenario_.flagB, 1);
}

}  // namespace
}  // namespace zyn
