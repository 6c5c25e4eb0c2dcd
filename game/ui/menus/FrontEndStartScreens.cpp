// The front end's first steps: the legal screen, the title, press start, profile load and the
// DLC mount step.
#include "engine/core/pause/PauseManager.h"
#include "engine/sound/plex/SoundPlex.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "game/ui/MenuLayer.h"
#include "game/ui/menus/MenuFlowGlobals.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/MenuStateHost.h"
#include "game/ui/menus/UiFrontEndServices.h"
#include "game/ui/menus/UiMenuStateFrontEnd.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"
#include "game/ui/menus/UiOnlineServices.h"

namespace zyn {
namespace {

// Words of the global menu-sound record.
constexpr uint32_t kLegalSoundWord = 25;
// Word i starts into startSounds[i], so the two arrays must stay the same length.
constexpr uint32_t kPressStartSoundWords[] = {23, 24};
// Press start takes no input this long while it asks the user manager.
constexpr float kAdvanceInputLockSeconds = 0.1f;
// The user slot press start marks, and its mark.
constexpr uint8_t kFirstUserSlot = 0;
constexpr uint8_t kUserSlotMarked = 1;
// The match set-up screens whose first entry shows the player's saved choices again once
// the front end starts over.
constexpr int32_t kMatchSetupStates[] = {25, 26, 27, 28};
// The DLC step's main menu waits this long (the calibration screen not at all).
constexpr float kMainMenuDelaySeconds = 0.5f;

// The codes that show a player is at the press-start screen.
bool IsPresenceCode(int32_t code) {
  // Start is not listed: OnButtonDown answers it with TryAdvance and leaves the idle timer as it
  // is.
  switch (code) {
    case kMenuCodeBack: case kMenuCodeUp: case kMenuCodeDown: case kMenuCodeLeft: case kMenuCodeRight:
    case kMenuCodeSelect: return true;
    default: return false;
  }
}

}  // namespace

bool UiMenuStateLegalScreen::OnEnter(int32_t from, int32_t to) {
  if (!UiMenuStateGeneric::OnEnter(from, to)) return false;
  PlayGlobalSound(kLegalSoundWord);
  return true;
}

// Has no wait of its own: entering it requests press start at once.
bool UiMenuStateTitleScreen::OnEnter(int32_t from, int32_t to) {
  if (!UiMenuStateGeneric::OnEnter(from, to)) return false;
  RequestScreen(kMenuStatePressStart);
  return true;
}

// A sound that is already gone gives null and is not stopped, but its handle is still reset. A
// second call therefore finds nothing to do.
void UiMenuStatePressStart::StopStartSounds() {
  for (SoundHandle& sound : startSounds) {
    if (SoundOwner* playing = sound.Get()) playing->Stop(kSoundStopNormal);
    sound.Reset();
  }
}

// Clears what an earlier game may have left before a new start: chapter replay and choice, the
// pause manager's state and pending save requests. TryAdvance comes last, after all of this, and
// needs no button press.
bool UiMenuStatePressStart::OnEnter(int32_t from, int32_t to) {
  if (!UiMenuStateGeneric::OnEnter(from, to)) return false;
  ChapterReplayActive = false;
  SelectedChapterIndex = kNoChapter;
  if (PauseManager* pause = GetPauseManager()) pause->Reset();
  for (uint32_t i = 0; i < 2; ++i) {
    // The handle is emptied first, so it holds no old sound if there is no manager to start a new
    // one.
    startSounds[i].Reset();
    if (Manager() != nullptr) Manager()->Host().StartMenuSound(kPressStartSoundWords[i], &startSounds[i]);
  }
  idleTimer = kIdleSeconds;
  lingerMovieOnExit = false;
  GetUiOnlineServices().SetUserFlag(kFirstUserSlot, kUserSlotMarked);
  GetUiFrontEndServices().ClearSaveRequests();
  if (Manager() != nullptr) {
    for (const int32_t setup : kMatchSetupStates)
      if (UiMenuStateBase* screen = Manager()->GetState(setup)) screen->MarkFirstEntry();
  }
  TryAdvance();
  return true;
}

// When BeginSignIn returns false, this goes on to the profile load itself; when it returns true,
// no screen is requested here. Input is locked first in both cases.
void UiMenuStatePressStart::TryAdvance() {
  if (Manager() != nullptr) Manager()->LockTransitionInput(kAdvanceInputLockSeconds);
  if (!GetUiOnlineServices().BeginSignIn()) RequestScreen(kMenuStateProfileLoad);
}

void UiMenuStatePressStart::OnButtonDown(int32_t code, int32_t value) {
  UiMenuStateGeneric::OnButtonDown(code, value);
  if (IsPresenceCode(code)) idleTimer = kIdleSeconds;
  if (code == kMenuCodeStart) {
    PlayGlobalSound(kConfirmSoundWord);
    TryAdvance();
  }
}

// A busy user manager or a shown message pauses the countdown without refilling it. Once it runs
// out the timer stays at 0, so the attract mode is requested once; a presence code or a new entry
// starts it again.
void UiMenuStatePressStart::Update(float seconds) {
  if (idleTimer <= 0.0f || GetUiOnlineServices().IsUserManagerBusy()) return;
  if (Manager() != nullptr && !Manager()->Host().MenusMayTakeInput()) return;  // a message is shown
  idleTimer -= seconds;
  if (idleTimer > 0.0f) return;
  idleTimer = 0.0f;
  RequestScreen(kMenuStateAttractMode);
}

// The sounds are stopped before the base class handles the exit.
bool UiMenuStatePressStart::OnExit(int32_t from, int32_t to) {
  StopStartSounds();
  return UiMenuStateGeneric::OnExit(from, to);
}

bool UiMenuStateProfileLoad::OnEnter(int32_t from, int32_t to) {
  if (!UiMenuStateGeneric::OnEnter(from, to)) return false;
  minShowTime = kMinShowSeconds;
  lingerMovieOnExit = false;
  membersShown = false;
  return true;
}

// Waits out the minimum show time, then any profile error, before choosing the next screen. The
// update that ends the show time goes straight on to the choice.
void UiMenuStateProfileLoad::Update(float seconds) {
  if (minShowTime > 0.0f) {
    minShowTime -= seconds;
    if (minShowTime > 0.0f) return;
    minShowTime = 0.0f;
  }
  if (GetUiFrontEndServices().IsProfileErrorShown()) return;
  UiOnlineServices& online = GetUiOnlineServices();
  const bool signedInOnline = online.ActiveUserSigninState() == UiOnlineServices::kSignedInOnline;
  const PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile();
  // A missing profile counts as a prompt not yet done, so a player signed in online without one is
  // sent to the members screen.
  const bool promptDone = profile != nullptr && profile->IsMembersPromptDone();
  if (signedInOnline && !promptDone && !membersShown) {
    // Set before the request, so the members screen is asked for at most once per stay; entry and
    // exit both clear it.
    membersShown = true;
    RequestScreen(kMenuStateMembers);
    return;
  }
  // Reached without membersShown only when the prompt was already done or the user is not online;
  // the account status is asked for just in the first case.
  if (signedInOnline && !membersShown) online.RequestMembersAccountStatus();
  RequestScreen(kMenuStateMountDlc);
}

bool UiMenuStateProfileLoad::OnExit(int32_t from, int32_t to) {
  GetUiFrontEndServices().ReleaseLegalMenus();
  membersShown = false;
  return UiMenuStateGeneric::OnExit(from, to);
}

bool UiMenuStateMountDLC::OnEnter(int32_t from, int32_t to) {
  if (!UiMenuStateGeneric::OnEnter(from, to)) return false;
  lingerMovieOnExit = true;
  RequestScreen(kMenuStateMainMenu);
  return true;
}

// Does nothing while waitTimer is 0 or less. The timer is set to exactly 0 when it runs out, so
// the next screen is requested once.
void UiMenuStateMountDLC::Update(float seconds) {
  if (waitTimer <= 0.0f) return;
  waitTimer -= seconds;
  if (waitTimer > 0.0f) return;
  waitTimer = 0.0f;
  const PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile();
  // No profile is treated like an uncalibrated one. The calibration screen marks the profile on
  // entry, so the same profile goes to the main menu the next time.
  if (profile != nullptr && profile->IsCalibrated())
    RequestScreen(kMenuStateMainMenu, kMainMenuDelaySeconds);
  else
    RequestScreen(kMenuStateCalibration);
}

}  // namespace zyn
