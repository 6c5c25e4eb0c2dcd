/*
 * Sends the panel one name per chapter on entry and, when a row is accepted, stores the chosen row
 * in two menu-flow globals before asking for the main-to-game state. The row index doubles as the
 * chapter index, so the names must go out in table order without gaps.
 */
#include "game/ui/menus/UiMenuStateChapterSelect.h"

#include <vector>

#include "engine/core/log/Log.h"
#include "engine/file/LocalizedText.h"
#include "game/ui/MenuLayer.h"
#include "game/ui/menus/MenuFlowGlobals.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/UiFrontEndServices.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"

namespace zyn {

bool UiMenuStateChapterSelect::OnEnter(int32_t from, int32_t to) {
  if (!UiMenuStateGeneric::OnEnter(from, to)) return false;
  UiFrontEndServices& frontEnd = GetUiFrontEndServices();
  std::vector<flashkit::Value> names;
  for (int32_t index = 0; index < frontEnd.ChapterCount(); ++index) {
    UiFrontEndServices::Chapter chapter;
    const bool known = frontEnd.ChapterAt(index, &chapter);
    // A chapter that cannot be read still takes a row, with an empty name. Skipping it would shift
    // the later rows, and accepting row 3 would start chapter 4.
    names.emplace_back(known ? GetLocalizedStringByKey(chapter.nameTextId) : "");
  }
  Invoke("SetChapters", nullptr, names.data(), static_cast<uint32_t>(names.size()));
  return true;
}

void UiMenuStateChapterSelect::OnAccept(int32_t /*value*/) {
  PlayMenuSound(kMenuSoundSelect);
  if (selectedIndex < 0 || selectedIndex >= GetUiFrontEndServices().ChapterCount()) return;
  ChapterReplayActive = true;
  SelectedChapterIndex = selectedIndex;
  Log("MenuState: %s replays chapter %d", GetMenuStateEntry(Id()).name, selectedIndex);
  if (Manager() != nullptr) Manager()->RequestState(kMenuStateMain2Game, true, false, 0.0f);
}

void UiMenuStateChapterSelect::OnButtonDown(int32_t code, int32_t value) {
  UiMenuStateGeneric::OnButtonDown(code, value);
  if (code == kMenuCodeBack) {
    if (Manager() != nullptr) Manager()->PopState(true, 0.0f);
  } else if (code == kMenuCodeSelect) {
    OnAccept(value);
  }
}

}  // namespace zyn
