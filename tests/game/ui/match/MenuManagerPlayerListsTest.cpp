// The session's participants as the lobby and results screens ask the menu manager for them:
// who is left out, and the two families of orders by their mode bytes.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/containers/Array.h"
#include "game/player/progression/PlayerInfoList.h"
#include "game/ui/UiMatchServices.h"
#include "game/ui/match/PlayerInfoComparators.h"
#include "tests/game/ui/MenuManagerFixture.h"
#include "tests/game/ui/UiServiceFakes.h"

namespace zyn::test {
namespace player_lists_test {

using Comparators = PlayerInfoComparators;

/// Participants by letter: team, score, and whether the score list leaves them out.
struct Participant {
  char letter = 0;
  int32_t team = 0;
  int32_t score = 0;
  bool notInScoreList = false;
};

class PlayerListsTest : public MenuManagerFixture {
 protected:
  PlayerListsTest() {
    // a and b play on this machine, c and d are met through the network; c is left out.
    const Participant participants[] = {{'a', 5, 10}, {'b', 4, 30}, {'c', 4, 20, true}, {'d', 5, 30}};
    PlayerInfoList& list = GetPlayerInfoList();
    for (const Participant& p : participants) {
      PlayerInfo* info = nullptr;
      if (p.letter == 'a' || p.letter == 'b') {
        EXPECT_EQ(list.AcquireLocal(p.letter - 'a', &info), PlayerInfoList::kAcquired);
      } else {
        if (list.Pool().Count() == 0) {
          ADD_FAILURE() << "the pool ran out";
          return;
        }
        info = list.Pool().Back();
        list.Pool().EraseAt(list.Pool().Count() - 1);
        list.Remote().PushBack(info);
      }
      letters_[info] = p.letter;
      match_.teams[info] = p.team;
      match_.scores[info] = p.score;
      if (p.notInScoreList) match_.infoWords[info] = 1u << UiMatchServices::kNotInScoreListFlag;
    }
  }
  ~PlayerListsTest() override { GetPlayerInfoList().ReleaseAll(); }

  std::string Letters(const Array<PlayerInfo*>& infos) {
    std::string text;
    for (PlayerInfo* info : infos) text += letters_[info];
    return text;
  }
  std::string Sorted(bool alt, uint8_t mode, bool includeFlagged) {
    Array<PlayerInfo*> infos;
    if (alt)
      menus_.CollectPlayerInfosSortedAlt(infos, mode, includeFlagged);
    else
      menus_.CollectPlayerInfosSorted(infos, mode, includeFlagged);
    return Letters(infos);
  }

  FakeUiMatchServices match_;
  ScopedService<UiMatchServices> useMatch_{UiMatchServicesSlot(), match_};
  std::map<const PlayerInfo*, char> letters_;
};

TEST_F(PlayerListsTest, EachFamilyOrdersByItsModeAndLeavesOutWhomTheScoreListDoesNotShow) {
  struct Case {
    bool alt;
    uint8_t mode;
    bool includeFlagged;
    const char* expected;
  } const cases[] = {
      // By team; equal teams keep this machine's players first, then the store's order.
      {false, Comparators::kTeamAscending, false, "bad"},
      {false, Comparators::kTeamAscending, true, "bcad"},
      {false, Comparators::kTeamDescending, true, "adbc"},
      // By score; equal scores by team.
      {true, Comparators::kScoreDescending, false, "bda"},
      {true, Comparators::kScoreDescending, true, "bdca"},
      {true, Comparators::kScoreAscending, true, "acbd"},
      // A mode without an order: as collected.
      {false, 7, true, "abcd"},
      {true, 7, false, "abd"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Sorted(c.alt, c.mode, c.includeFlagged), c.expected)
        << (c.alt ? "results" : "lobby") << " mode " << int{c.mode} << (c.includeFlagged ? " with flagged" : "");
}

TEST_F(PlayerListsTest, TheParticipantsJoinWhatTheListHeldAndTheWholeListIsOrdered) {
  Array<PlayerInfo*> infos;
  menus_.CollectPlayerInfosSortedAlt(infos, Comparators::kScoreAscending, false);
  menus_.CollectPlayerInfosSortedAlt(infos, Comparators::kScoreAscending, false);
  EXPECT_EQ(Letters(infos), "aabbdd");
  GetPlayerInfoList().ReleaseAll();
  Array<PlayerInfo*> none;
  menus_.CollectPlayerInfosSorted(none, Comparators::kTeamAscending, true);
  EXPECT_EQ(none.Count(), 0u) << "no participants";
}

TEST(PlayerInfoComparatorsTest, TheFamiliesKnowTheirModesAndBreakScoreTiesByTeam) {
  EXPECT_TRUE(Comparators::HasOrder(Comparators::kLobbyFamily, Comparators::kTeamDescending));
  EXPECT_FALSE(Comparators::HasOrder(Comparators::kLobbyFamily, 2));
  EXPECT_FALSE(Comparators::HasOrder(Comparators::kResultsFamily, 255));
  const Comparators::Keys low{4, 30}, high{5, 30};
  EXPECT_TRUE(Comparators::Before(Comparators::kResultsFamily, Comparators::kScoreDescending, low, high));
  EXPECT_FALSE(Comparators::Before(Comparators::kResultsFamily, Comparators::kScoreDescending, high, low));
  EXPECT_FALSE(Comparators::Before(Comparators::kLobbyFamily, Comparators::kTeamAscending, low, low)) << "strict";
}

}  // namespace player_lists_test
}  // namespace zyn::test
