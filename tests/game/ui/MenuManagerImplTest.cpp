/*
 * Tests the menu manager from outside: a test defines movies by id, opens them, and then reads
 * show counts, visibility or the calls logged on an instance. A HUD movie is found through the id
 * kept in the player's record. Some manager calls fill that record themselves, while a test that
 * opens a movie with LoadPlayerMovie stores the id by hand when the HUD should find it. Pause and
 * quit behaviour goes through a fake game service that is in place for one test. The focus test
 * works on the global manager, the others on the fixture's own or on a static function.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/ui/InGamePrompts.h"
#include "game/ui/MenuManagerImpl.h"
#include "game/ui/UiGameServices.h"
#include "game/ui/flash/ScaleformMovie.h"
#include "tests/game/ui/MenuManagerFixture.h"
#include "tests/game/ui/UiServiceFakes.h"

namespace zyn::test {
namespace {

constexpr uint32_t kPlayer = 0;  // the first record

class MenuManagerImplTest : public MenuManagerFixture {};

TEST_F(MenuManagerImplTest, HudMoviesAreFoundByIdAndIdsWithoutAMovieFindNone) {
  DefineMovies({kHudMovieReticle, kHudMovieWeaponB, 17});
  HudPlayerRecord& record = menus_.GetPlayerHud(kPlayer);
  record.reticle = menus_.LoadPlayerMovie(kHudMovieReticle, nullptr, 0)->Id();
  record.weaponB = menus_.LoadPlayerMovie(kHudMovieWeaponB, nullptr, 0)->Id();
  EXPECT_NE(menus_.LoadPlayerMovie(17, nullptr, 0), nullptr) << "17 has a definition, but the HUD holds no such movie";
  EXPECT_EQ(menus_.LoadPlayerMovie(18, nullptr, 0), nullptr) << "no definition";

  EXPECT_EQ(menus_.GetHudMovie(kPlayer, kHudMovieReticle)->Id(), record.reticle);
  EXPECT_EQ(menus_.GetHudMovie(kPlayer, kHudMovieWeaponBAlias)->Id(), record.weaponB) << "31 and 32 are one movie";
  EXPECT_EQ(&menus_.GetPlayerHud(12345), &record) << "an unknown player falls back to the first record";
  // 17 was opened above and still finds nothing, because no field of the record stands for it; the
  // other ids were not defined here at all.
  for (int32_t none : {17, 20, 26, static_cast<int32_t>(kHudMovieAmmoCounter)}) {
    EXPECT_EQ(menus_.GetHudMovie(kPlayer, none), nullptr) << none;
    EXPECT_FALSE(menus_.HasHudElement(kPlayer, none)) << none;
  }
  EXPECT_TRUE(menus_.HasHudElement(kPlayer, kHudMovieReticle));

  IScaleformMovieInstance* reticle = menus_.GetHudMovie(kPlayer, kHudMovieReticle);
  menus_.SetHudVisible(kPlayer, false);
  EXPECT_FALSE(Visible(reticle));
  EXPECT_TRUE(record.hiddenByCall);
  // A single element can be shown again on its own after a call has hidden the whole HUD.
  menus_.SetHudElementVisible(kPlayer, kHudMovieReticle, true);
  EXPECT_TRUE(Visible(reticle));

  // The test leaves the id in the record. Since the record keeps an id and no pointer, a lookup
  // after the movie has closed yields null.
  manager().CloseInstance(reticle);
  manager().CloseAllMovies();
  EXPECT_EQ(menus_.GetHudMovie(kPlayer, kHudMovieReticle), nullptr) << "a movie the Flash manager let go is absent";
}

// The main menu's screens share one movie that the front end keeps open; it closes with it.
TEST_F(MenuManagerImplTest, TheFrontEndKeepsItsSharedMovieOpenUntilItCloses) {
  DefineMovies({MenuManagerImpl::kFrontEndSharedMovie});
  // The Flash manager's list is searched by name, so the name is taken from the definition
  // registered under the shared movie's id.
  const char* name = menus_.FindMovieDefinition(MenuManagerImpl::kFrontEndSharedMovie, kAnyPlayerFilter)->desc.name.Get();
  menus_.OpenFrontEndMenus();
  menus_.OpenFrontEndMenus();
  const ScaleformMovie* open = manager().FindMovieByName(name);
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->Instances().Count(), 1u) << "opened once however often the front end is entered";
  IScaleformMovieInstance* first = open->Instances()[0];
  menus_.FrontEndClosed();  // the movie fades out: the next front end opens a copy of its own
  menus_.OpenFrontEndMenus();
  open = manager().FindMovieByName(name);
  // The first copy is still in the list while it fades, so the count is 2 and the new copy stands
  // behind it at index 1.
  ASSERT_EQ(open->Instances().Count(), 2u);
  EXPECT_NE(open->Instances()[1], first);
  menus_.QueueResource("Legal_Menus");  // no such object: nothing is registered, nothing fails
  menus_.QueueResource(nullptr);
}

TEST_F(MenuManagerImplTest, TheSaveIconShowsOnceForItsTimeAndThenFadesFrameByFrame) {
  DefineMovies({kHudMovieSaveIcon});
  menus_.LoadSaveIcon();
  IScaleformMovieInstance* icon = menus_.GetHudMovie(kPlayer, kHudMovieSaveIcon);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(Full(icon)->ShowCount(), 0) << "loaded hidden";
  menus_.ShowSaveIcon();
  // The argument is in frames at 30 a second, so 30 is one second off the 3.5 second timer.
  menus_.UpdateSaveIcon(30.0f);  // one second
  menus_.ShowSaveIcon();          // again within 3.5 s: the timer restarts, the count stays 1
  EXPECT_EQ(Full(icon)->ShowCount(), 1);
  EXPECT_FLOAT_EQ(menus_.SaveIconTimer(), MenuManagerImpl::kSaveIconSeconds);
  EXPECT_EQ(Invokes(icon), (std::vector<std::string>{"_root.StartAnimation", "_root.StartAnimation"}));
  // Forced up to 3 so that the fade takes several frames and each step can be seen.
  Full(icon)->SetShowCount(3);
  // 3.5 s less 3 s leaves 0.5 s, so the show count must not move yet.
  menus_.UpdateSaveIcon(90.0f);  // 3 s: still timing
  EXPECT_EQ(Full(icon)->ShowCount(), 3);
  // Another second overruns the remaining 0.5 s. The timer stops at 0 and the same update already
  // takes the count from 3 to 2.
  menus_.UpdateSaveIcon(30.0f);  // out: one lower each frame, never below 0
  EXPECT_FLOAT_EQ(menus_.SaveIconTimer(), 0.0f);
  EXPECT_EQ(Full(icon)->ShowCount(), 2);
  // Four frames for a count of 2: it goes 1, 0 and then stays at 0, which shows that it is not
  // lowered past zero.
  for (int frame = 0; frame < 4; ++frame) menus_.UpdateSaveIcon(1.0f);
  EXPECT_EQ(Full(icon)->ShowCount(), 0);
}

TEST_F(MenuManagerImplTest, SubtitlesRaiseAndLowerTheirShowCount) {
  DefineMovies({kHudMovieSubtitles});
  EXPECT_EQ(menus_.HideSubtitles(false), nullptr) << "not loaded";
  DebugCornerText::Set(DebugCornerText::kTopLeft, "left over");
  // The set-up also opens the subtitle movie and enters it in the record, with a show count of 0
  // until a line is set.
  menus_.InitMenus();
  EXPECT_STREQ(DebugCornerText::Get(DebugCornerText::kTopLeft), "") << "the set-up clears the debug corner texts";
  IScaleformMovieInstance* subtitles = menus_.GetHudMovie(kPlayer, kHudMovieSubtitles);
  ASSERT_NE(subtitles, nullptr);
  EXPECT_EQ(Full(subtitles)->ShowCount(), 0);
  menus_.SetSubtitleLine(2, "Hold the gate", true, 1.0f, 0.5f);
  EXPECT_EQ(Full(subtitles)->ShowCount(), 1);
  const flashkit::CallRecord call = Full(subtitles)->View()->GetCallLog().back();
  EXPECT_STREQ(call.path, "_root.SetSubtitleLine");
  EXPECT_EQ(call.argCount, 5u);
  // From 3, hiding with false takes off one and leaves 2, while hiding with true drops the count
  // straight to 0 however often the movie was shown.
  Full(subtitles)->SetShowCount(3);
  EXPECT_EQ(menus_.HideSubtitles(false), subtitles);
  EXPECT_EQ(Full(subtitles)->ShowCount(), 2);
  menus_.HideSubtitles(true);
  EXPECT_EQ(Full(subtitles)->ShowCount(), 0);
  menus_.ReleaseSubtitleMovie();
  EXPECT_EQ(menus_.GetHudMovie(kPlayer, kHudMovieSubtitles), nullptr);
}

TEST_F(MenuManagerImplTest, TheLoadingMoviePlaysItsOverrideOnlyWhenOneIsSet) {
  DefineMovies({kHudMovieLoading});
  menus_.ShowLoadingScreen();
  ASSERT_TRUE(menus_.IsLoadingMovieVisible());
  IScaleformMovieInstance* first = manager().Movies()[0]->Instances()[0];
  // PlayLoadingOverride is called with or without an override. What a set override adds is the
  // SetLoadingOverride call in front of it, as the second movie's log shows.
  EXPECT_EQ(Invokes(first), (std::vector<std::string>{"_root.PlayLoadingOverride"}));
  menus_.SignalLevelLoadComplete();
  EXPECT_EQ(Invokes(first).back(), "LevelLoadComplete");
  menus_.HideLoadingScreen();
  EXPECT_FALSE(menus_.IsLoadingMovieVisible());

  menus_.SetLoadingOverride("harbour");
  // Opened directly, without ShowLoadingScreen: the override calls belong to loading the movie and
  // not to showing the screen.
  IScaleformMovieInstance* second = menus_.LoadPlayerMovie(kHudMovieLoading, nullptr, 0);
  EXPECT_EQ(Invokes(second), (std::vector<std::string>{"_root.SetLoadingOverride", "_root.PlayLoadingOverride"}));
  menus_.SetLoadingOverride("");
}

// The scripts' pending name waits, done flag clear, until a loading screen takes it; naming
// it again clears the flag once more.
TEST_F(MenuManagerImplTest, ThePendingNameIsDoneOnceALoadingScreenTookIt) {
  DefineMovies({kHudMovieLoading});
  menus_.SetPendingName("harbour");
  EXPECT_FALSE(menus_.IsPendingNameDone());
  menus_.ShowLoadingScreen();
  EXPECT_TRUE(menus_.IsPendingNameDone());
  menus_.HideLoadingScreen();
  menus_.SetPendingName("quay");
  EXPECT_FALSE(menus_.IsPendingNameDone());
  // The done flag stays clear through a whole loading screen here, so done cannot be used to wait
  // for an empty name.
  menus_.SetPendingName("");
  menus_.ShowLoadingScreen();
  EXPECT_FALSE(menus_.IsPendingNameDone()) << "an empty name is nothing to take";
  menus_.HideLoadingScreen();
}

TEST_F(MenuManagerImplTest, StatusPanelsCycleRewardsClearAndHidingCombines) {
  struct Case {
    int32_t from, step, expected;
  };
  // Panels run from 0 to 4 and wrap at both ends: 4 plus 1 gives 0, and 0 minus 1 gives 4. Steps
  // larger than one work too, as 3 minus 2 gives 1.
  const Case cases[] = {{4, 1, 0}, {0, -1, 4}, {2, 1, 3}, {3, -2, 1}};
  HudPlayerRecord& record = menus_.GetPlayerHud(kPlayer);
  for (const Case& c : cases) {
    record.statusPanel = c.from;
    menus_.CycleStatusPanel(kPlayer, c.step);
    EXPECT_EQ(menus_.GetStatusPanel(kPlayer), c.expected) << c.from << " " << c.step;
  }
  menus_.SetRewardItem(kPlayer, 50, 12);
  EXPECT_TRUE(menus_.IsRewardPending(kPlayer));
  EXPECT_EQ(menus_.GetRewardItem(kPlayer), 12);
  menus_.ClearReward(kPlayer);
  EXPECT_FALSE(menus_.IsRewardItemPending(kPlayer));
  EXPECT_EQ(menus_.GetRewardItem(kPlayer), HudPlayerRecord::kNoRewardItem);

  EXPECT_FALSE(menus_.IsHudHidden(kPlayer));
  menus_.SetHideTimer(kPlayer, 2.0f);
  EXPECT_FALSE(menus_.IsHudHidden(kPlayer)) << "no player on the record: the timer is not set";
  // Flag B is enough to hide the HUD by itself, yet it does not block input; the two states are
  // asked for separately.
  menus_.SetHudHiddenB(kPlayer, true);
  EXPECT_TRUE(menus_.IsHudHidden(kPlayer));
  EXPECT_FALSE(menus_.IsHudInputBlocked(kPlayer));
  // One running timer is enough to block input, even when it is not the first in the array.
  record.inputBlockTimers[1] = 0.2f;
  EXPECT_TRUE(menus_.IsHudInputBlocked(kPlayer));
}

TEST_F(MenuManagerImplTest, APlayerEnteringTakesTheRecordOnceAndLeavingGivesItBack) {
  DefineMovies({kHudMovieWeaponSelect, kHudMovieWeaponSelectOnline, kHudMovieMain});
  Instance player;
  player.uniqueId = 77;
  // Must come before AddHudRecord, because a record takes over the default at the moment a player
  // enters.
  menus_.SetHudHiddenDefault(0, true);
  menus_.AddHudRecord(player);
  HudPlayerRecord& record = menus_.GetPlayerHud(77);
  EXPECT_EQ(record.playerInstanceId, 77u);
  EXPECT_TRUE(record.hiddenA) << "the manager's hidden default";
  EXPECT_EQ(menus_.HudPlayerCount(), 1u);
  // Both weapon select movies are defined, so the name check below proves which one was chosen and
  // not merely that one was available.
  ASSERT_NE(menus_.GetHudMovie(77, kHudMovieWeaponSelect), nullptr);
  EXPECT_STREQ(menus_.GetHudMovie(77, kHudMovieWeaponSelect)->Movie()->Name(), "Hud\\movie35") << "offline: 35";
  EXPECT_NE(menus_.GetHudMovie(77, kHudMovieMain), nullptr) << "offline: the main HUD too";

  Instance other;
  other.uniqueId = 78;
  menus_.AddHudRecord(other);
  EXPECT_EQ(menus_.HudPlayerCount(), 1u) << "one record: a second player takes nothing";
  // Leaving is matched by instance id. Player 78 never got the record, so the record of player 77
  // stays taken.
  menus_.ReleaseHudRecord(other);
  EXPECT_EQ(menus_.HudPlayerCount(), 1u) << "not the record's player";

  menus_.ReleaseHudRecord(player);
  EXPECT_EQ(menus_.HudPlayerCount(), 0u);
  // 77 is unknown by now, so this lookup falls back to the first record, which shows an id of 0
  // because it is free again.
  EXPECT_EQ(menus_.GetPlayerHud(77).playerInstanceId, 0u);
  EXPECT_EQ(menus_.GetHudMovie(77, kHudMovieMain), nullptr);
}

TEST_F(MenuManagerImplTest, HudModesSwitchOnlyAlongTheirAllowedWaysAndDropTheGroupsOfTheModeLeft) {
  struct Case {
    int32_t to;
    bool switched;
    int32_t mode;
  };
  // The rows run in sequence, each starting from the mode the row before left. Changing to the
  // current mode is refused, and so is 1 to -1; that way leads through 0, as the rows 1 to 0 and 0
  // to -1 show.
  const Case cases[] = {{-1, false, -1}, {1, true, 1}, {-1, false, 1}, {1, false, 1},
                        {0, true, 0},   {0, false, 0}, {-1, true, -1}, {0, true, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(menus_.ChangeHudMode(c.to), c.switched) << "to " << c.to;
    EXPECT_EQ(menus_.HudMode(), c.mode) << "to " << c.to;
  }
  DefineMovies({kHudMovieMain});  // registered under key 1
  // The table ended in mode 0, so this also covers the way from 0 to 1. Mode 1 has to be entered
  // first, since its data is dropped on leaving it.
  ASSERT_TRUE(menus_.ChangeHudMode(1));
  EXPECT_NE(menus_.FindMovieDefinition(kHudMovieMain, kAnyPlayerFilter), nullptr);
  ASSERT_TRUE(menus_.ChangeHudMode(0));
  EXPECT_EQ(menus_.FindMovieDefinition(kHudMovieMain, kAnyPlayerFilter), nullptr) << "mode 1's data went with it";
}

TEST_F(MenuManagerImplTest, TheFocusInstanceIsNoneUntilSetAndWhenItsHandleNoLongerResolves) {
  EXPECT_EQ(menus_.GetFocusInstance(), nullptr);
  Instance* focus = AllocateInstance();
  ASSERT_NE(focus, nullptr);
  const InstanceHandle handle = HandleOf(focus);
  GetInGamePrompts().SetTrackedInstance(handle);  // scripts reach the one manager through the prompts
  EXPECT_EQ(GetMenuManagerImpl().GetFocusInstance(), focus);
  // The tracked handle itself is not changed. Freeing the slot is enough to make it resolve to
  // nothing, so callers must expect null even after a focus was set.
  FreeInstanceSlot(handle.slotIndex);
  EXPECT_EQ(GetMenuManagerImpl().GetFocusInstance(), nullptr) << "gone";
  // The prompts are reached through a global accessor, so the handle is zeroed to keep it out of
  // later tests.
  GetInGamePrompts().SetTrackedInstance(InstanceHandle{0, 0});
}

TEST(MenuManagerKillIcons, DamageTypesMapToTheirIcons) {
  // Both values are 0, so only their addresses tell the two parties apart; passing &killer twice
  // stands for a death with a single party.
  const int killer = 0, victim = 0;
  struct Case {
    int32_t type;
    bool twoParties;
    int32_t icon;
  };
  // Types 5 and 6 depend on the parties: 5 gives icon 24 for two and 7 for one, 6 gives 4 for two
  // and 25 for one. Types without an icon, such as 2 and 44, give -1.
  const Case cases[] = {{1, false, 5},  {58, false, 5}, {5, true, 24},  {5, false, 7},  {6, true, 4},
                        {6, false, 25}, {12, false, 2}, {18, false, 0}, {41, false, 6}, {43, false, 18},
                        {2, false, -1}, {44, false, -1}};
  for (const Case& c : cases)
    EXPECT_EQ(MenuManagerImpl::KillIconForDamage(&killer, c.twoParties ? &victim : &killer, c.type), c.icon) << c.type;
}

}  // namespace
}  // namespace zyn::test

namespace zyn::test {
namespace {

TEST_F(MenuManagerImplTest, EveryMovieItOpensCarriesUserDataAndAConfirmationLeavesItsAnswerThere) {
  DefineMovies({9, kHudMovieReticle});
  IScaleformMovieInstance* confirmation = menus_.LoadPlayerMovie(9, nullptr, 0);
  IScaleformMovieInstance* reticle = menus_.LoadPlayerMovie(kHudMovieReticle, nullptr, 0);
  ASSERT_NE(menus_.UserDataOf(confirmation), nullptr);
  EXPECT_EQ(menus_.UserDataOf(confirmation)->movieId, 9);
  EXPECT_EQ(menus_.UserDataOf(reticle)->movieId, kHudMovieReticle);
  EXPECT_TRUE(menus_.UserDataOf(confirmation)->value.IsUndefined());

  const flashkit::Value yes(true);
  // The event's first argument is kept as the answer in the user data of movie 9, where it can be
  // read after the event has returned.
  menus_.OnMovieEvent(confirmation, "requestclose", &yes, 1, nullptr);
  ASSERT_TRUE(menus_.UserDataOf(confirmation)->value.IsBoolean());
  EXPECT_TRUE(menus_.UserDataOf(confirmation)->value.GetBool());
  menus_.OnMovieEvent(reticle, "requestclose", &yes, 1, nullptr);
  EXPECT_TRUE(menus_.UserDataOf(reticle)->value.IsUndefined()) << "only the confirmation movies keep an answer";
  // Reset brings the value back to undefined, so an old answer cannot be mistaken for a new one.
  menus_.UserDataOf(confirmation)->Reset();
  EXPECT_TRUE(menus_.UserDataOf(confirmation)->value.IsUndefined());
}

}  // namespace
}  // namespace zyn::test

namespace zyn::test {
namespace {

TEST_F(MenuManagerImplTest, TheHudIsSuppressedByFlagBOrWhileTheMenusPauseTheGameAndQuitAsksOnlyOnYes) {
  FakeUiGameServices game;
  ScopedService<UiGameServices> use(UiGameServicesSlot(), game);
  struct Case {
    bool hiddenA, hiddenB;
    int32_t pause;
    bool suppressed;
  };
  // Pause states 1 and 2 suppress the HUD, while 4 does not, so the test is not simply for a state
  // other than zero. The last row shows that hiddenA suppresses it as well, without hiddenB or a
  // pause.
  const Case cases[] = {{false, false, 0, false}, {false, true, 0, true}, {false, false, 1, true},
                        {false, false, 2, true},  {false, false, 4, false}, {true, false, 0, true}};
  HudPlayerRecord& record = menus_.GetPlayerHud(kPlayer);
  for (const Case& c : cases) {
    record.hiddenA = c.hiddenA;
    record.hiddenB = c.hiddenB;
    game.pauseState = c.pause;
    EXPECT_EQ(menus_.IsHudSuppressed(kPlayer), c.suppressed) << c.hiddenA << c.hiddenB << " pause " << c.pause;
  }
  menus_.SetQuitConfirmationOpen(true);
  // The first argument is the answer. The second is 1 here and 0 in the later call, the reverse of
  // the answer, so a mix-up of the two would show. Answering no still closes the confirmation.
  menus_.OnQuitConfirmed(0, 1);
  EXPECT_EQ(game.quits, 0);
  EXPECT_FALSE(menus_.IsQuitConfirmationOpen());
  menus_.OnQuitConfirmed(1, 0);
  EXPECT_EQ(game.quits, 1);
}

TEST_F(MenuManagerImplTest, HudCallsReachTheirMoviesOnlyWhenOpen) {
  DefineMovies({kHudMovieWorldMap, kHudMovieTutorial, kHudMovieMain});
  menus_.PressZoomButton(kPlayer);  // nothing open: nothing happens
  HudPlayerRecord& record = menus_.GetPlayerHud(kPlayer);
  IScaleformMovieInstance* map = menus_.LoadPlayerMovie(kHudMovieWorldMap, nullptr, 0);
  IScaleformMovieInstance* main = menus_.LoadPlayerMovie(kHudMovieMain, nullptr, 0);
  record.worldMap = map->Id();
  record.mainHud = main->Id();
  menus_.PressZoomButton(kPlayer);
  // The tutorial movie is defined but was never opened, so this call has nothing to reach.
  menus_.CloseTutorial(kPlayer);
  menus_.HideExecutionsRemaining(kPlayer);  // the record has no player
  menus_.HideSpectatorHud(kPlayer);
  // The logs are compared whole: a call sent to the wrong movie, or one from the executions line
  // without a player, would fail here.
  EXPECT_EQ(Invokes(map), (std::vector<std::string>{"_root.ZoomButton"}));
  EXPECT_EQ(Invokes(main), (std::vector<std::string>{"_root.HideSpectatorModeHUD"}));
}

}  // namespace
}  // namespace zyn::test
