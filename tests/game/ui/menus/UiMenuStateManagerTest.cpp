#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/ui/UiMatchServices.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"
#include "tests/game/ui/UiServiceFakes.h"
#include "tests/game/ui/menus/MenuStateFakes.h"

namespace zyn::test {
namespace {

constexpr int32_t kA = 22;        // a plain stackable state
constexpr int32_t kB = 23;
constexpr int32_t kC = 29;
constexpr int32_t kPopup = 32;    // not stackable
constexpr int32_t kOverlay = 76;  // drawn over the state beneath
constexpr uint32_t kBackSound = 15;
constexpr uint32_t kReplaceSound = 18;

class MenuStateManagerTest : public ::testing::Test {
 protected:
  MenuStateManagerTest() {
    states.CreateStates();
    for (int32_t id : {kA, kB, kC, kPopup, kOverlay}) {
      auto screen = std::make_unique<RecordingScreen>(id, calls);
      screen->notStackable = id == kPopup;
      screen->coversScreen = id != kOverlay;
      screens[id] = screen.get();
      states.SetState(std::move(screen));
    }
  }
  /// Pushes and applies `id` at once; forgets the calls made so far.
  void Show(int32_t id) {
    states.PushState(id, 0.0f);
    states.Update();
    calls.clear();
  }
  std::vector<int32_t> Stack() const {
    std::vector<int32_t> used;
    for (int32_t slot = 0; slot < kMenuStateStackSize; ++slot)
      if (states.StackEntry(slot) != -1) used.push_back(states.StackEntry(slot));
    return used;
  }

  ScriptedMenuHost host;
  UiMenuStateManagerImpl states{host};
  std::vector<std::string> calls;
  RecordingScreen* screens[kMenuStateCount] = {};
};

TEST_F(MenuStateManagerTest, RequestsForNoStateAreRefusedAndChangeNothing) {
  Show(kA);
  for (int32_t id : {-1, 85, 254, 300}) {
    EXPECT_FALSE(states.RequestState(id, true, false, 0.5f)) << id;
    EXPECT_FALSE(states.ReplaceTopState(id, 0.0f)) << id;
  }
  EXPECT_EQ(states.PendingId(), -1);
  EXPECT_EQ(Stack(), std::vector<int32_t>{kA});
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(host.sounds.empty()) << "a refused replacement plays no sound";
  EXPECT_EQ(states.GetState(-1), nullptr);
  EXPECT_EQ(states.GetState(85), nullptr);
}

TEST_F(MenuStateManagerTest, RequestingTheCurrentOrPendingStateChangesNothing) {
  Show(kA);
  EXPECT_TRUE(states.PushState(kA, 0.5f));
  EXPECT_TRUE(states.PushState(kB, 0.5f));
  EXPECT_TRUE(states.PushState(kB, 0.5f));
  EXPECT_EQ(calls, std::vector<std::string>{"22 pre-exit 22 23 0.5"}) << "one pre-exit, for the first request of B";
  EXPECT_EQ(Stack(), (std::vector<int32_t>{kA, kB}));
}

TEST_F(MenuStateManagerTest, TheSecondRequestOfAFrameReplacesTheFirstAndBothPushed) {
  Show(kA);
  states.PushState(kB, 0.0f);
  states.PushState(kC, 0.0f);
  states.Update();
  EXPECT_EQ(states.CurrentId(), kC);
  EXPECT_EQ(Stack(), (std::vector<int32_t>{kA, kB, kC}));
  EXPECT_EQ(calls, (std::vector<std::string>{"22 exit 22 29", "29 enter 22 29", "22 drop movie"}));
}

TEST_F(MenuStateManagerTest, TheCountsTakeAcceptedRequestsAndEveryPop) {
  Show(kA);
  states.PushState(kA, 0.0f);  // already current: not a request
  states.PushState(85, 0.0f);  // refused
  states.PushState(kB, 0.0f);
  states.PopState(false, 0.0f);
  states.PopState(true, 0.0f);
  EXPECT_EQ(states.GetCounts().requests, 2u);
  EXPECT_EQ(states.GetCounts().pops, 2u);
}

TEST_F(MenuStateManagerTest, ReplaceOnAnEmptyStackWritesTheBottomAndOtherwiseTheTop) {
  EXPECT_TRUE(states.ReplaceTopState(kA, 0.0f));
  EXPECT_EQ(Stack(), std::vector<int32_t>{kA});
  states.Update();
  screens[kA]->selectedIndex = 3;
  EXPECT_TRUE(states.ReplaceTopState(kB, 0.0f));
  EXPECT_EQ(Stack(), std::vector<int32_t>{kB});
  EXPECT_EQ(screens[kA]->selectedIndex, 0) << "the state left goes back to its default selection";
  EXPECT_EQ(host.sounds, (std::vector<uint32_t>{kReplaceSound, kReplaceSound}));
}

TEST_F(MenuStateManagerTest, AFullStackDropsThePushButKeepsTheRequest) {
  for (int32_t i = 0; i < kMenuStateStackSize; ++i) states.PushState(i % 2 == 0 ? kA : kB, 0.0f), states.Update();
  ASSERT_EQ(Stack().size(), static_cast<size_t>(kMenuStateStackSize));
  EXPECT_TRUE(states.PushState(kC, 0.0f));
  EXPECT_EQ(states.PendingId(), kC);
  EXPECT_FALSE(states.IsStateOnStack(kC));
}

TEST_F(MenuStateManagerTest, ADelayedRequestPreExitsAtOnceAndSwitchesOnceTheDelayRanOut) {
  host.frameSeconds = 0.125f;  // exact in binary: four frames are 0.5 s
  Show(kA);
  states.PushState(kB, 0.5f);
  EXPECT_EQ(calls, std::vector<std::string>{"22 pre-exit 22 23 0.5"});
  int updates = 0;
  while (states.CurrentId() != kB && updates < 100) {
    states.Update();
    ++updates;
  }
  EXPECT_EQ(updates, 5) << "four frames count 0.5 s down; the next one switches";
}

TEST_F(MenuStateManagerTest, PopWithOnlyTheBottomEntryGoesNowhereButStillSounds) {
  Show(kA);
  EXPECT_FALSE(states.PopState(true, 0.0f));
  EXPECT_EQ(host.sounds, std::vector<uint32_t>{kBackSound});
  EXPECT_EQ(Stack(), std::vector<int32_t>{kA}) << "the bottom entry is never popped";
  EXPECT_FALSE(states.PopState(false, 0.0f));
  EXPECT_EQ(host.sounds.size(), 1u);
}

TEST_F(MenuStateManagerTest, TheGameFlowsBackPopsWithTheBackSoundAndItsPlainPopWithout) {
  Show(kA);
  Show(kB);
  UiMenuStateManager& flow = states;
  EXPECT_TRUE(flow.PopStateWithBackSound());
  EXPECT_EQ(host.sounds, std::vector<uint32_t>{kBackSound});
  states.Update();
  EXPECT_EQ(states.CurrentId(), kA);
  Show(kB);
  EXPECT_TRUE(flow.PopState());
  EXPECT_EQ(host.sounds.size(), 1u) << "the plain pop is silent";
}

TEST_F(MenuStateManagerTest, PopReturnsToTheEntryBelowAndResetsTheSelection) {
  Show(kA);
  Show(kB);
  screens[kB]->selectedIndex = 2;
  screens[kB]->defaultIndex = 1;
  EXPECT_TRUE(states.PopState(false, 0.0f));
  EXPECT_EQ(screens[kB]->selectedIndex, 1);
  EXPECT_EQ(Stack(), std::vector<int32_t>{kA});
  states.Update();
  EXPECT_EQ(states.CurrentId(), kA);
  EXPECT_EQ(calls, (std::vector<std::string>{"23 exit 23 22", "22 enter 23 22", "23 drop movie"}));
}

TEST_F(MenuStateManagerTest, AStateThatKeepsItsSelectionKeepsItOnPop) {
  Show(kA);
  Show(kB);
  screens[kB]->resetSelectionOnLeave = false;
  screens[kB]->selectedIndex = 2;
  states.PopState(false, 0.0f);
  EXPECT_EQ(screens[kB]->selectedIndex, 2);
}

TEST_F(MenuStateManagerTest, APopupIsNotStackedSoPopReturnsBelowItWithoutTouchingTheStack) {
  Show(kA);
  Show(kPopup);
  EXPECT_EQ(Stack(), std::vector<int32_t>{kA});
  EXPECT_FALSE(states.PopState(false, 0.0f)) << "only the bottom entry: nowhere to pop to";
  Show(kB);
  Show(kPopup);
  EXPECT_TRUE(states.PopState(false, 0.0f));
  EXPECT_EQ(states.PendingId(), kB);
  EXPECT_EQ(Stack(), (std::vector<int32_t>{kA, kB})) << "B's entry stays: it was not the popup's";
}

TEST_F(MenuStateManagerTest, AnOverlayNeitherExitsNorReentersTheStateBeneath) {
  Show(kA);
  states.PushState(kOverlay, 0.0f);
  states.Update();
  EXPECT_EQ(calls, std::vector<std::string>{"76 enter 22 76"}) << "A is not exited";
  calls.clear();
  states.PopState(false, 0.0f);
  states.Update();
  EXPECT_EQ(calls, (std::vector<std::string>{"76 exit 76 22", "76 drop movie"})) << "A is not entered again";
  EXPECT_EQ(states.CurrentId(), kA);
}

TEST_F(MenuStateManagerTest, AnOverlayRefusesToCloseToAnythingButTheStateBeneath) {
  Show(kA);
  Show(kOverlay);
  states.PushState(kB, 0.0f);
  states.Update();
  EXPECT_EQ(calls, std::vector<std::string>{"76 refuse 76 23"});
  EXPECT_EQ(states.CurrentId(), kOverlay);
  EXPECT_EQ(states.PendingId(), -1);
  EXPECT_EQ(Stack(), (std::vector<int32_t>{kA, kOverlay})) << "the stack is trimmed above the overlay";
}

TEST_F(MenuStateManagerTest, ARefusedExitCancelsTheRequestAndTrimsTheStack) {
  Show(kA);
  Show(kB);
  screens[kB]->refuseExit = true;
  states.PushState(kC, 0.0f);
  states.Update();
  EXPECT_EQ(states.CurrentId(), kB);
  EXPECT_EQ(states.PendingId(), -1);
  EXPECT_EQ(Stack(), (std::vector<int32_t>{kA, kB}));
}

TEST_F(MenuStateManagerTest, CoveringTheScreenDropsTheMovieHandedOverAndAnOverlayDoesNot) {
  Show(kA);
  states.PushState(kOverlay, 0.0f);
  states.Update();
  EXPECT_EQ(calls, std::vector<std::string>{"76 enter 22 76"}) << "A has not exited: nothing to drop";
  states.PopState(false, 0.0f);
  states.Update();
  calls.clear();
  states.PushState(kB, 0.0f);
  states.Update();
  EXPECT_EQ(calls, (std::vector<std::string>{"22 exit 22 23", "23 enter 22 23", "22 drop movie"}));
  EXPECT_EQ(host.captures.back(), false) << "the pointer is freed for the menus";
}

TEST_F(MenuStateManagerTest, ResumingPlayLeavesTheCurrentStateAndCapturesThePointer) {
  struct Case {
    bool hudKeepsPointer;
    bool captured;
  };
  for (const Case& c : {Case{false, true}, Case{true, false}}) {
    Show(kA);
    host.captures.clear();
    host.hudKeepsPointer = c.hudKeepsPointer;
    states.RequestExitAll();
    states.Update();
    EXPECT_EQ(states.CurrentId(), -1);
    EXPECT_EQ(calls, std::vector<std::string>{"22 exit 22 -1"});
    EXPECT_EQ(!host.captures.empty() && host.captures.front(), c.captured) << c.hudKeepsPointer;
    states.ExitAllStates();
  }
}

TEST_F(MenuStateManagerTest, ExitAllReleasesTheStackedStatesAndKeepsTheCurrentOne) {
  screens[kA]->movieNumber = 61;
  screens[kB]->movieNumber = 61;
  screens[kC]->movieNumber = 8;
  Show(kC);
  Show(kA);
  Show(kB);
  states.ExitAllStates();
  EXPECT_EQ(calls, (std::vector<std::string>{"23 cleared", "22 cleared", "29 destroy movie", "29 cleared"}));
  EXPECT_TRUE(Stack().empty());
  EXPECT_EQ(states.CurrentId(), kB);
}

TEST_F(MenuStateManagerTest, CloseStateLeavesTheShownOrTakesBackTheRequestedState) {
  Show(kA);
  Show(kB);
  EXPECT_FALSE(states.CloseState(kC));
  EXPECT_TRUE(states.CloseState(kB));
  states.Update();
  EXPECT_EQ(states.CurrentId(), kA);
  states.PushState(kC, 0.0f);
  EXPECT_TRUE(states.CloseState(kC));
  EXPECT_EQ(states.PendingId(), -1);
  EXPECT_EQ(Stack(), std::vector<int32_t>{kA});
}

TEST_F(MenuStateManagerTest, ANestedUpdateAppliesTheRequestButStepsTheScreenOnce) {
  static UiMenuStateManagerImpl* nested = nullptr;
  nested = &states;
  Show(kA);
  screens[kA]->updates = 0;
  screens[kA]->onUpdate = [] {
    nested->PushState(kB, 0.0f);
    nested->Update();
  };
  states.Update();
  EXPECT_EQ(states.CurrentId(), kB) << "the nested update applied the request at once";
  EXPECT_EQ(screens[kA]->updates, 1);
  EXPECT_EQ(screens[kB]->updates, 0) << "the inner update steps no screen";
}

TEST_F(MenuStateManagerTest, JumpingToTheSearchLeavesTheMultiplayerMenuEnteredBeneathIt) {
  std::vector<std::string> more;
  for (int32_t id : {5, 19}) states.SetState(std::make_unique<RecordingScreen>(id, more));
  Show(kA);
  states.JumpToMultiplayerSearch();
  EXPECT_EQ(states.CurrentId(), kPopup);
  EXPECT_TRUE(states.GetState(kPopup)->coversScreen) << "covers again once entered";
  EXPECT_EQ(more, (std::vector<std::string>{"5 enter -1 5", "5 exit 5 19", "19 enter 5 19", "5 drop movie"}));
  EXPECT_EQ(calls, (std::vector<std::string>{"22 cleared", "22 exit 22 -1", "32 enter 19 32"}));
  EXPECT_EQ(Stack(), (std::vector<int32_t>{5, 19}));
}

TEST_F(MenuStateManagerTest, AStateListensToItsSessionEventsOnlyWhileEntered) {
  FakeUiMatchServices session;
  ScopedService<UiMatchServices> inForce(UiMatchServicesSlot(), session);
  RecordingScreen& screen = *screens[kA];
  Show(kB);
  screen.SubscribeSessionEvents(0);
  Show(kA);
  EXPECT_EQ(session.sessionListener, nullptr) << "a mask of 0 makes no callback";
  states.PopState();
  states.Update();

  screen.SubscribeSessionEvents(0x80000);
  EXPECT_EQ(session.sessionListener, nullptr) << "registered on the next enter";
  Show(kA);
  ASSERT_NE(session.sessionListener, nullptr);
  EXPECT_EQ(session.sessionMask, 0x80000u);
  session.sessionListener->Call(0x80000, nullptr);
  EXPECT_EQ(calls, std::vector<std::string>({std::to_string(kA) + " session 524288"}));
  UiMatchServices::SessionListener* first = session.sessionListener;
  screen.SubscribeSessionEvents(0x80000);
  EXPECT_EQ(session.sessionListener, first) << "the same mask keeps the callback";
  Show(kC);
  EXPECT_EQ(session.sessionListener, nullptr) << "removed on exit";

  screen.SubscribeSessionEvents(8);
  states.PopState();
  states.Update();
  ASSERT_NE(session.sessionListener, nullptr);
  EXPECT_EQ(session.sessionMask, 8u) << "a new mask makes a new callback";
  EXPECT_EQ(screen.SessionEventMask(), 8u);
}

TEST_F(MenuStateManagerTest, TheCustomMatchOptionsListenToTheReadyFlags) {
  UiMenuStateManagerImpl fresh{host};
  fresh.CreateStates();
  EXPECT_STREQ(GetMenuStateEntry(31).name, "dtp::MENU_STATE_CUSTOM_MATCH_OPTIONS");
  EXPECT_EQ(fresh.GetState(31)->SessionEventMask(), 0x80000u);
  EXPECT_EQ(fresh.GetState(30)->SessionEventMask(), 0u);
}

TEST_F(MenuStateManagerTest, APlayersHudIsHiddenAndShownWholeAndNothingHappensWithoutAPlayer) {
  screens[kA]->SetPlayerHudHidden(nullptr, true);
  EXPECT_TRUE(host.hudElements.empty());
  Instance body;
  body.uniqueId = 41;
  Player player(&body);
  screens[kA]->SetPlayerHudHidden(&player, true);
  screens[kA]->SetPlayerHudHidden(&player, false);
  EXPECT_EQ(host.hudElements, std::vector<std::string>({"41 hud hidden", "41 hud shown"}));
}

}  // namespace
}  // namespace zyn::test
