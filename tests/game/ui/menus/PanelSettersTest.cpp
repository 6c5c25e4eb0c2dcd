#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/GlobalUiInfo.h"
#include "game/ui/menus/MenuLookups.h"
#include "tests/game/ui/menus/MenuScreenFixture.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/GlobalUiInfoWriter.h"

namespace zyn::test {
namespace {

constexpr int32_t kSetterScreen = 9;  // movie 64, "controls_mc"

class PanelSettersTest : public MenuScreenFixture {
 protected:
  PanelSettersTest() {
    movieBodies_[64] = "clip _root\nclip _root.controls_mc\n";
    DefineMovies({64});
    packer::GlobalUiInfoSource info;
    info.teams = {{4, "Survivors", 0}, {5, "Scavengers", 0}, {6, "", 0}};
    uiInfo_ = std::make_unique<::test::PlacedLayout>(packer::GlobalUiInfoRecord(info));
    GlobalUiInfo::SetCurrent(GlobalUiInfo(uiInfo_->data(), static_cast<uint32_t>(uiInfo_->size())));
    Show(kSetterScreen);
    screen_ = &State(kSetterScreen);
    TakeInvokes(screen_->movie);
  }
  ~PanelSettersTest() override { GlobalUiInfo::SetCurrent(GlobalUiInfo()); }
  /// The calls the panel got, with their arguments.
  std::vector<std::string> Sent() {
    std::vector<std::string> sent;
    for (const flashkit::CallRecord& call : Full(screen_->movie)->View()->GetCallLog()) {
      std::string line = std::string(call.path).substr(std::string("_root.controls_mc.").size());
      for (uint32_t i = 0; i < call.argCount && i < flashkit::CallRecord::kMaxArgs; ++i) {
        const flashkit::CallRecord::Arg& arg = call.args[i];
        line += " ";
        if (arg.kind == flashkit::Value::kNumber) line += std::to_string(static_cast<int>(arg.number));
        else if (arg.kind == flashkit::Value::kBoolean) line += arg.boolean ? "true" : "false";
        else line += arg.text;
      }
      sent.push_back(line);
    }
    Full(screen_->movie)->View()->ClearCallLog();
    return sent;
  }

  std::unique_ptr<::test::PlacedLayout> uiInfo_;
  UiMenuStateBase* screen_ = nullptr;
};

TEST_F(PanelSettersTest, TeamNamesComeFromTheUiInformationAndUnknownTeamsHaveAName) {
  EXPECT_STREQ(GetTeamName(4), "Survivors");
  EXPECT_STREQ(GetTeamName(9), kUnknownTeamName);
  screen_->SendTeamNames();
  EXPECT_EQ(Sent(), std::vector<std::string>({"SetTeamName 4 Survivors", "SetTeamName 5 Scavengers"}));
  GlobalUiInfo::SetCurrent(GlobalUiInfo());
  EXPECT_STREQ(GetTeamName(4), kUnknownTeamName) << "no data loaded";
}

TEST_F(PanelSettersTest, EachSetterSendsItsCallWithItsArguments) {
  screen_->StartInfocast("");
  screen_->StartInfocast(nullptr);
  EXPECT_TRUE(Sent().empty()) << "no infocast without a text";
  screen_->StartInfocast("news");
  screen_->DisplayBreadcrumb(true);
  for (int32_t kind = 0; kind <= 4; ++kind) screen_->ClearSelectionPanel(kind);
  screen_->SendSelection(3);
  screen_->SetLoadoutIndex(2);
  screen_->ForceContentRefresh();
  EXPECT_EQ(Sent(), std::vector<std::string>({"StartInfocast news", "DisplayBreadcrumb true", "ShowMapSelection false",
                                              "ClearLobbyMenuSelection", "ClearProfileSelection", "SetSelection 3",
                                              "SetLoadoutIndex 2", "ForceContentRefresh 2"}));
  EXPECT_FALSE(screen_->tableRequested);
  screen_->ResetTablePanel();
  EXPECT_EQ(Sent(), std::vector<std::string>({"ClearTable", "SetPageNb", "SetLoading true", "SetColumnNames"}));
  EXPECT_TRUE(screen_->tableRequested);
}

}  // namespace
}  // namespace zyn::test
