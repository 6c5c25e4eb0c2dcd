/*
 * Checks the multiplayer menu lookups and the counting of player highlights. The lookups take no
 * data argument: they read whatever UiMultiplayerData is installed in the service slot, so the
 * test class installs a scripted roster and flow table there. The highlights are given their
 * marker interface directly, and a noting version shows when markers are really made and removed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/hash/NameHash.h"
#include "engine/core/statics/Service.h"
#include "game/ui/menus/PlayerAllianceHighlights.h"
#include "game/ui/menus/RosterLookups.h"
#include "game/ui/menus/UiMultiplayerData.h"

namespace zyn::test {
namespace {

// A roster and a game-flow table the test lays out.
class ScriptedMultiplayerData final : public UiMultiplayerData {
 public:
  // Null past the end tells a lookup where the roster stops, as no count is offered.
  const RosterCharacter* RosterAt(uint32_t index) override { return index < roster.size() ? &roster[index] : nullptr; }
  // Leaves *out untouched when the index is past the end.
  bool FlowEntryAt(uint32_t index, FlowKeyValue* out) override {
    if (index >= flow.size()) return false;
    *out = flow[index];
    return true;
  }
  std::vector<RosterCharacter> roster;
  std::vector<FlowKeyValue> flow;
};

// Name keys.
constexpr uint32_t kOlvek = NameHash("", "olvek_mp").Value();
constexpr uint32_t kDen = NameHash("", "scavenger_den_mp").Value();
constexpr uint32_t kNobody = NameHash("", "nobody_mp").Value();

class MultiplayerLookupsTest : public ::testing::Test {
 protected:
  // The order of the records matters: ids and name keys occur more than once, and the tests check
  // which record wins.
  MultiplayerLookupsTest() {
    data_.roster = {
        {kOlvek, 1, 0, 100, 4, 0, 0, false, 0, 0, nullptr, 501, true, nullptr, 0},
        {kDen, 2, 0, 200, 5, 0, 0, false, 0, 0, nullptr, 502, false, nullptr, 0},  // its unit is missing
        {kOlvek, 1, 0, 101, 5, 0, 0, false, 0, 0, nullptr, 503, true, nullptr, 0},  // a pack's copy on the other team
        {kDen, 3, 0, 300, 13, 0, 0, false, 0, 0, nullptr, 504, true, nullptr, 0},
    };
    data_.flow = {{7, 70}, {9, 90}, {7, 71}};
  }
  ScriptedMultiplayerData data_;
  ScopedService<UiMultiplayerData> use_{UiMultiplayerDataSlot(), data_};
};

TEST_F(MultiplayerLookupsTest, CharactersAreFoundByTeamAndIdOrNameKeyFirstRecordFirst) {
  struct Case {
    int32_t team;
    uint16_t id;
    uint32_t name;
    bool all;
    uint32_t value;  // 0: none found
  };
  // The record on team 13 does exist, so finding nothing there shows that the team is excluded. Id
  // 2 is on team 5, so asking for it on team 4 finds nothing.
  const Case cases[] = {
      {4, 1, kOlvek, false, 100}, {5, 1, kOlvek, false, 101},
      {5, 2, kDen, false, 0},     {5, 2, kDen, true, 200},  // a missing unit is listed only for all
      {13, 3, kDen, true, 0},     {0, 1, kOlvek, true, 0},  // teams 0 and 13 never match
      {4, 2, kDen, true, 0},      {4, 1, kNobody, true, 100},
  };
  for (const Case& c : cases) {
    const RosterCharacter* byId = FindRosterCharacter(c.team, c.id, c.all);
    // 0 can stand for "none found" because no record in the roster has that value.
    EXPECT_EQ(byId != nullptr ? byId->characterValue : 0u, c.value) << c.team << " " << c.id;
    const RosterCharacter* byName = FindRosterCharacterByName(c.team, c.name, c.all);
    // The kNobody case finds its record by id but must find none by name.
    const uint32_t expected = c.name == kNobody ? 0u : c.value;
    EXPECT_EQ(byName != nullptr ? byName->characterValue : 0u, expected) << c.team << " " << c.name;
  }
  EXPECT_EQ(FindRosterCharacterByName(4, 0, true), nullptr);
}

TEST_F(MultiplayerLookupsTest, OwnershipModelsAndGameFlowValuesReadTheFirstMatchingEntry) {
  // The first record of id 1 is on team 4; the match comes from the later one on team 5.
  EXPECT_TRUE(IsCharacterOfTeam(1, 5)) << "any record of the id";
  EXPECT_FALSE(IsCharacterOfTeam(2, 4));
  // Id 1 has models 501 and 503, and the earlier record decides. In the same way flow key 7 gives
  // 70 and not 71.
  EXPECT_EQ(LobbyCharacterModel(1), 501);
  EXPECT_EQ(LobbyCharacterModel(9), 0);
  EXPECT_EQ(GetGameFlowValue(7), 70u);
  EXPECT_EQ(GetGameFlowValue(8), 0u);
  data_.roster[2].imageId = 7;
  data_.roster[3].imageId = 7;
  ASSERT_NE(FindRosterCharacterByImage(7), nullptr);
  EXPECT_EQ(FindRosterCharacterByImage(7)->characterValue, 101u) << "the first record of the image, of any team";
  EXPECT_EQ(FindRosterCharacterByImage(0), nullptr) << "0 names no image";
  EXPECT_EQ(FindRosterCharacterByImage(8), nullptr);
  LeastUiMultiplayerData least;
  // Takes the slot over from the fixture's data, so the same questions now go to a provider
  // without a roster or game flow.
  ScopedService<UiMultiplayerData> none(UiMultiplayerDataSlot(), least);
  EXPECT_EQ(GetGameFlowValue(7), 0u) << "no game flow";
  EXPECT_EQ(FindRosterCharacter(4, 1, true), nullptr);
}

// Markers that note what they are asked; reference 0 names nobody.
class NotedMarkers final : public HighlightMarkers {
 public:
  bool ResolvePlayer(uint32_t playerRef) override {
    if (playerRef == 0) ++kitErrors;
    return playerRef != 0;
  }
  uint32_t SpawnMarker(uint32_t playerRef, bool hostile) override {
    log.push_back("spawn " + std::to_string(playerRef) + (hostile ? " hostile" : " friendly"));
    // The marker is derived from the reference, so player 12 gets marker 112 and the removals in
    // the log can be matched to players.
    return 100 + playerRef;
  }
  void RemoveMarker(uint32_t marker) override { log.push_back("remove " + std::to_string(marker)); }
  std::vector<std::string> log;
  int kitErrors = 0;
};

TEST(PlayerAllianceHighlightsTest, HighlightsAreCountedPerPlayerAndFollowAllianceChanges) {
  NotedMarkers markers;
  const AllianceRelations relations;  // no table: the same alliance is friendly, others hostile
  constexpr uint32_t kLocal = 1;
  constexpr uint32_t kRival = 2;
  const HighlightPlayer players[] = {{11, kLocal, true}, {12, kRival, true}, {13, kRival, false}, {0, kRival, true}};
  {
    PlayerAllianceHighlights highlights(markers);
    highlights.OnAllianceChanged(kRival, kLocal, relations, players, 4);  // marked players get it
    // The repeated change spawns nothing new: it raises the counts of 11 and 12 to 2 while the log
    // keeps one spawn for each.
    highlights.OnAllianceChanged(kRival, kLocal, relations, players, 4);
    EXPECT_EQ(markers.log, std::vector<std::string>({"spawn 11 friendly", "spawn 12 hostile"}));
    EXPECT_EQ(highlights.CountOf(12), 2u);
    EXPECT_EQ(highlights.CountOf(13), 0u) << "unmarked";
    EXPECT_EQ(markers.kitErrors, 2) << "the invalid reference changes nothing";
    highlights.OnAllianceChanged(kLocal, kLocal, relations, players, 4);  // an allied change releases hostiles
    EXPECT_EQ(highlights.CountOf(12), 1u);
    EXPECT_EQ(highlights.CountOf(11), 2u) << "friends keep theirs";
    // The count of 12 goes from 1 to 0 here, which removes marker 112; the second release finds
    // nothing and adds no log line.
    highlights.Release(12);
    highlights.Release(12);  // nothing left to release
    EXPECT_EQ(markers.log.back(), "remove 112");
  }
  EXPECT_EQ(markers.log.back(), "remove 111") << "the markers go with the highlights";
}

}  // namespace
}  // namespace zyn::test
