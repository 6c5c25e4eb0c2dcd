/*
 * Lists the sessions a finished search found and joins the chosen one. Entry copies the count and
 * the first names to the panel; accept reads the count again and hands the index to the session
 * layer, so list index and session index must stay the same.
 */
#include "game/ui/menus/multiplayer/UiMenuStateSearchResults.h"

#include <algorithm>

#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"
#include "game/ui/menus/multiplayer/MultiplayerPanelHelpers.h"
#include "game/ui/menus/multiplayer/UiMatchSessions.h"

namespace zyn {

bool UiMenuStateSearchResults::OnEnter(int32_t from, int32_t to) {
  if (!UiMenuStateGeneric::OnEnter(from, to)) return false;
  UiMatchSessions& sessions = GetUiMatchSessions();
  const int32_t found = static_cast<int32_t>(sessions.FoundSessionCount());
  navItemCount = found;
  // With 25 sessions found, 10 rows are named while navItemCount stays 25, so the selection can
  // move past the named rows.
  const int32_t shown = std::min(found, kShownResults);
  CallPanelByPath("SetNumResults", {flashkit::Value(static_cast<double>(shown))});
  for (int32_t i = 0; i < shown; ++i) {
    const char* name = sessions.FoundSessionName(static_cast<uint32_t>(i));
    CallPanelByPath("SetResultName", {flashkit::Value(static_cast<double>(i)), flashkit::Value(name != nullptr ? name : "")});
  }
  CallPanelByPath("RefreshDisplay");
  return true;
}

void UiMenuStateSearchResults::OnButtonDown(int32_t code, int32_t value) {
  UiMenuStateGeneric::OnButtonDown(code, value);
  if (code == kMenuCodeBack) {
    if (Manager() != nullptr) Manager()->PopState(true, 0.0f);
    return;
  }
  if (code != kMenuCodeSelect) return;
  UiMatchSessions& sessions = GetUiMatchSessions();
  const uint32_t found = sessions.FoundSessionCount();
  // Checked against the present count, not the one from entry; an empty list or an index beyond
  // its end does nothing.
  if (found == 0 || selectedIndex < 0 || static_cast<uint32_t>(selectedIndex) >= found) return;
  // No state change here: the join's session events lead on.
  sessions.JoinFoundSession(static_cast<uint32_t>(selectedIndex), CurrentCharacterValue());
}

}  // namespace zyn
