// The rules settings' load check: the record, its lists and its sub-record with the team
// entries must lie in the object's section.

#include "game/net/rules/GameRulesComponent.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using zyn::GameRulesComponent;
using zyn::GameRulesComponentFits;
using zyn::RulesSubRecord;
using zyn::RulesTeamEntry;

// A section holding the record, its sub-record, two team entries and two mutators, in static
// storage as loaded data is.
struct Section {
  GameRulesComponent rules;
  RulesSubRecord sub;
  RulesTeamEntry teams[2];
  uint32_t mutators[2];
};
Section g_section;

class GameRulesComponentTest : public ::testing::Test {
 protected:
  GameRulesComponentTest() {
    g_section = {};
    g_section.rules.subRecord = &g_section.sub;
    g_section.sub.teams = g_section.teams;
    g_section.sub.teamCount = 2;
    g_section.teams[0].teamId = 3;
    g_section.teams[1].teamId = 5;
    g_section.rules.mutators = g_section.mutators;
    g_section.rules.mutatorCount = 2;
  }
  std::string Check(size_t size) {
    const char* why = "";
    return GameRulesComponentFits(g_section.rules, &g_section, size, &why) ? "fits" : why;
  }
};

TEST_F(GameRulesComponentTest, EveryListMustLieInTheSection) {
  EXPECT_EQ(Check(sizeof g_section), "fits");
  EXPECT_EQ(Check(sizeof(GameRulesComponent) - 4), "game rules: the record lies outside the section");
  EXPECT_EQ(Check(offsetof(Section, mutators) + 4), "game rules: the mutators lie outside the section");
  g_section.rules.mutatorCount = 0;
  EXPECT_EQ(Check(sizeof(GameRulesComponent) + sizeof(RulesSubRecord) - 1),
            "game rules: the sub-record lies outside the section");
  EXPECT_EQ(Check(offsetof(Section, teams) + sizeof(RulesTeamEntry)), "game rules: the team entries lie outside the section");
  g_section.rules.mutators = reinterpret_cast<const uint32_t*>(uintptr_t{0x7000});
  EXPECT_EQ(Check(sizeof g_section), "fits") << "an empty list's word is never followed";
  g_section.rules.optionCount = 1;
  EXPECT_EQ(Check(sizeof g_section), "game rules: the option descriptors lie outside the section")
      << "a count without a list";
  g_section.rules.optionCount = 0;
  g_section.rules.subRecord = nullptr;
  EXPECT_EQ(Check(sizeof(GameRulesComponent)), "fits") << "no sub-record";
}

}  // namespace
