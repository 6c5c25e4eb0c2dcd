// The campaign's changed state: marked offline only, taken by the next game save's
// preparation and cleared by a new game.
#include "game/shell/save/CampaignProgress.h"

#include <gtest/gtest.h>

#include "game/shell/save/SaveRequests.h"
#include "game/shell/save/SaveSystem.h"
#include "tests/game/shell/save/SaveTestSupport.h"

namespace {

using namespace zyn;

class CampaignProgressTest : public testing::Test {
 protected:
  // The body runs before the fixture member is destroyed, so the progress is cleared while the
  // fake services still exist, and no mark or award total is left for the next test.
  ~CampaignProgressTest() override { ClearCampaignProgress(); }

  ::test::SaveFixture fixture;
  ::test::FakeSaveServices& services = fixture.services;
};

TEST_F(CampaignProgressTest, AMarkMadeOfflineIsTakenByTheNextGameSave) {
  EXPECT_FALSE(IsCampaignProgressChanged());
  MarkCampaignProgressChanged();
  EXPECT_TRUE(IsCampaignProgressChanged());
  PrepareGameSave();
  EXPECT_FALSE(IsCampaignProgressChanged()) << "the save carries it";
  // The preparation has already consumed the mark, so a second take finds nothing.
  EXPECT_FALSE(TakeCampaignProgressChanged());
}

TEST_F(CampaignProgressTest, ASessionMarksNothingAndANewGameClearsTheMark) {
  services.offline = false;
  // With offline false the call is dropped rather than deferred: going offline afterwards shows no
  // mark until a new call makes one.
  MarkCampaignProgressChanged();
  EXPECT_FALSE(IsCampaignProgressChanged());
  services.offline = true;
  MarkCampaignProgressChanged();
  ResetSavedState(false);
  EXPECT_FALSE(IsCampaignProgressChanged());
}

TEST_F(CampaignProgressTest, CampaignAwardsAddUpOfflineUntilANewGame) {
  services.offline = false;
  RecordCampaignProgressAward(40);
  EXPECT_EQ(CampaignAwardedExperience(), 0);
  EXPECT_FALSE(IsCampaignProgressChanged()) << "a session keeps no campaign statistics";
  services.offline = true;
  RecordCampaignProgressAward(40);
  RecordCampaignProgressAward(25);
  // 40 + 25 = 65. The 40 awarded while offline was false is not in the sum, which would otherwise
  // be 105.
  EXPECT_EQ(CampaignAwardedExperience(), 65);
  EXPECT_TRUE(IsCampaignProgressChanged());
  PrepareGameSave();
  EXPECT_EQ(CampaignAwardedExperience(), 65) << "a save takes the mark, not the statistics";
  ResetSavedState(false);
  EXPECT_EQ(CampaignAwardedExperience(), 0);
  EXPECT_FALSE(IsCampaignProgressChanged());
}

}  // namespace
