// A player's progression: the experience displays and their queue, the levels of the level
// table, the award counters with their rewards, the save words and the collectible awards.
#include "game/player/progression/PlayerProgression.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/instance/components/health/DamageInfo.h"
#include "game/components/GameplayComponentArrays.h"
#include "game/player/combat/CombatNpcs.h"
#include "game/player/services/network/PlayerProfileStatistics.h"
#include "tests/game/player/progression/ProgressionFixtures.h"
#include "tests/support/SettableShell.h"

namespace test_progression {
namespace player_progression_test {

using zyn::PlayerProgression;

// The award event carries the amount as an integer, while the other two carry the bar's start and
// end as percentages in floats.
constexpr const char* kAwardEvent = "uiplus_award_xp";
constexpr const char* kStartEvent = "uiplus_xp_start_percent";
constexpr const char* kEndEvent = "uiplus_xp_end_percent";

class PlayerProgressionTest : public ProgressionRig {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so tests can use the player
    // without checking it again.
    ASSERT_NE(player, nullptr);
    // The second field is the total experience needed and the third the skill points given. Totals
    // count from zero and not from the level before. The repeated 300 makes a level of zero width,
    // which the percentage code must not divide by.
    services.levels = {{0, 100, 1}, {0, 300, 2}, {0, 300, 0}, {0, 600, 3}};
  }
};

// Experience is added at once, but only one display runs at a time. The first level is 100 wide,
// so percentages equal experience here: the second display runs from 50 to 80.
TEST_F(PlayerProgressionTest, ASecondAwardWithinTheDisplayWaitsWithItsPercentagesFromAwardTime) {
  HeardEvents heard(*hero, {kAwardEvent, kStartEvent, kEndEvent});
  PlayerProgression& progression = Progression();
  progression.AwardExperience(50, false, nullptr, "first", false);
  EXPECT_EQ(progression.displayTimer, PlayerProgression::kDisplaySeconds);
  progression.AwardExperience(30, false, nullptr, "second", false);
  EXPECT_EQ(progression.experience, 80u) << "both amounts count at once";
  EXPECT_EQ(heard.Count(kAwardEvent), 1u) << "the second waits";
  // Were the bar worked out at replay time, its end would be 90 and not 80.
  progression.experience += 10;  // later gains do not change the waiting display's bar
  // Five seconds do not end the first display; the three after that do, and the waiting one then
  // starts within the same Update.
  progression.Update(5.0f);
  EXPECT_EQ(heard.Count(kAwardEvent), 1u);
  progression.Update(3.0f);
  ASSERT_EQ(heard.Count(kAwardEvent), 2u);
  EXPECT_EQ(heard.Of(kAwardEvent)[1].AsInt(), 30);
  EXPECT_FLOAT_EQ(heard.Of(kStartEvent)[1].AsFloat(), 50.0f);
  EXPECT_FLOAT_EQ(heard.Of(kEndEvent)[1].AsFloat(), 80.0f);
  EXPECT_EQ(progression.experience, 90u) << "a replay counts nothing again";
  EXPECT_STREQ(progression.message, "second");
  // A read position of -1 means that no display is waiting.
  EXPECT_EQ(progression.queueRead, -1);
  EXPECT_EQ(services.reported.size(), 2u) << "telemetry hears the replayed amount too";
}

TEST_F(PlayerProgressionTest, AnEleventhPendingDisplayShowsTheOldestAtOnce) {
  HeardEvents heard(*hero, {kAwardEvent});
  PlayerProgression& progression = Progression();
  // The first award is shown and the ten after it, amounts 2 to 11, fill the queue. Their sum
  // stays below 100, so no level is reached on the way.
  for (int32_t i = 1; i <= 11; ++i) progression.AwardExperience(i, false, nullptr, nullptr, false);
  EXPECT_EQ(heard.Count(kAwardEvent), 1u) << "one shown, ten waiting";
  EXPECT_STREQ(progression.message, "<unknown>");
  // The queue is full, so the display for 2 starts early to make room for 12. No award is lost.
  progression.AwardExperience(12, false, nullptr, nullptr, false);
  ASSERT_EQ(heard.Count(kAwardEvent), 2u);
  EXPECT_EQ(heard.Of(kAwardEvent)[1].AsInt(), 2) << "the oldest waiting one";
  EXPECT_EQ(progression.experience, 78u);
  // Each step is long enough to end any display, and twenty steps are more than the ten still
  // waiting need. The last one heard is 12, so the queue keeps its order.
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
  // The index is the number of thresholds at or below the experience, and the amount to the next
  // level follows from it. The first percentage goes by the level field, the second by the index.
  // At 150 experience and level 0 the first is full at 100, because 100 was passed. The second is
  // (150 - 100) / (300 - 100) = 25. Past the last threshold nothing is left and both are 100.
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
  // No time passes, yet the level-up is handled: 320 passes 100, 300 and 300 in a single call. The
  // points add up to 1 + 2 + 0 = 3, and one event covers all three levels.
  progression.Update(0.0f);
  EXPECT_EQ(progression.level, 3) << "three thresholds passed";
  EXPECT_EQ(progression.skillPoints, 3u);
  EXPECT_EQ(heard.Count("Experience_Level_Increase"), 1u);
  ASSERT_EQ(heard.Count("uiplus_notify"), 1u);
  progression.Update(0.0f);
  EXPECT_EQ(heard.Count("Experience_Level_Increase"), 1u) << "nothing more to reach";

  // A level-up to given points counts the same levels and always levels up, by none too.
  progression.level = 1;
  progression.skillPoints = 0;
  progression.experience = 300;
  // From level 1 the table would give 2 + 0 = 2 points for the two levels passed. The 7 shows that
  // the argument takes their place.
  progression.LevelUpTo(7);
  EXPECT_EQ(progression.level, 3) << "a total exactly at a threshold counts that level";
  EXPECT_EQ(progression.skillPoints, 7u) << "the given points, not the table's";
  progression.LevelUpTo(0);
  EXPECT_EQ(progression.level, 3);
  // One event came from Update and two from LevelUpTo, the last without a new level.
  EXPECT_EQ(heard.Count("Experience_Level_Increase"), 3u) << "no level reached still levels up";

  progression.skillPoints = 3;
  // Spending more than she has takes what is there and returns that amount, so the count cannot
  // fall below zero.
  EXPECT_EQ(progression.SpendSkillPoints(5), 3u);
  EXPECT_EQ(progression.skillPoints, 0u);

  // An empty table must give zeros, as there is no threshold to read or divide by.
  services.levels.clear();
  EXPECT_EQ(progression.GetLevelPercent(false), 0u) << "no level table";
  EXPECT_EQ(progression.GetExperienceToNextLevel(), 0u);
}

TEST_F(PlayerProgressionTest, TheRelicViewShowsExperienceItself) {
  HeardEvents heard(*hero, {kAwardEvent});
  services.relicView = true;
  // 250 is past the first level's 100, so the bar ends full and the longer display time applies.
  // The relic view takes the display over, which is why the usual award event stays silent.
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
  // The experience of this award is tied to its completion and is paid once, however far the
  // counter runs on.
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
  // The condition ties the reward to trait 2. It does not stop the award from counting or
  // completing.
  guarded.conditions = {{2, false}};
  SetAwards({once, body, guarded});
  PlayerProgression& progression = Progression();

  // The result is true only for the step that reaches the target. 5 against a target of 3 still
  // completes, and later steps go on counting: 5 + 1 = 6.
  EXPECT_TRUE(progression.AddAwardProgressByIndex(0, nullptr, 5, 0)) << "jumping past the target completes";
  EXPECT_EQ(progression.experience, 40u);
  EXPECT_EQ(services.gameFlow, 40);
  EXPECT_EQ(services.completions, (std::vector<uint32_t>{0}));
  EXPECT_FALSE(progression.AddAwardProgressByIndex(0, nullptr, 1, 0)) << "not again";
  EXPECT_EQ(progression.experience, 40u);
  EXPECT_EQ(progression.GetAwardCounter(0), 6);

  // Context limits the experience only. The health reward comes with this step although the award
  // is far from its target.
  EXPECT_FALSE(progression.AddAwardProgressByIndex(1, nullptr, 1, PlayerProgression::kContextHeadshot));
  EXPECT_EQ(progression.experience, 40u) << "a headshot is not the award's context";
  EXPECT_EQ(services.health, 5) << "its health reward still comes";
  // The counter goes from 1 to 100 and meets the target exactly. The matching context adds the 10
  // experience, 40 + 10 = 50, and the health comes a second time.
  EXPECT_TRUE(progression.AddAwardProgressByName("Body", nullptr, 99, PlayerProgression::kContextBody));
  EXPECT_EQ(progression.experience, 50u);

  EXPECT_TRUE(progression.AddAwardProgressByName("Guarded", nullptr, 1, 0));
  // The 10 is the second award's health of 5, paid twice. A granted reward here would have made it
  // 19.
  EXPECT_EQ(services.health, 10) << "the trait is not held: no reward";
  EXPECT_FALSE(progression.AddAwardProgressByName("Nowhere", nullptr, 1, 0));

  // Records are limited by the number of awards set, three here, and not by the room for counters.
  // Callers get null for any other index and must check for it.
  EXPECT_EQ(PlayerProgression::GetAwardRecord(3), nullptr) << "at the table's count";
  EXPECT_EQ(PlayerProgression::GetAwardRecord(512), nullptr);
  EXPECT_EQ(PlayerProgression::GetAwardRecord(-1), nullptr);
  EXPECT_FALSE(progression.AddAwardProgressByIndex(3, nullptr, 1, 0));
  ASSERT_NE(PlayerProgression::GetAwardRecord(1), nullptr);
  EXPECT_EQ(PlayerProgression::GetAwardRecord(1)->targetCount, 100u);
}

// The profile's single-player statistics, and the NPC side's alliances.
class KillWorld final : public zyn::PlayerProfileStatistics, public zyn::CombatNpcs {
 public:
  uint32_t CharacterCount() override { return 0; }
  zyn::InstanceHandle CharacterAt(uint32_t) override { return {0, 0}; }
  bool IsAwareOf(zyn::Instance&, zyn::Instance&) override { return false; }
  bool IsAmbushing(zyn::Instance&) override { return false; }
  bool AreAlliancesHostile(int32_t, int32_t) override { return false; }
  bool StateTruth(zyn::Instance&, int16_t, bool*) override { return false; }
  void ForgetInstance(zyn::Instance&) override {}
  bool HasProfile(zyn::Instance&) override { return profile; }
  // A new key starts at zero in the map, so the map's size also shows which statistics were
  // touched at all.
  void AddSinglePlayerStatistic(zyn::Instance&, const char* key, int32_t amount) override { stats[key] += amount; }
  // False means that the character is not an NPC. The alliance is then left unwritten, so callers
  // must not use it.
  bool NpcAlliance(zyn::Instance& character, int32_t* alliance) override {
    auto found = alliances.find(&character);
    if (found == alliances.end()) return false;
    *alliance = found->second;
    return true;
  }
  bool profile = true;
  std::map<std::string, int32_t> stats;
  std::map<const zyn::Instance*, int32_t> alliances;
};

class KillStatisticsTest : public PlayerProgressionTest {
 protected:
  KillStatisticsTest() {
    // The component array is shared by the whole process. It is built anew before and after each
    // test, so no component of one test is left for the next.
    zyn::StatsComponentArray().Construct("StatsComponentArray");
    // The flag makes the hero count as a player when she is herself the target, and the stats
    // component belongs to the same instance.
    hero->flags |= zyn::Instance::kPlayerFlag;
    stats = zyn::CreateStatsComponent(*hero);
    // Links the progression to the instance that owns the stats component, which is where the
    // counters are checked.
    Progression().instance = hero;
  }
  ~KillStatisticsTest() override { zyn::StatsComponentArray().Construct("StatsComponentArray"); }
  uint32_t Counter(uint32_t n) const { return stats->counters[n]; }

  KillWorld killWorld;
  zyn::ScopedService<zyn::PlayerProfileStatistics> useProfile{zyn::PlayerProfileStatisticsSlot(), killWorld};
  zyn::ScopedService<zyn::CombatNpcs> useNpcs{zyn::CombatNpcsSlot(), killWorld};
  ::test::SettableShell clock{1000};
  zyn::ScopedService<zyn::ShellNeighbour> useClock{zyn::ShellNeighbourSlot(), clock};
  zyn::StatsComponent* stats = nullptr;
};

// An attack counts when at least 250 ms have passed since the last one that counted. The ignored
// hit at 200 ms does not restart the wait, so 50 ms later the next one counts. A down also needs a
// weapon hit, a target that went down, and a player or an NPC whose alliance counts: 3 does, 10
// does not.
TEST_F(KillStatisticsTest, AttacksCountOncePer250MsAndDownsOnlyOnNpcsAndPlayersThatCount) {
  ASSERT_NE(stats, nullptr);
  zyn::Instance& civilian = world.Add(20);
  zyn::Instance& soldier = world.Add(21);
  zyn::Instance& crate = world.Add(22);
  killWorld.alliances = {{&civilian, 10}, {&soldier, 3}};
  PlayerProgression& progression = Progression();
  const struct {
    uint32_t advanceMs;
    zyn::Instance* target;
    bool hit, down;
    uint32_t attacks, downs;
  } cases[] = {
      {0, &soldier, true, true, 1, 1},      // an attack that downs a soldier
      {200, &soldier, true, true, 1, 1},    // 200 ms later: not counted at all
      {50, &civilian, true, true, 2, 1},    // 250 ms on: a civilian is never downed
      {250, &crate, true, true, 3, 1},      // neither NPC nor player
      {250, &soldier, false, true, 4, 1},   // not a weapon hit
      {250, &soldier, true, false, 5, 1},   // not down
      {250, hero, true, true, 6, 2},        // a player counts
  };
  for (const auto& c : cases) {
    // The steps add up over the table, so the order of the rows matters.
    clock.now += c.advanceMs;
    progression.OnDamageDealt(c.target, c.hit, c.down);
    EXPECT_EQ(Counter(1), c.attacks) << clock.now;
    EXPECT_EQ(Counter(2), c.downs) << clock.now;
  }
  EXPECT_EQ(Counter(0), 0u) << "shots are the weapon's to count";
}

TEST_F(KillStatisticsTest, AKillAdvancesTheVictimsAwardsAndCountsByTheDamagesWeapon) {
  ASSERT_NE(stats, nullptr);
  packer::ProgressionLevelSource trophy;
  trophy.award = "Trophy";
  trophy.targetCount = 10;
  SetAwards({trophy});
  zyn::Instance& soldier = world.Add(21);
  killWorld.alliances = {{&soldier, 3}};
  zyn::DamageInfo byHand;
  // The damage comes from the hero's own instance and not from a separate weapon, which makes the
  // kill a melee kill.
  byHand.source = zyn::HandleOf(hero);
  PlayerProgression& progression = Progression();
  // The last two arguments are the length and start of the victim's award list; each award in it
  // advances by one.
  progression.OnKill(&soldier, true, &byHand, 1, PlayerProgression::GetAwardRecord(0));
  EXPECT_EQ(progression.GetAwardCounter(0), 1) << "the victim's list";
  EXPECT_EQ(Counter(3), 1u);
  EXPECT_EQ(killWorld.stats["i32_SpKMelee"], 1) << "her own hand: melee";
  EXPECT_EQ(killWorld.stats["i32_SpKHeadshots"], 1);
  // Without damage there is no weapon to sort the kill by, and without a headshot no new key
  // appears, so the map stays at two entries.
  progression.OnKill(&soldier, false, nullptr, 0, nullptr);
  EXPECT_EQ(Counter(3), 2u) << "no weapon known: only the total";
  EXPECT_EQ(killWorld.stats.size(), 2u);
  killWorld.profile = false;
  // Awards are advanced without regard to the profile, and only the statistics after them depend
  // on it.
  progression.OnKill(&soldier, false, &byHand, 1, PlayerProgression::GetAwardRecord(0));
  EXPECT_EQ(progression.GetAwardCounter(0), 2) << "awards advance without a profile";
  EXPECT_EQ(Counter(3), 2u) << "statistics need the profile";
}

TEST_F(PlayerProgressionTest, TheSaveWordsRoundTrip) {
  PlayerProgression& progression = Progression();
  progression.experience = 1234;
  progression.experienceMark = 1000;
  progression.level = 3;
  progression.skillPoints = 2;
  // A counter far along the array shows that the record carries the counters out to that place and
  // not just the first few.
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
  // Waiting displays are not brought back: the loaded progression starts with an empty queue.
  EXPECT_EQ(restored.queueRead, -1);
}

TEST_F(PlayerProgressionTest, CollectibleAwardsCrossTheirThresholdsFromWhatWasJustFound) {
  packer::ProgressionLevelSource lover;
  lover.award = "Relic_Lover";
  lover.targetCount = 1;
  packer::ProgressionLevelSource worm;
  worm.award = "Book_Worm";
  worm.targetCount = 1;
  // The order fixes the indices read below: relics use counter 0 and documents counter 1.
  SetAwards({lover, worm});
  // The check is static and gets no player, so it has to find one through the player list. Without
  // a bound local player there would be no progression to advance.
  zyn::GetPlayerInfoList().BindLocalPlayer(*player);
  ASSERT_NE(zyn::GetPlayerInfoList().GetLocalPlayerInfo(), nullptr);
  const zyn::CollectibleFlags flags = {};

  services.tallies[zyn::ProgressionServices::kRelics] = {25, 100};
  // A tally is found and total. The last argument is how many were just found, so the earlier
  // state is 25 - 1 = 24. The step from 24 to 25 percent crosses a threshold and advances the
  // award by one.
  PlayerProgression::CheckCollectibleAwards(flags, false, 1);
  EXPECT_EQ(Progression().GetAwardCounter(0), 1) << "24 to 25 of 100";
  PlayerProgression::CheckCollectibleAwards(flags, false, 0);
  EXPECT_EQ(Progression().GetAwardCounter(0), 1) << "nothing newly found";

  // Taking 2 from 1 would fall below zero, and in unsigned arithmetic wrap to a huge number, so
  // this case must be caught before the percentages are compared.
  services.tallies[zyn::ProgressionServices::kRelics] = {1, 4};
  // A total of zero would be a division by zero if a percentage were taken.
  services.tallies[zyn::ProgressionServices::kDocuments] = {1, 0};
  PlayerProgression::CheckCollectibleAwards(flags, false, 2);
  EXPECT_EQ(Progression().GetAwardCounter(0), 1) << "fewer relics than were just found cross nothing";
  EXPECT_EQ(Progression().GetAwardCounter(1), 0) << "a category without items crosses nothing";
}

}  // namespace player_progression_test
}  // namespace test_progression
