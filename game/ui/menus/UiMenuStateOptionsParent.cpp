#include "game/ui/menus/UiMenuStateOptionsParent.h"

#include <algorithm>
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

bool Lists(const int32_t* first, const int32_t* last, int32_t value) { return std::find(first, last, value) != last; }

}  // namespace

void UiMenuStateOptionsParent::UpdateOption(int32_t value) {
  Log("MenuState: %s row %d shows %d", GetMenuStateEntry(Id()).name, selectedIndex, value);
  CallPanelByPath("UpdateOption", {flashkit::Value(static_cast<double>(selectedIndex)),
                                   flashkit::Value(static_cast<double>(value))});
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
