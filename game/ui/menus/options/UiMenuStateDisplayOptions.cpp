/*
 * Turns button presses and held repeats into changes of the display settings, written to the game
 * services or to the current player profile, and pushes the new value to the row. The parent class
 * handles each input first; the selected row then decides what left, right, up, down or accept
 * means. A language choice differs from the other rows: it stays a mere choice until the warning
 * prompt is answered. The flag `languageChanged` links the steps: a press refreshes it, leaving
 * tests it, and the answer or the exit clears it. Entering and leaving are paired, since the exit
 * undoes the hidden HUD, the requested pictures and the frame movie.
 */
#include "game/ui/menus/options/UiMenuStateDisplayOptions.h"

#include "engine/core/notify/NotificationDisplayManagerBase.h"
#include "game/player/profile/PlayerProfile.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "game/player/records/PlayerList.h"
#include "game/ui/MenuLayer.h"
#include "game/ui/UiGameServices.h"
#include "game/ui/menus/DisplayRanges.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/MenuStateHost.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"

namespace zyn {
namespace {

constexpr float kRowsBrightnessStep = 0.0055f;
constexpr float kRowsSafeFrameStep = 0.01f;
constexpr float kRowsContrastStep = (1.0f - 0.0f) / 100.0f;
// Every safe-frame press starts from the platform's fixed screen scale.
constexpr float kRowsFixedScreenScale = 1.0f;
// Presses lock input for longer than the fine repeats below, so a single tap stays one step while
// a held key runs through a slider quickly.
constexpr float kRowsPressLockSeconds = 0.3f;
constexpr float kRowsFineRepeatLockSeconds = 0.025f;
constexpr float kRowsSafeFrameRepeatLockSeconds = 0.05f;
constexpr int32_t kRowsNoLanguage = -1;
constexpr float kRowsNoProfileContrast = 0.5f;
// The shoulder inputs switch to the neighbouring option tabs.
constexpr int32_t kDisplayTabLeft = 296;
constexpr int32_t kDisplayTabRight = 297;
constexpr int32_t kRowsWarningUser = -1;
constexpr int32_t kRowsWarningPriority = 1;
constexpr const char* kRowsLanguageWarningKey = "OptionsMenu_LanguagesWarning";
// After the warning the screen goes back once the prompt has closed.
constexpr float kRowsWarningPopSeconds = 0.25f;

// Accepts press and repeat codes alike, so both handlers share it. Zero covers up, down, accept
// and unrelated codes, which callers treat as "no change of value".
int32_t RowStepOf(int32_t code) {
  if (code == kMenuCodeLeft || code == kMenuCodeLeftRepeat) return -1;
  if (code == kMenuCodeRight || code == kMenuCodeRightRepeat) return 1;
  return 0;
}

bool IsRowVerticalRepeat(int32_t code) { return code == kMenuCodeUpRepeat || code == kMenuCodeDownRepeat; }

Player* DisplayLocalPlayer() { return GetPlayerList().GetLocalPlayer(0); }

// A slider press: the value moved and held to its range; `moved` when the range let it move.
float RowSliderPress(float value, int32_t step, float increment, float low, float high, bool& moved) {
  bool clamped = false;
  const float next = ClampIntoRange(value + static_cast<float>(step) * increment, low, high, clamped);
  // A press cut off at the limit counts as not moved, even if it covered part of a step. Callers
  // still store the returned value and use `moved` only to decide on the slider sound.
  moved = !clamped && step != 0;
  return next;
}

}  // namespace

UiMenuStateDisplayOptions::UiMenuStateDisplayOptions(int32_t id, int32_t movieNumber, const char* panelClip)
    : UiMenuStateOptionsParent(id, movieNumber, panelClip),
      images_(*this),
      languageCallback_(this, &UiMenuStateDisplayOptions::OnLanguageAnswer) {}

UiMenuStateDisplayOptions::~UiMenuStateDisplayOptions() {
  CloseSafeFrameMovie();
  images_.ReleaseAll();
}

bool UiMenuStateDisplayOptions::LanguagePending() {
  UiGameServices& game = GetUiGameServices();
  const int32_t chosen = game.ChosenLanguage();
  // With language 0 running, a chosen 2 is pending, while a chosen 0 or -1 (no choice) is not.
  return chosen != kRowsNoLanguage && chosen != game.CurrentLanguage();
}

bool UiMenuStateDisplayOptions::OnEnter(int32_t from, int32_t to) {
  // A refused entry returns before the HUD is hidden or a picture is requested, so nothing has to
  // be undone.
  if (!EnterWithInputDelay(from, to)) return false;
  SetPlayerHudHidden(DisplayLocalPlayer(), true);
  languageChanged = false;
  languageHidden = false;
  UiGameServices& game = GetUiGameServices();
  if (game.IsAtMainMenu()) {
    // The list of picture names ends at the first null. The index goes along as the receiver word
    // and comes back in the image callbacks, where it tells the panel which picture is meant.
    for (uint32_t index = 0; const char* image = game.LanguageImage(index); ++index) images_.Request(image, index);
  } else {
    languageHidden = true;
  }
  ShowDisplayOptionRows();
  ShowLanguage();
  return true;
}

void UiMenuStateDisplayOptions::ShowLanguage() {
  if (languageHidden) {
    CallPanel("HideLanguage");
    return;
  }
  UiGameServices& game = GetUiGameServices();
  const int32_t chosen = game.ChosenLanguage();
  // A chosen language whose voice archive is missing is not shown; the row falls back to the
  // current one.
  const bool usable = chosen != kRowsNoLanguage && game.HasVoiceArchive(chosen);
  UpdateOptionRow(kLanguage, usable ? chosen : game.CurrentLanguage());
}

void UiMenuStateDisplayOptions::OnButtonDown(int32_t code, int32_t value) {
  // The parent runs first, so the rows below see `selectedIndex` as the parent left it after this
  // press.
  UiMenuStateOptionsParent::OnButtonDown(code, value);
  // Refreshed before the switch because LeaveFor tests it for back and for the tab inputs in this
  // same press.
  languageChanged = LanguagePending();
  switch (code) {
    case kMenuCodeBack:
      LeaveFor(-1);
      CloseSafeFrameMovie();
      return;
    case kMenuCodeUp:
    case kMenuCodeDown:
    case kMenuCodeLeft:
    case kMenuCodeRight:
    case kMenuCodeSelect: HandleRow(code, RowStepOf(code)); return;
    case kDisplayTabLeft: LeaveFor(kMenuStateControlOptions); return;
    case kDisplayTabRight: LeaveFor(kMenuStateOptionsThirdTab); return;
    default: return;
  }
}

// With step 0 the call mostly reacts to the row now selected: brightness closes the frame movie
// and safe frame opens it, so the movie follows the selection between these neighbours.
void UiMenuStateDisplayOptions::HandleRow(int32_t code, int32_t step) {
  switch (selectedIndex) {
    case kBrightness:
      if (step != 0) StepBrightness(step);
      else CloseSafeFrameMovie();
      LockInput(kRowsPressLockSeconds);
      return;
    case kSafeFrame:
      if (step != 0) StepSafeFrame(step);
      else OpenSafeFrameMovie();
      LockInput(kRowsPressLockSeconds);
      return;
    case kLanguage:
      if (languageHidden) {
        // A hidden language row can't hold the selection, so up and down move on past it; other
        // codes are ignored here.
        if (code == kMenuCodeUp || code == kMenuCodeDown) SkipHiddenLanguage(code == kMenuCodeUp);
        return;
      }
      if (step != 0) CycleLanguage(step);
      LockInput(kRowsPressLockSeconds);
      return;
    case kSubtitles:
      if (step != 0) ToggleSubtitles();
      ShowSubtitles();
      LockInput(kRowsPressLockSeconds);
      PlayMenuSound(kMenuSoundOption);
      return;
    case kDisplaySwitch:
      if (step != 0 || code == kMenuCodeSelect) ToggleDisplaySwitch();
      else UpdateOption(GetUiGameServices().DisplaySwitch() ? 1 : 0);
      return;
    case kContrast:
      // Step 0 is passed on as well: the contrast keeps its value, apart from being held to the
      // range, and the row is redrawn.
      StepContrast(step);
      LockInput(kRowsPressLockSeconds);
      return;
    default: return;
  }
}

// The display switch row has no case here, so holding left or right doesn't flip it back and
// forth. Language and subtitles do repeat, but with the long press lock, as a faster rate would
// race through their few values.
void UiMenuStateDisplayOptions::OnButtonRepeat(int32_t code, int32_t value) {
  UiMenuStateOptionsParent::OnButtonRepeat(code, value);
  const int32_t step = RowStepOf(code);
  switch (selectedIndex) {
    case kBrightness:
      if (step != 0) {
        StepBrightness(step);
        LockInput(kRowsFineRepeatLockSeconds);
      } else if (IsRowVerticalRepeat(code)) {
        CloseSafeFrameMovie();
      }
      return;
    case kSafeFrame:
      if (step != 0) {
        StepSafeFrame(step);
        LockInput(kRowsSafeFrameRepeatLockSeconds);
      } else if (IsRowVerticalRepeat(code)) {
        OpenSafeFrameMovie();
      }
      return;
    case kLanguage:
      if (languageHidden) {
        if (IsRowVerticalRepeat(code)) SkipHiddenLanguage(code == kMenuCodeUpRepeat);
      } else if (step != 0) {
        CycleLanguage(step);
        LockInput(kRowsPressLockSeconds);
      }
      return;
    case kSubtitles:
      if (step != 0) {
        ToggleSubtitles();
        ShowSubtitles();
        LockInput(kRowsPressLockSeconds);
      }
      return;
    case kContrast:
      if (step != 0) {
        StepContrast(step);
        LockInput(kRowsFineRepeatLockSeconds);
      }
      return;
    default: return;
  }
}

void UiMenuStateDisplayOptions::SkipHiddenLanguage(bool up) {
  const int32_t row = up ? kSafeFrame : kSubtitles;
  SetSelectedIndex(row);
  SetHighlight(row, 0);
  // The row landed on gets no HandleRow call for this input, so the movie state that belongs to it
  // is set here.
  if (up) OpenSafeFrameMovie();
  else CloseSafeFrameMovie();
}

void UiMenuStateDisplayOptions::StepBrightness(int32_t step) {
  UiGameServices& game = GetUiGameServices();
  bool moved = false;
  const float value = RowSliderPress(game.Brightness(), step, kRowsBrightnessStep, kMinBrightness, kMaxBrightness, moved);
  if (moved) PlayMenuSound(kMenuSoundSlider);
  game.SetBrightness(value);
  UpdateOption(RoundedRangePercent(value, kMinBrightness, kMaxBrightness));
}

void UiMenuStateDisplayOptions::StepSafeFrame(int32_t step) {
  bool moved = false;
  // Presses don't add up, because the start is the constant 1.0 and not the stored value: left
  // gives 1.0 - 0.01 = 0.99 each time, right 1.01, both before the range is applied.
  const float value = RowSliderPress(kRowsFixedScreenScale, step, kRowsSafeFrameStep, kMinSafeFrame, kMaxSafeFrame, moved);
  if (moved) PlayMenuSound(kMenuSoundSlider);
  GetUiGameServices().SetSafeFrame(value);
  UpdateOption(RangePercent(value, kMinSafeFrame, kMaxSafeFrame));
}

void UiMenuStateDisplayOptions::StepContrast(int32_t step) {
  PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile();
  bool moved = false;
  // Without a profile each press starts from 0.5 and nothing is stored, so left yields 0.49 and
  // right 0.51, subject to the range. Unlike the other two sliders, this one plays no sound.
  const float start = profile != nullptr ? profile->GetContrast() : kRowsNoProfileContrast;
  const float value = RowSliderPress(start, step, kRowsContrastStep, kMinContrast, kMaxContrast, moved);
  if (profile != nullptr) profile->SetContrast(value);
  UpdateOption(static_cast<int32_t>(value * kPercent));
}

void UiMenuStateDisplayOptions::ToggleSubtitles() {
  UiGameServices& game = GetUiGameServices();
  game.SetDisplaySwitch(!game.DisplaySwitch());
}

void UiMenuStateDisplayOptions::ShowSubtitles() { UpdateOption(GetUiGameServices().DisplaySwitch() ? 1 : 0); }

void UiMenuStateDisplayOptions::ToggleDisplaySwitch() {
  PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile();
  const bool on = profile == nullptr || profile->GetDisplayOption();
  if (profile != nullptr) profile->SetDisplayOption(!on);
  UpdateOption(profile != nullptr && profile->GetDisplayOption() ? 1 : 0);
}

// A negative target means back, anything else is the state that replaces this one. A pending
// language stops both and hands the target to the warning.
void UiMenuStateDisplayOptions::LeaveFor(int32_t target) {
  if (languageChanged) {
    ShowLanguageWarning(target);
    return;
  }
  if (target < 0) OptionsBack();
  else if (Manager() != nullptr) Manager()->ReplaceTopState(target, 0.0f);
}

void UiMenuStateDisplayOptions::ShowLanguageWarning(int32_t target) {
  // Kept in a member because the prompt's answer arrives later and carries no destination.
  pendingTarget = target;
  NotificationDisplayManagerBase* notices = GetNotificationDisplayManager();
  if (notices == nullptr) return;
  const char* text = Manager() != nullptr ? Manager()->Host().LocalizeString(kRowsLanguageWarningKey) : kRowsLanguageWarningKey;
  notices->AddPrompt(kRowsWarningUser, &languageCallback_, kRowsWarningPriority, text, 0);
}

// Yes applies the chosen language and goes back, even when a tab switch had raised the warning. No
// resets the choice to the current language and then carries out the original request: a pending
// tab is opened, while -1 goes back.
void UiMenuStateDisplayOptions::OnLanguageAnswer(int answer, int /*user*/) {
  UiGameServices& game = GetUiGameServices();
  const bool yes = answer != 0;
  if (yes) game.SwitchLanguage(game.ChosenLanguage());
  else game.SetChosenLanguage(game.CurrentLanguage());
  // Cleared before the state change, since OnExit would otherwise treat the choice as unanswered
  // and reset it.
  languageChanged = false;
  if (Manager() == nullptr) return;
  if (yes || pendingTarget < 0) Manager()->PopState(false, kRowsWarningPopSeconds);
  else Manager()->ReplaceTopState(pendingTarget, 0.0f);
}

bool UiMenuStateDisplayOptions::OnExit(int32_t from, int32_t to) {
  const bool left = OptionsExit(from, to);
  SetPlayerHudHidden(DisplayLocalPlayer(), false);
  // Still set here means the screen is left without an answer to the warning, so the choice is
  // dropped and can't linger as pending on the next visit.
  if (languageChanged) {
    SetSelectedIndex(kBrightness);
    UiGameServices& game = GetUiGameServices();
    game.SetChosenLanguage(game.CurrentLanguage());
    languageChanged = false;
  }
  CloseSafeFrameMovie();
  images_.ReleaseAll();
  return left;
}

void UiMenuStateDisplayOptions::OnMouseEvent(int32_t kind, int32_t index, const char* target) {
  OptionListMouseEvent(kind, index, target);
}

void UiMenuStateDisplayOptions::PlayMenuSound(int32_t kind) { PlayOptionListSound(kind); }

void UiMenuStateDisplayOptions::OnImageArrived(const MenuImageData& /*data*/, uint32_t textureId,
                                               uintptr_t receiverWord) {
  // Pictures arrive some time after the request, so another state may be current by then, or the
  // panel may be gone; such arrivals are ignored.
  if (Manager() == nullptr || Manager()->CurrentId() != Id() || ActiveMovie() == nullptr) return;
  CallPanel("onImageLoadedResourceLoaded",
            {flashkit::Value(static_cast<double>(receiverWord)), flashkit::Value(static_cast<double>(textureId))});
}

void UiMenuStateDisplayOptions::OnImageReleased(const MenuImageData& /*data*/, uintptr_t receiverWord) {
  CallPanel("onImageLoadedResourceReleased", {flashkit::Value(static_cast<double>(receiverWord))});
}

void UiMenuStateDisplayOptions::OpenSafeFrameMovie() {
  if (safeFrameMovie_ != nullptr || Manager() == nullptr) return;
  MenuStateHost& host = Manager()->Host();
  // An already open movie is taken over before a new one is loaded. If loading gives null, the
  // member stays null and the next call tries again.
  safeFrameMovie_ = host.FindOpenMenuMovie(kSafeFrameMovie);
  if (safeFrameMovie_ == nullptr) safeFrameMovie_ = host.LoadMenuMovie(kSafeFrameMovie);
}

void UiMenuStateDisplayOptions::CloseSafeFrameMovie() {
  // Back, the exit and the destructor can all close the movie in turn; resetting the pointer makes
  // the later calls do nothing instead of destroying it twice.
  if (safeFrameMovie_ == nullptr) return;
  DestroyLiveMovie(safeFrameMovie_);
  safeFrameMovie_ = nullptr;
}

}  // namespace zyn
