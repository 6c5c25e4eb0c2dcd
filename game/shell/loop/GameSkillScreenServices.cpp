/*
 * Connects the skills screen to the first local player and the current progression data. A
 * purchase is turned from a panel position into a trait and passed to the player, while the closed
 * flag is simply kept here for others to read.
 */
#include "game/shell/loop/GameSkillScreenServices.h"

#include "game/player/Player.h"
#include "game/player/progression/ProgressionData.h"
#include "game/player/records/PlayerList.h"
#include "game/ui/menus/extras/UiSkillScreenServices.h"

namespace zyn {
namespace {

// The panel counts its rows and columns from 0, the traits' categories and tiers from 1.
constexpr int32_t kPanelToTraitKey = 1;

class GameSkillScreen final : public UiSkillScreenServices {
 public:
  bool HasLocalPlayer() override { return GetPlayerList().GetLocalPlayer(0) != nullptr; }
  void TellSkillPurchased(int32_t row, int32_t column) override {
    Player* player = GetPlayerList().GetLocalPlayer(0);
    uint32_t number = 0;
    // Row 0, column 2 looks up category 1, tier 3. The lookup also fills in the number that
    // BuyTrait needs.
    const ProgressionTrait* skill =
        ProgressionData::Current().FindItem(row + kPanelToTraitKey, column + kPanelToTraitKey, &number);
    // A missing player or an empty panel position buys nothing, and the caller gets no sign of it.
    if (player != nullptr && skill != nullptr) player->BuyTrait(skill, number);
  }
  void SetSkillsScreenClosed(bool closed) override { closed_ = closed; }
  bool SkillsScreenClosed() override { return closed_; }

 private:
  bool closed_ = true;  // no skills screen has shown
};

}  // namespace

UiSkillScreenServices& GetGameSkillScreenServices() {
  static GameSkillScreen services;
  return services;
}

void InstallGameSkillScreenServices() { UiSkillScreenServicesSlot().Install(GetGameSkillScreenServices()); }

}  // namespace zyn
