/*
 * Drives the extras hub, its credits and cinematics pages, the credits roll and the store screens
 * through the real state stack. Input goes straight to a state's methods, and the stack carries
 * out the requested change in states_.Update(), so that call has to stand between a press and the
 * check of the current state. RunFor lets time pass for screens that act on a timer. Results are
 * read from the fakes, which note sounds, profile saves and counted views, and from the movie
 * calls, which TakeInvokes collects. Several tests clear those lists first so that only the step
 * under test is judged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/MenuLayer.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/extras/ExtrasStateIds.h"
#include "game/ui/menus/extras/UiMenuStateExtras.h"
#include "game/ui/menus/extras/UiMenuStateExtrasScreens.h"
#include "tests/game/ui/menus/extras/ExtrasScreensFixture.h"

namespace zyn::test {
namespace {

// The numbers expected in host_.sounds for a select and a back press.
constexpr uint32_t kSelectSoundWord = 7;
constexpr uint32_t kBackSoundWord = 15;

class ExtrasHubTest : public ExtrasScreensFixture {
 protected:
  UiMenuStateExtras& Hub() { return static_cast<UiMenuStateExtras&>(State(kMenuStateExtras)); }
  // Lets 0.3 seconds of frames pass after the hub is shown, so tests start from a hub that has
  // already been updated.
  void OpenHub() {
    Show(kMenuStateExtras);
    RunFor(0.3f);
  }
  IScaleformMovieInstance* PageMovie(int32_t id) { return State(id).movie; }
};

TEST_F(ExtrasHubTest, EachEntryPushesItsPageAndComingBackSelectsThatEntry) {
  OpenHub();
  // In the order of the hub's entries: the loop uses the selected index to look up the page it
  // expects.
  const int32_t pages[] = {kMenuStateExtrasConcepts, kMenuStateExtrasCharacterGallery, kMenuStateExtrasCredits};
  for (int32_t item = 0; item < UiMenuStateExtras::kItemCount; ++item) {
    Hub().SetSelectedIndex(item);
    host_.sounds.clear();
    Hub().OnButtonDown(kMenuCodeSelect, 0);
    EXPECT_EQ(host_.sounds.front(), kSelectSoundWord) << item;
    states_.Update();
    EXPECT_EQ(states_.CurrentId(), pages[item]);
    // Moves the selection away while the page is open, for example from 0 to 1. Without this the
    // check after the pop would pass even if the hub did nothing on return.
    Hub().SetSelectedIndex((item + 1) % UiMenuStateExtras::kItemCount);
    states_.PopState(false, 0.0f);
    states_.Update();
    ASSERT_EQ(states_.CurrentId(), kMenuStateExtras);
    EXPECT_EQ(Hub().selectedIndex, item) << "the entry that led away is selected again";
    RunFor(0.3f);
  }
  EXPECT_TRUE(game_.profileSaves.empty()) << "moving inside the extras saves nothing";
  // A page that no entry leads to keeps the selection.
  Hub().SetSelectedIndex(1);
  // The credits roll is not among the entries' pages, so the hub finds no entry to select on
  // return and must leave index 1 alone.
  Show(kMenuStateCredits);
  states_.PopState(false, 0.0f);
  states_.Update();
  EXPECT_EQ(Hub().selectedIndex, 1);
}

TEST_F(ExtrasHubTest, PageButtonsReplaceTheHubWithTheNeighbouringTabsAndLockInput) {
  const std::pair<int32_t, int32_t> tabs[] = {{kMenuCodePreviousPage, kMenuStateMainMenuMultiplayer},
                                              {kMenuCodeNextPage, kMenuStateOptions}};
  for (const auto& [code, tab] : tabs) {
    states_.ExitAllStates();
    OpenHub();
    // Cleared after the hub is open, so saves from leaving the previous round's states don't
    // count.
    game_.profileSaves.clear();
    // Taken before the press because the lock is measured from it: a press at 1000 ms must lock
    // input until at least 1750 ms. The check is "at least", which leaves room for time added
    // while the change is carried out.
    const uint64_t pressedAt = host_.nowMs;
    Hub().OnButtonDown(code, 0);
    states_.Update();
    EXPECT_EQ(states_.CurrentId(), tab) << code;
    // Not being on the stack tells a replacement from a push: Back on the new tab can't lead to
    // the extras again.
    EXPECT_FALSE(states_.IsStateOnStack(kMenuStateExtras)) << code;
    EXPECT_GE(states_.GetTransitionLockTime(), static_cast<float>(pressedAt + 750)) << code;
    EXPECT_EQ(game_.profileSaves, std::vector<bool>({true})) << "leaving the extras saves the profile, " << code;
  }
}

TEST_F(ExtrasHubTest, GalleryPartsStayActiveInsideTheExtrasAndGoWhenTheyAreLeft) {
  // The second number of each pair is the part, and -1 means the group has none. Groups 3 and 5
  // therefore give one command each and group 4 gives none.
  extras_.groups = {{3, 1}, {4, -1}, {5, 2}};
  UnitActivationManager& parts = GetUnitActivationManager();
  OpenHub();
  EXPECT_EQ(parts.PendingCommandCount(), 2u) << "one activation per group with a part";
  for (int32_t page : {kMenuStateExtrasConcepts, kMenuStateExtrasCharacterGallery, kMenuStateExtrasCredits,
                       kMenuStateExtrasCinematics, kMenuStateExtrasVideos}) {
    // Read anew for each page, since leaving and reopening the hub between rounds may add commands
    // of its own. Only the difference across Show counts.
    const uint32_t before = parts.PendingCommandCount();
    Show(page);
    EXPECT_EQ(parts.PendingCommandCount(), before) << "no deactivation into page " << page;
    states_.ExitAllStates();
    OpenHub();
  }
  const uint32_t before = parts.PendingCommandCount();
  game_.profileSaves.clear();
  Hub().OnButtonDown(kMenuCodeNextPage, 0);
  states_.Update();
  // One command each for the parts of groups 3 and 5, the same two that were activated on entry.
  EXPECT_EQ(parts.PendingCommandCount(), before + 2) << "the parts are deactivated";
  EXPECT_EQ(game_.profileSaves, std::vector<bool>({true}));
}

TEST_F(ExtrasHubTest, BackPopsAndTheMoveSoundIsTheFirstGlobalSound) {
  // Puts another screen under the hub so that Back has something to return to.
  Show(kMenuStateOptions);
  OpenHub();
  host_.sounds.clear();
  Hub().PlayMenuSound(kMenuSoundMove);
  Hub().PlayMenuSound(kMenuSoundBack);
  // The move sound is word 0, so a zero in this list is a real sound and not an empty entry.
  EXPECT_EQ(host_.sounds, std::vector<uint32_t>({0u, kBackSoundWord}));
  host_.sounds.clear();
  Hub().OnButtonDown(kMenuCodeBack, 0);
  states_.Update();
  EXPECT_EQ(states_.CurrentId(), kMenuStateOptions);
  EXPECT_EQ(host_.sounds.front(), kBackSoundWord);
}

TEST_F(ExtrasHubTest, ExtrasCreditsShowForOneSecondThenTurnIntoTheRoll) {
  OpenHub();
  Show(kMenuStateExtrasCredits);
  const std::vector<std::string> page = TakeInvokes(PageMovie(kMenuStateExtrasCredits));
  EXPECT_TRUE(Contains(page, "credits_mc.OnHideNavItems"));
  EXPECT_EQ(extras_.views, std::vector<ExtrasView>({ExtrasView::kExtrasCredits}));
  // The two waits lie on either side of the one-second limit: 0.8 seconds is too early, and 0.8 +
  // 0.3 = 1.1 is past it.
  RunFor(0.8f);
  EXPECT_EQ(states_.CurrentId(), kMenuStateExtrasCredits);
  RunFor(0.3f);
  ASSERT_EQ(states_.CurrentId(), kMenuStateCredits);
  EXPECT_FALSE(states_.IsStateOnStack(kMenuStateExtrasCredits)) << "the page was replaced by the roll";
  EXPECT_TRUE(Contains(TakeInvokes(PageMovie(kMenuStateCredits)), "_root.credits_mc.PlayPS3"));
  // Each of the two screens counts its own view, the page on entry and the roll when it takes
  // over.
  EXPECT_EQ(extras_.views, std::vector<ExtrasView>({ExtrasView::kExtrasCredits, ExtrasView::kCredits}));
  State(kMenuStateCredits).OnButtonDown(kMenuCodeBack, 0);
  states_.Update();
  // With the page replaced, the hub is the next state down, so one Back is enough here. After an
  // Accept the page is still there and a second Back is needed.
  EXPECT_EQ(states_.CurrentId(), kMenuStateExtras) << "back from the roll goes to the hub";
}

TEST_F(ExtrasHubTest, AcceptSkipsTheSecondAndComingBackFromTheRollCountsNothingAgain) {
  OpenHub();
  Show(kMenuStateExtrasCredits);
  // Throws away the calls from the first entry, OnHideNavItems among them. Otherwise the check
  // after the return would find the old call.
  TakeInvokes(PageMovie(kMenuStateExtrasCredits));
  RunFor(0.8f);  // past the page's input lock
  State(kMenuStateExtrasCredits).OnButtonDown(kMenuCodeSelect, 0);
  states_.Update();
  ASSERT_EQ(states_.CurrentId(), kMenuStateCredits);
  EXPECT_TRUE(states_.IsStateOnStack(kMenuStateExtrasCredits)) << "pushed over the page";
  // The page and the roll have both counted a view by now; clearing leaves just what the return
  // itself adds, which must be nothing.
  extras_.views.clear();
  states_.PopState(true, 0.0f);
  states_.Update();
  ASSERT_EQ(states_.CurrentId(), kMenuStateExtrasCredits);
  EXPECT_TRUE(extras_.views.empty());
  EXPECT_FALSE(Contains(TakeInvokes(PageMovie(kMenuStateExtrasCredits)), "credits_mc.OnHideNavItems"));
  State(kMenuStateExtrasCredits).OnButtonDown(kMenuCodeBack, 0);
  states_.Update();
  EXPECT_EQ(states_.CurrentId(), kMenuStateExtras);
}

TEST_F(ExtrasHubTest, TheCreditsRollClosesItselfAfterItsLength) {
  OpenHub();
  Show(kMenuStateCredits);
  auto& roll = static_cast<UiMenuStateCredits&>(State(kMenuStateCredits));
  EXPECT_GT(roll.timer, UiMenuStateCredits::kRollSeconds - 0.1f) << "set on entry, then one frame's step";
  // Runs the timer down to one second in a single step instead of playing the whole roll. The
  // screen must still be open then, and the 1.1 seconds that follow take it past zero.
  roll.Update(roll.timer - 1.0f);
  states_.Update();
  EXPECT_EQ(states_.CurrentId(), kMenuStateCredits);
  RunFor(1.1f);
  EXPECT_EQ(states_.CurrentId(), kMenuStateExtras);
}

TEST_F(ExtrasHubTest, CinematicsPageButtonsAndBack) {
  const std::pair<int32_t, int32_t> cases[] = {{kMenuCodePreviousPage, kMenuStateExtrasCharacterGallery},
                                               {kMenuCodeNextPage, kMenuStateExtrasCredits},
                                               {kMenuCodeBack, kMenuStateExtras}};
  for (const auto& [code, next] : cases) {
    // Each button starts from a new stack of hub and cinematics page, so Back finds the hub
    // beneath it and no earlier page.
    states_.ExitAllStates();
    OpenHub();
    Show(kMenuStateExtrasCinematics);
    EXPECT_GE(states_.GetTransitionLockTime(), static_cast<float>(host_.nowMs + 750)) << "entry locks input";
    State(kMenuStateExtrasCinematics).OnButtonDown(code, 0);
    states_.Update();
    EXPECT_EQ(states_.CurrentId(), next) << code;
  }
}

TEST_F(ExtrasHubTest, StoreScreensSaveOnLeavingAndTheOfferListCountsItsTwoSeconds) {
  OpenHub();
  Show(kMenuStateDlcStore);
  // Cleared after the store is shown, so the single save expected below comes from leaving it.
  game_.profileSaves.clear();
  State(kMenuStateDlcStore).OnButtonDown(kMenuCodeBack, 0);
  states_.Update();
  EXPECT_EQ(states_.CurrentId(), kMenuStateExtras);
  EXPECT_EQ(game_.profileSaves, std::vector<bool>({true}));

  Show(kMenuStateDlcEnumerateOffers);
  auto& offers = static_cast<UiMenuStateDLCEnumerateOffers&>(State(kMenuStateDlcEnumerateOffers));
  EXPECT_GT(offers.timer, 1.9f) << "set on entry, then one frame's step";
  // Leaves exactly 0.5 whatever the first frame took off. The next step of 1.0 is longer than what
  // remains, so it would give -0.5 if the timer were not held at 0.
  offers.Update(offers.timer - 0.5f);
  EXPECT_FLOAT_EQ(offers.timer, 0.5f);
  offers.Update(1.0f);
  EXPECT_FLOAT_EQ(offers.timer, 0.0f) << "it stops at 0";

  Show(kMenuStateStreamLayerDemo);
  State(kMenuStateStreamLayerDemo).OnButtonDown(kMenuCodeBack, 0);
  states_.Update();
  EXPECT_NE(states_.CurrentId(), kMenuStateStreamLayerDemo);
}

}  // namespace
}  // namespace zyn::test
