// The shell's answers to the Flash UI: the pause manager's pause and its holds, the game
// flow's pause and frame step, the input mode and the stick codes, the menu states' ids.

#include <gtest/gtest.h>

#include "engine/core/pause/PauseManager.h"
#include "game/shell/data/ShellFlashUiHooks.h"
#include "game/shell/input/InputMode.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/ui/MenuLayer.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"
#include "game/ui/menus/extras/ExtrasStateIds.h"
#include "game/ui/menus/extras/UiMenuStateTutorialSkills.h"
#include "tests/game/ui/menus/MenuStateFakes.h"
#include "tests/support/QuietServices.h"

namespace zyn {
namespace {

class ShellFlashUiHooksTest : public ::testing::Test {
 protected:
  ShellFlashUiHooksTest() : flow_(GetGameFlowState()), mode_(GetInputMode()) {
    // A pause manager that already exists is left alone and used as it is. `createdPause_` records
    // that this fixture made the one in place, so the destructor destroys no manager it did not
    // create.
    if (!PauseManager::Exists()) {
      PauseManager::Create();
      createdPause_ = true;
    }
  }
  ~ShellFlashUiHooksTest() override {
    GetGameFlowState() = flow_;
    GetInputMode() = mode_;
    if (createdPause_) PauseManager::Destroy();
  }

  ShellFlashUiHooks hooks_;
  // The tests write straight through the references that `GetGameFlowState` and `GetInputMode`
  // return, so these two members have to be copies. Held as references, they would change along
  // with the state and the destructor would have nothing to put back.
  const GameFlowState flow_;
  const InputModeFlags mode_;
  bool createdPause_ = false;
};

TEST_F(ShellFlashUiHooksTest, APausingMovieHoldsThePauseManagersPauseAndLetsItGo) {
  EXPECT_FALSE(hooks_.IsPauseHeld());
  EXPECT_FALSE(hooks_.IsPauseActive());
  hooks_.AddPauseHold();
  EXPECT_TRUE(hooks_.IsPauseHeld());
  EXPECT_TRUE(GetPauseManager()->HasHolds());
  EXPECT_FALSE(hooks_.IsPauseActive()) << "a hold alone is no pause";
  hooks_.RemovePauseHold();
  EXPECT_FALSE(hooks_.IsPauseHeld());
}

TEST_F(ShellFlashUiHooksTest, TheGameFlowGivesThePauseAndTheFrameStep) {
  GameFlowState& flow = GetGameFlowState();
  flow.worldState = kWorldPlay;
  flow.gameFrameScale = 1.5f;
  EXPECT_FALSE(hooks_.IsGamePaused());
  EXPECT_EQ(hooks_.GameFrameUnits(), 1.5f);
  flow.worldState = kWorldPausedOrLoading;
  EXPECT_TRUE(hooks_.IsGamePaused());
  // A world held by a menu is a different state from the paused one, and `IsGamePaused` has to
  // keep the two apart instead of answering true for whatever is not play.
  flow.worldState = kWorldHeldByMenu;
  EXPECT_FALSE(hooks_.IsGamePaused()) << "only the paused state stops the movies that stop while paused";
}

TEST_F(ShellFlashUiHooksTest, TheInputModeAndStickCodesComeFromTheInputLayer) {
  SwitchToPadMode();
  EXPECT_FALSE(hooks_.MouseKeyboardActive());
  SwitchToKeyboardMouseMode();
  EXPECT_TRUE(hooks_.MouseKeyboardActive());
  // Both refusals give 0.0f and not an error. The loop tries codes that belong to no stick for
  // player 0, and the next check takes 269, a code not among the refused ones, with a player index
  // that has no player.
  for (int32_t code : {0, 268, 273}) EXPECT_EQ(hooks_.InputValue(0, code), 0.0f) << "not a stick code: " << code;
  EXPECT_EQ(hooks_.InputValue(7, 269), 0.0f) << "no such player";
  EXPECT_FALSE(hooks_.FullScreenUiActive()) << "no movie and no cinematic";
}

TEST_F(ShellFlashUiHooksTest, TheMoviesAskTheMenuStatesForTheCurrentIdAndNamesIds) {
  ::test::KeptMenuStates states;
  // Declared after `states`, so it is destroyed first and the slot is given up while the fake
  // manager still exists.
  ScopedService<UiMenuStateManager> use(UiMenuStateManagerSlot(), states);
  // -1 stands for "no state" in both directions: here nothing has been pushed, and below a name
  // matches no state.
  EXPECT_EQ(hooks_.CurrentMenuStateId(), -1);
  states.PushState(kMenuStatePause, 0.0f);
  EXPECT_EQ(hooks_.CurrentMenuStateId(), kMenuStatePause);
  EXPECT_EQ(hooks_.FindMenuStateId("dtp::MENU_STATE_PAUSE"), kMenuStatePause);
  EXPECT_EQ(hooks_.FindMenuStateId("no such state"), -1);
}

TEST_F(ShellFlashUiHooksTest, AMovieBeingDestroyedIsForgottenByTheMenuStates) {
  hooks_.ForgetMovie(nullptr);  // no menu states yet: nothing to tell
  test::ScriptedMenuHost host;
  UiMenuStateManagerImpl states(host);
  states.CreateStates();
  // The local gives a distinct, non-null, aligned address with no movie behind it. `ForgetMovie`
  // may compare that pointer with the ones the states keep, but a call or a read through it would
  // be undefined.
  struct alignas(16) StandIn {
    char bytes[16];
  } standIn{};  // a movie's address, never read
  auto* movie = reinterpret_cast<IScaleformMovieInstance*>(&standIn);
  states.GetState(kMenuStatePause)->movie = movie;
  hooks_.ForgetMovie(movie);
  EXPECT_EQ(states.GetState(kMenuStatePause)->movie, nullptr);
}

TEST_F(ShellFlashUiHooksTest, ThePanelsSkillSelectionReachesTheTutorialSkillsScreen) {
  hooks_.SetSkillSelection(3, 4);  // no menu states yet: nothing to tell
  test::ScriptedMenuHost host;
  UiMenuStateManagerImpl states(host);
  // `GetState` is used on the result without a null check, so the states have to be made before
  // the selection is sent.
  states.CreateStates();
  hooks_.SetSkillSelection(3, 4);
  // The cast is unchecked and relies on `CreateStates` having made a `UiMenuStateTutorialSkills`
  // under this id.
  const auto& skills = static_cast<const UiMenuStateTutorialSkills&>(*states.GetState(kMenuStateTutorialSkills));
  EXPECT_EQ(skills.key, 3);
  EXPECT_EQ(skills.secondKey, 4);
}

}  // namespace
}  // namespace zyn
