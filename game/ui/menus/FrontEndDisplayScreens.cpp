// The front end's display screens: brightness and contrast calibration, and the safe frame.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "game/player/profile/PlayerProfileManager.h"
#include "game/ui/MenuLayer.h"
#include "game/ui/UiGameServices.h"
#include "game/ui/menus/DisplayRanges.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/UiMenuStateFrontEnd.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"

namespace zyn {
namespace {

// One percent of the brightness range: (1.25 - 0.7) / 100, so 100 steps cross it.
constexpr float kBrightnessStep = 0.0055f;
constexpr float kContrastStep = 0.01f;
// The range 0.85 to 1.0 takes 15 steps, each near 6.7 percent of the slider.
constexpr float kSafeFrameStep = 0.01f;
constexpr int32_t kCalibrationBrightnessRow = 0;
// How long a press and a repeat of a slider hold the next repeat back.
constexpr float kSliderPressLockSeconds = 0.3f;
// A held direction makes at most about 40 calibration steps a second, against 20 for the safe
// frame.
constexpr float kCalibrationRepeatLockSeconds = 0.025f;
constexpr float kSafeFrameRepeatLockSeconds = 0.05f;
constexpr bool kSaveProfileNow = true;

// A slider's position in whole percent, rounded half up.
uint32_t RoundedPercent(float percent) { return static_cast<uint32_t>(std::max(0.0f, percent + 0.5f)); }

// The value moved by `step` increments and held to its range (a broken value starts at the low
// end).
float Stepped(float value, int32_t step, float increment, float low, float high) {
  // The inner clamp runs before the step is added, so a value that is not a number becomes the low
  // end instead of spoiling the sum. The outer one stops at the ends: 1.248 plus one brightness
  // step is 1.2535, held to 1.25.
  bool clamped = false;
  return ClampIntoRange(ClampIntoRange(value, low, high, clamped) + static_cast<float>(step) * increment, low, high,
                        clamped);
}

// The step a direction code makes: -1, +1, or 0 for other codes.
int32_t StepOf(int32_t code, int32_t left, int32_t right) {
  if (code == left) return -1;
  if (code == right) return 1;
  return 0;
}

}  // namespace

// The profile is marked calibrated on entry, whatever the player then does; UiMenuStateMountDLC
// reads that mark to choose its next screen. Without a profile, contrast keeps the value it had.
bool UiMenuStateDisplayCalibration::OnEnter(int32_t from, int32_t to) {
  if (!UiMenuStateGeneric::OnEnter(from, to)) return false;
  PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile();
  if (profile != nullptr) profile->SetCalibrated(true);
  brightness = GetUiGameServices().Brightness();
  contrast = profile != nullptr ? profile->GetContrast() : contrast;
  const int32_t row = selectedIndex;
  // Step works on the selected row, so each row is selected in turn and the player's row is put
  // back afterwards. Step(0) moves nothing but clamps the value, applies it and fills its slider.
  for (const int32_t shown : {kCalibrationBrightnessRow, kCalibrationBrightnessRow + 1}) {
    selectedIndex = shown;
    Step(0);
  }
  selectedIndex = row;
  RequestScreen(kMenuStateMainMenu);
  return true;
}

void UiMenuStateDisplayCalibration::OnButtonDown(int32_t code, int32_t value) {
  UiMenuStateGeneric::OnButtonDown(code, value);
  if (const int32_t step = StepOf(code, kMenuCodeLeft, kMenuCodeRight); step != 0) {
    Step(step);
    LockInput(kSliderPressLockSeconds);
  } else if (code == kMenuCodeSelect) {
    GetUiGameServices().RequestProfileSave(kSaveProfileNow);
    RequestScreen(kMenuStateMainMenu);
  }
}

void UiMenuStateDisplayCalibration::OnButtonRepeat(int32_t code, int32_t value) {
  UiMenuStateGeneric::OnButtonRepeat(code, value);
  if (const int32_t step = StepOf(code, kMenuCodeLeftRepeat, kMenuCodeRightRepeat); step != 0) {
    Step(step);
    LockInput(kCalibrationRepeatLockSeconds);
  }
}

// Any row but the brightness row means contrast. Changes take effect at once, and the profile save
// is requested only on select. Without a profile, contrast changes just the field and the slider.
void UiMenuStateDisplayCalibration::Step(int32_t step) {
  if (selectedIndex == kCalibrationBrightnessRow) {
    const float old = brightness;
    brightness = Stepped(brightness, step, kBrightnessStep, kMinBrightness, kMaxBrightness);
    GetUiGameServices().SetBrightness(brightness);
    // Brightness is shown as its share of the range: 0.975 lies halfway and gives 50.
    UpdateSlider("brightness", RoundedPercent((brightness - kMinBrightness) * kPercent / (kMaxBrightness - kMinBrightness)));
    // Silent when the value did not move, as with Step(0) on a value in range or a press at either
    // end.
    if (std::fabs(brightness - old) > FLT_EPSILON) PlayMenuSound(kMenuSoundSlider);
    return;
  }
  contrast = Stepped(contrast, step, kContrastStep, kMinContrast, kMaxContrast);
  if (PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile()) profile->SetContrast(contrast);
  // Contrast is shown as the value itself, not as a share of its range, so the slider runs from 10
  // to 100.
  UpdateSlider("contrast", RoundedPercent(contrast * kPercent));
}

// Drops the move sound and passes the other kinds on, so the slider sound is still heard.
void UiMenuStateDisplayCalibration::PlayMenuSound(int32_t kind) {
  if (kind != kMenuSoundMove) UiMenuStateGeneric::PlayMenuSound(kind);
}

bool UiMenuStateDisplaySafeFrame::OnEnter(int32_t from, int32_t to) {
  if (!UiMenuStateGeneric::OnEnter(from, to)) return false;
  // The stored value may lie outside the range; Step(0) clamps it, writes it back and fills the
  // slider.
  safeFrame = GetUiGameServices().SafeFrame();
  Step(0);
  return true;
}

void UiMenuStateDisplaySafeFrame::OnButtonDown(int32_t code, int32_t value) {
  UiMenuStateGeneric::OnButtonDown(code, value);
  // Back saves just as start and select do. There is no way to cancel here, because Step has
  // already applied each change.
  if (code == kMenuCodeBack || code == kMenuCodeStart || code == kMenuCodeSelect) {
    GetUiGameServices().RequestProfileSave(kSaveProfileNow);
    RequestScreen(kMenuStateMainMenu);
    PlayGlobalSound(kConfirmSoundWord);
  } else if (const int32_t step = StepOf(code, kMenuCodeLeft, kMenuCodeRight); step != 0) {
    Step(step);
    LockInput(kSliderPressLockSeconds);
    PlayMenuSound(kMenuSoundSlider);
  }
}

void UiMenuStateDisplaySafeFrame::OnButtonRepeat(int32_t code, int32_t /*value*/) {
  if (const int32_t step = StepOf(code, kMenuCodeLeftRepeat, kMenuCodeRightRepeat); step != 0) {
    Step(step);
    LockInput(kSafeFrameRepeatLockSeconds);
    PlayMenuSound(kMenuSoundSlider);
  }
}

void UiMenuStateDisplaySafeFrame::Step(int32_t step) {
  safeFrame = Stepped(safeFrame, step, kSafeFrameStep, kMinSafeFrame, kMaxSafeFrame);
  GetUiGameServices().SetSafeFrame(safeFrame);
  // The share is cut, not rounded: 0.9 is a third of the way and shows as 33.
  UpdateSlider("safe_frame", static_cast<uint32_t>(RangePercent(safeFrame, kMinSafeFrame, kMaxSafeFrame)));
}

void UiMenuStateDisplaySafeFrame::PlayMenuSound(int32_t kind) {
  if (kind != kMenuSoundMove) UiMenuStateGeneric::PlayMenuSound(kind);
}

}  // namespace zyn
