/*
 * Starts a match search for the highlighted ranking, and holds three helpers that the custom
 * match's map screen uses too. FindMatch builds its search from a copy of params, starts the
 * discovery, and only on success fills and pushes the searching pop-up. The mode and ranking are
 * then saved to the profile, whatever became of the discovery.
 */
#include "game/ui/menus/multiplayer/UiMenuStateFindMatchRanking.h"

#include "game/player/profile/PlayerProfileManager.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/UiMenuStateMainMenu.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"
#include "game/ui/menus/multiplayer/MultiplayerPanelHelpers.h"
#include "game/ui/menus/multiplayer/MultiplayerStateIds.h"
#include "game/ui/menus/multiplayer/UiMenuStateSearching.h"

namespace zyn {
namespace {

// The find-match search's last word.
constexpr int32_t kFindMatchLastWord = 1;

}  // namespace

// The order matters: the pop, followed by the manager's Update, uncovers the mode screen below,
// and that is the one ReplaceTopState then swaps for the other path's.
void SwitchSetupPath(UiMenuStateBasicMatchSetup& screen, int32_t otherModeScreen) {
  UiMenuStateManagerImpl* states = screen.Manager();
  if (states == nullptr) return;
  states->PopState(true, 0.0f);
  states->Update();
  states->ReplaceTopState(otherModeScreen, 0.0f);
}

// Does nothing when there is no manager or the searching state is of another type, so callers need
// not check first.
void PrepareSearching(UiMenuStateBasicMatchSetup& screen, int32_t gameMode, bool rankedOrHost) {
  if (screen.Manager() == nullptr) return;
  if (auto* searching = dynamic_cast<UiMenuStateSearching*>(screen.Manager()->GetState(kMenuStateSearching)))
    searching->SetSearch(gameMode, rankedOrHost);
}

// Only sends the stored mode and selection to the panel again; neither index is changed.
void ReshowAfterSearch(UiMenuStateBasicMatchSetup& screen) {
  screen.CallPanel("SetGameModePanelNavItemHighlight", {flashkit::Value(static_cast<double>(screen.modeIndex))});
  screen.SetHighlight(screen.selectedIndex, 0);
  screen.CallPanel("UpdatePanel", {flashkit::Value(static_cast<double>(screen.selectedIndex)), flashkit::Value(false),
                                   flashkit::Value(0.0)});
}

bool UiMenuStateFindMatchRanking::OnEnter(int32_t from, int32_t to) {
  if (!UiMenuStateBasicMatchSetup::OnEnter(from, to)) return false;
  if (from == kMenuStateSearching) {
    ReshowAfterSearch(*this);
    return true;
  }
  if (firstEntry) {
    MatchSetupChoices saved;
    // The saved choice holds just ranked or not. A System Link search is stored with ranked false,
    // so it comes back as Unranked on the first entry.
    if (GetUiMatchSessions().ReadSetupChoices(&saved)) SetSelectedIndex(saved.ranked ? kRanked : kUnranked);
    firstEntry = false;
  }
  SetHighlight(selectedIndex, kHighlightDownward);
  return true;
}

void UiMenuStateFindMatchRanking::OnButtonDown(int32_t code, int32_t value) {
  UiMenuStateBasicMatchSetup::OnButtonDown(code, value);
  if (code == kMenuCodeSelect)
    OnAccept(value);
  else if (code == kMpCodePreviousPage || code == kMpCodeNextPage)
    SwitchSetupPath(*this, kMenuStateCustomMatchMode);
}

void UiMenuStateFindMatchRanking::OnAccept(int32_t /*value*/) { FindMatch(); }

void UiMenuStateFindMatchRanking::FindMatch() {
  UiMatchSessions& sessions = GetUiMatchSessions();
  // Working on a copy leaves the screen's own params untouched by the search.
  MatchSetupParams search = params;
  rankingIndex = selectedIndex;
  // System Link alone changes the link type; Ranked and Unranked both search online and differ in
  // the ranked flag.
  search.linkType = rankingIndex == kSystemLink ? MatchSetupParams::kLinkSystemLink : MatchSetupParams::kLinkOnline;
  search.ranked = rankingIndex == kRanked;
  search.hasGameMode = true;
  search.gameMode = ChosenGameMode();
  search.contentMask = sessions.ContentMask(search.gameMode);
  search.hasSearchWords = true;
  search.quickMatchWord = 0;
  search.searchWords[0] = sessions.FindMatchValue();
  search.searchWords[1] = kFindMatchLastWord;
  // The search also runs without a profile, but then no match start is counted, the local user
  // stays as params had it and no choices are saved.
  const bool withProfile = PlayerProfileManager::FindCurrentProfile() != nullptr;
  if (withProfile) {
    sessions.CountMatchStart(UiMatchSessions::MatchKind::kFind);
    search.localUser = ActiveLocalUser();
  }
  if (sessions.StartDiscovery(search)) {
    PlayMenuSound(kMenuSoundSelect);
    // Must come before the push, so that the pop-up opens with this search's mode and ranking.
    PrepareSearching(*this, search.gameMode, search.ranked);
    if (Manager() != nullptr) Manager()->PushState(kMenuStateSearching, 0.0f);
  } else {
    ShowAnyUserNotice(*this, "Error_Join_Discover");
  }
  if (!withProfile) return;
  MatchSetupChoices saved;
  const bool known = sessions.ReadSetupChoices(&saved);
  // Nothing is written when both values match the saved ones. Otherwise just these two are
  // replaced, and the saved map number is kept.
  if (known && saved.gameMode == search.gameMode && saved.ranked == search.ranked) return;
  saved.gameMode = search.gameMode;
  saved.ranked = search.ranked;
  sessions.StoreSetupChoices(saved);
}

}  // namespace zyn
