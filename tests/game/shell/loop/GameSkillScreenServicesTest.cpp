// The game's answers to the tutorial skills screen: the local player, the purchase of the
// panel's (row, column) skill at its price, and the skills-screen-closed flag.
#include "game/shell/loop/GameSkillScreenServices.h"

#include <gtest/gtest.h>

#include "game/player/Player.h"
#include "game/player/progression/PlayerInfo.h"
#include "game/player/progression/PlayerInfoList.h"
#include "game/player/progression/ProgressionData.h"
#include "game/player/records/PlayerList.h"
#include "game/ui/menus/extras/UiSkillScreenServices.h"
#include "tests/game/player/PackedProgressionRecord.h"

namespace zyn::test {
namespace {

constexpr int32_t kRow = 1;     // the panel's row: the traits' category 2
constexpr int32_t kColumn = 2;  // its column: tier 3
// An index into the traits below, and the number HasTrait is asked for.
constexpr uint32_t kSkillNumber = 1;
constexpr int32_t kSkillPoints = 2;

// Both traits share category 2 and differ in tier, so a lookup by row alone could pick trait 0.
// Rows and columns count from 0, categories and tiers from 1: panel (1, 2) is category 2, tier 3,
// which is trait 1.
packer::ProgressionSource Skills() {
  packer::ProgressionSource source;
  source.traits.resize(2);
  source.traits[0].category = 2;
  source.traits[0].tier = 1;
  source.traits[kSkillNumber].category = kRow + 1;
  source.traits[kSkillNumber].tier = kColumn + 1;
  source.traits[kSkillNumber].skillPointCost = kSkillPoints;
  return source;
}

class GameSkillScreenServicesTest : public ::testing::Test {
 protected:
  // The player lists and the current progression data are shared by the whole program, so they are
  // emptied before the test as well as after it. The record is a member and is already built when
  // this body runs.
  GameSkillScreenServicesTest() {
    GetPlayerList().Clear();
    GetPlayerInfoList().ReleaseAll();
    ProgressionData::SetCurrent(record_.View());
  }
  ~GameSkillScreenServicesTest() override {
    // The current data is a view of this fixture's record, which is destroyed once this body ends,
    // so an empty one replaces it first.
    ProgressionData::SetCurrent(ProgressionData());
    GetPlayerInfoList().ReleaseAll();
    GetPlayerList().Clear();
  }
  // A local player with her player-info record and the skill points.
  Player& LocalPlayer(uint32_t skillPoints) {
    Player* player = GetPlayerList().Append(new Player());
    player->controlKind = Player::kControlLocal;
    GetPlayerInfoList().BindLocalPlayer(*player);
    player->progression.skillPoints = skillPoints;
    return *player;
  }

  const ::test::PackedProgressionRecord record_{Skills()};
  UiSkillScreenServices& skills_ = GetGameSkillScreenServices();
};

TEST_F(GameSkillScreenServicesTest, TheLocalPlayerBuysThePanelsSkillOnlyWithItsSkillPoints) {
  EXPECT_FALSE(skills_.HasLocalPlayer());
  skills_.TellSkillPurchased(kRow, kColumn);  // nobody to buy it: nothing happens

  // One point against a price of two: the purchase must neither grant the trait nor take the
  // point.
  Player& player = LocalPlayer(kSkillPoints - 1);
  ASSERT_TRUE(skills_.HasLocalPlayer());
  ASSERT_NE(player.GetPlayerInfo(), nullptr);
  skills_.TellSkillPurchased(kRow, kColumn);
  EXPECT_EQ(player.GetPlayerInfo()->traits.HasTrait(kSkillNumber), 0) << "short of skill points";
  EXPECT_EQ(player.progression.skillPoints, static_cast<uint32_t>(kSkillPoints - 1));

  // Three points less the price of two leaves one.
  player.progression.skillPoints = kSkillPoints + 1;
  skills_.TellSkillPurchased(kRow, kColumn);
  EXPECT_NE(player.GetPlayerInfo()->traits.HasTrait(kSkillNumber), 0);
  EXPECT_EQ(player.progression.skillPoints, 1u) << "paid at the record's price";

  // Row 6 would be category 7, which neither trait has, so the balance stays at one.
  skills_.TellSkillPurchased(kRow + 5, kColumn);  // no such skill
  EXPECT_EQ(player.progression.skillPoints, 1u);
}

TEST_F(GameSkillScreenServicesTest, TheClosedFlagIsKeptForTheScripts) {
  // Relies on the flag's starting value, so it has to come before the calls that set it. The test
  // ends with the flag true again, as it found it.
  EXPECT_TRUE(skills_.SkillsScreenClosed()) << "no skills screen has shown";
  skills_.SetSkillsScreenClosed(false);
  EXPECT_FALSE(skills_.SkillsScreenClosed());
  skills_.SetSkillsScreenClosed(true);
  EXPECT_TRUE(skills_.SkillsScreenClosed());
}

}  // namespace
}  // namespace zyn::test
