/*
 * Checks how menu states load, drive, share and let go of their panel movies, using scripted
 * movies whose answers a test can change. Showing a state by id makes it get its movie through the
 * scripted host and call functions on its panel clip. The outcome is read back from the state's
 * fields, the call log in the movie's view and the lists kept by the host. Log and lists grow
 * across steps, so a test that judges one step alone empties them first. Input arrives either as
 * held codes polled during Update or as calls injected from the movie.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/ui/flash/ScaleformMovie.h"
#include "game/ui/menus/UiMenuStateGeneric.h"
#include "tests/game/ui/menus/MenuScreenFixture.h"

namespace zyn::test {
namespace {

// Two screens in one movie (64), one in a movie of its own (70), the pause screen whose movie
// goes at once (8), and the main menu in the menu manager's shared movie (61).
constexpr int32_t kControls = 9, kDisplay = 12, kCredits = 8, kPause = 49, kMainMenu = 5;
// Compared with host_.sounds, which PlayMenuSound fills; sounds begun through StartMenuSound go to
// a separate list and would not show up here.
constexpr uint32_t kMoveSoundId = 17, kSelectSoundId = 7, kBackSoundId = 15;

// A child instance of a movie: it answers nothing and notes the menu states' hooks.
class NotingChildInstance final : public IScaleformMovieInstance {
 public:
  static constexpr uint32_t kChildId = 0x7FFF0001;
  // Constructing the child on a movie is all it takes for the hooks below to reach it; the test
  // makes no other call to register it.
  explicit NotingChildInstance(ScaleformMovie* movie) : IScaleformMovieInstance(movie, kChildId) {}
  void OnMenuStateChanged(int32_t from, int32_t to) override { heard.push_back("changed " + Ids(from, to)); }
  void OnMenuStateExit(int32_t from, int32_t to) override { heard.push_back("exit " + Ids(from, to)); }
  bool IsChild() const override { return true; }

  // From here on the overrides just complete the interface: actions do nothing, lookups report
  // failure or zero, and the array getters leave the caller's floats unwritten.
  void Close(bool) override {}
  void SetVisible(bool, bool) override {}
  bool IsVisible() const override { return true; }
  bool IsAvailable(const char*, const char*) override { return false; }
  bool IsLoaded() const override { return true; }
  void GetFrameScale(float (&)[4]) const override {}
  void GetFrameOffset(float (&)[4]) const override {}
  void Layout() override {}
  void SetDistanceScaling(bool) override {}
  void GetMovieOrigin(float (&)[4]) const override {}
  bool Invoke(const char*, flashkit::Value*, const flashkit::Value*, uint32_t, const char*) override { return false; }
  bool SetVariableArraySize(const char*, uint32_t, const char*) override { return false; }
  bool SetVariableArray(flashkit::ArrayKind, const char*, uint32_t, const void*, uint32_t, const char*) override {
    return false;
  }
  bool SetVariableArray(const char*, uint32_t, const flashkit::Value*, uint32_t, const char*) override { return false; }
  uint32_t GetVariableArraySize(const char*, const char*) override { return 0; }
  bool GetValueArray(const char*, uint32_t, flashkit::Value*, uint32_t, const char*) override { return false; }
  bool GetVariableArray(flashkit::ArrayKind, const char*, uint32_t, void*, uint32_t, const char*) override {
    return false;
  }
  bool SetImage(const char*, const char*, const char*) override { return false; }
  bool GetVariable(flashkit::Value*, const char*, const char*) override { return false; }
  bool SetVariable(const char*, const flashkit::Value&, const char*) override { return false; }
  void SendMouseEvent(const ScaleformMouseEvent&) override {}
  void SetReturnValue(const flashkit::Value&) override {}
  void SetCallHandler(ScaleformCallHandler, uint32_t) override {}
  void SetDepth(float) override {}

  std::vector<std::string> heard;

 private:
  // Gives "9 12" for a change from 9 to 12, so a hook's entry reads "exit 9 12".
  static std::string Ids(int32_t from, int32_t to) { return std::to_string(from) + " " + std::to_string(to); }
};

class MenuScreenMovieTest : public MenuScreenFixture {
 protected:
  // The base constructor has already created the states, so SetState here replaces an existing
  // kControls screen. The bodies are filled in before DefineMovies is given their numbers.
  MenuScreenMovieTest() {
    // Neither clip answers the position queries, which is what makes these two screens lists and
    // not grids. Item 2 alone has a label.
    movieBodies_[64] =
        "clip _root\nclip _root.controls_mc\nclip _root.display_mc\n"
        "function _root.controls_mc.GetNumNavItems 4\nfunction _root.display_mc.GetNumNavItems 2\nitem 2 Gamma\n";
    // Three items at (0, 0), (10, 0) and (9, 3): a grid.
    movieBodies_[70] =
        "clip _root\nclip _root.credits_mc\nfunction _root.credits_mc.GetNumNavItems 3\n"
        "answer _root.credits_mc.GetNavItemPosX 0 0\nanswer _root.credits_mc.GetNavItemPosY 0 0\n"
        "answer _root.credits_mc.GetNavItemPosX 1 10\nanswer _root.credits_mc.GetNavItemPosY 1 0\n"
        "answer _root.credits_mc.GetNavItemPosX 2 9\nanswer _root.credits_mc.GetNavItemPosY 2 3\n";
    // There is deliberately no "clip" line: the pause test relies on the panel being reachable by
    // path only.
    movieBodies_[8] = "function _root.clip_mc.GetNumNavItems 2\n";
    movieBodies_[61] = "clip _root\nclip _root.menu_mc\nfunction _root.menu_mc.GetNumNavItems 5\n";
    DefineMovies({64, 70, 8, 61});
    // The control options' own rows would answer too: the bare generic screen stands in its place.
    states_.SetState(std::make_unique<UiMenuStateGeneric>(kControls, 64, "controls_mc"));
  }
  // The cast is unchecked, so the id must belong to a state that really is a UiMenuStateGeneric.
  UiMenuStateGeneric& Generic(int32_t id) { return static_cast<UiMenuStateGeneric&>(State(id)); }
  // Asks the movie about the instance, not the state, so it still answers after a state has
  // dropped its pointer. The tests take fading as the sign that an instance has been let go.
  static bool Fading(IScaleformMovieInstance* movie) { return movie->Movie()->IsFading(movie); }
};

TEST_F(MenuScreenMovieTest, EnteringLoadsTheMovieAndWalksThePanelThroughItsEnter) {
  Show(kControls);
  IScaleformMovieInstance* movie = State(kControls).movie;
  ASSERT_NE(movie, nullptr);
  EXPECT_EQ(host_.loads, std::vector<int32_t>({64}));
  // The lookup succeeds because the body of movie 64 declares both _root and the panel clip.
  EXPECT_TRUE(State(kControls).panelValue.IsDisplayObject());
  std::vector<std::string> order;
  // Consecutive repeats of one path fold into one entry, so the expected list fixes the order of
  // the steps but not how many items were queried in each.
  for (const std::string& path : TakeInvokes(movie))
    if (order.empty() || order.back() != path) order.push_back(path);
  const std::string p = "_root.controls_mc.";
  EXPECT_EQ(order, std::vector<std::string>({p + "OnEnter", p + "GetNumNavItems", p + "GetNavItemIsAccessible",
                                             p + "GetNavItemPosX", p + "GetNavItemPosY", p + "ClearAllListboxItems",
                                             p + "SetSafeFrame", p + "OnHighlight"}));
  EXPECT_EQ(State(kControls).navItemCount, 4);
  EXPECT_FALSE(State(kControls).gridNavigation);  // the panel gave no positions: a list
  EXPECT_STREQ(State(kControls).ItemLabel(2), "Gamma");  // what the log names the highlight by
  // Item 3 is within the count of 4 but has no label; the answer is an empty string, not null,
  // which EXPECT_STREQ would tell apart.
  EXPECT_STREQ(State(kControls).ItemLabel(3), "");
}

TEST_F(MenuScreenMovieTest, ThePanelCallCountTakesEveryCallThatReachedAMovieAndNoOther) {
  constexpr int32_t kTestState = 22;  // a screen without movie: its calls reach nothing
  Show(kTestState);
  // The call is made on a shown state, so the zero below comes from the lack of a movie and not
  // from the state being inactive.
  State(kTestState).CallPanel("OnSelect");
  EXPECT_EQ(states_.GetCounts().panelCalls, 0u);

  states_.PopState();
  Show(kControls);
  // Invokes leaves the log as it is, and nothing has emptied it since the movie was loaded, so its
  // size covers the enter calls in full.
  const size_t reached = Invokes(State(kControls).movie).size();
  EXPECT_GT(reached, 0u);
  EXPECT_EQ(states_.GetCounts().panelCalls, reached);
}

TEST_F(MenuScreenMovieTest, AStateOfTheSameMovieTakesItOverAndTheMovieIsLoadedOnce) {
  Show(kControls);
  IScaleformMovieInstance* movie = State(kControls).movie;
  // Drops the calls of the first enter, so that the OnExit and OnEnter found below come from the
  // change of state.
  TakeInvokes(movie);
  Show(kDisplay);
  EXPECT_EQ(host_.loads, std::vector<int32_t>({64}));
  EXPECT_EQ(State(kDisplay).movie, movie);
  EXPECT_EQ(State(kControls).movie, nullptr);  // forgotten once the new state covers the screen
  EXPECT_FALSE(State(kControls).hasExited);
  // The old state must not fade the instance when it leaves, since the new state is running on the
  // same one.
  EXPECT_FALSE(Fading(movie));
  const std::vector<std::string> calls = TakeInvokes(movie);
  EXPECT_TRUE(Contains(calls, "_root.controls_mc.OnExit"));
  EXPECT_TRUE(Contains(calls, "_root.display_mc.OnEnter"));
}

TEST_F(MenuScreenMovieTest, TheMoviesChildInstancesHearTheStateChangeAndTheExit) {
  Show(kControls);
  NotingChildInstance child(State(kControls).movie->Movie());
  Show(kDisplay);  // the same movie: its child hears the controls leave and the display enter
  states_.PopState(false, 0.0f);
  states_.Update();
  // Exit comes before changed in both directions, and each entry names the state being left first:
  // 9 is the controls screen and 12 the display screen.
  EXPECT_EQ(child.heard, std::vector<std::string>({"exit 9 12", "changed 9 12", "exit 12 9", "changed 12 9"}));
}

TEST_F(MenuScreenMovieTest, ALeftMovieLingersHalfASecondForAQuickReturnAndThenGoes) {
  Show(kControls);
  IScaleformMovieInstance* movie = State(kControls).movie;
  Show(kCredits);
  EXPECT_EQ(State(kControls).movie, nullptr);
  EXPECT_EQ(State(kControls).lingeringMovie, movie);
  // At 30 frames a second this is 0.5 - 0.033, about 0.467 seconds.
  EXPECT_FLOAT_EQ(State(kControls).lingerTimer, 0.5f - host_.frameSeconds);  // the frame of the change counts
  states_.PopState(false, 0.0f);
  states_.Update();
  ASSERT_EQ(states_.CurrentId(), kControls);
  EXPECT_EQ(State(kControls).movie, movie);  // taken back, not loaded again
  // Coming back added no second 64; the list holds one load for each of the two screens.
  EXPECT_EQ(host_.loads, std::vector<int32_t>({64, 70}));
  // -1 means that no linger is running; a timer left counting here would end the movie that has
  // just been taken back.
  EXPECT_FLOAT_EQ(State(kControls).lingerTimer, -1.0f);

  Show(kCredits);
  // About 0.467 seconds remain after the change, so 0.4 seconds of frames do not use them up,
  // while the further 0.2 seconds do.
  RunFor(0.4f);
  EXPECT_FALSE(Fading(movie));
  RunFor(0.2f);
  EXPECT_EQ(State(kControls).lingeringMovie, nullptr);
  EXPECT_FLOAT_EQ(State(kControls).lingerTimer, -1.0f);
  EXPECT_TRUE(Fading(movie));
}

// State 49 is one of those set up with lingerMovieOnExit false, so the same step that leaves it
// starts the fade and no frames need to run.
TEST_F(MenuScreenMovieTest, ThePauseScreensMovieGoesAtOnceOnExit) {
  Show(kPause);
  IScaleformMovieInstance* movie = State(kPause).movie;
  ASSERT_NE(movie, nullptr);
  EXPECT_FALSE(State(kPause).panelValue.IsDisplayObject());  // no "_root" to look the clip up under: by path
  EXPECT_TRUE(Contains(TakeInvokes(movie), "_root.clip_mc.OnEnter"));
  Show(kCredits);
  EXPECT_EQ(State(kPause).lingeringMovie, nullptr);
  EXPECT_TRUE(Fading(movie));
}

TEST_F(MenuScreenMovieTest, ASharedMovieIsBorrowedFromTheMenuManagerAndNeverDestroyed) {
  // Loaded straight through the menu manager, past the host, so that host_.loads stays empty
  // unless the state itself asks for a load.
  IScaleformMovieInstance* shared = menus_.LoadMovie(61, kAnyPlayerFilter, nullptr, 0);
  // Must be in place before Show, because the state looks for the open movie while entering.
  host_.findOpenMovie = [shared](int32_t number) { return number == 61 ? shared : nullptr; };
  Show(kMainMenu);
  EXPECT_TRUE(host_.loads.empty());
  EXPECT_EQ(State(kMainMenu).sharedMovie, shared);
  EXPECT_EQ(State(kMainMenu).navItemCount, 5);
  EXPECT_TRUE(Contains(TakeInvokes(shared), "_root.menu_mc.OnEnter"));
  Show(kCredits);
  EXPECT_EQ(State(kMainMenu).sharedMovie, nullptr);
  // The state gives up its pointer but does not end the movie, which still belongs to the menu
  // manager. The panel is told OnExit all the same.
  EXPECT_FALSE(Fading(shared));
  EXPECT_TRUE(Contains(TakeInvokes(shared), "_root.menu_mc.OnExit"));
}

TEST_F(MenuScreenMovieTest, AMovieBeingDestroyedIsForgottenByTheStatesThatRunOrKeepIt) {
  Show(kControls);
  IScaleformMovieInstance* running = State(kControls).movie;
  // Besides the pointer, the state has to give up rootValue and panelValue, which were looked up
  // in that movie and would otherwise refer to something that no longer exists.
  states_.ForgetMovie(running);
  EXPECT_EQ(State(kControls).movie, nullptr);
  EXPECT_TRUE(State(kControls).rootValue.IsUndefined());
  EXPECT_TRUE(State(kControls).panelValue.IsUndefined());

  Show(kCredits);
  Show(kPause);  // credits' movie lingers
  IScaleformMovieInstance* lingering = State(kCredits).lingeringMovie;
  ASSERT_NE(lingering, nullptr);
  states_.ForgetMovie(lingering);
  EXPECT_EQ(State(kCredits).lingeringMovie, nullptr);
  // The timer is reset together with the pointer, so no countdown is left running for a movie that
  // is gone.
  EXPECT_FLOAT_EQ(State(kCredits).lingerTimer, -1.0f);
}

TEST_F(MenuScreenMovieTest, ThePanelsItemCountIsCutToAnIntegerAndHeldToTheModel) {
  Show(kControls);
  IScaleformMovieInstance* movie = State(kControls).movie;
  // Fractions are cut, not rounded (2.9 gives 2), and the range is 0 to 105. Text and a default
  // Value count as 0. The last answer overflows to infinity and also gives 0, not the upper limit
  // that 500 is held to.
  const struct {
    flashkit::Value answer;
    int32_t count;
  } cases[] = {{flashkit::Value(2.9), 2},    {flashkit::Value(105.0), 105}, {flashkit::Value(500.0), 105},
               {flashkit::Value(-3.0), 0},   {flashkit::Value("many"), 0},  {flashkit::Value(), 0},
               {flashkit::Value(1e300 * 1e10), 0}};
  for (const auto& c : cases) {
    Full(movie)->View()->SetAnswer("_root.controls_mc.GetNumNavItems", c.answer);
    EXPECT_EQ(Generic(kControls).GetNumNavItems(), c.count) << c.answer.GetNumber();
    // GetNumNavItems stores the count as well as returning it, so both have to agree after each
    // new answer.
    EXPECT_EQ(State(kControls).navItemCount, c.count);
  }
}

TEST_F(MenuScreenMovieTest, ThePanelsPositionsMakeAGridThatPicksTheNearestItem) {
  Show(kCredits);
  UiMenuStateBase& credits = State(kCredits);
  ASSERT_TRUE(credits.gridNavigation);
  // The items' x runs from 0 to 10 and their y from 0 to 3, which gives a grid of 10 by 3.
  EXPECT_FLOAT_EQ(credits.gridWidth, 10.0f);
  EXPECT_FLOAT_EQ(credits.gridHeight, 3.0f);
  host_.nowMs += 1000;
  // The code is seen through IsInputDown when Update polls the host. A single entry in the sound
  // list shows that one Update made one move.
  host_.held = {285};
  states_.Update();
  EXPECT_EQ(credits.selectedIndex, 1);  // (10, 0) at 10 beats (9, 3) at about 11.7
  EXPECT_EQ(host_.sounds, std::vector<uint32_t>({kMoveSoundId}));

  // A position that is no number leaves the items a list.
  Full(credits.movie)->View()->SetAnswerFor("_root.credits_mc.GetNavItemPosY", "2", flashkit::Value("far"));
  // Asks the panel for the positions again. One unusable answer, here the y of item 2, turns the
  // grid off for the whole panel.
  credits.BuildNavGrid();
  EXPECT_FALSE(credits.gridNavigation);
}

TEST_F(MenuScreenMovieTest, PanelPressesActAsTheButtonsTheyShow) {
  const struct {
    const char* target;
    // kind is passed in the button argument of the movie's call, item in the one after it.
    int32_t kind, item;
    int32_t selection;
    std::vector<uint32_t> sounds;
  } cases[] = {
      {"NavButton", 0, 1, 1, {kMoveSoundId}},   // the down arrow
      {"NavButton", 0, 7, 0, {}},             // no such arrow
      {"ok_cancel", 0, 0, 0, {kSelectSoundId}},
      {"ok_cancel", 0, 1, 0, {kBackSoundId}},
      {"ListboxItem", 3, 2, 0, {kSelectSoundId}},
      {"MenuLabel", 0, 2, 2, {}},
      {"Elsewhere", 0, 1, 0, {}},
  };
  Show(kControls);
  for (const auto& c : cases) {
    // Selection and sounds are reset for each case, so an expected selection of 0 means that the
    // press did not move it.
    State(kControls).selectedIndex = 0;
    host_.sounds.clear();
    // Handled inside the movie's call to its host: the results are checked at once, with no Update
    // in between.
    Mouse(State(kControls).movie, "onmousepress", c.kind, c.item, c.target);
    EXPECT_EQ(State(kControls).selectedIndex, c.selection) << c.target << " " << c.item;
    EXPECT_EQ(host_.sounds, c.sounds) << c.target << " " << c.item;
  }
}

TEST_F(MenuScreenMovieTest, RollingOverALabelHighlightsItAndOverAListItemTellsThePanel) {
  Show(kControls);
  IScaleformMovieInstance* movie = State(kControls).movie;
  TakeInvokes(movie);
  Mouse(movie, "onmouserollover", 0, 2, "MenuLabel");
  EXPECT_EQ(State(kControls).selectedIndex, 2);
  EXPECT_TRUE(Contains(TakeInvokes(movie), "_root.controls_mc.OnHighlight"));
  // A rollover plays the move sound, whereas pressing the same label in the test above selects it
  // silently.
  EXPECT_EQ(host_.sounds, std::vector<uint32_t>({kMoveSoundId}));
  Mouse(movie, "onmouserollover", 5, 1, "ListboxItem");
  EXPECT_TRUE(Contains(TakeInvokes(movie), "_root.controls_mc.OnListboxHighlight"));
}

TEST_F(MenuScreenMovieTest, SelectReachesThePanelUnlessItsBackButtonIsTheSelection) {
  Show(kControls);
  IScaleformMovieInstance* movie = State(kControls).movie;
  // The selection stays on item 0, so only a back button id of 0 matches it; -1 and 1 let the
  // select through to the panel.
  for (const double backButton : {-1.0, 1.0, 0.0}) {
    Full(movie)->View()->SetAnswer("_root.controls_mc.GetPcBackButtonId", flashkit::Value(backButton));
    TakeInvokes(movie);
    host_.nowMs += 1000;
    host_.held = {289};
    states_.Update();
    // The frame with nothing held lets the release be seen, so that the next round counts as a new
    // press and not as one still held.
    host_.held.clear();
    states_.Update();
    EXPECT_EQ(Contains(TakeInvokes(movie), "_root.controls_mc.OnSelect"), backButton != 0.0) << backButton;
  }
}

TEST_F(MenuScreenMovieTest, ADelayedChangeWarnsThePanelAndAnAnimatedEnterHoldsInputBack) {
  Show(kControls);
  IScaleformMovieInstance* movie = State(kControls).movie;
  TakeInvokes(movie);
  states_.PushState(kCredits, 0.5f);
  // No Update has run yet: the warning goes out from within PushState, early enough for the panel
  // to animate during the delay.
  EXPECT_TRUE(Contains(TakeInvokes(movie), "_root.controls_mc.OnPreExit"));
  EXPECT_EQ(states_.CurrentId(), kControls);  // still shown while the panel animates out

  ASSERT_TRUE(Generic(kDisplay).EnterWithInputDelay(kControls, kDisplay));
  // The lock is a point on the host's clock, not a duration. The clock still stands at its
  // starting 10000, so input is held back until 10750.
  EXPECT_FLOAT_EQ(states_.GetTransitionLockTime(), static_cast<float>(host_.nowMs + 750));
  EXPECT_TRUE(State(kDisplay).lingerMovieOnExit);
  EXPECT_FALSE(Generic(kDisplay).EnterWithInputDelay(kControls, 85));  // no such state
}

TEST_F(MenuScreenMovieTest, AMouseEventsItemOutsideTheModelIsNeverReadAndAnOverlongPathNeverCalled) {
  Show(kCredits);
  UiMenuStateBase& credits = State(kCredits);
  // The model's items are 0 to 104, so 105 is the first one past the end. Indices outside it
  // answer enabled without being looked up.
  for (const int32_t item : {-1, 105, 1000, -100000}) EXPECT_TRUE(credits.IsItemEnabled(item)) << item;
  Full(credits.movie)->View()->SetAnswerFor("_root.credits_mc.GetNavItemIsAccessible", "2", flashkit::Value(false));
  // The changed answer takes effect once the panel is asked again; item 1, whose answer was not
  // touched, stays enabled.
  credits.BuildNavGrid();
  EXPECT_FALSE(credits.IsItemEnabled(2));
  EXPECT_TRUE(credits.IsItemEnabled(1));

  // A path cut at its length would name another function: the call is not made at all.
  const std::string longClip(300, 'c');
  UiMenuStateGeneric overlong(kCredits, 70, longClip.c_str());
  // Borrows the movie of the credits screen so that the call could reach a panel. The pointer is
  // cleared again at the end, before this local state is destroyed, leaving credits as its one
  // user.
  overlong.movie = credits.movie;
  // With the log emptied here, an empty log afterwards proves that not even a shortened path was
  // called.
  TakeInvokes(credits.movie);
  EXPECT_FALSE(overlong.Invoke("OnEnter", nullptr, nullptr, 0));
  EXPECT_TRUE(TakeInvokes(credits.movie).empty());
  overlong.movie = nullptr;
}

TEST_F(MenuScreenMovieTest, KeyEventsSendTheKeyBitOfTheirCode) {
  Show(kControls);
  IScaleformMovieInstance* movie = State(kControls).movie;
  // Pairs of input code and the number the panel should receive; 84 has no bit of its own and
  // sends -1.
  const std::pair<int32_t, double> cases[] = {{83, 64}, {273, 2}, {278, 4}, {281, 8}, {286, 16}, {289, 32}, {84, -1}};
  for (const auto& [code, bit] : cases) {
    Full(movie)->View()->ClearCallLog();
    State(kControls).DoKeyEvents(code);
    const std::vector<flashkit::CallRecord> log = Full(movie)->View()->GetCallLog();
    // An assertion that stops the test, because the lines below index the first record.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_STREQ(log[0].path, "_root.controls_mc.DoKeyEvents");
    EXPECT_EQ(log[0].args[0].number, bit) << code;
  }
  // Reaches the panel as a variable and not as a call, which is why it is read back through
  // GetVariable.
  State(kControls).ShowBackButton(true);
  flashkit::Value shown;
  movie->GetVariable(&shown, "_root.controls_mc.ShowBackButton", "");
  EXPECT_TRUE(shown.GetBool());
}

}  // namespace
}  // namespace zyn::test
