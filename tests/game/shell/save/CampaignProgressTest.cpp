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
  ~CampaignProgressTest() override { TakeCampaignProgressChanged(); }

  ::test::SaveFixture fixture;
  ::test::FakeSaveServices& services = fixture.services;
};

TEST_F(CampaignProgressTest, AMarkMadeOfflineIsTakenByTheNextGameSave) {
  EXPECT_FALSE(IsCampaignProgressChanged());
  MarkCampaignProgressChanged();
  EXPECT_TRUE(IsCampaignProgressChanged());
  PrepareGameSave();
  EXPECT_FALSE(IsCampaignProgressChanged()) << "the save carries it";
  EXPECT_FALSE(TakeCampaignProgressChanged());
}

TEST_F(CampaignProgressTest, ASessionMarksNothingAndANewGameClearsTheMark) {
  services.offline = false;
  MarkCampaignProgressChanged();
  EXPECT_FALSE(IsCampaignProgressChanged());
  services.offline = true;
  MarkCampaignProgressChanged();
  ResetSavedState(false);
  EXPECT_FALSE(IsCampaignProgressChanged());
}

}  // namespace
