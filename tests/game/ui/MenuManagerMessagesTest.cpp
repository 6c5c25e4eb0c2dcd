// The HUD's messages, action-prompt requests and countdowns on the main HUD, the status menu,
// the selection-status movies and the stand-alone movies, with the events they send.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/events/ActionGraphValue.h"
#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventMessages.h"
#include "engine/core/events/EventSystem.h"
#include "engine/file/LocalizedText.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/progression/PlayerInfo.h"
#include "game/player/progression/PlayerInfoList.h"
#include "game/player/progression/ProgressionData.h"
#include "game/ui/MenuManagerListener.h"
#include "game/ui/UiGameServices.h"
#include "game/ui/UiMatchServices.h"
#include "game/ui/hud/AdaptationCatalogue.h"
#include "game/ui/hud/HudMessageCalls.h"
#include "game/ui/map/MapCollectibleCatalogue.h"
#include "tests/game/player/PackedProgressionRecord.h"
#include "tests/game/ui/HudEventRecorders.h"
#include "tests/game/ui/MenuManagerFixture.h"
#include "tests/game/ui/UiServiceFakes.h"

namespace zyn::test {
namespace {

// One number ties the fixture together: it is the instance's uniqueId, the record's
// playerInstanceId, the key of the HUD record and the id handed to every player call, so a
// mismatch in one place would make calls miss record_.
constexpr uint32_t kMessagesPlayerId = 41;
// A prompt request is accepted when a defined prompt movie carries this same value as its
// playerFilter. Tests use this value plus one as a filter that no definition has.
constexpr EventId kMessagesPromptFilter = 0x2A;

// Joins one player, her instance and her HUD record under one id, and puts fake game and match
// services in place of the real ones. Tests set fields of the fakes or of record_, call menus_,
// then read back the movie's call log, the events or the record. Movies are not opened here: each
// test first defines the ones it needs and then opens them.
class MenuManagerMessagesTest : public MenuManagerFixture {
 protected:
  MenuManagerMessagesTest() {
    InitEventSystem();
    instance_.uniqueId = kMessagesPlayerId;
    player_.instance = &instance_;
    record_.playerInstanceId = kMessagesPlayerId;
    record_.player = &player_;
  }
  // The body runs before the members are destroyed, so the record is reset while the player and
  // instance it points to still exist and while the fake services are still installed. The event
  // system is updated after the reset, for the same reason.
  ~MenuManagerMessagesTest() override {
    menus_.ResetHudRecord(record_);
    UpdateEventSystem(0.0f, 0.0f);
  }
  // A record keeps a movie as an id, not as a pointer, so the new movie's id is written to the
  // given slot; menus_ then finds the movie through it. The movie must have been defined with
  // DefineMovies before, since the result is used unchecked.
  IScaleformMovieInstance* Open(int32_t movieId, uint32_t& slot) {
    IScaleformMovieInstance* movie = menus_.LoadPlayerMovie(movieId, &player_, kMessagesPlayerId);
    slot = movie->Id();
    return movie;
  }
  // Returns a copy of the invokes whose path matches exactly, oldest first. The log covers the
  // whole life of the movie, so counts add up over a test, and a vector taken earlier does not
  // grow with later calls.
  static std::vector<flashkit::CallRecord> Calls(IScaleformMovieInstance* movie, const char* path) {
    std::vector<flashkit::CallRecord> calls;
    for (const flashkit::CallRecord& record : Full(movie)->View()->GetCallLog())
      if (record.kind == flashkit::CallRecord::kInvoke && std::string(record.path) == path) calls.push_back(record);
    return calls;
  }

  // The fakes are declared before the scopes that install them. Members are destroyed in reverse
  // order, so each scope ends while its fake still exists.
  FakeUiGameServices game_;
  FakeUiMatchServices match_;
  ScopedService<UiGameServices> gameScope_{UiGameServicesSlot(), game_};
  ScopedService<UiMatchServices> matchScope_{UiMatchServicesSlot(), match_};
  Instance instance_;
  Player player_;
  // A reference into the manager's own record, not a copy: writing a field here changes what the
  // next call on menus_ sees. It is bound before the constructor body fills in the player.
  HudPlayerRecord& record_ = menus_.GetPlayerHud(kMessagesPlayerId);
};

// The panel number in the record decides what a show does. With panel 0 the menu gets ShowMenu and
// nothing else; with the relic panel it also gets LoadPanel, and only then do experience calls get
// through, and only while the menu is shown.
TEST_F(MenuManagerMessagesTest, StatusMenuShowsItsPanelAndTheRelicViewOnlyOnPanelThree) {
  DefineMovies({kHudMovieStatusMenu});
  EventNumbers start("uiplus_status_menu_fullscreen_start", instance_);
  EventNumbers end("uiplus_status_menu_fullscreen_end", instance_);
  IScaleformMovieInstance* menu = Open(kHudMovieStatusMenu, record_.statusMenu);

  menus_.ShowStatusMenu(kMessagesPlayerId);  // panel 0: the menu alone
  EXPECT_EQ(Invokes(menu), (std::vector<std::string>{"_root.ShowMenu"}));
  menus_.ShowRelicViewXpIncrease(kMessagesPlayerId, 10.0f, 40.0f, 250, "Bonus", 2);
  EXPECT_TRUE(Calls(menu, "_root.ShowRelicViewXpIncrease").empty()) << "another panel shows";
  // The panel is changed in the record alone, so the movie learns of it at the next
  // ShowStatusMenu, which sends LoadPanel with 3.
  record_.statusPanel = HudMessageCalls::kRelicViewPanel;
  menus_.ShowStatusMenu(kMessagesPlayerId);
  ASSERT_EQ(Calls(menu, "_root.LoadPanel").size(), 1u);
  EXPECT_EQ(Calls(menu, "_root.LoadPanel")[0].args[0].number, 3.0);
  menus_.ShowRelicViewXpIncrease(kMessagesPlayerId, 10.0f, 40.0f, 250, "Bonus", 2);
  const std::vector<flashkit::CallRecord> relic = Calls(menu, "_root.ShowRelicViewXpIncrease");
  ASSERT_EQ(relic.size(), 1u);
  ASSERT_EQ(relic[0].argCount, 5u);
  EXPECT_EQ(relic[0].args[1].number, 40.0);
  EXPECT_EQ(relic[0].args[2].number, 250.0);
  EXPECT_STREQ(relic[0].args[3].text, "Bonus");
  EXPECT_EQ(relic[0].args[4].number, 2.0);
  EXPECT_TRUE(menus_.IsStatusMenuShown(kMessagesPlayerId));

  menus_.HideStatusMenu(kMessagesPlayerId);
  EXPECT_FALSE(menus_.IsStatusMenuShown(kMessagesPlayerId));
  ASSERT_EQ(Calls(menu, "_root.HideMenu").size(), 1u);
  menus_.ShowRelicViewXpIncrease(kMessagesPlayerId, 10.0f, 40.0f, 250, "Bonus", 2);
  EXPECT_EQ(Calls(menu, "_root.ShowRelicViewXpIncrease").size(), 1u) << "the menu is hidden";
  // The start event goes out at each show, also when the menu is already shown: two shows give 2,
  // one hide gives one end event.
  EXPECT_EQ(start.numbers.size(), 2u);
  EXPECT_EQ(end.numbers.size(), 1u);

  record_.statusMenu = 0;  // no movie: the flag and the event still follow
  menus_.ShowStatusMenu(kMessagesPlayerId);
  EXPECT_TRUE(menus_.IsStatusMenuShown(kMessagesPlayerId));
  EXPECT_EQ(start.numbers.size(), 3u);
}

// Selection movies are addressed by their position in the order they were added. Each call first
// sends false to every listed movie, then true to the one at the index, if there is one.
TEST_F(MenuManagerMessagesTest, SelectionStatusClearsEveryMovieAndSetsOnlyAnIndexBelowFifteen) {
  DefineMovies({kHudMovieOverlay8, kHudMovieOverlay94});
  uint32_t first = 0, second = 0;
  IScaleformMovieInstance* a = Open(kHudMovieOverlay8, first);
  IScaleformMovieInstance* b = Open(kHudMovieOverlay94, second);
  menus_.AddSelectionMovie(kMessagesPlayerId, a);
  // The null entry still takes a position: the movies sit at 0 and 2 with the gap at 1, which is
  // why index 2 below reaches the second movie and not nothing.
  menus_.AddSelectionMovie(kMessagesPlayerId, nullptr);  // a null slot is skipped
  menus_.AddSelectionMovie(kMessagesPlayerId, b);

  menus_.SetSelectionStatus(kMessagesPlayerId, 2);
  // The first movie gets just the clearing false. The second gets two calls, the clearing false
  // and then true, so its entry [1] is the one that sets it.
  ASSERT_EQ(Calls(a, "_root.SetSelectionStatus").size(), 1u);
  EXPECT_FALSE(Calls(a, "_root.SetSelectionStatus")[0].args[0].boolean);
  ASSERT_EQ(Calls(b, "_root.SetSelectionStatus").size(), 2u);
  EXPECT_TRUE(Calls(b, "_root.SetSelectionStatus")[1].args[0].boolean);

  // Index 3 lies just past the three entries, while 15 and 40 are outside the allowed range. All
  // three still clear, so the last three calls on both movies are false.
  for (uint32_t index : {3u, 15u, 40u}) menus_.SetSelectionStatus(kMessagesPlayerId, index);
  for (IScaleformMovieInstance* movie : {a, b}) {
    const std::vector<flashkit::CallRecord> calls = Calls(movie, "_root.SetSelectionStatus");
    for (size_t i = calls.size() - 3; i < calls.size(); ++i) EXPECT_FALSE(calls[i].args[0].boolean);
  }
  menus_.HideSelectionMovies(kMessagesPlayerId);
  EXPECT_EQ(Calls(a, "_root.SetVisibility").size(), 1u);
  EXPECT_FALSE(Calls(b, "_root.SetVisibility")[0].args[0].boolean);
}

// Walks through the reasons a request returns kNoPrompt: no prompt movie, no movie with that
// filter, and a full list. Accepted requests return consecutive ids from 1.
TEST_F(MenuManagerMessagesTest, PromptRequestsNeedTheDefinitionTakeIdsFromOneAndRefuseASeventeenth) {
  EXPECT_EQ(menus_.QueueActionPrompt(kMessagesPlayerId, kMessagesPromptFilter, "Climb", false, 3), MenuManagerImpl::kNoPrompt)
      << "no prompt movie defined";
  DefineMovies({kHudMovieActionPrompt}, [](int32_t, ScaleformMovieDesc& desc) { desc.playerFilter = kMessagesPromptFilter; });
  EXPECT_EQ(menus_.QueueActionPrompt(kMessagesPlayerId, kMessagesPromptFilter + 1, "Climb", false, 3),
            MenuManagerImpl::kNoPrompt)
      << "no definition for that filter";
  std::string label = "Open the gate";
  EXPECT_EQ(menus_.QueueActionPrompt(kMessagesPlayerId, kMessagesPromptFilter, label.c_str(), true, 3), 1);
  // Overwrites the caller's text after queueing, so an entry that kept the pointer would now show
  // the wrong label.
  label = "gone";
  EXPECT_STREQ(record_.prompts.At(0).Label(), "Open the gate") << "the entry keeps its own copy";
  EXPECT_TRUE(record_.prompts.At(0).blink);
  EXPECT_EQ(record_.prompts.At(0).filter, kMessagesPromptFilter);
  // Id 1 is already taken, so ids 2 to 16 fill the sixteen entries. ASSERT is used because every
  // later count depends on the list being exactly full.
  for (int32_t id = 2; id <= static_cast<int32_t>(HudPromptList::kCapacity); ++id)
    ASSERT_EQ(menus_.QueueActionPrompt(kMessagesPlayerId, kMessagesPromptFilter, "p", false, id), id);
  EXPECT_EQ(menus_.QueueActionPrompt(kMessagesPlayerId, kMessagesPromptFilter, "seventeenth", false, 99), MenuManagerImpl::kNoPrompt);
  EXPECT_EQ(record_.prompts.Count(), HudPromptList::kCapacity);
  // Removing by id frees one entry, but the id is not given out again. The next request gets 17,
  // which follows 16 directly because the refused one did not advance the counter.
  record_.prompts.Remove(5);
  EXPECT_EQ(menus_.QueueActionPrompt(kMessagesPlayerId, kMessagesPromptFilter, "again", false, 1), 17)
      << "a refused request takes no id";
}

// Drives the prompt state by hand: Queue adds an entry, Frame advances UpdateActionPrompts by half
// a second, and Movie and Global show what the player would see. Queueing never opens or closes a
// movie by itself; that happens in a frame.
class ActionPromptTest : public MenuManagerMessagesTest {
 protected:
  // Half a second is exact in binary, so three frames add up to exactly 1.5 and the limit can be
  // checked without rounding error.
  static constexpr float kFrame = 0.5f;
  ActionPromptTest() {
    DefineMovies({kHudMovieActionPrompt}, [](int32_t, ScaleformMovieDesc& desc) { desc.playerFilter = kMessagesPromptFilter; });
  }
  int32_t Queue(const char* label, int32_t priority, bool blink = false) {
    return menus_.QueueActionPrompt(kMessagesPlayerId, kMessagesPromptFilter, label, blink, priority);
  }
  void Frame() { menus_.UpdateActionPrompts(record_, kFrame); }
  // Looks the movie up afresh each time, because a frame may have replaced or closed it. Null
  // means that no prompt movie is open.
  IScaleformMovieInstance* Movie() { return menus_.GetHudMovie(kMessagesPlayerId, kHudMovieActionPrompt); }
  // Reads a variable that the manager writes into the movie. The result of GetVariable is dropped,
  // so callers judge the value alone.
  static flashkit::Value Global(IScaleformMovieInstance* movie, const char* path) {
    flashkit::Value value;
    movie->GetVariable(&value, path, "");
    return value;
  }
  // A value without a string gives null, and building a std::string from null is undefined, so
  // that case becomes an empty label.
  static std::string Label(IScaleformMovieInstance* movie) {
    const flashkit::Value value = Global(movie, "_global.prompt_label");
    return value.GetString() != nullptr ? value.GetString() : "";
  }
};

// The choice is made per frame: the highest priority wins, and among equals the one queued first.
// A replacement closes the old movie and opens a new one within the same frame, so the instance id
// changes even though the movie definition is the same.
TEST_F(ActionPromptTest, AHigherPriorityReplacesTheShownPromptOnTheNextFrameALowerOneWaits) {
  Frame();
  EXPECT_EQ(Movie(), nullptr) << "no prompt asked for";
  Queue("Climb", 2, true);
  Frame();
  IScaleformMovieInstance* first = Movie();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Label(first), "Climb");
  EXPECT_TRUE(Global(first, "_global.trigger_blink").GetBool());
  const uint32_t firstId = first->Id();

  // Priority 5 beats the shown 2, but the manager does not touch the movie until the frame runs.
  Queue("Open", 5);
  EXPECT_EQ(Movie(), first) << "replaced only at the next frame";
  Frame();
  ASSERT_NE(Movie(), nullptr);
  EXPECT_NE(Movie()->Id(), firstId);
  EXPECT_EQ(Label(Movie()), "Open");
  EXPECT_FALSE(Global(Movie(), "_global.trigger_blink").GetBool());
  const uint32_t secondId = Movie()->Id();
  Queue("Duck", 1);
  Queue("Also open", 5);  // equal priority: the first of them stays
  Frame();
  EXPECT_EQ(Movie()->Id(), secondId);
  EXPECT_EQ(Label(Movie()), "Open");
  // Two prompts were opened, Climb and Open, and one was closed, Climb. The two requests queued
  // later never opened a movie, so they count in neither number.
  EXPECT_EQ(menus_.Statistics().promptsShown, 2u);
  EXPECT_EQ(menus_.Statistics().promptsClosed, 1u) << "the replaced one";
}

// With no prompt left, the shown movie is asked to close and is given time to play its ending. A
// timer ends the wait, so the close does not depend on a reply from the movie.
TEST_F(ActionPromptTest, TheCloseSequenceEndsAfterOneAndAHalfSecondsWithoutTheMovieAnswering) {
  const int32_t id = Queue("Climb", 2);
  Frame();
  IScaleformMovieInstance* movie = Movie();
  ASSERT_NE(movie, nullptr);
  menus_.RemoveActionPrompt(kMessagesPlayerId, id);
  // This frame sends the request and starts the sequence; the time counted against the limit
  // begins with the next frame.
  Frame();
  EXPECT_TRUE(Global(movie, "_global.trigger_close").GetBool()) << "the movie is asked to close";
  for (int frame = 0; frame < 3; ++frame) {  // 0.5, 1.0, 1.5 s: not beyond 1.5 s yet
    Frame();
    EXPECT_EQ(Movie(), movie) << frame;
  }
  // The timer reaches 2.0 s here, which is the first step beyond 1.5 s, so with half-second frames
  // the movie goes on the fourth frame after the request.
  Frame();
  EXPECT_EQ(Movie(), nullptr);
  EXPECT_EQ(menus_.Statistics().promptsClosed, 1u);
  // Both parts of the close state are put back, so that a later close starts again from zero and
  // does not inherit the elapsed time.
  EXPECT_FALSE(record_.prompts.closeRequested);
  EXPECT_EQ(record_.prompts.closeTimer, 0.0f);
}

// Contrasts three cases: a result given before a movie is open is ignored and the entry stays; a
// result for a waiting prompt removes it without telling the movie; a result for the shown prompt
// sets a trigger, removes the entry and lets the movie play on.
TEST_F(ActionPromptTest, APassTellsTheShownMovieAndTheNextPromptFollowsTheClose) {
  const int32_t shown = Queue("Climb", 4);
  const int32_t waiting = Queue("Duck", 1);
  menus_.PassActionPrompt(kMessagesPlayerId, shown);
  EXPECT_EQ(record_.prompts.Count(), 2u) << "no prompt movie: nothing happens";
  Frame();
  IScaleformMovieInstance* movie = Movie();
  ASSERT_NE(movie, nullptr);
  menus_.FailActionPrompt(kMessagesPlayerId, waiting);  // not the shown one: removed untold
  EXPECT_FALSE(Global(movie, "_global.trigger_fail").GetBool());
  EXPECT_EQ(record_.prompts.Count(), 1u);
  // The movie was told nothing and a prompt remains, so there is no ending to wait for: one frame
  // closes it and the next opens it again. The pointer from before is stale, hence the new lookup.
  Frame();  // the removal closes the movie, and the shown prompt comes back
  Frame();
  movie = Movie();
  ASSERT_NE(movie, nullptr);
  // Puts a second prompt back in the list, so that the pass below happens while another one waits
  // for its turn.
  Queue("Duck", 1);

  menus_.PassActionPrompt(kMessagesPlayerId, shown);
  EXPECT_TRUE(Global(movie, "_global.trigger_pass").GetBool());
  // This flag separates a movie that is playing its result from one that was told nothing. Without
  // it the waiting prompt would make the next frame close the movie at once.
  EXPECT_TRUE(record_.prompts.triggerSent);
  EXPECT_EQ(record_.prompts.Count(), 1u);
  // The first of these frames starts the sequence and the other three bring it to 1.5 s, which is
  // not yet beyond the limit.
  for (int frame = 0; frame < 4; ++frame) Frame();  // the movie plays its pass
  EXPECT_EQ(Movie(), movie) << "a told movie keeps playing while another prompt waits";
  EXPECT_FALSE(Global(movie, "_global.trigger_close").GetBool()) << "it was told a pass, not a close";
  // At 2.0 s the movie closes. The waiting prompt does not open in the same frame but in the
  // following one.
  Frame();
  EXPECT_EQ(Movie(), nullptr);
  Frame();
  ASSERT_NE(Movie(), nullptr);
  EXPECT_EQ(Label(Movie()), "Duck");
}

// Removing any entry closes the shown movie, even if that entry was not the one shown. Because
// prompts remain and no trigger was sent, it closes in a single frame without the 1.5 s wait, then
// the same prompt id reopens in a new movie instance.
TEST_F(ActionPromptTest, RemovingAWaitingPromptClosesTheShownOneAtOnceAndItComesBack) {
  const int32_t shown = Queue("Climb", 4);
  const int32_t waiting = Queue("Duck", 1);
  Frame();
  const uint32_t movieId = Movie()->Id();
  menus_.RemoveActionPrompt(kMessagesPlayerId, waiting);
  Frame();
  EXPECT_EQ(Movie(), nullptr) << "prompts remain and the movie was told nothing";
  Frame();
  ASSERT_NE(Movie(), nullptr);
  EXPECT_NE(Movie()->Id(), movieId);
  EXPECT_EQ(Label(Movie()), "Climb");
  ASSERT_NE(record_.prompts.Shown(), nullptr);
  EXPECT_EQ(record_.prompts.Shown()->id, shown);
}

TEST_F(MenuManagerMessagesTest, MainHudMessagesAndTheScoreClock) {
  DefineMovies({kHudMovieMain});
  IScaleformMovieInstance* main = Open(kHudMovieMain, record_.mainHud);

  menus_.ShowSpawningOnFriend(kMessagesPlayerId, "Brannoc");
  // An empty name and a null name both mean that there is no friend, so each one hides the
  // message: one show and two hides in total.
  menus_.ShowSpawningOnFriend(kMessagesPlayerId, "");
  menus_.ShowSpawningOnFriend(kMessagesPlayerId, nullptr);
  ASSERT_EQ(Calls(main, "_root.ShowSpawningOnFriend").size(), 1u);
  EXPECT_STREQ(Calls(main, "_root.ShowSpawningOnFriend")[0].args[0].text, "Brannoc");
  EXPECT_EQ(Calls(main, "_root.HideSpawningOnFriend").size(), 2u);

  // 3700 s is 1 h 1 min 40 s and reads "01:01", so the long form is hours and minutes with the
  // seconds dropped. 59 s reads "00:59", which is minutes and seconds.
  menus_.ShowScoreClock(3700, true, 0.5f);
  menus_.SetClockTime(59, 1.0f);
  const std::vector<flashkit::CallRecord> clock = Calls(main, "_root.mainScoreIndicator_mc.SetClockTime");
  ASSERT_EQ(clock.size(), 2u);
  EXPECT_STREQ(clock[0].args[0].text, "01:01");
  EXPECT_EQ(clock[0].args[1].number, 0.5);
  EXPECT_STREQ(clock[1].args[0].text, "00:59");
  EXPECT_TRUE(Calls(main, "_root.mainScoreIndicator_mc.ShowClock")[0].args[0].boolean);
  menus_.ShowScoreGoal(25);
  // The log runs from the start of the test, so this is the total over the clock, its update and
  // the goal together.
  EXPECT_EQ(Calls(main, "_root.ShowScoreHUD").size(), 2u);
  EXPECT_EQ(Calls(main, "_root.mainScoreIndicator_mc.ShowGoal")[0].args[0].number, 25.0);

  menus_.SetCameraOwnerName(kMessagesPlayerId, "Ysolde");
  menus_.ShowCameraButtons(kMessagesPlayerId, true);
  menus_.ShowLevelUp(kMessagesPlayerId, 7);
  EXPECT_STREQ(Calls(main, "_root.SetCameraOwnerName")[0].args[0].text, "Ysolde");
  EXPECT_TRUE(Calls(main, "_root.ShowCameraButtons")[0].args[0].boolean);
  EXPECT_EQ(Calls(main, "_root.ShowLevelUp")[0].args[0].number, 7.0);

  // SetClockTime takes no player, so the record's own playerInstanceId decides whether there is a
  // HUD to write to. The id is put back right after, because the record has to belong to the
  // player again.
  record_.playerInstanceId = 0;  // no HUD player: the clock stays
  menus_.SetClockTime(10, 0.0f);
  record_.playerInstanceId = kMessagesPlayerId;
  EXPECT_EQ(Calls(main, "_root.mainScoreIndicator_mc.SetClockTime").size(), 2u);
}

// Opening and closing both write to the HUD and send an event carrying the countdown's id. The
// seconds shown are the time left plus one, cut to a whole number, so a running countdown does not
// show 0; that value is written at the close.
TEST_F(MenuManagerMessagesTest, CountdownsOpenWithTheirSecondsLeftAndCloseWithAnEventEvenWhenNotOpen) {
  DefineMovies({kHudMovieMain});
  IScaleformMovieInstance* main = Open(kHudMovieMain, record_.mainHud);
  EventNumbers opened("evMPPlayerCountdownOpened", instance_);
  EventNumbers closed("evMPPlayerCountdownClosed", instance_);
  match_.clockMs = 50000;

  // The id that stands for no countdown is ignored completely, so not even the event goes out.
  menus_.OpenCountdown(kMessagesPlayerId, HudCountdowns::kNone);
  EXPECT_TRUE(opened.numbers.empty());
  menus_.AddCountdown(kMessagesPlayerId, 2, 60500);
  EXPECT_TRUE(menus_.HasCountdown(kMessagesPlayerId, 2));
  menus_.OpenCountdown(kMessagesPlayerId, 2);
  EXPECT_EQ(record_.countdowns.last, 2);
  EXPECT_EQ(Calls(main, "_root.ShowCountdown")[0].args[0].number, 2.0);
  std::vector<flashkit::CallRecord> seconds = Calls(main, "_root.SetCountdownSeconds");
  ASSERT_EQ(seconds.size(), 1u);
  EXPECT_EQ(seconds[0].args[0].number, 2.0);
  EXPECT_EQ(seconds[0].args[1].number, 11.0) << "10.5 s left, plus one, truncated";
  EXPECT_EQ(opened.numbers, (std::vector<int32_t>{2}));

  // With no end time nothing is left to count: 0 s plus one gives 1. Opening also adds the
  // countdown to the list.
  menus_.OpenCountdown(kMessagesPlayerId, 3);  // not added: opened with its end unknown
  EXPECT_TRUE(menus_.HasCountdown(kMessagesPlayerId, 3));
  EXPECT_EQ(Calls(main, "_root.SetCountdownSeconds").back().args[1].number, 1.0);

  menus_.CloseCountdown(kMessagesPlayerId, 2);
  seconds = Calls(main, "_root.SetCountdownSeconds");
  EXPECT_EQ(seconds.back().args[0].number, 2.0);
  EXPECT_EQ(seconds.back().args[1].number, 0.0);
  EXPECT_FALSE(menus_.HasCountdown(kMessagesPlayerId, 2));
  // The last opened id goes back to none on this close, although countdown 3 was opened after 2.
  EXPECT_EQ(record_.countdowns.last, HudCountdowns::kNone);
  const size_t written = seconds.size();
  // The movie and the list have nothing to change for an unknown id, so no seconds are written,
  // yet the closed event is still sent with 9.
  menus_.CloseCountdown(kMessagesPlayerId, 9);  // never open
  EXPECT_EQ(Calls(main, "_root.SetCountdownSeconds").size(), written);
  EXPECT_EQ(closed.numbers, (std::vector<int32_t>{2, 9}));
}

TEST_F(MenuManagerMessagesTest, ExperienceShowsOnTheMainHudAndAChallengeSendsItsTextsOnce) {
  DefineMovies({kHudMovieMain});
  IScaleformMovieInstance* main = Open(kHudMovieMain, record_.mainHud);
  // Builds a progression record with a single challenge at index 0, whose name is text 7 and whose
  // description is text 8. Any other challenge index is therefore unknown.
  packer::ProgressionSource source;
  packer::ProgressionLevelSource challenge;
  challenge.nameText = 7;
  challenge.descriptionText = 8;
  source.levels[MenuManagerImpl::kChallengeTable] = {challenge};
  const ::test::PackedProgressionRecord placed(source);
  // The current progression data is shared by the whole process, so it is kept here and put back
  // at the end, before the packed record that the view refers to goes away.
  const ProgressionData before = ProgressionData::Current();
  ProgressionData::SetCurrent(placed.View());
  // Both recorders append to this one vector, so it also proves the order between the two events:
  // description first, then title.
  std::vector<std::string> sent;
  EventTexts desc("uiplus_challenge_desc", instance_, sent);
  EventTexts title("uiplus_challenge", instance_, sent);

  menus_.DisplayXP(kMessagesPlayerId, 50, "Headshot", MenuManagerImpl::kNoChallenge);
  // No experience and no challenge: a name alone is not enough to show a message.
  menus_.DisplayXP(kMessagesPlayerId, 0, "Nothing", MenuManagerImpl::kNoChallenge);
  menus_.DisplayXP(kMessagesPlayerId, 0, "", 4);  // no such challenge
  const std::vector<flashkit::CallRecord> shown = Calls(main, "_root.DisplayXP");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].args[0].number, 50.0);
  EXPECT_STREQ(shown[0].args[1].text, "Headshot");
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(record_.challengeListener, nullptr);
  EXPECT_FALSE(record_.challengeComplete);

  menus_.DisplayXP(kMessagesPlayerId, 0, "", 0);
  EXPECT_EQ(sent, (std::vector<std::string>{std::string("uiplus_challenge_desc=") + GetLocalizedString(8),
                                            std::string("uiplus_challenge=") + GetLocalizedString(7)}));
  // The flag reads the other way round from its name: it is true while a challenge message is on
  // the screen and turns false when the movie reports the end.
  EXPECT_TRUE(record_.challengeComplete) << "a challenge message shows";
  MenuManagerListener* listener = record_.challengeListener;
  ASSERT_NE(listener, nullptr);
  menus_.DisplayXP(kMessagesPlayerId, 0, "", 0);
  EXPECT_EQ(record_.challengeListener, listener) << "created once";
  // The listener made by the first challenge hears this event for the player's instance and clears
  // the flag. It arrives without an UpdateEventSystem call in between.
  GetEventManager()->SendByName("uiplus_challenge_complete", &instance_, 0, nullptr, 0);
  EXPECT_FALSE(record_.challengeComplete);
  ProgressionData::SetCurrent(before);
}

// A message is shown at once if nothing blocks it, and otherwise queued. Two things block it, the
// movie's bottom line and a running challenge message, and UpdateNetworkPopups checks both before
// it takes the front entry. Without a network player the message is dropped, not queued.
TEST_F(MenuManagerMessagesTest, QueuedExperienceWaitsForTheBottomLineAndAChallengeAndTheFrameShowsItLater) {
  DefineMovies({kHudMovieMain});
  IScaleformMovieInstance* main = Open(kHudMovieMain, record_.mainHud);
  menus_.DisplayXPQueued(kMessagesPlayerId, 10, "Offline", MenuManagerImpl::kNoChallenge, 0);
  EXPECT_TRUE(Calls(main, "_root.DisplayXP").empty()) << "no network player";
  EXPECT_TRUE(record_.xpMessages.IsEmpty());
  match_.online = true;
  match_.handles[&player_] = 0x101;

  menus_.DisplayXPQueued(kMessagesPlayerId, 10, "Now", MenuManagerImpl::kNoChallenge, 0);
  EXPECT_EQ(Calls(main, "_root.DisplayXP").size(), 1u);
  // The presence of a value under this name marks the line as showing; an undefined value below
  // takes it away again.
  main->SetVariable("_root.bottom_line_mc", flashkit::Value("line"), "");
  std::string name = "Later";
  menus_.DisplayXPQueued(kMessagesPlayerId, 20, name.c_str(), MenuManagerImpl::kNoChallenge, 1);
  name = "gone";
  ASSERT_EQ(record_.xpMessages.Count(), 1u);
  EXPECT_STREQ(record_.xpMessages.Front().Name(), "Later") << "the queue keeps its own copy";
  menus_.UpdateNetworkPopups(record_);
  EXPECT_EQ(record_.xpMessages.Count(), 1u) << "the bottom line still shows";

  main->SetVariable("_root.bottom_line_mc", flashkit::Value(), "");
  record_.challengeComplete = true;
  menus_.DisplayXPQueued(kMessagesPlayerId, 30, "After", MenuManagerImpl::kNoChallenge, 0);
  EXPECT_EQ(record_.xpMessages.Count(), 2u) << "a challenge message shows";
  menus_.UpdateNetworkPopups(record_);
  EXPECT_EQ(record_.xpMessages.Count(), 2u);
  record_.challengeComplete = false;
  menus_.UpdateNetworkPopups(record_);
  // Each frame takes one entry from the front, so two frames are needed, and the messages appear
  // in the order they were queued: Later, then After.
  menus_.UpdateNetworkPopups(record_);
  EXPECT_TRUE(record_.xpMessages.IsEmpty()) << "one a frame";
  const std::vector<flashkit::CallRecord> shown = Calls(main, "_root.DisplayXP");
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_STREQ(shown[1].args[1].text, "Later");
  EXPECT_STREQ(shown[2].args[1].text, "After");
}

// Each frame deals with ended countdowns, opens the first one still running and rewrites its
// seconds when the shown number changes. Nothing happens offline or while a round is ending, even
// though the countdowns are already listed.
TEST_F(MenuManagerMessagesTest, TheFrameOpensTheFirstRunningCountdownRefreshesItsSecondsAndClosesEndedOnes) {
  DefineMovies({kHudMovieMain});
  IScaleformMovieInstance* main = Open(kHudMovieMain, record_.mainHud);
  EventNumbers closed("evMPPlayerCountdownClosed", instance_);
  menus_.AddCountdown(kMessagesPlayerId, 1, 5000);
  menus_.AddCountdown(kMessagesPlayerId, 2, 20000);
  match_.clockMs = 1000;
  menus_.UpdateNetworkPopups(record_);
  EXPECT_TRUE(Calls(main, "_root.ShowCountdown").empty()) << "offline: nothing";

  match_.online = true;
  game_.endingRound = true;
  menus_.UpdateNetworkPopups(record_);
  EXPECT_TRUE(Calls(main, "_root.ShowCountdown").empty()) << "between rounds: nothing";
  game_.endingRound = false;
  // Collects every (countdown, seconds) pair written since the movie opened, so the expected lists
  // below grow and include the earlier writes.
  auto secondsWritten = [&] {
    std::vector<std::pair<int, int>> out;
    for (const flashkit::CallRecord& call : Calls(main, "_root.SetCountdownSeconds"))
      out.emplace_back(static_cast<int>(call.args[0].number), static_cast<int>(call.args[1].number));
    return out;
  };
  // The clock stands at 1000 and the first countdown ends at 5000: 4.0 s left plus one gives 5.
  menus_.UpdateNetworkPopups(record_);
  ASSERT_EQ(Calls(main, "_root.ShowCountdown").size(), 1u);
  EXPECT_EQ(Calls(main, "_root.ShowCountdown")[0].args[0].number, 1.0);
  // 3.8 plus one is 4.8, cut to 4. At 1500 it is 4.5, cut to 4 as well, so the number is unchanged
  // and the second call is saved.
  match_.clockMs = 1200;  // 3.8 s left: 4 shown
  menus_.UpdateNetworkPopups(record_);
  match_.clockMs = 1500;  // 3.5 s left: still 4, nothing written
  menus_.UpdateNetworkPopups(record_);
  EXPECT_EQ(secondsWritten(), (std::vector<std::pair<int, int>>{{1, 5}, {1, 4}}));

  // One frame does both steps: countdown 1 ended at 5000, so it gets 0 and its event, and
  // countdown 2 opens with 14 s left, shown as 15.
  match_.clockMs = 6000;  // the first has ended: closed, and the next one opens
  menus_.UpdateNetworkPopups(record_);
  EXPECT_EQ(closed.numbers, (std::vector<int32_t>{1}));
  EXPECT_FALSE(menus_.HasCountdown(kMessagesPlayerId, 1));
  EXPECT_EQ(secondsWritten(), (std::vector<std::pair<int, int>>{{1, 5}, {1, 4}, {1, 0}, {2, 15}}));
  EXPECT_EQ(record_.countdowns.last, 2);
}

// Follows the path of a participant's countdown. For a participant owned here, the game player's
// state picks the countdown id; for another one, a flag on the participant and the local player's
// team decide. An end time already past adds nothing.
TEST_F(MenuManagerMessagesTest, APlayerInfosCountdownGoesToItsOwnersRecordByHerStateOrToTheWatchingTeam) {
  PlayerInfoList& infos = GetPlayerInfoList();
  infos.JoinLocal(0);
  PlayerInfo& local = *infos.GetLocalPlayerInfo();
  PlayerInfo rival;
  match_.clockMs = 10000;
  match_.ruleSeconds = 30;
  match_.ownedInfos = {&local};
  // At clock 10000 the end at 9000 has passed while the rival's 25000 is still ahead.
  match_.countdownEnds = {{&local, 9000}, {&rival, 25000}};
  match_.infoPlayers = {{&local, &player_}};
  menus_.OnPlayerInfoCountdown(local);
  EXPECT_EQ(record_.countdowns.Count(), 0u) << "its end has passed";

  match_.countdownEnds[&local] = 15000;
  menus_.OnPlayerInfoCountdown(local);
  ASSERT_TRUE(menus_.HasCountdown(kMessagesPlayerId, MenuManagerImpl::kCountdownStanding));
  EXPECT_EQ(record_.countdowns.Find(MenuManagerImpl::kCountdownStanding)->endMs, 15000u);
  EXPECT_EQ(record_.countdowns.Count(), 1u);
  // A later end time for the same id does not replace the running one, so the countdown keeps
  // 15000.
  match_.countdownEnds[&local] = 18000;
  menus_.OnPlayerInfoCountdown(local);
  EXPECT_EQ(record_.countdowns.Find(MenuManagerImpl::kCountdownStanding)->endMs, 15000u) << "kept while open";

  match_.stateBools = {{&player_, UiMatchServices::kStateBoolC}};  // she is down
  menus_.OnPlayerInfoCountdown(local);
  ASSERT_TRUE(menus_.HasCountdown(kMessagesPlayerId, MenuManagerImpl::kCountdownDown));
  EXPECT_EQ(record_.countdowns.Find(MenuManagerImpl::kCountdownDown)->endMs, 18000u);
  ASSERT_TRUE(menus_.HasCountdown(kMessagesPlayerId, MenuManagerImpl::kCountdownRulesEnd));
  // Being down opens two countdowns: one to the participant's own end at 18000, and one that runs
  // the rules' 30 s longer, 18000 + 30 * 1000 = 48000.
  EXPECT_EQ(record_.countdowns.Find(MenuManagerImpl::kCountdownRulesEnd)->endMs, 48000u) << "the rules' 30 s after";

  match_.infoPlayers.clear();  // owned, but no game player
  // Starts from an empty list, so the count below shows what this call adds and nothing from
  // before.
  record_.countdowns = HudCountdowns{};
  menus_.OnPlayerInfoCountdown(local);
  EXPECT_EQ(record_.countdowns.Count(), 0u);

  // Another station's participant: only a flagged one, and only for a local player of team 4.
  match_.teams = {{&local, 4}};
  menus_.OnPlayerInfoCountdown(rival);
  EXPECT_EQ(record_.countdowns.Count(), 0u) << "not flagged";
  // The constant is a bit number, not a mask, so it has to be shifted before it goes into the
  // word.
  match_.infoWords[&rival] = 1u << MenuManagerImpl::kPlayerInfoFlagCountdown;
  match_.teams[&local] = 5;
  menus_.OnPlayerInfoCountdown(rival);
  EXPECT_EQ(record_.countdowns.Count(), 0u) << "the other side";
  match_.teams[&local] = 4;
  menus_.OnPlayerInfoCountdown(rival);
  ASSERT_TRUE(menus_.HasCountdown(kMessagesPlayerId, MenuManagerImpl::kCountdownFlagged));
  EXPECT_EQ(record_.countdowns.Find(MenuManagerImpl::kCountdownFlagged)->endMs, 25000u);
  match_.countdownEnds[&rival] = 40000;
  menus_.OnPlayerInfoCountdown(rival);
  EXPECT_EQ(record_.countdowns.Find(MenuManagerImpl::kCountdownFlagged)->endMs, 25000u) << "one at a time";
  // The participant list is shared beyond this test, so the local participant added above is taken
  // out again.
  infos.ReleaseAll();
}

// A goal of 0 is a real goal and must stay distinct from kNoGoal, which stands for a team missing
// from the map.
TEST_F(MenuManagerMessagesTest, TeamGoalsReadFromTheGoalMapAndAbsentTeamsHaveNone) {
  EXPECT_EQ(menus_.GetTeamGoal(4), MenuManagerImpl::kNoGoal);
  menus_.SetTeamGoal(4, 25);
  menus_.SetTeamGoal(5, 0);
  EXPECT_EQ(menus_.GetTeamGoal(4), 25);
  EXPECT_EQ(menus_.GetTeamGoal(5), 0);
  EXPECT_EQ(menus_.GetTeamGoal(6), MenuManagerImpl::kNoGoal);
}

// Adaptations the catalogue knows, by id.
class AdaptationsFake final : public AdaptationCatalogue {
 public:
  // Returns a pointer into the map. Entries of a std::map do not move when others are added, so it
  // stays valid until its own entry is erased; an unknown id gives null.
  const AdaptationDefinition* Find(uint32_t id) override {
    const auto found = definitions.find(id);
    return found == definitions.end() ? nullptr : &found->second;
  }
  std::map<uint32_t, AdaptationDefinition> definitions;
};

// Collectibles the map's catalogue lists, by (collectible id, category).
class MapCollectiblesFake final : public MapCollectibleCatalogue {
 public:
  bool Find(const Instance& player, uint32_t id, uint32_t category, MapCollectible* out) override {
    // Records the player before the lookup, so failed lookups are counted too. On failure the
    // output is left untouched.
    asked.push_back(player.uniqueId);
    const auto found = listed.find({id, category});
    if (found == listed.end()) return false;
    *out = found->second;
    return true;
  }
  std::map<std::pair<uint32_t, uint32_t>, MapCollectible> listed;
  std::vector<uint32_t> asked;
};

// Adds fake adaptation and collectible catalogues and a main HUD whose body has the clips of
// adaptation 5. The movie is defined but not opened, so tests can first check the calls made
// without a HUD.
class NetworkPopupsTest : public MenuManagerMessagesTest {
 protected:
  NetworkPopupsTest() {
    movieBodies_[kHudMovieMain] = "clip _root\nclip _root.adaptation_5_mc.duration_mc\n";
    DefineMovies({kHudMovieMain});
    // The first two numbers are text ids, which reach the movie as localized strings; the last two
    // reach it as plain numbers.
    adaptations_.definitions[5] = {11, 12, 3, -2};
    adaptations_.definitions[6] = {13, 14, 7, 9};
    collectibles_.listed[{21, MenuManagerImpl::kCollectiblePopupCategory}] = {15, 4};
    // Two network references: 0x501 leads to collectible 21, which the catalogue lists, and 0x502
    // to 22, which it does not. Any other reference leads to no collectible.
    match_.collectibles = {{0x501, 21}, {0x502, 22}};
    match_.online = true;
  }
  IScaleformMovieInstance* OpenMain() { return Open(kHudMovieMain, record_.mainHud); }
  // Stands in for the movie's own script, which is not running here: a flag keeps its value until
  // the test changes it.
  void SetRootFlag(IScaleformMovieInstance* main, const char* path, bool on) {
    main->SetVariable(path, flashkit::Value(on), "");
  }

  AdaptationsFake adaptations_;
  MapCollectiblesFake collectibles_;
  ScopedService<AdaptationCatalogue> adaptationScope_{AdaptationCatalogueSlot(), adaptations_};
  ScopedService<MapCollectibleCatalogue> collectibleScope_{MapCollectibleCatalogueSlot(), collectibles_};
};

TEST_F(NetworkPopupsTest, TheAdaptationBannerShowsItsTextsAndNumbersAndItsBarFollowsTheFraction) {
  menus_.DisplayAdaptation(kMessagesPlayerId, 5);  // no main HUD yet: nothing, and nothing breaks
  IScaleformMovieInstance* main = OpenMain();
  menus_.DisplayAdaptation(kMessagesPlayerId, 8);  // unknown
  EXPECT_TRUE(Calls(main, "_root.DisplayAdaptation").empty());
  menus_.DisplayAdaptation(kMessagesPlayerId, 5);
  const std::vector<flashkit::CallRecord> shown = Calls(main, "_root.DisplayAdaptation");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_STREQ(shown[0].args[0].text, GetLocalizedString(11));
  EXPECT_STREQ(shown[0].args[1].text, GetLocalizedString(12));
  EXPECT_EQ(shown[0].args[2].number, 3.0);
  EXPECT_EQ(shown[0].args[3].number, -2.0);

  // The icon holds a handle to the clip inside the movie. It is listed by hand, so that the bar
  // can be tested without AddAdaptation.
  HudPlayerRecord::AdaptationIcon icon{5, {}};
  ASSERT_TRUE(main->GetVariable(&icon.duration, "_root.adaptation_5_mc.duration_mc", ""));
  record_.adaptations.PushBack(icon);
  // Gives -1 if the position cannot be read, a value outside the bar's range of 13.75 to 50.25, so
  // a missing clip cannot pass as a valid position.
  auto barY = [&] {
    flashkit::Value y;
    return main->GetVariable(&y, "_root.adaptation_5_mc.duration_mc._y", "") ? y.GetNumber() : -1.0;
  };
  // The position is linear in the fraction: 13.75 + 36.5 * fraction, so one half gives 32.0.
  for (const auto& [fraction, y] : {std::pair{0.0f, 13.75}, {1.0f, 50.25}, {0.5f, 32.0}}) {
    menus_.SetAdaptationDuration(kMessagesPlayerId, 5, fraction);
    EXPECT_DOUBLE_EQ(barY(), y) << fraction;
  }
  menus_.SetAdaptationDuration(kMessagesPlayerId, 6, 0.0f);  // no icon of 6
  EXPECT_DOUBLE_EQ(barY(), 32.0);
}

// Two lists are kept in step: the icons on the HUD and the queue of banners. A second add of the
// same id changes neither list but still moves the bar, here from full to the 32.0 of one half.
TEST_F(NetworkPopupsTest, AnAdaptationAddedTwiceMakesOneIconAndStillTakesItsDuration) {
  menus_.AddAdaptation(kMessagesPlayerId, 5, 0.0f);  // no main HUD: no icon, nothing listed
  EXPECT_EQ(record_.adaptations.Count(), 0u);
  EXPECT_EQ(record_.activeAdaptations.Count(), 0u);
  IScaleformMovieInstance* main = OpenMain();
  menus_.AddAdaptation(kMessagesPlayerId, 8, 0.5f);  // unknown
  EXPECT_TRUE(Calls(main, "_root.AddAdaptation").empty());
  menus_.AddAdaptation(kMessagesPlayerId, 5, 1.0f);
  // Marks the first banner as showing, as the movie would, so the later adds have to wait instead
  // of showing theirs.
  SetRootFlag(main, "_root.adaptation_active", true);
  menus_.AddAdaptation(kMessagesPlayerId, 5, 0.5f);
  const std::vector<flashkit::CallRecord> added = Calls(main, "_root.AddAdaptation");
  ASSERT_EQ(added.size(), 1u) << "one icon";
  EXPECT_EQ(added[0].args[0].number, 5.0);
  EXPECT_EQ(added[0].args[1].number, 3.0);
  EXPECT_EQ(added[0].args[2].number, -2.0);
  ASSERT_EQ(record_.adaptations.Count(), 1u);
  flashkit::Value y;
  ASSERT_TRUE(main->GetVariable(&y, "_root.adaptation_5_mc.duration_mc._y", ""));
  EXPECT_DOUBLE_EQ(y.GetNumber(), 32.0) << "the second duration";
  EXPECT_EQ(record_.activeAdaptations.Count(), 1u);
  EXPECT_EQ(Calls(main, "_root.DisplayAdaptation").size(), 1u) << "the banner showed while none was active";
  menus_.AddAdaptation(kMessagesPlayerId, 6, 0.0f);
  ASSERT_EQ(record_.adaptations.Count(), 2u);
  EXPECT_EQ(record_.activeAdaptations.Count(), 2u) << "its banner waits";
  // Takes the id out of both lists, wherever it stands, so no banner is left waiting for an
  // adaptation that is gone.
  menus_.RemoveAdaptation(kMessagesPlayerId, 5);
  EXPECT_EQ(Calls(main, "_root.RemoveAdaptation").size(), 1u);
  ASSERT_EQ(record_.adaptations.Count(), 1u);
  EXPECT_EQ(record_.adaptations[0].id, 6);
  ASSERT_EQ(record_.activeAdaptations.Count(), 1u);
  EXPECT_EQ(record_.activeAdaptations[0], 6);
}

// The front of the queue is the banner on the screen, not the next one. When the movie's flag
// drops, the frame removes the front and shows the new front, which stays in the list while it
// plays.
TEST_F(NetworkPopupsTest, TheFrameShowsTheNextAdaptationBannerOnceTheShownOneEnds) {
  IScaleformMovieInstance* main = OpenMain();
  record_.activeAdaptations.PushBack(5);  // its banner shows
  record_.activeAdaptations.PushBack(6);
  SetRootFlag(main, "_root.adaptation_active", true);
  menus_.UpdateNetworkPopups(record_);
  EXPECT_EQ(record_.activeAdaptations.Count(), 2u) << "the banner still shows";
  SetRootFlag(main, "_root.adaptation_active", false);
  menus_.UpdateNetworkPopups(record_);
  ASSERT_EQ(record_.activeAdaptations.Count(), 1u);
  EXPECT_EQ(record_.activeAdaptations[0], 6) << "in front until its own banner ends";
  std::vector<flashkit::CallRecord> shown = Calls(main, "_root.DisplayAdaptation");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_STREQ(shown[0].args[0].text, GetLocalizedString(13));
  // The flag is still off, because no script raised it for the second banner, so this frame takes
  // that banner as ended and empties the queue.
  menus_.UpdateNetworkPopups(record_);
  EXPECT_EQ(record_.activeAdaptations.Count(), 0u);
  EXPECT_EQ(Calls(main, "_root.DisplayAdaptation").size(), 1u) << "none follows";
}

TEST_F(NetworkPopupsTest, ACollectiblesPopUpWaitsWhileOneShowsAndTheFrameShowsOneAFrame) {
  IScaleformMovieInstance* main = OpenMain();
  menus_.ShowCollectiblesPopupQueued(kMessagesPlayerId, 0x501);
  std::vector<flashkit::CallRecord> shown = Calls(main, "_root.ShowCollectiblesPopup");
  ASSERT_EQ(shown.size(), 1u) << "none shows: at once";
  EXPECT_STREQ(shown[0].args[0].text, GetLocalizedString(15));
  EXPECT_EQ(shown[0].args[1].number, 4.0);
  EXPECT_EQ(collectibles_.asked, std::vector<uint32_t>{kMessagesPlayerId}) << "looked up for her";

  menus_.ShowCollectiblesPopup(kMessagesPlayerId, 0x502);  // not in the catalogue
  menus_.ShowCollectiblesPopup(kMessagesPlayerId, 0x503);  // no collectible instance
  EXPECT_EQ(Calls(main, "_root.ShowCollectiblesPopup").size(), 1u);

  SetRootFlag(main, "_root.collectiblesPopupActive", true);
  // The same collectible twice gives two entries: unlike adaptations, pop-ups are not merged.
  menus_.ShowCollectiblesPopupQueued(kMessagesPlayerId, 0x501);
  menus_.ShowCollectiblesPopupQueued(kMessagesPlayerId, 0x501);
  EXPECT_EQ(record_.collectiblePopups.Count(), 2u);
  menus_.UpdateNetworkPopups(record_);
  EXPECT_EQ(record_.collectiblePopups.Count(), 2u) << "one still shows";
  SetRootFlag(main, "_root.collectiblesPopupActive", false);
  // The flag stays off, yet one frame shows a single pop-up and leaves the other for the next: two
  // calls so far, then three.
  menus_.UpdateNetworkPopups(record_);
  EXPECT_EQ(record_.collectiblePopups.Count(), 1u) << "one a frame";
  EXPECT_EQ(Calls(main, "_root.ShowCollectiblesPopup").size(), 2u);
  menus_.UpdateNetworkPopups(record_);
  EXPECT_EQ(record_.collectiblePopups.Count(), 0u);
  EXPECT_EQ(Calls(main, "_root.ShowCollectiblesPopup").size(), 3u);

  // A special weapon found names its item by the network reference in the payload's word 1.
  MenuManagerListener listener(menus_, "evMPSpecialWeaponFound", kMessagesPlayerId);
  SafePayloadBlock16 block;
  // Word 0 holds a different number on purpose, so reading the wrong word would look up reference
  // 5 and show nothing.
  const uint32_t words[2] = {5, 0x501};
  std::memcpy(block.GetPayload(), words, sizeof words);
  Msg msg;
  msg.instanceId = kMessagesPlayerId;
  listener.HandleEvent(MakeEventId("evMPSpecialWeaponFound"), &msg);  // no payload: nothing
  EXPECT_EQ(Calls(main, "_root.ShowCollectiblesPopup").size(), 3u);
  msg.payload = &block;
  listener.HandleEvent(MakeEventId("evMPSpecialWeaponFound"), &msg);
  EXPECT_EQ(Calls(main, "_root.ShowCollectiblesPopup").size(), 4u);

  // With no main HUD the pop-up is dropped rather than queued, so nothing old appears when a HUD
  // opens later.
  record_.mainHud = 0;
  menus_.ShowCollectiblesPopupQueued(kMessagesPlayerId, 0x501);
  EXPECT_EQ(record_.collectiblePopups.Count(), 0u) << "no main HUD: nothing";
}

TEST_F(MenuManagerMessagesTest, TheInfocastFallsBackToItsKeysCutToTheBuffer) {
  // Twelve bytes hold eleven characters and the terminator: "MainMenu_In" fills it exactly, and
  // "Fog / Tide" with ten characters fits whole.
  char out[12];
  menus_.GetInfocastText(nullptr, out, sizeof out, "-");
  EXPECT_STREQ(out, "MainMenu_In") << "no string table: the key itself, cut";
  const char* texts[] = {"Fog", "Tide"};
  const HudInfocastItem item{HudInfocastItem::kMessages, texts, 2};
  menus_.GetInfocastText(&item, out, sizeof out, " / ");
  EXPECT_STREQ(out, "Fog / Tide");
}

// A message needs a local participant and a first player; the second player may be missing. In a
// team game a friend is one on the local player's team, and otherwise just the local player
// herself.
TEST_F(MenuManagerMessagesTest, SystemMessagesNameBothPlayersAndWhetherEachIsAFriend) {
  DefineMovies({kHudMovieMain});
  IScaleformMovieInstance* main = Open(kHudMovieMain, record_.mainHud);
  PlayerInfo mate, rival;
  mate.SetName(u"Brannoc");
  rival.SetName(u"Corvin");
  PlayerInfoList& infos = GetPlayerInfoList();
  menus_.ShowSystemMessage(&mate, nullptr, MenuManagerImpl::kSystemMessagePlayerJoined);
  EXPECT_TRUE(Calls(main, "_root.ShowSystemMessageFromCode").empty()) << "the HUD player has no participant record";
  infos.JoinLocal(0);
  PlayerInfo& local = *infos.GetLocalPlayerInfo();
  local.SetName(u"Ysolde");
  match_.teams = {{&local, 1}, {&mate, 1}, {&rival, 2}};
  menus_.ShowSystemMessage(nullptr, &mate, MenuManagerImpl::kSystemMessagePlayerJoined);
  EXPECT_TRUE(Calls(main, "_root.ShowSystemMessageFromCode").empty()) << "no A";

  menus_.ShowSystemMessage(&mate, &rival, 5);
  // A missing second player is sent as an empty name and not a friend, so the row ends in "/-/16",
  // where 16 is the code for a player leaving.
  menus_.ShowSystemMessage(&rival, nullptr, MenuManagerImpl::kSystemMessagePlayerLeft);
  match_.rivals = true;  // no team game: only she herself is a friend
  // The mate is still listed on team 1 with the local player, but teams no longer count, so she
  // now gets a minus.
  menus_.ShowSystemMessage(&mate, &local, 5);
  const std::vector<flashkit::CallRecord> calls = Calls(main, "_root.ShowSystemMessageFromCode");
  ASSERT_EQ(calls.size(), 3u);
  // Packs one call into a line: each name with + for a friend or - for none, then the message
  // code.
  auto row = [](const flashkit::CallRecord& c) {
    return std::string(c.args[0].text) + (c.args[1].boolean ? "+" : "-") + "/" + c.args[2].text +
           (c.args[3].boolean ? "+" : "-") + "/" + std::to_string(static_cast<int>(c.args[4].number));
  };
  EXPECT_EQ(row(calls[0]), "Brannoc+/Corvin-/5");
  EXPECT_EQ(row(calls[1]), "Corvin-/-/16");
  EXPECT_EQ(row(calls[2]), "Brannoc-/Ysolde+/5");
  infos.ReleaseAll();
}

TEST_F(MenuManagerMessagesTest, ALongNameIsCutOnACharacterBoundary) {
  DefineMovies({kHudMovieMain});
  IScaleformMovieInstance* main = Open(kHudMovieMain, record_.mainHud);
  PlayerInfo longName;
  // The longest allowed name takes twice as many bytes as characters, so a cut at an arbitrary
  // byte could split a character in half.
  std::u16string name(PlayerInfo::kMaxNameCharacters, u'\u00E9');  // two bytes each in UTF-8
  longName.SetName(name.c_str());
  GetPlayerInfoList().JoinLocal(0);
  menus_.ShowSystemMessage(&longName, nullptr, 5);
  // Emptied before the ASSERT, which would leave the test early on failure and keep the
  // participant in the shared list.
  GetPlayerInfoList().ReleaseAll();
  ASSERT_EQ(Calls(main, "_root.ShowSystemMessageFromCode").size(), 1u);
  const std::vector<flashkit::CallRecord> calls = Calls(main, "_root.ShowSystemMessageFromCode");
  const std::string shown = calls[0].args[0].text;  // the call log keeps the first bytes only
  EXPECT_FALSE(shown.empty());
  EXPECT_EQ(shown.substr(0, 2), "\xC3\xA9");
}

// A null player means whoever owns the HUD, so id 6 is listed. Another instance's id 7 is ignored,
// and adding 5 twice leaves one entry.
TEST_F(MenuManagerMessagesTest, ExcludedIdsAreListedOnceAndOnlyForTheNamedPlayer) {
  Instance other;
  menus_.SetExcludedId(&instance_, 5, true);
  menus_.SetExcludedId(&instance_, 5, true);
  menus_.SetExcludedId(nullptr, 6, true);
  menus_.SetExcludedId(&other, 7, true);
  EXPECT_EQ(record_.excludedIds.Count(), 2u);
  EXPECT_TRUE(menus_.IsIdExcluded(kMessagesPlayerId, 5));
  EXPECT_TRUE(menus_.IsIdExcluded(kMessagesPlayerId, 6));
  EXPECT_FALSE(menus_.IsIdExcluded(kMessagesPlayerId, 7));
  menus_.SetExcludedId(&instance_, 5, false);
  // Removing an id that was never listed changes nothing, so 6 is what remains.
  menus_.SetExcludedId(&instance_, 8, false);
  EXPECT_FALSE(menus_.IsIdExcluded(kMessagesPlayerId, 5));
  EXPECT_EQ(record_.excludedIds.Count(), 1u);
}

TEST_F(MenuManagerMessagesTest, StandAloneMoviesGetTheirCallsWithoutThePrefix) {
  DefineMovies({kHudMovieTutorial, kHudMovieSubtitles, kHudMovieLoadingPrompt});
  IScaleformMovieInstance* tutorial = Open(kHudMovieTutorial, record_.tutorial);
  menus_.DisplayTutorial(kMessagesPlayerId, "Title", "Body", nullptr, 4, 5);
  const std::vector<flashkit::CallRecord> shown = Calls(tutorial, "_root.DisplayTutorial");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_STREQ(shown[0].args[1].text, "Body");
  // The null text arrives as an empty string, so the movie still gets all its arguments in their
  // places.
  EXPECT_STREQ(shown[0].args[2].text, "");
  EXPECT_EQ(shown[0].args[4].number, 5.0);

  menus_.HideSubtitleLine(1);  // no subtitle movie yet: nothing
  menus_.SetLoadingPromptShowState(true);
  menus_.LoadSubtitleMovie();
  menus_.LoadLoadingPrompt();
  IScaleformMovieInstance* subtitles = menus_.GetHudMovie(kMessagesPlayerId, kHudMovieSubtitles);
  IScaleformMovieInstance* prompt = nullptr;
  // This prompt is searched for by name among all movies of the manager, and a movie with no open
  // instance is passed over.
  for (ScaleformMovie* movie : manager().Movies())
    if (std::string(movie->Name()) == "Hud\\movie82" && movie->Instances().Count() != 0) prompt = movie->Instances()[0];
  ASSERT_NE(subtitles, nullptr);
  ASSERT_NE(prompt, nullptr);
  menus_.HideSubtitleLine(1);
  menus_.SetLoadingPromptShowState(true);
  menus_.ShowBPrompt(false);
  EXPECT_EQ(Calls(subtitles, "_root.HideSubtitleLine")[0].args[0].number, 1.0);
  // The loading prompt is called by the bare function name, while the tutorial and subtitle movies
  // are called under _root, so the log has to be searched with that exact path.
  EXPECT_TRUE(Calls(prompt, "SetLoadingPromptShowState")[0].args[0].boolean);
  EXPECT_FALSE(Calls(prompt, "ShowBPrompt")[0].args[0].boolean);
}

// The element in the record remembers what it last drew and is tied to one live movie.
// BoundReticle renews that tie on each use, so a closed movie makes it forget both the movie and
// the drawn values.
TEST_F(MenuManagerMessagesTest, TheReticleFollowsItsLiveMovieAndStartsOverOnANewOne) {
  movieBodies_[kHudMovieReticle] = "clip _root.r_mc\n";
  DefineMovies({kHudMovieReticle});
  menus_.SetReticleCharge(kMessagesPlayerId, 0.5f);  // no reticle yet
  EXPECT_EQ(record_.reticleElement.Movie(), nullptr);

  IScaleformMovieInstance* reticle = Open(kHudMovieReticle, record_.reticle);
  menus_.SetReticleCharge(kMessagesPlayerId, 0.5f);
  menus_.SetReticleOvercharge(kMessagesPlayerId, 1.0f, 2.0f);
  menus_.ShowReticleHitFeedback(kMessagesPlayerId, 7);
  ASSERT_EQ(Calls(reticle, "_root.ReticuleCharge").size(), 1u);
  EXPECT_DOUBLE_EQ(Calls(reticle, "_root.ReticuleCharge")[0].args[0].number, 0.5);
  EXPECT_EQ(Calls(reticle, "_root.ReticuleOvercharge").size(), 1u);
  EXPECT_EQ(Calls(reticle, "_root.ReticuleHitFeedback").size(), 1u);
  menus_.BoundReticle(record_).Update({"bow", 10.0f, 0, 1.0f, false}, false, {});
  EXPECT_STREQ(record_.reticleElement.Type(), "bow");

  // A new reticle movie is drawn from the reset values again.
  manager().CloseInstance(reticle);
  manager().CloseAllMovies();
  // The record's slot still holds the id of the closed movie. It no longer leads to a live one, so
  // the element comes back unbound and with an empty type.
  EXPECT_EQ(menus_.BoundReticle(record_).Movie(), nullptr);
  EXPECT_STREQ(record_.reticleElement.Type(), "");
  IScaleformMovieInstance* again = Open(kHudMovieReticle, record_.reticle);
  // The same values as before are drawn again: the type is sent because the new movie has not been
  // told it yet, though the old one had.
  menus_.BoundReticle(record_).Update({"bow", 10.0f, 0, 1.0f, false}, false, {});
  EXPECT_EQ(Calls(again, "_root.ReticleType").size(), 1u);
}

}  // namespace
}  // namespace zyn::test
