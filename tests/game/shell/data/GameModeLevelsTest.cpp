// The game modes' level tables in the game-flow data: packed from their readable lines,
// checked at load, and read by the player's progression (the current mode's table) and by
// the multiplayer profile (mode 13's table with its maximum prestige).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/player/profile/PlayerProfileManager.h"
#include "game/player/profile/ProfileServices.h"
#include "game/player/progression/PlayerProgression.h"
#include "game/player/services/network/ProgressionServices.h"
#include "game/shell/data/GlobalGameFlow.h"
#include "game/shell/loop/GameProfileServices.h"
#include "game/shell/loop/GameProgressionServices.h"
#include "game/shell/save/SaveRequests.h"
#include "tests/engine/instance/objects/ObjectTestSupport.h"
#include "tests/support/ObjectFixtures.h"
#include "tools/packer/archives/BankWriters.h"
#include "tools/packer/PackToolConverters.h"

namespace zyn::test {
namespace {

// The id listed here, kGameFlowId and the id line of kLevelsSource must agree, since loading goes
// by name while the teardown looks the object up by id.
constexpr const char* kLevelsObjectList = "1\n7,GlobalGameFlow\n";
constexpr uint32_t kGameFlowId = 7;

// Mode 0 with four levels, mode 2 with none, mode 13 with the multiplayer levels.
constexpr const char* kLevelsSource =
    "id 7\nrecord game-flow\n"
    "mode 0 0 0\nlevel 100 1\nlevel 250 1\nlevel 250 3\nlevel 500 2\n"
    "mode 2 0 600\nmap 9 0 1 0 0\n"
    "mode 13 0 0\nlevel 0 0\nlevel 800 0\nlevel 2000 0\nprestige 5\n";

// Loads game-flow data under the game's own progression and profile services instead of doubles,
// so a test follows a level from its text line to the player's level. The object list is read
// before any load, as it ties the name GlobalGameFlow to id 7.
class GameModeLevelsTest : public ObjectTest {
 protected:
  GameModeLevelsTest() {
    AddObjectList(kLevelsObjectList);
    ReadObjectList();
  }
  // Releases until the object is no longer resident, so nothing loaded here is carried into the
  // next test. The scoped services are members and therefore stay installed until this body has
  // finished.
  ~GameModeLevelsTest() override {
    while (IsObjectResident(kGameFlowId) != nullptr) ReleaseResidentObject(IsObjectResident(kGameFlowId));
    ForgetGlobalGameFlow();
    // The current profile is reached through a static manager and would otherwise keep the
    // experience and prestige a test gave it.
    PlayerProfileManager::Destroy();
    ClearSaveRequests();
  }

  // Converts the text to packed bytes, adds them as the object's file and loads that. A failed
  // ASSERT leaves only this function and not the calling test, so callers still check the entries
  // they look up before using them.
  void LoadSource(const std::string& text) {
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(packer::ConvertSource("GlobalGameFlow.object.txt", {text.begin(), text.end()}, &bytes, &error)) << error;
    files.Add("data\\GlobalGameFlow.drm", bytes);
    LoadGlobalGameFlow();
  }

  ScopedService<ProgressionServices> useProgression{ProgressionServicesSlot(), GetGameProgressionServices()};
  ScopedService<ProfileServices> useProfile{ProfileServicesSlot(), GetGameProfileServices()};
};

TEST_F(GameModeLevelsTest, TheLevelLinesLoadAsTheyRead) {
  LoadSource(kLevelsSource);
  const GameModeEntry* single = GlobalGameFlow::FindEntry(0);
  ASSERT_NE(single, nullptr);
  ASSERT_EQ(single->levels.count, 4u);
  // Two levels may share a threshold: 250 appears twice, and both entries are kept with their own
  // skill points.
  const uint32_t thresholds[] = {100, 250, 250, 500};
  const uint32_t points[] = {1, 1, 3, 2};
  for (uint32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(single->levels.entries[i].reserved, 0u);
    EXPECT_EQ(single->levels.entries[i].threshold, thresholds[i]) << i;
    EXPECT_EQ(single->levels.entries[i].skillPoints, points[i]) << i;
  }
  // Mode 0 has no prestige line, which reads as a maximum of 0.
  EXPECT_EQ(single->levels.maxPrestige, 0);
  const GameModeEntry* none = GlobalGameFlow::FindEntry(2);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->levels.count, 0u);
  // An empty table has a null entry pointer, so readers must go by the count before they touch the
  // entries.
  EXPECT_EQ(none->levels.entries.Get(), nullptr);
  ASSERT_EQ(none->mapCount, 1u) << "the maps after a mode's levels still belong to it";
  const GameModeEntry* multi = GlobalGameFlow::FindEntry(13);
  ASSERT_NE(multi, nullptr);
  EXPECT_EQ(multi->levels.count, 3u);
  EXPECT_EQ(multi->levels.entries[2].threshold, 2000u);
  EXPECT_EQ(multi->levels.maxPrestige, 5);
}

// Only the converter runs here, so no fixture is needed. A missing, extra or negative number is
// refused, and so is a threshold that falls, such as 200 after 300; an equal one passes, as the
// 250 pair in kLevelsSource shows.
TEST(GameModeLevelSourceTest, MalformedLevelLinesAreRefusedWithTheirReason) {
  const struct {
    const char* lines;
    const char* reason;
  } cases[] = {
      {"level 100 1\n", "level before any mode"},
      {"mode 0 0 0\nlevel 100\n", "expected level EXPERIENCE SKILL-POINTS"},
      {"mode 0 0 0\nlevel 100 1 7\n", "expected level EXPERIENCE SKILL-POINTS"},
      {"mode 0 0 0\nlevel -5 1\n", "expected level EXPERIENCE SKILL-POINTS"},
      {"mode 0 0 0\nlevel 300 1\nlevel 200 1\n", "a level's experience is below the level before it"},
      {"mode 13 0 0\nprestige\n", "expected prestige MAXIMUM"},
      {"mode 13 0 0\nprestige -1\n", "expected prestige MAXIMUM"},
  };
  for (const auto& c : cases) {
    const std::string text = std::string("id 7\nrecord game-flow\n") + c.lines;
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_FALSE(packer::ConvertSource("GlobalGameFlow.object.txt", {text.begin(), text.end()}, &bytes, &error)) << c.lines;
    // The reason is searched for within the message, which leaves room for other text around it.
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.lines << " gave " << error;
  }
}

// Mode 0 with two levels whose count word claims `count`.
packer::ObjectContents LevelsClaiming(uint32_t count) {
  packer::GameFlowSource flow;
  flow.modes.emplace_back();
  flow.modes.back().levels = {{100, 1}, {200, 1}};
  packer::ObjectContents object = ::test::ObjectOf(kGameFlowId);
  // The record is first written whole and valid, so the count patched in afterwards is the only
  // thing wrong with it.
  packer::WriteGameFlowRecord(flow, &object);
  // The first entry follows the record's head.
  const size_t at = sizeof(GameFlowData) + offsetof(GameModeEntry, levels) + offsetof(StoredLevelTable, count);
  memcpy(object.record.data() + at, &count, 4);
  return object;
}

TEST_F(GameModeLevelsTest, ALevelTablePastTheRecordIsFatal) {
  // The counts claim more levels than the record holds (the second one's bytes overflow 32 bits).
  for (const uint32_t count : {1000u, 0x40000000u}) {
    // The statement runs in a child process, so neither the broken object nor the exit reaches
    // this one, and the second count starts from the same clean state.
    EXPECT_EXIT(
        {
          AddObject("GlobalGameFlow", LevelsClaiming(count));
          LoadGlobalGameFlow();
        },
        ::testing::ExitedWithCode(1), "GlobalGameFlow data is broken: a level table lies outside the data")
        << count;
  }
}

TEST_F(GameModeLevelsTest, TheProgressionReadsTheCurrentModesTable) {
  LoadSource(kLevelsSource);
  ProgressionServices& services = GetProgressionServices();
  SetCurrentGameMode(0);
  const ProgressionLevelTable table = services.GetLevelTable();
  ASSERT_EQ(table.count, 4u);
  // The service hands out a pointer into the loaded data and not a copy, so a table is good only
  // while that object stays resident.
  EXPECT_EQ(table.entries, GlobalGameFlow::FindEntry(0)->levels.entries.Get());

  PlayerProgression progression;
  progression.experience = 300;
  progression.CheckLevelUp();
  EXPECT_EQ(progression.level, 3) << "100, 250 and the second 250 are reached";
  // Each level reached adds its own points: 1 + 1 + 3 = 5.
  EXPECT_EQ(progression.skillPoints, 5u);
  // (300 - 250) / (500 - 250) is 50 of 250, or 20 percent.
  EXPECT_EQ(progression.GetLevelPercent(false), 20u) << "300 of the span 250 to 500";
  EXPECT_EQ(progression.GetExperienceToNextLevel(), 200u);

  // A mode without levels, and one the data does not have, answer no table.
  SetCurrentGameMode(2);
  EXPECT_EQ(services.GetLevelTable().count, 0u);
  EXPECT_EQ(services.GetLevelTable().entries, nullptr);
  // The progression still stands at level 3 here, so the percentage has to cope with a level
  // beyond the table's end and answers 0.
  EXPECT_EQ(progression.GetLevelPercent(false), 0u);
  SetCurrentGameMode(7);
  EXPECT_EQ(services.GetLevelTable().count, 0u);
}

TEST_F(GameModeLevelsTest, TheMultiplayerProfileReadsModeThirteensTableAndPrestige) {
  ProfileServices& services = GetProfileServices();
  MpLevelTable table;
  // Asked before LoadSource on purpose: without data the call reports failure through its result.
  EXPECT_FALSE(services.GetMpLevelTable(&table)) << "no game-flow data";
  LoadSource(kLevelsSource);
  SetCurrentGameMode(0);  // the current mode does not matter
  ASSERT_TRUE(services.GetMpLevelTable(&table));
  EXPECT_EQ(table.count, 3u);
  EXPECT_EQ(table.maxPrestige, 5);

  PlayerProfile& profile = PlayerProfileManager::GetCurrentProfile();
  profile.SetMpXP(900);
  // 900 reaches the thresholds 0 and 800 but not 2000, hence level 2; the first level costs
  // nothing.
  EXPECT_EQ(profile.GetMpLevel(), 2u);
  EXPECT_FALSE(profile.CanPrestige());
  profile.SetMpXP(5000);
  EXPECT_EQ(profile.GetMpXP(), 2000) << "capped at the last level's threshold";
  EXPECT_TRUE(profile.IsMaxLevel());
  EXPECT_TRUE(profile.CanPrestige());
  profile.SetMpPrestige(5);
  // The maximum is itself the end: with 5 allowed, a profile already at 5 cannot go further.
  EXPECT_FALSE(profile.CanPrestige()) << "at the table's maximum prestige";
}

}  // namespace
}  // namespace zyn::test
