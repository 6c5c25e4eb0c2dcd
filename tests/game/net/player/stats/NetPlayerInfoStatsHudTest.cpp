// The statistics as the player's own station shows them: the popups and the new level of a
// commit on her HUD (none for a player who plays elsewhere, none for a silent event), the
// replay of a received update showing each new highlight and entry once, the events marked
// gained and the plain events counted in her profile, her salvage reported, the round's
// summary, and whether a collection set is complete.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/net/player/stats/NetPlayerInfoStats.h"
#include "game/net/rules/NoticeableActionManager.h"
#include "game/player/Player.h"
#include "game/player/profile/PlayerProfile.h"
#include "game/player/progression/PlayerInfo.h"
#include "game/player/progression/PlayerInfoList.h"
#include "game/player/progression/PlayerInfoServices.h"
#include "game/player/progression/ProgressionEventLookups.h"
#include "game/player/records/PlayerList.h"
#include "game/ui/match/HudMatchScores.h"
#include "tests/game/net/player/RoleManager.h"
#include "tests/game/player/PackedProgressionRecord.h"
#include "tests/game/player/StationFields.h"
#include "tests/game/player/profile/ProfileFakes.h"

namespace stats_hud {

using zyn::NetPlayerInfoStats;

constexpr uint32_t kLocalStation = 7;
constexpr uint32_t kMarker = 31;
constexpr int16_t kCheckedEvent = 1;
constexpr int16_t kSilentEvent = 2;
constexpr int16_t kPlainEvent = 3;
constexpr int16_t kUnknownEvent = 9;  ///< past the progression data's events

struct Popup {
  uint32_t marker;
  int32_t points;
  int16_t eventId;
  uint8_t kind;
  bool operator==(const Popup&) const = default;
};

class RecordingHud final : public zyn::HudMatchScores {
 public:
  void ShowScorePopup(uint32_t marker, int32_t points, const char* text, int16_t eventId, uint8_t kind) override {
    popups.push_back({marker, points, eventId, kind});
    texts.push_back(text != nullptr);
  }
  void SetPlayerLevel(uint32_t marker, uint32_t level) override { levels.push_back({marker, level}); }
  void RefreshScores() override {}
  std::vector<Popup> popups;
  std::vector<bool> texts;
  std::vector<std::pair<uint32_t, uint32_t>> levels;
};

/// Event 2 is silent; the set "relics" gathers items 4, 9 and 200.
class Lookups final : public zyn::ProgressionEventLookups {
 public:
  bool IsSilentEvent(int32_t eventId, uint32_t table) override { return eventId == kSilentEvent && table == 1; }
  bool FindCollectionSet(const char* name, uint32_t kind, zyn::CollectionSet* out) override {
    if (kind != zyn::kCollectionSetKind || std::string(name) != "relics") return false;
    *out = {relics, 3};
    return true;
  }
  const uint32_t relics[3] = {4, 9, 200};
};

/// The plain event 3 counts in profile counter 2, the checked event 1 in counter 5 (plain
/// events only count), and the salvage reports are kept.
class Actions final : public zyn::NoticeableActionManager {
 public:
  void SetCurrentTime(uint32_t) override {}
  void CheckLastManStanding() override {}
  void ClearDefinitions() override {}
  bool FindEntry(uint16_t, uint32_t, zyn::NoticeableActionEntry*) override { return false; }
  bool IsEnabled(const zyn::Player&, uint32_t) override { return false; }
  int32_t GetCount(const zyn::Player&, uint32_t) override { return 0; }
  void SetEnabled(zyn::Player&, uint32_t, bool) override {}
  void Reset(zyn::Player&, uint32_t) override {}
  void ReportSalvage(zyn::Player& player, int32_t total) override { salvage.push_back({&player, total}); }
  bool FindProfileCounter(uint32_t actionId, uint32_t* counter) override {
    if (actionId == static_cast<uint32_t>(kPlainEvent)) *counter = 2;
    else if (actionId == static_cast<uint32_t>(kCheckedEvent)) *counter = 5;
    else if (actionId == static_cast<uint32_t>(kUnknownEvent)) *counter = 1000;  // past the set
    else return false;
    return true;
  }
  std::vector<std::pair<zyn::Player*, int32_t>> salvage;
};

class StationSeven final : public zyn::PlayerInfoServices {
 public:
  void CreateProfile(zyn::PlayerInfo&) override {}
  void SendProfileData(zyn::PlayerInfo&, zyn::NetPlayerInfoFields&) override {}
  bool LocalStationId(uint32_t* id) override {
    *id = kLocalStation;
    return true;
  }
};

/// Four progression events with names: the checked, the silent and the plain one beside 0.
packer::ProgressionSource Events() {
  packer::ProgressionSource source;
  source.levels[1].resize(4);
  return source;
}

class NetPlayerInfoStatsHudTest : public profile_test::ProfileTest {
 protected:
  NetPlayerInfoStatsHudTest() {
    zyn::InitEventSystem();
    zyn::InitInstanceArray();
    game.awards[1].resize(4);
    zyn::ProgressionData::SetCurrent(progression.View());
    instance = zyn::AllocateInstance();
    instance->uniqueId = kMarker;
    record = zyn::GetPlayerInfoList().AcquireForNetPlayerInfo(station);
    player = zyn::GetPlayerList().CreatePlayer(*instance);
    Current().SetPlayerInfo(record);
    stats.SetPlayerInstance(zyn::HandleOf(instance));
  }
  ~NetPlayerInfoStatsHudTest() override {
    Current().SetPlayerInfo(nullptr);
    zyn::GetPlayerList().Remove(instance);
    zyn::GetPlayerInfoList().Release(record);
    zyn::FreeAllInstances();
    zyn::ProgressionData::SetCurrent(zyn::ProgressionData());
  }

  /// The received statistics of another station's master, replayed here.
  void Receive(std::initializer_list<int32_t> highlights, std::initializer_list<int32_t> entries) {
    for (int32_t word : highlights) stats.m_highlightVector.PushBack(word);
    for (int32_t word : entries) stats.m_achievementVector.PushBack(word);
    stats.Replay();
  }

  test::RoleManager manager;
  StationSeven services;
  zyn::ScopedService<zyn::PlayerInfoServices> useServices{zyn::PlayerInfoServicesSlot(), services};
  RecordingHud hud;
  zyn::ScopedService<zyn::HudMatchScores> useHud{zyn::HudMatchScoresSlot(), hud};
  Lookups lookups;
  zyn::ScopedService<zyn::ProgressionEventLookups> useLookups{zyn::ProgressionEventLookupsSlot(), lookups};
  Actions actions;
  zyn::ScopedService<zyn::NoticeableActionManager> useActions{zyn::NoticeableActionManagerSlot(), actions};
  const test::PackedProgressionRecord progression{Events()};
  test::StationFields station{kLocalStation};
  zyn::Instance* instance = nullptr;
  zyn::PlayerInfo* record = nullptr;
  zyn::Player* player = nullptr;
  NetPlayerInfoStats stats;
};

TEST_F(NetPlayerInfoStatsHudTest, ACommitShowsItsPopupOnTheLocalHudAndASilentEventShowsNone) {
  ASSERT_TRUE(record->local);
  struct Case {
    int16_t primary, secondary;
    int32_t xp, textId;
    std::vector<Popup> shown;
  };
  const Case cases[] = {
      {NetPlayerInfoStats::kNone, NetPlayerInfoStats::kNone, 40, 12, {{kMarker, 40, -1, 0}}},  // a highlight
      {kCheckedEvent, NetPlayerInfoStats::kNone, 25, 12, {{kMarker, 25, kCheckedEvent, 0}}},
      {kSilentEvent, NetPlayerInfoStats::kNone, 25, 12, {}},
      {NetPlayerInfoStats::kNone, kSilentEvent, 25, 12, {{kMarker, 25, kSilentEvent, 1}}},  // plain: no silence test
      {NetPlayerInfoStats::kNone, NetPlayerInfoStats::kNone, 40, 0, {}},  // no text: no highlight
  };
  for (const Case& c : cases) {
    hud.popups.clear();
    stats.AddExperience(c.xp, 0);
    stats.SetPrimaryEvent(c.primary);
    stats.SetSecondaryEvent(c.secondary);
    stats.CommitActions(c.textId);
    EXPECT_EQ(hud.popups, c.shown) << c.primary << " " << c.secondary << " " << c.textId;
  }

  // A player who plays at another station sees her popups there.
  record->local = false;
  hud.popups.clear();
  stats.AddExperience(40, 0);
  stats.CommitActions(12);
  EXPECT_TRUE(hud.popups.empty());
  EXPECT_EQ(stats.m_highlightVector.Size(), 1u) << "the highlight is kept all the same";
}

TEST_F(NetPlayerInfoStatsHudTest, ANewLevelGoesToTheLocalHud) {
  game.levels = {{0, 0, 0}, {0, 100, 0}, {0, 300, 0}};
  stats.AddExperience(150, 0);
  stats.CommitActions(0);
  EXPECT_EQ(hud.levels, (std::vector<std::pair<uint32_t, uint32_t>>{{kMarker, 2}}));
}

TEST_F(NetPlayerInfoStatsHudTest, AReplayShowsEachNewHighlightAndEntryOnce) {
  manager.host = false;
  const int32_t highlight = 12 | 40 << 13 | 1 << 25;
  const int32_t checked = kCheckedEvent | 30 << 16;
  const int32_t plain = kPlainEvent | 0x8000 | 5 << 16;
  Receive({highlight}, {checked});
  EXPECT_EQ(hud.popups, (std::vector<Popup>{{kMarker, 40, -1, 0}, {kMarker, 30, kCheckedEvent, 0}}));
  EXPECT_EQ(hud.texts, (std::vector<bool>{true, true}));
  hud.popups.clear();
  // The highlight earned again (its count changed) and a new plain entry; the checked one was shown.
  stats.m_highlightVector.Set(0, highlight + (1 << 25));
  Receive({}, {plain});
  EXPECT_EQ(hud.popups, (std::vector<Popup>{{kMarker, 40, -1, 0}, {kMarker, 5, kPlainEvent, 1}}));
  hud.popups.clear();
  stats.Replay();
  EXPECT_TRUE(hud.popups.empty()) << "nothing new";
}

TEST_F(NetPlayerInfoStatsHudTest, CheckedEventsAreMarkedGainedAndPlainOnesCountedInTheProfile) {
  stats.AddExperience(10, 0);
  stats.SetPrimaryEvent(kCheckedEvent);
  stats.CommitActions(0);
  for (int16_t plainEvent : {kPlainEvent, kPlainEvent, kUnknownEvent}) {
    stats.SetSecondaryEvent(plainEvent);
    stats.CommitActions(0);
  }
  EXPECT_TRUE(Current().IsAwardEarned(kCheckedEvent, 1));
  EXPECT_FALSE(Current().IsAwardEarned(kPlainEvent, 1)) << "plain events are only counted";

  stats.AddProfileCounters();
  const zyn::MpProfileStats& counters = Current().GetProfileData()->set7;
  EXPECT_EQ(counters.values[2], 2) << "one per plain entry";
  EXPECT_EQ(counters.values[5], 0) << "a checked entry counts nowhere";
  EXPECT_TRUE(counters.IsChanged());

  // Another station's player: her profile is not here.
  record->local = false;
  stats.AddProfileCounters();
  EXPECT_EQ(counters.values[2], 2);
}

TEST_F(NetPlayerInfoStatsHudTest, AddedSalvageIsReportedWithTheNewTotal) {
  stats.AddSalvage(30);
  stats.CommitActions(0);
  stats.AddExperience(5, 0);
  stats.CommitActions(0);  // no salvage: no report
  stats.AddSalvage(-10);
  stats.CommitActions(0);
  ASSERT_EQ(actions.salvage.size(), 2u);
  EXPECT_EQ(actions.salvage[0], std::make_pair(player, 30));
  EXPECT_EQ(actions.salvage[1], std::make_pair(player, 20));
}

TEST_F(NetPlayerInfoStatsHudTest, TheSummaryListsHighlightsThenEventsByTheirFirstEntry) {
  for (int32_t word : {12 | 40 << 13 | 3 << 25, 13 | 7 << 13 | 1 << 25}) stats.m_highlightVector.PushBack(word);
  for (int32_t word : {kPlainEvent | 0x8000 | 5 << 16, kCheckedEvent | 30 << 16, kPlainEvent | 0x8000 | 0,
                       kCheckedEvent | 20 << 16, int32_t{kSilentEvent}, kUnknownEvent | 50 << 16})
    stats.m_achievementVector.PushBack(word);
  zyn::Array<NetPlayerInfoStats::SummaryRecord> summary;
  summary.PushBack({});  // emptied first
  stats.BuildSummary(summary);
  struct Line {
    uint32_t kind;
    uint8_t count;
    uint32_t points;
  };
  const Line expected[] = {
      {0, 3, 40}, {0, 1, 7},  // the highlights, in order
      {2, 2, 0},              // the plain event: its count and its last entry's points
      {1, 2, 20},             // the checked event
      // the checked event 2 without points and the unknown event 9 give no line
  };
  ASSERT_EQ(summary.Count(), std::size(expected));
  for (uint32_t i = 0; i < summary.Count(); ++i) {
    EXPECT_EQ(summary[i].kind, expected[i].kind) << i;
    EXPECT_EQ(summary[i].count, expected[i].count) << i;
    EXPECT_EQ(summary[i].points, expected[i].points) << i;
    EXPECT_NE(summary[i].text, nullptr) << i;
  }
}

TEST_F(NetPlayerInfoStatsHudTest, ACollectionSetIsCompleteWhenEveryItemIsCollected) {
  for (int32_t id : {4, 200}) stats.m_collectibleVector.PushBack(id);
  EXPECT_FALSE(stats.HasCollectionSet("relics"));
  stats.m_collectibleVector.PushBack(9);
  EXPECT_TRUE(stats.HasCollectionSet("relics"));
  EXPECT_FALSE(stats.HasCollectionSet("masks")) << "an unknown set";
  EXPECT_FALSE(stats.HasCollectionSet(nullptr));
}

}  // namespace stats_hud
