/*
 * Holds what the option screens share: row values go to the panel, the language is stepped, list
 * sounds are picked and leaving is handled. Row writes end in UpdateOptionRow, which logs the
 * value and calls the panel; CycleLanguage gets there through UpdateOption and the selected row. A
 * mouse press on a label selects its row and can go on into the button handling as back. Leaving
 * settles the save request and the movie flag before the generic exit runs.
 */
#include "game/ui/menus/options/UiMenuStateOptionsParent.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "engine/core/log/Log.h"
#include "engine/file/Language.h"
#include "game/ui/UiGameServices.h"
#include "game/ui/MenuLayer.h"
#include "game/ui/menus/DisplayRanges.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/MenuStateTable.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"

namespace zyn {
namespace {

// Languages the language row never offers.
constexpr int32_t kSkippedLanguages[] = {8, 12};
// The screens that leave the options open: no save while the player moves between them.
constexpr int32_t kOptionScreens[] = {9, 10, 11, 12, 13, 15, 84};
constexpr int32_t kPauseScreen = 49;
// Back waits for the pause menu's own animation when it is below.
constexpr float kBackOverPauseSeconds = 0.5f;
// A label press of this kind means back.
constexpr int32_t kLabelBackKind = 7773;
constexpr const char* kMenuLabelTarget = "MenuLabel";
// The save request of leaving the options.
constexpr bool kProfileSaveFlag = true;

// The option lists' sound words of a move, a select and back.
constexpr uint32_t kOptionMoveWord = 3;
constexpr uint32_t kOptionSelectWord = 2;
constexpr uint32_t kOptionBackWord = 4;

// The display rows and their ranges.
constexpr int32_t kBrightnessRow = 0;
constexpr int32_t kSafeFrameRow = 1;
constexpr int32_t kDisplaySwitchRow = 3;  // the subtitles

bool Lists(const int32_t* first, const int32_t* last, int32_t value) { return std::find(first, last, value) != last; }

}  // namespace

bool IsOptionScreen(int32_t id) { return Lists(std::begin(kOptionScreens), std::end(kOptionScreens), id); }

// The row comes from selectedIndex, so the selection must be right before a value is shown this
// way.
void UiMenuStateOptionsParent::UpdateOption(int32_t value) { UpdateOptionRow(selectedIndex, value); }

void UiMenuStateOptionsParent::UpdateOptionRow(int32_t row, int32_t value) {
  Log("MenuState: %s row %d shows %d", GetMenuStateEntry(Id()).name, row, value);
  CallPanelByPath("UpdateOption", {flashkit::Value(static_cast<double>(row)), flashkit::Value(static_cast<double>(value))});
}

// Values already in range are shown without being written back. Row 2 is not touched here.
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
    // The remainder of a negative number is negative in C++, so the count is added and the
    // remainder taken again: with 16 languages, step -1 from 0 gives -1, then 15.
    language = ((language + step) % kLanguageCount + kLanguageCount) % kLanguageCount;
    // The skip list comes first, so no archive is looked up for 8 or 12: from 7 with step +1 the
    // first lookup is for 9.
    if (!Lists(std::begin(kSkippedLanguages), std::end(kSkippedLanguages), language) && game.HasVoiceArchive(language))
      break;
  } while (language != start);
  // Also reached when the walk has come round to the start; the old choice is then stored and
  // shown again.
  game.SetChosenLanguage(language);
  UpdateOption(language);
}

bool UiMenuStateOptionsParent::OptionsExit(int32_t from, int32_t to) {
  // Only the destination decides: 9 to 10 requests nothing, while 9 to 49 requests a save and also
  // clears the movie flag below.
  if (!IsOptionScreen(to)) GetUiGameServices().RequestProfileSave(kProfileSaveFlag);
  if (to == kPauseScreen) lingerMovieOnExit = false;
  return UiMenuStateGeneric::OnExit(from, to);
}

void UiMenuStateOptionsParent::PlayOptionListSound(int32_t kind) {
  switch (kind) {
    case kMenuSoundMove: PlayGlobalSound(kOptionMoveWord); return;
    case kMenuSoundSelect: PlayGlobalSound(kOptionSelectWord); return;
    case kMenuSoundBack: PlayGlobalSound(kOptionBackWord); return;
    // Naming the base class bypasses overrides, so a screen whose own PlayMenuSound forwards here
    // does not call itself without end.
    default: UiMenuStateGeneric::PlayMenuSound(kind); return;
  }
}

void UiMenuStateOptionsParent::OptionsBack() {
  if (Manager() != nullptr)
    Manager()->PopState(true, Manager()->IsStateOnStack(kMenuStatePause) ? kBackOverPauseSeconds : 0.0f);
}

void UiMenuStateOptionsParent::OptionListMouseEvent(int32_t kind, int32_t index, const char* target) {
  // The null test must stay in front, as strcmp may not be given a null pointer.
  if (target == nullptr || std::strcmp(target, kMenuLabelTarget) != 0) {
    UiMenuStateGeneric::OnMouseEvent(kind, index, target);
    return;
  }
  SetSelectedIndex(index);
  SetHighlight(index, 0);
  PlayMenuSound(kMenuSoundMove);
  // Back comes last, so the pressed row is already selected and the move sound requested.
  if (kind == kLabelBackKind) OnButtonDown(kMenuCodeBack, 0);
}

}  // namespace zyn
