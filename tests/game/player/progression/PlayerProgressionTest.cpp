// A player's progression: the experience displays and their queue, the levels of the level
// table, the award counters with their rewards, the save words and the collectible awards.
#include "game/player/progression/PlayerProgression.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/game/player/progression/ProgressionFixtures.h"

namespace test_progression {
namespace player_progression_test {

using zyn::PlayerProgression;

constexpr const char* kAwardEvent = "uiplus_award_xp";
constexpr const char* kStartEvent = "uiplus_xp_start_percent";
constexpr const char* kEndEvent = "uiplus_xp_end_percent";

class PlayerProgressionTest : public ProgressionRig {
 protected:
  void SetUp() override {
    ASSERT_NE(player, nullptr);
    services.levels = {{0, 100, 1}, {0, 300, 2}, {0, 300, 0}, {0, 600, 3}};
  }
};

TEST_F(PlayerProgressionTest, ASecondAwardWithinTheDisplayWaitsWithItsPercentagesFromAwardTime) {
  HeardEvents heard(*hero, {kAwardEvent, kStartEvent, kEndEvent});
  PlayerProgression& progression = Progression();
  progression.AwardExperience(50, false, nullptr, "first", false);
  EXPECT_EQ(progression.displayTimer, PlayerProgression::kDisplaySeconds);
  progression.AwardExperience(30, false, nullptr, "second", false);
  EXPECT_EQ(progression.experience, 80u) << "both amounts count at once";
  EXPECT_EQ(heard.Count(kAwardEvent), 1u) << "the second waits";
  progression.experience += 10;  // later gains do not change the waiting display's bar
  progression.Update(5.0f);
  EXPECT_EQ(heard.Count(kAwardEvent), 1u);
  progression.Update(3.0f);
  ASSERT_EQ(heard.Count(kAwardEvent), 2u);
  EXPECT_EQ(heard.Of(kAwardEvent)[1].AsInt(), 30);
  EXPECT_FLOAT_EQ(heard.Of(kStartEvent)[1].AsFloat(), 50.0f);
  EXPECT_FLOAT_EQ(heard.Of(kEndEvent)[1].AsFloat(), 80.0f);
  EXPECT_EQ(progression.experience, 90u) << "a replay counts nothing again";
  EXPECT_STREQ(progression.message, "second");
  EXPECT_EQ(progression.queueRead, -1);
  EXPECT_EQ(services.reported.size(), 2u) << "telemetry hears the replayed amount too";
}

TEST_F(PlayerProgressionTest, AnEleventhPendingDisplayShowsTheOldestAtOnce) {
  HeardEvents heard(*hero, {kAwardEvent});
  PlayerProgression& progression = Progression();
  for (int32_t i = 1; i <= 11; ++i) progression.AwardExperience(i, false, nullptr, nullptr, false);
  EXPECT_EQ(heard.Count(kAwardEvent), 1u) << "one shown, ten waiting";
  EXPECT_STREQ(progression.message, "<unknown>");
  progression.AwardExperience(12, false, nullptr, nullptr, false);
  ASSERT_EQ(heard.Count(kAwardEvent), 2u);
  EXPECT_EQ(heard.Of(kAwardEvent)[1].AsInt(), 2) << "the oldest waiting one";
  EXPECT_EQ(progression.experience, 78u);
  for (int32_t frame = 0; frame < 20; ++frame) progression.Update(PlayerProgression::kFullBarSeconds);
  ASSERT_EQ(heard.Count(kAwardEvent), 12u);
  EXPECT_EQ(heard.Of(kAwardEvent)[11].AsInt(), 12);
}

TEST_F(PlayerProgressionTest, LevelsPercentagesAndSkillPoints) {
  HeardEvents heard(*hero, {"Experience_Level_Increase", "uiplus_notify"});
  PlayerProgression& progression = Progression();
  struct Case {
    uint32_t experience;
    int32_t level;
    uint32_t index;
    uint32_t toNext;
    uint32_t percent;
    uint32_t percentByExperience;
  };
  const Case cases[] = {
      {0, 0, 0, 100, 0, 0},        {99, 0, 0, 1, 99, 99},      {150, 0, 1, 150, 100, 25},
      {150, 1, 1, 150, 25, 25},    {300, 2, 3, 300, 100, 0},   {700, 3, 4, 0, 100, 100},
  };
  for (const Case& c : cases) {
    progression.experience = c.experience;
    progression.level = c.level;
    EXPECT_EQ(progression.FindLevelIndex(c.experience), c.index) << c.experience << " at " << c.level;
    EXPECT_EQ(progression.GetExperienceToNextLevel(), c.toNext) << c.experience << " at " << c.level;
    EXPECT_EQ(progression.GetLevelPercent(false), c.percent) << c.experience << " at " << c.level;
    EXPECT_EQ(progression.GetLevelPercent(true), c.percentByExperience) << c.experience << " at " << c.level;
  }
  progression.level = 2;
  progression.experience = 300;
  EXPECT_EQ(progression.GetLevelPercent(false), 100u) << "a level as high as the one before is full";

  progression.level = 0;
  progression.skillPoints = 0;
  progression.experience = 320;
  progression.Update(0.0f);
  EXPECT_EQ(progression.level, 3) << "three thresholds passed";
  EXPECT_EQ(progression.skillPoints, 3u);
  EXPECT_EQ(heard.Count("Experience_Level_Increase"), 1u);
  ASSERT_EQ(heard.Count("uiplus_notify"), 1u);
  progression.Update(0.0f);
  EXPECT_EQ(heard.Count("Experience_Level_Increase"), 1u) << "nothing more to reach";

  progression.skillPoints = 3;
  EXPECT_EQ(progression.SpendSkillPoints(5), 3u);
  EXPECT_EQ(progression.skillPoints, 0u);

  services.levels.clear();
  EXPECT_EQ(progression.GetLevelPercent(false), 0u) << "no level table";
  EXPECT_EQ(progression.GetExperienceToNextLevel(), 0u);
}

TEST_F(PlayerProgressionTest, TheRelicViewShowsExperienceItself) {
  HeardEvents heard(*hero, {kAwardEvent});
  services.relicView = true;
  Progression().AwardExperience(250, false, nullptr, nullptr, true);
  EXPECT_EQ(heard.Count(kAwardEvent), 0u);
  ASSERT_EQ(services.relicShown.size(), 1u);
  EXPECT_EQ(services.relicShown[0].end, 100.0f);
  EXPECT_EQ(Progression().displayTimer, PlayerProgression::kFullBarSeconds) << "a full bar stays a minute";
  ASSERT_EQ(services.reported.size(), 1u);
  EXPECT_TRUE(services.reported[0].second) << "reported now";
}

TEST_F(PlayerProgressionTest, AwardsCompleteOnceAndGiveTheirRewardsByContext) {
  packer::ProgressionLevelSource once;
  once.award = "Once";
  once.targetCount = 3;
  once.experience = 40;
  once.experienceOnCompletion = true;
  once.bonusNameId = 77;
  once.countInGameFlow = true;
  packer::ProgressionLevelSource body;
  body.award = "Body";
  body.targetCount = 100;
  body.experience = 10;
  body.health = 5;
  body.context = PlayerProgression::kContextBody;
  packer::ProgressionLevelSource guarded;
  guarded.award = "Guarded";
  guarded.targetCount = 1;
  guarded.health = 9;
  guarded.conditions = {{2, false}};
  SetAwards({once, body, guarded});
  PlayerProgression& progression = Progression();

  EXPECT_TRUE(progression.AddAwardProgressByIndex(0, nullptr, 5, 0)) << "jumping past the target completes";
  EXPECT_EQ(progression.experience, 40u);
  EXPECT_EQ(services.gameFlow, 40);
  EXPECT_EQ(services.completions, (std::vector<uint32_t>{0}));
  EXPECT_FALSE(progression.AddAwardProgressByIndex(0, nullptr, 1, 0)) << "not again";
  EXPECT_EQ(progression.experience, 40u);
  EXPECT_EQ(progression.GetAwardCounter(0), 6);

  EXPECT_FALSE(progression.AddAwardProgressByIndex(1, nullptr, 1, PlayerProgression::kContextHeadshot));
  EXPECT_EQ(progression.experience, 40u) << "a headshot is not the award's context";
  EXPECT_EQ(services.health, 5) << "its health reward still comes";
  EXPECT_TRUE(progression.AddAwardProgressByName("Body", nullptr, 99, PlayerProgression::kContextBody));
  EXPECT_EQ(progression.experience, 50u);

  EXPECT_TRUE(progression.AddAwardProgressByName("Guarded", nullptr, 1, 0));
  EXPECT_EQ(services.health, 10) << "the trait is not held: no reward";
  EXPECT_FALSE(progression.AddAwardProgressByName("Nowhere", nullptr, 1, 0));

  EXPECT_EQ(PlayerProgression::GetAwardRecord(3), nullptr) << "at the table's count";
  EXPECT_EQ(PlayerProgression::GetAwardRecord(512), nullptr);
  EXPECT_EQ(PlayerProgression::GetAwardRecord(-1), nullptr);
  EXPECT_FALSE(progression.AddAwardProgressByIndex(3, nullptr, 1, 0));
  ASSERT_NE(PlayerProgression::GetAwardRecord(1), nullptr);
  EXPECT_EQ(PlayerProgression::GetAwardRecord(1)->targetCount, 100u);
}

TEST_F(PlayerProgressionTest, TheSaveWordsRoundTrip) {
  PlayerProgression& progression = Progression();
  progression.experience = 1234;
  progression.experienceMark = 1000;
  progression.level = 3;
  progression.skillPoints = 2;
  progression.awardProgress[511] = 9;
  std::vector<uint8_t> save(PlayerProgression::kSaveRecordBytes, 0);
  progression.WriteToSave(save.data());
  PlayerProgression restored;
  restored.LoadFromSave(hero, save.data());
  EXPECT_EQ(restored.instance, hero);
  EXPECT_EQ(restored.experience, 1234u);
  EXPECT_EQ(restored.experienceMark, 1000u);
  EXPECT_EQ(restored.level, 3);
  EXPECT_EQ(restored.skillPoints, 2u);
  EXPECT_EQ(restored.awardProgress[511], 9u);
  EXPECT_EQ(restored.queueRead, -1);
}

TEST_F(PlayerProgressionTest, CollectibleAwardsCrossTheirThresholdsFromWhatWasJustFound) {
  packer::ProgressionLevelSource lover;
  lover.award = "Relic_Lover";
  lover.targetCount = 1;
  packer::ProgressionLevelSource worm;
  worm.award = "Book_Worm";
  worm.targetCount = 1;
  SetAwards({lover, worm});
  zyn::GetPlayerInfoList().BindLocalPlayer(*player);
  ASSERT_NE(zyn::GetPlayerInfoList().GetLocalPlayerInfo(), nullptr);
  const zyn::CollectibleFlags flags = {};

  services.tallies[zyn::ProgressionServices::kRelics] = {25, 100};
  PlayerProgression::CheckCollectibleAwards(flags, false, 1);
  EXPECT_EQ(Progression().GetAwardCounter(0), 1) << "24 to 25 of 100";
  PlayerProgression::CheckCollectibleAwards(flags, false, 0);
  EXPECT_EQ(Progression().GetAwardCounter(0), 1) << "nothing newly found";

  services.tallies[zyn::ProgressionServices::kRelics] = {1, 4};
  services.tallies[zyn::ProgressionServices::kDocuments] = {1, 0};
  PlayerProgression::CheckCollectibleAwards(flags, false, 2);
  EXPECT_EQ(Progression().GetAwardCounter(0), 1) << "fewer relics than were just found cross nothing";
  EXPECT_EQ(Progression().GetAwardCounter(1), 0) << "a category without items crosses nothing";
}

}  // namespace player_progression_test
}  // namespace test_progression
