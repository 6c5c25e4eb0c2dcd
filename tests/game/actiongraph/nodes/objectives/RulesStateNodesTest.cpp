// The self-revive limit, progression rank and game-mode nodes against a fake match that keeps
// a progression table, on a station whose session plays the game mode a case sets.

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/core/statics/Service.h"
#include "game/net/rules/GameRulesManager.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/support/QuietServices.h"

namespace nodetest {
namespace rules_state_nodes {

using zyn::AGValue;

// Runs three kinds of node and checks both what they send and what they leave in the match.
// RankedMatch answers for the rules manager from plain fields, so a test can change the limit, a
// rank or the presence of the rules object between two presses. Press writes an input and drains
// the queue, and Words then reads the first word of what an output has sent.
class RankedMatch final : public ::test::QuietGameRulesManager {
 public:
  bool HasRulesObject() const override { return rulesObject; }
  int32_t GetSelfReviveLimit() override { return reviveLimit; }
  // Looks before it reads, since ranks[index] on a missing index would insert a zero. The read of
  // entry 5 below would then leave an entry behind and break the later count check.
  uint32_t GetProgressionRank(int32_t index) override { return ranks.count(index) != 0 ? ranks[index] : 0; }
  void SetProgressionRank(int32_t index, uint32_t value) override { ranks[index] = value; }

  bool rulesObject = true;
  int32_t reviveLimit = zyn::kNoSelfReviveLimit;
  std::map<int32_t, uint32_t> ranks;
};

class RulesStateNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  void Press(uint32_t input, const AGValue& value = AGValue::Signal()) {
    Write(input, value);
    Drain();
  }
  std::vector<uint32_t> Words(uint32_t output) const {
    std::vector<uint32_t> words;
    for (const AGValue& v : On(output)) words.push_back(v.words[0]);
    return words;
  }

  RankedMatch match;
  // Declared after match, so it is destroyed before the object it refers to.
  zyn::ScopedService<zyn::GameRulesManager> useMatch_{zyn::GameRulesManagerSlot(), match};
  ::test::QuietNetManager station;
  ::test::ScopedNetManager useStation_{station};
};

TEST_F(RulesStateNodesTest, TheSelfReviveLimitIsMinusOneWithoutALimit) {
  Build(58, Record(), 1, 1);
  Press(0);
  match.reviveLimit = 3;
  Press(0);
  EXPECT_EQ(Words(0), (std::vector<uint32_t>{static_cast<uint32_t>(-1), 3u}));
}

TEST_F(RulesStateNodesTest, AProgressionRankIsWrittenThenReadAndNeedsTheRulesObject) {
  Build(553, Record().I32(0, 2).U32(4, 40), 4, 2);
  Press(3);
  EXPECT_EQ(match.ranks[2], 40u);
  // A press sends the rank on output 1 first and output 0 after it.
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1, 0}));
  Clear();
  Write(0, AGValue::Int(5));
  Drain();
  EXPECT_TRUE(sent.empty()) << "a new index alone reads nothing";
  Press(2);
  EXPECT_EQ(Words(1), (std::vector<uint32_t>{0})) << "entry 5 was never written";
  Clear();
  match.rulesObject = false;
  Press(3);
  Press(2);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(match.ranks.count(5), 0u) << "no rules object, no table";
}

TEST_F(RulesStateNodesTest, TheGameModeIsComparedWithTheSessionsMode) {
  struct Case {
    uint32_t played;
    uint32_t asked;
    std::vector<uint32_t> outputs;
    bool is;
  };
  const Case cases[] = {{0, 0, {1, 0}, true}, {7, 7, {1, 0}, true}, {7, 3, {2, 0}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.played);
    station.Params().gameMode = c.played;
    // The asked mode is part of the node's record, so a new case needs a new node.
    Rebuild(555, Record().U32(0, c.asked), 2, 3);
    Press(0);
    EXPECT_EQ(Outputs(), c.outputs);
    EXPECT_EQ((On(0)[0].words[0] != 0), c.is);
  }
}

}  // namespace rules_state_nodes
}  // namespace nodetest
