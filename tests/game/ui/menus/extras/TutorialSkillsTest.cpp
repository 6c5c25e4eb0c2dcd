// The tutorial skills screen over its real movie (96): the presentation chosen by the skill
// selection or by a table index, its pictures cycling at the entry's interval, the purchase
// with and without a purchasable skill or a local player, the mouse's legend, and Close.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/player/progression/ProgressionData.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/extras/ExtrasStateIds.h"
#include "game/ui/menus/extras/UiMenuStateTutorialSkills.h"
#include "game/ui/menus/extras/UiSkillScreenServices.h"
#include "tests/game/player/PackedProgressionRecord.h"
#include "tests/game/ui/menus/extras/ExtrasScreensFixture.h"

namespace zyn::test {
namespace {

using Skills = UiMenuStateTutorialSkills;

// Called puts this in front of a method name, so a call counts only if it went to this screen's
// panel.
constexpr const char* kPanel = "_root.State_TutorialSkills_mc.";

// Records each purchase in order and lets a test switch the local player off, so the screen's side
// of the exchange can be checked without a game.
class NotedSkillServices final : public UiSkillScreenServices {
 public:
  bool HasLocalPlayer() override { return localPlayer; }
  void TellSkillPurchased(int32_t row, int32_t column) override { purchases.push_back({row, column}); }
  void SetSkillsScreenClosed(bool on) override { closed = on; }
  bool SkillsScreenClosed() override { return closed; }

  bool localPlayer = true;
  // Starts true, so finding it false after Open proves that entering the screen changed it.
  bool closed = true;
  std::vector<std::pair<int32_t, int32_t>> purchases;
};

// Only item 1 has pictures and an interval, so the picture tests open that one. Items 0 and 2
// serve as the fallback and as the target of a direct index.
packer::ProgressionSource Presentations() {
  packer::ProgressionSource source;
  source.traits.resize(3);
  source.traits[0].category = 1;  // key 1, second key 0: the fallback's first item
  // Category and tier are the two keys a selection is matched against: Open(1, 0) selects (2, 1),
  // which is category 2 and tier 1.
  source.traits[1].category = 2;
  source.traits[1].tier = 1;
  source.traits[1].pictureInterval = 2.0f;
  source.traits[1].pictures = {{2, "skill_a"}, {2, "skill_b"}, {2, "skill_c"}};
  source.traits[2].category = 3;
  return source;
}

// The extras screens' bench: its memory files serve the picture requests.
class TutorialSkillsTest : public ExtrasScreensFixture {
 protected:
  TutorialSkillsTest() {
    // The record is a member, so it is already built when this body runs; the data must be in
    // force before a screen is entered.
    ProgressionData::SetCurrent(record_.View());
    for (const char* name : {"skill_a", "skill_b", "skill_c"})
      files_.Add(std::string("Design\\Image Resources\\") + name + ".drm", {1});  // asked for, never resolved here
  }
  // Members are destroyed after this body, so the states exit while the record and the noted
  // services still exist, and the current data is emptied before the record goes.
  ~TutorialSkillsTest() override {
    Leave();  // while the record the screen shows is still there
    ProgressionData::SetCurrent(ProgressionData());
  }
  // Also used between two openings in one test, so that the second Open enters the screen anew.
  void Leave() {
    states_.RequestExitAll();
    states_.ExitAllStates();
    states_.Update();
  }
  Skills& Screen() { return static_cast<Skills&>(State(kMenuStateTutorialSkills)); }
  /// The screen on the skill at (row, column) of the panel's grid, with the lock status.
  void Open(int32_t row, int32_t column, int32_t lockStatus) {
    // The screen counts rows and columns from one, the panel from zero, hence the added ones. Both
    // this and the lock status are set before Show, since entry fills the panel from them.
    Screen().SetSelection(row + 1, column + 1);
    Screen().lockStatus = lockStatus;
    Show(kMenuStateTutorialSkills);
  }
  // Takes the calls out of the log, so a bare Calls() in a test throws away what came before the
  // step being checked.
  std::vector<std::string> Calls() { return TakeInvokes(Screen().movie); }
  static bool Called(const std::vector<std::string>& calls, const char* name) {
    return Contains(calls, std::string(kPanel) + name);
  }

  ::test::PackedProgressionRecord record_{Presentations()};
  // Declared before servicesInForce_, which refers to it and is therefore destroyed first.
  NotedSkillServices services_;
  ScopedService<UiSkillScreenServices> servicesInForce_{UiSkillScreenServicesSlot(), services_};
};

TEST_F(TutorialSkillsTest, TheSelectionChoosesItsPresentationAndEntryFillsThePanel) {
  Open(1, 0, Skills::kPurchasable);
  ASSERT_NE(Screen().entry, nullptr);
  EXPECT_EQ(Screen().entryIndex, 1) << "key 2, second key 1";
  const std::vector<std::string> calls = Calls();
  for (const char* name : {"SetGalleryContent", "SetMenuType", "SetMenuSkillLockedStatus"})
    EXPECT_TRUE(Called(calls, name)) << name;
  EXPECT_TRUE(Screen().canPurchase);
  EXPECT_FALSE(services_.SkillsScreenClosed()) << "the script layer sees it open";

  Screen().OnButtonDown(kMenuCodeBack, 0);
  states_.Update();
  EXPECT_TRUE(services_.SkillsScreenClosed());
  EXPECT_NE(states_.CurrentId(), kMenuStateTutorialSkills) << "Close leaves every menu";
  EXPECT_FALSE(Screen().canPurchase);
}

TEST_F(TutorialSkillsTest, AnUnknownSelectionShowsTheFirstItemAndATableIndexItsOwn) {
  // This selects (9, 9), which matches none of the three items.
  Open(8, 8, 0);
  EXPECT_EQ(Screen().entryIndex, 0);
  Leave();
  // The selection is still (9, 9) here, so reaching item 2 shows that the index goes before the
  // selection.
  Screen().ShowItem(2);
  EXPECT_TRUE(Screen().byIndex);
  EXPECT_EQ(Screen().menuType, Skills::kItemMenuType);
  Show(kMenuStateTutorialSkills);
  EXPECT_EQ(Screen().entryIndex, 2);
  EXPECT_FALSE(Screen().canPurchase) << "an item shown by index cannot be bought";
  Leave();
  EXPECT_FALSE(Screen().byIndex) << "leaving forgets the index";
  Screen().ShowItem(9);
  EXPECT_FALSE(Screen().byIndex) << "the table has no item 9";
}

TEST_F(TutorialSkillsTest, PicturesCycleAtTheEntrysIntervalAndWrapAfterTheLast) {
  Open(1, 0, 0);
  EXPECT_EQ(Screen().pictureIndex, 0);
  const std::vector<int32_t> expected = {1, 2, 0, 1};
  for (int32_t want : expected) {
    // 1.5 and 0.5 add up to exactly the 2.0 interval, so each pair of updates moves on by one
    // picture. With three pictures the index runs 1, 2, 0, 1.
    Screen().Update(1.5f);
    Screen().Update(0.5f);
    EXPECT_EQ(Screen().pictureIndex, want);
  }
  EXPECT_TRUE(Called(Calls(), "ShowImage"));
}

TEST_F(TutorialSkillsTest, ArrivingPicturesAreToldByTheirPlaceInTheList) {
  Open(1, 0, 0);
  Calls();
  MenuImageData picture;
  // The screen is told the bare picture name, without the folder and extension under which the
  // file was added.
  std::strcpy(picture.name, "skill_c");
  Screen().OnImageArrived(picture, 44, 0);
  Screen().OnImageReleased(picture, 0);
  const std::vector<std::string> calls = Calls();
  EXPECT_TRUE(Called(calls, "onImageLoadedResourceLoaded"));
  EXPECT_TRUE(Called(calls, "onImageLoadedResourceReleased"));
  // The calls for skill_c were taken above, so a call found now could only come from this unknown
  // name.
  std::strcpy(picture.name, "another");
  Screen().OnImageArrived(picture, 45, 0);
  EXPECT_TRUE(Calls().empty()) << "not one of the entry's pictures";
}

TEST_F(TutorialSkillsTest, APurchaseNeedsAPurchasableSkillAndALocalPlayerAndHappensOnce) {
  struct Case {
    const char* what;
    int32_t lockStatus;
    bool localPlayer;
    size_t purchases;
  };
  const Case cases[] = {{"locked", 0, true, 0}, {"no local player", Skills::kPurchasable, false, 0},
                        {"purchasable", Skills::kPurchasable, true, 1}};
  for (const Case& c : cases) {
    services_.purchases.clear();
    services_.localPlayer = c.localPlayer;
    Open(1, 0, c.lockStatus);
    Calls();
    // Tries both ways to buy, the key and then the mouse. In the purchasable case the count must
    // still be 1, because the first purchase ends the chance to buy.
    Screen().OnButtonDown(kMenuCodeSelect, 0);
    Screen().OnMouseEvent(0, Skills::kPurchaseButton, "ButtonGrid");
    EXPECT_EQ(services_.purchases.size(), c.purchases) << c.what;
    if (c.purchases > 0) {
      // The selection (2, 1) is reported as the panel's own zero-based place, (1, 0).
      EXPECT_EQ(services_.purchases[0], (std::pair<int32_t, int32_t>{1, 0})) << "the listeners hear row and column";
      EXPECT_TRUE(Called(Calls(), "SkillWasPurchased"));
    }
    Leave();
  }
}

TEST_F(TutorialSkillsTest, ThePurchaseButtonTakesTheHighlightOnlyWhileItCanBuy) {
  Open(1, 0, Skills::kPurchasable);
  Calls();
  Screen().OnListboxHighlight(0, Skills::kPurchaseButton, "ButtonGrid");
  EXPECT_TRUE(Called(Calls(), "SetLegendSelection"));
  // This buys the skill; the calls it causes are thrown away next, so the later check sees only
  // the highlight's.
  Screen().OnButtonDown(kMenuCodeSelect, 0);
  Calls();
  Screen().OnListboxHighlight(0, Skills::kPurchaseButton, "ButtonGrid");
  EXPECT_FALSE(Called(Calls(), "SetLegendSelection")) << "bought: no highlight";
  Screen().OnListboxHighlight(0, Skills::kCloseButton, "ButtonGrid");
  Screen().OnMouseRollOut(0, Skills::kCloseButton, "ButtonGrid");
  EXPECT_TRUE(Called(Calls(), "SetLegendSelection"));
  Screen().OnMouseEvent(0, Skills::kCloseButton, "ButtonGrid");
  states_.Update();
  EXPECT_NE(states_.CurrentId(), kMenuStateTutorialSkills);
}

TEST_F(TutorialSkillsTest, WithoutProgressionDataThereIsNoContent) {
  // Replaces the data the fixture put in force, and must come before Open, because the entry is
  // looked up on entering.
  ProgressionData::SetCurrent(ProgressionData());
  Open(1, 0, Skills::kPurchasable);
  EXPECT_EQ(Screen().entry, nullptr);
  // Longer than the 2.0 interval of the item this selection would have had, so the picture timer
  // is exercised with a null entry.
  Screen().Update(5.0f);
  Screen().OnButtonDown(kMenuCodeSelect, 0);
  EXPECT_TRUE(services_.purchases.empty());
  EXPECT_FALSE(Called(Calls(), "SetGalleryContent"));
}

}  // namespace
}  // namespace zyn::test
