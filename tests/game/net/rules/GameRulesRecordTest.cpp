// The rules object as the packer writes it ("record rules") and the rules manager reads it:
// the options, the rules enabled, the match options and the point tracker's teams; and the
// writer's refusals of what the record cannot hold.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/instance/objects/ObjectSectionData.h"
#include "game/net/rules/GameRulesComponent.h"
#include "tests/game/net/rules/RulesTestWorld.h"
#include "tests/support/ResidentObject.h"
#include "tools/packer/objects/ObjectSources.h"

namespace rules_test {
namespace {

// Several lines refer to others by position. The match length names option 0, whose value 1 means
// five rounds; team 3's target has kind 0 with parameter 1, so it is option 1's value, 40. Team
// 5's target has kind 1, the filled slots of the team in its parameter.
constexpr char kSource[] = R"(id 116
record rules
rules-pause 4
rules-options 1 0 1 0 1
rules-enable point-tracker respawn
rules-respawn 1 7
rules-weights 10 5 3 2 1 -1
rules-option 2 1
rules-option 1 40
rules-match-length 0
rules-self-revives 2
rules-mutator 77
rules-scoring 1 500
rules-team 3 0 1 1
rules-team 5 1 5 0
rules-bonus 100 25 10 50
rules-rewards 2.5 1.0 10 5
)";

class GameRulesRecordTest : public ::testing::Test, public RulesTestWorld {
 protected:
  // A parse error is reported with the parser's own text but does not stop the test, since a
  // function that returns a value cannot use ASSERT.
  static packer::ObjectContents Parse(const std::string& source) {
    packer::ObjectContents object;
    std::string error;
    EXPECT_TRUE(packer::ParseObjectSource(source, "rules", &object, &error)) << error;
    return object;
  }
};

// The record is checked twice: first field by field as it lies in the resident object, then
// through the manager, which shows that the positions written by the packer lead to the right
// options and teams.
TEST_F(GameRulesRecordTest, TheWrittenRecordIsTheOneTheManagerReads) {
  ::test::ResidentObject resident(Parse(kSource));
  zyn::ObjectData& facts = resident.facts();
  const zyn::ObjectDescription* description = resident.data().description.Get();
  ASSERT_NE(description, nullptr);
  // FindGameRulesComponent is given only the object's facts, so the component entries from the
  // packed description have to be copied there before the search.
  facts.componentEntryCount = description->componentEntryCount;
  facts.componentEntries = description->componentEntries.Get();
  const zyn::GameRulesComponent* rules = zyn::FindGameRulesComponent(&facts);
  ASSERT_NE(rules, nullptr);
  EXPECT_EQ(rules->endOfRoundPauseSeconds, 4u);
  EXPECT_EQ(rules->optionA, 1);
  EXPECT_EQ(rules->optionC, 0);
  EXPECT_EQ(rules->optionF, 1);
  EXPECT_EQ(rules->respawnStrategyKind, 1u);
  EXPECT_EQ(rules->respawnSeconds, 7);
  // The last weight is negative in the source, which shows that the sign survives packing.
  EXPECT_EQ(rules->respawnWeights[5], -1);
  EXPECT_EQ(rules->enablePointTracker, 1);
  EXPECT_EQ(rules->enableCoop, 0);
  ASSERT_EQ(rules->optionCount, 2u);
  EXPECT_EQ(rules->options.Get()[1].defaultValue, 40);
  ASSERT_NE(rules->subRecord.Get(), nullptr);
  EXPECT_EQ(rules->subRecord->teamCount, 2u);
  EXPECT_EQ(rules->subRecord->teams.Get()[1].targetKind, zyn::RulesTeamEntry::kTargetFilledSlots);
  EXPECT_FLOAT_EQ(rules->subRecord->experienceMultiplier, 2.5f);

  flow.objects = {&facts};
  // The local `rules` hides the fixture's member, hence `this->`. The options' default values go
  // into the net rules object before Apply(), so that the match length (1) and team A's target
  // (40) are there to be read.
  this->rules->SetOverrideableValues(*rules);
  Apply();
  EXPECT_EQ(manager.GetActiveRuleCount(), 2u);
  EXPECT_EQ(manager.GetRoundCount(), 5u) << "match-length choice 1";
  EXPECT_EQ(manager.GetRoundsToWin(), 3u);
  EXPECT_TRUE(manager.IsMutatorActive(77));
  EXPECT_EQ(manager.GetSelfReviveLimit(), 2);
  EXPECT_EQ(manager.PointTracker().GetScoringMode(), zyn::RulesSubRecord::kScorePlayers);
  EXPECT_EQ(manager.PointTracker().GetTeamPointsTarget(kTeamA), 40);
  EXPECT_NE(dynamic_cast<zyn::MPVIPRespawnStrategy*>(manager.Respawn().GetStrategy()), nullptr);
}

// The sample is read from the source tree and packed as it stands, so a change to that file that
// breaks the format or its choice of rules fails here.
TEST_F(GameRulesRecordTest, TheSampleTeamRulesPackAndPutTwoRulesInForce) {
  std::ifstream file(std::string(VALLORN_SOURCE_DATA_PATH) + "/objects/teamrules.object.txt");
  ASSERT_TRUE(file.good());
  std::stringstream source;
  source << file.rdbuf();
  ::test::ResidentObject resident(Parse(source.str()));
  zyn::ObjectData& facts = resident.facts();
  const zyn::ObjectDescription* description = resident.data().description.Get();
  facts.componentEntryCount = description->componentEntryCount;
  facts.componentEntries = description->componentEntries.Get();
  flow.objects = {&facts};
  Apply();
  EXPECT_EQ(manager.GetActiveRuleCount(), 2u) << "the point tracker and the respawn rule";
  EXPECT_NE(dynamic_cast<zyn::MPImmediateRespawnStrategy*>(manager.Respawn().GetStrategy()), nullptr);
}

TEST_F(GameRulesRecordTest, LinesTheRecordCannotHoldAreRefused) {
  // The two lines put before each bad one are valid alone, so the refusal is due to the last line.
  // The cases cover a team id of 13, unknown target, respawn and option kinds, an unknown or
  // absent rule name, too few values (three options of five, three weights of six) and an unknown
  // keyword.
  for (const char* bad : {"rules-team 13 0 1 1\n", "rules-team 3 2 1 1\n", "rules-respawn 3 5\n", "rules-enable flying\n",
                          "rules-enable\n", "rules-options 1 1 1\n", "rules-weights 1 2 3\n", "rules-option 3 0\n",
                          "rules-colour 3\n"}) {
    packer::ObjectContents broken;
    std::string error;
    EXPECT_FALSE(packer::ParseObjectSource(std::string("id 116\nrecord rules\n") + bad, "rules", &broken, &error)) << bad;
  }
}

}  // namespace
}  // namespace rules_test
