#include "game/ui/menus/UiMenuStateOptionsParent.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/log/Log.h"
#include "engine/file/Language.h"
#include "game/ui/UiGameServices.h"
#include "game/ui/menus/MenuStateTable.h"

namespace zyn {
namespace {

// Languages the language row never offers.
constexpr int32_t kSkippedLanguages[] = {8, 12};
// The screens that leave the options open: no save while the player moves between them.
constexpr int32_t kOptionScreens[] = {9, 10, 11, 12, 13, 15, 84};
constexpr int32_t kPauseScreen = 49;
// The save request of leaving the options.
constexpr bool kProfileSaveFlag = true;

// The display rows and their ranges.
constexpr int32_t kBrightnessRow = 0;
constexpr int32_t kSafeFrameRow = 1;
constexpr int32_t kDisplaySwitchRow = 3;
constexpr float kMinBrightness = 0.7f;
constexpr float kMaxBrightness = 1.25f;
constexpr float kMinSafeFrame = 0.85f;
constexpr float kMaxSafeFrame = 1.0f;
constexpr float kPercent = 100.0f;

bool Lists(const int32_t* first, const int32_t* last, int32_t value) { return std::find(first, last, value) != last; }

// The value inside its range, and whether it had to be moved there.
float ClampIntoRange(float value, float low, float high, bool& clamped) {
  const float inside = std::clamp(value, low, high);
  // A value that is not a number is no setting: the range's low end stands for it.
  const float sound = std::isnan(value) ? low : inside;
  clamped = sound != value;
  return sound;
}

// The share of the range below the value, in whole percent (cut, not rounded).
int32_t RangePercent(float value, float low, float high) {
  return static_cast<int32_t>((value - low) * kPercent / (high - low));
}

}  // namespace

void UiMenuStateOptionsParent::UpdateOption(int32_t value) { UpdateOptionRow(selectedIndex, value); }

void UiMenuStateOptionsParent::UpdateOptionRow(int32_t row, int32_t value) {
  Log("MenuState: %s row %d shows %d", GetMenuStateEntry(Id()).name, row, value);
  CallPanelByPath("UpdateOption", {flashkit::Value(static_cast<double>(row)), flashkit::Value(static_cast<double>(value))});
}

void UiMenuStateOptionsParent::ShowDisplayOptionRows() {
  UiGameServices& game = GetUiGameServices();
  bool clamped = false;
  const float brightness = ClampIntoRange(game.Brightness(), kMinBrightness, kMaxBrightness, clamped);
  if (clamped) game.SetBrightness(brightness);
  UpdateOptionRow(kBrightnessRow, RangePercent(brightness, kMinBrightness, kMaxBrightness));
  const float safeFrame = ClampIntoRange(game.SafeFrame(), kMinSafeFrame, kMaxSafeFrame, clamped);
  if (clamped) game.SetSafeFrame(safeFrame);
  UpdateOptionRow(kSafeFrameRow, RangePercent(safeFrame, kMinSafeFrame, kMaxSafeFrame));
  UpdateOptionRow(kDisplaySwitchRow, game.DisplaySwitch() ? 1 : 0);
}

void UiMenuStateOptionsParent::CycleLanguage(int32_t step) {
  UiGameServices& game = GetUiGameServices();
  const int32_t start = game.ChosenLanguage();
  int32_t language = start;
  do {
    language = ((language + step) % kLanguageCount + kLanguageCount) % kLanguageCount;
    if (!Lists(std::begin(kSkippedLanguages), std::end(kSkippedLanguages), language) && game.HasVoiceArchive(language))
      break;
  } while (language != start);
  game.SetChosenLanguage(language);
  UpdateOption(language);
}

bool UiMenuStateOptionsParent::OptionsExit(int32_t from, int32_t to) {
  if (!Lists(std::begin(kOptionScreens), std::end(kOptionScreens), to)) GetUiGameServices().RequestProfileSave(kProfileSaveFlag);
  if (to == kPauseScreen) lingerMovieOnExit = false;
  return UiMenuStateGeneric::OnExit(from, to);
}

}  // namespace zyn
