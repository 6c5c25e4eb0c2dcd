// The awards of completed objectives: "Unfinished_Business" each time, "Inconceivable" once
// every challenge of the rules is complete.
#include <gtest/gtest.h>

#include <vector>

#include "game/player/progression/PlayerProgression.h"
#include "game/ui/map/MissionObjectiveManagerImpl.h"
#include "tests/game/player/progression/ProgressionFixtures.h"
#include "tests/game/ui/map/ObjectiveRecords.h"

namespace zyn::test {
namespace objective_awards_test {

constexpr uint32_t kFirstChallenge = 70, kSecondChallenge = 71;

class ObjectiveAwardsTest : public test_progression::ProgressionRig {
 protected:
  // The awards' order in SetAwards gives the counter indices used below: 0 is
  // "Unfinished_Business", 1 is "Inconceivable".
  ObjectiveAwardsTest() {
    packer::ProgressionLevelSource unfinished;
    unfinished.award = "Unfinished_Business";
    unfinished.targetCount = 100;
    packer::ProgressionLevelSource inconceivable;
    inconceivable.award = "Inconceivable";
    inconceivable.targetCount = 1;
    SetAwards({unfinished, inconceivable});
    // The records are laid end to end without gaps, as an array of fixed-size records.
    for (uint32_t id : {kFirstChallenge, kSecondChallenge}) {
      const std::vector<uint8_t> bytes = ::test::ObjectiveRecord(kCountedObjective, id).Bytes();
      challenges_.insert(challenges_.end(), bytes.begin(), bytes.end());
    }
    // The 2 counts records, not bytes. The pointer is taken after the loop because each insert may
    // move the vector's buffer.
    manager_.CreateFromGameRules({{nullptr, 0}, {challenges_.data(), 2}, {nullptr, 0}, {nullptr, 0}});
  }

  // Declared before the manager, so the bytes it was given outlive it.
  std::vector<uint8_t> challenges_;
  MissionObjectiveManagerImpl manager_;
};

// Each call adds one to counter 0, giving 1, 2 and 3. Counter 1 moves only on the second call,
// when both challenges are complete.
TEST_F(ObjectiveAwardsTest, EveryChallengeCompleteGivesInconceivable) {
  manager_.Find(kFirstChallenge)->SetState(MissionObjective::kComplete, false);
  manager_.AwardObjectiveAchievements(*player);
  EXPECT_EQ(Progression().GetAwardCounter(0), 1);
  EXPECT_EQ(Progression().GetAwardCounter(1), 0) << "one challenge is still open";
  manager_.Find(kSecondChallenge)->SetState(MissionObjective::kComplete, false);
  manager_.AwardObjectiveAchievements(*player);
  EXPECT_EQ(Progression().GetAwardCounter(0), 2);
  EXPECT_EQ(Progression().GetAwardCounter(1), 1);

  // With an empty list "all complete" would hold trivially, so counter 1 staying at 1 shows that
  // having no challenges is treated as a case of its own.
  manager_.Release();  // a mode without challenges: nothing to complete all of
  manager_.AwardObjectiveAchievements(*player);
  EXPECT_EQ(Progression().GetAwardCounter(0), 3);
  EXPECT_EQ(Progression().GetAwardCounter(1), 1);
}

}  // namespace objective_awards_test
}  // namespace zyn::test
