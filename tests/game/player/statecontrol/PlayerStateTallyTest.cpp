// The run's tally of the states the first player entered: counted by controller and state,
// described by the names her definitions give them.

#include <gtest/gtest.h>

#include <vector>

#include "game/player/statecontrol/PlayerStateTally.h"

namespace player_state_tally_test {

TEST(PlayerStateTally, StatesAreDescribedByNameWithTheirCountsAndByIndexWhenUnnamed) {
  struct Entered {
    uint32_t slot;
    uint32_t state;
    const char* name;
  };
  struct Case {
    std::vector<Entered> entered;
    const char* described;
    uint32_t uncounted;
  };
  const Case cases[] = {
      {{}, " none", 0},
      {{{0, 0, "standing"}, {0, 1, "moving"}, {0, 0, "standing"}}, " locomotion standing x2 moving x1", 0},
      // The name her definition gave at the first entry stays.
      {{{0, 5, "jumping"}, {0, 5, nullptr}}, " locomotion jumping x2", 0},
      {{{1, 3, nullptr}, {0, 2, "falling"}, {3, 1, "reacting"}}, " locomotion falling x1; weapon 3 x1; follower reacting x1",
       0},
      {{{0, zyn::kTalliedStates, "far"}, {zyn::kTalliedControllers, 0, "other"}, {2, 1, "over-shoulder"}},
       " camera over-shoulder x1", 2},
  };
  for (const Case& c : cases) {
    zyn::PlayerStateTally tally;
    for (const Entered& e : c.entered) zyn::CountStateEntered(tally, e.slot, e.state, e.name);
    EXPECT_EQ(zyn::DescribeStateTally(tally), c.described);
    EXPECT_EQ(tally.uncounted, c.uncounted) << c.described;
  }
}

}  // namespace player_state_tally_test
