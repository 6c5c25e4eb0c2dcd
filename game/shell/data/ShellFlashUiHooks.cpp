/*
 * Answers the Flash UI's questions by forwarding each to the shell system that owns the state:
 * pause manager, game flow, input, movie player or menu states. Nothing is cached, so an answer
 * reflects the state at the moment of the call. The one member is the pause reason, whose address
 * stands for this object's hold. Where a manager may not exist yet, queries give a neutral answer
 * and commands do nothing.
 */
#include "game/shell/data/ShellFlashUiHooks.h"

#include "engine/camera/components/PlayerControls.h"
#include "engine/cinematic/CinematicHandler.h"
#include "engine/cinematic/MoviePlayer.h"
#include "engine/core/pause/PauseManager.h"
#include "game/shell/input/Input.h"
#include "game/shell/input/InputMode.h"
#include "game/shell/input/PlayerInput.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/tracker/MainTracker.h"
#include "game/shell/window/GameWindow.h"
#include "game/ui/MenuLayer.h"
#include "game/ui/menus/MenuStateTable.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"
#include "game/ui/menus/extras/ExtrasStateIds.h"
#include "game/ui/menus/extras/UiMenuStateTutorialSkills.h"

namespace zyn {
namespace {

/// The player axes of input codes 269 to 272: the left stick's x and y, then the right's.
constexpr int32_t kStickAxes[ShellFlashUiHooks::kStickCodeCount] = {kAxisLeftX, kAxisLeftY, kAxisRightX, kAxisRightY};

// The hold reason needs a callback to point at; this one does nothing with its argument.
void IgnoreFlashHoldEvent(unsigned int) {}

}  // namespace

ShellFlashUiHooks::ShellFlashUiHooks() : holdReason_(&IgnoreFlashHoldEvent) {}

// Reports whether the pause manager is paused, while IsPauseHeld asks whether it has holds;
// without a manager both are false.
bool ShellFlashUiHooks::IsPauseActive() {
  const PauseManager* pause = GetPauseManager();
  return pause != nullptr && pause->IsPaused();
}

bool ShellFlashUiHooks::IsPauseHeld() {
  const PauseManager* pause = GetPauseManager();
  return pause != nullptr && pause->HasHolds();
}

// Adding and removing pass the address of the same member, so the removal names exactly the reason
// that was added.
void ShellFlashUiHooks::AddPauseHold() {
  if (PauseManager* pause = GetPauseManager(); pause != nullptr) pause->AddHold(&holdReason_);
}

void ShellFlashUiHooks::RemovePauseHold() {
  if (PauseManager* pause = GetPauseManager(); pause != nullptr) pause->RemoveHold(&holdReason_);
}

// This reads the game flow's world state, not the pause manager, so it can differ from
// IsPauseActive; as the constant's name says, the state covers loading too.
bool ShellFlashUiHooks::IsGamePaused() { return GetGameFlowState().worldState == kWorldPausedOrLoading; }

float ShellFlashUiHooks::GameFrameUnits() { return GetGameFlowState().gameFrameScale; }

bool ShellFlashUiHooks::FullScreenUiActive() { return IsMoviePlaying() || IsGlobalCinematicActive(); }

bool ShellFlashUiHooks::MouseKeyboardActive() { return GetInputMode().keyboardMouse; }

bool ShellFlashUiHooks::InputSuspended() { return Input::IsPaused(); }

void ShellFlashUiHooks::CursorPosition(float* u, float* v) { GetCursorPositionNormalized(u, v); }

float ShellFlashUiHooks::InputValue(int32_t slot, int32_t input) {
  // Turns the code into an index into the axis table: 271 gives 2, the right stick's x. Codes
  // below 269 or above 272 read as 0, as does a slot without a player input.
  const int32_t stick = input - kFirstStickCode;
  if (stick < 0 || stick >= kStickCodeCount) return 0.0f;
  const PlayerInput* player = Input::GetPlayerInput(slot);
  return player != nullptr ? player->GetAxisValue(kStickAxes[stick]) : 0.0f;
}

bool ShellFlashUiHooks::InputDevicePresent(int32_t slot) { return Input::IsDevicePresent(slot); }

bool ShellFlashUiHooks::InMainMenuState() { return GetMainTracker().currentState == MainTracker::kMainMenu; }

int32_t ShellFlashUiHooks::CurrentMenuStateId() {
  return static_cast<int16_t>(GetUiMenuStateManager().CurrentIndex());  // kMenuStateNone reads as -1
}

int32_t ShellFlashUiHooks::FindMenuStateId(const char* name) { return FindMenuStateIdByName(name); }

void ShellFlashUiHooks::SetSkillSelection(int32_t first, int32_t second) {
  UiMenuStateManagerImpl* states = UiMenuStateManagerImpl::Instance();
  UiMenuStateBase* screen = states != nullptr ? states->GetState(kMenuStateTutorialSkills) : nullptr;
  // The cast gives null for a null screen as well as for one of another type, so a missing manager
  // or state needs no test of its own.
  if (auto* skills = dynamic_cast<UiMenuStateTutorialSkills*>(screen)) skills->SetSelection(first, second);
}

void ShellFlashUiHooks::ForgetMovie(IScaleformMovieInstance* instance) {
  if (UiMenuStateManagerImpl* states = UiMenuStateManagerImpl::Instance(); states != nullptr) states->ForgetMovie(instance);
}

}  // namespace zyn
