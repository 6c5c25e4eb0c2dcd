/*
 * Shows one page of a leaderboard and turns keys, mouse events and panel calls into changes of
 * board, view or page. Such a change ends either in RequestBoard, which starts a read and sets
 * busy, or, for friends already loaded, in ShowFriendsPage. The answer arrives in
 * OnLeaderboardRead, which sorts and stores the entries and hands them to ShowPage to fill the
 * panel. Both page paths share page, totalEntries, displayed and selectedRow. RequestBoard clears
 * selectedRow, so code that wants a row selected afterwards sets it once the request has been
 * made.
 */
#include "game/ui/menus/multiplayer/UiMenuStateLeaderboards.h"

#include <algorithm>

#include "game/player/profile/PlayerProfileManager.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/PanelValues.h"
#include "game/ui/menus/UiMenuStateMainMenu.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"
#include "game/ui/menus/extras/UiExtrasServices.h"
#include "game/ui/menus/multiplayer/LeaderboardColumns.h"
#include "game/ui/menus/multiplayer/MultiplayerPanelHelpers.h"
#include "game/ui/menus/multiplayer/MultiplayerStateIds.h"
#include "game/ui/menus/multiplayer/UiMenuStatePlayerProfile.h"

namespace zyn {
namespace {

constexpr float kBoardKeyLockSeconds = 0.3f;
constexpr int32_t kRankedTab = 0;
constexpr int32_t kUnrankedTab = 1;
// Sent before a new table is filled, so that the mark on the local user's row does not survive
// from the previous page.
constexpr int32_t kNoUserRow = -1;
constexpr int32_t kMessageRow = 0;
constexpr int32_t kNoBoardLegend = -1;
// The page keys besides left and right (which page only while a row has focus).
constexpr int32_t kPreviousPageCodes[] = {275, 283};
constexpr int32_t kNextPageCodes[] = {279, 287};
constexpr int32_t kAroundMeCode = 300;
constexpr int32_t kFriendsCode = 301;
constexpr int32_t kPreviousTabCode = 298;
constexpr int32_t kNextTabCode = 299;
constexpr const char* kThemeKeys[kLeaderboardTypeCount] = {"$Leaderboards_ThemeKills", "$Leaderboards_ThemeWins",
                                                           "$Leaderboards_ThemeRevives", "$Leaderboards_ThemeSalvage"};
constexpr const char* kTitleKeys[kLeaderboardTypeCount] = {"$Leaderboards_TitleKills", "$Leaderboards_TitleWins",
                                                           "$Leaderboards_TitleRevives", "$Leaderboards_TitleSalvage"};
// The board types switchToLeaderboardType names.
constexpr int32_t kSwitchGlobal = 0;
constexpr int32_t kSwitchFriends = 1;
constexpr int32_t kSwitchAround = 2;

// The remainder of a negative number is negative in C++, so the count is added before a second
// remainder. With four boards, -1 becomes (-1 + 4) % 4 = 3 and 4 becomes 0, which makes stepping
// past either end go round.
int32_t WrapBoard(int32_t type) { return ((type % kLeaderboardTypeCount) + kLeaderboardTypeCount) % kLeaderboardTypeCount; }

bool IsOneOf(int32_t code, const int32_t (&codes)[2]) { return code == codes[0] || code == codes[1]; }

}  // namespace

UiMenuStateLeaderboards::UiMenuStateLeaderboards(int32_t id, int32_t movieNumber, const char* panelClip)
    : UiMenuStateTabbedMenu(id, movieNumber, panelClip),
      failureDismissed_(this, &UiMenuStateLeaderboards::OnFailureDismissed) {}

// A return from the player profile keeps the board, view, page and row the player left. An entry
// from elsewhere starts at the first page of the first unranked board.
bool UiMenuStateLeaderboards::OnEnter(int32_t from, int32_t to) {
  if (!UiMenuStateTabbedMenu::OnEnter(from, to)) return false;
  const bool backFromProfile = from == kMenuStatePlayerProfile;
  if (!backFromProfile) {
    boardType = 0;
    ranked = false;
    showFriends = false;
    aroundUser = false;
    page = 0;
    totalEntries = 0;
    selectedRow = -1;
    PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile();
    // Without a profile the id is 0, and the searches for the local user compare entries with that
    // value.
    localUserId = profile != nullptr ? profile->GetStoreUserId() : 0;
  }
  // RequestBoard below resets selectedRow, so the row is saved here and put back after the call.
  const int32_t keptRow = selectedRow;
  CallPanel("SetShowFriends", {flashkit::Value(showFriends)});
  CallPanel("SetShowMyScore", {flashkit::Value(aroundUser)});
  CallPanel("ClearTable");
  CallPanel("SetPageNb");
  CallPanel("SetLoading", {flashkit::Value(true)});
  CallPanel("SetColumnNames");
  SetBoardTheme();
  const flashkit::Value rows = CallPanel("GetNbRowsPerPage");
  // An answer that is no number, or is below 1, falls back to the default. The value must stay at
  // least 1 because the page arithmetic divides by it.
  rowsPerPage = rows.IsNumber() && rows.GetNumber() >= 1.0 ? static_cast<int32_t>(rows.GetNumber()) : kDefaultRowsPerPage;
  RequestBoard(false);
  if (backFromProfile) selectedRow = keptRow;  // shown again once the rows arrive
  currentTab = ranked ? kRankedTab : kUnrankedTab;
  SetupTabLayout(0);
  inputReady = true;
  return true;
}

// Sends the names of the boards on either side along with the current one. For board 0 of four,
// the previous name is that of board 3 and the next that of board 1.
void UiMenuStateLeaderboards::SetBoardTheme() {
  CallPanel("SetThemeName", {PanelText(LocalText(*this, kThemeKeys[WrapBoard(boardType - 1)])),
                             PanelText(LocalText(*this, kThemeKeys[WrapBoard(boardType + 1)])), PanelNumber(boardType),
                             PanelNumber(kLeaderboardTypeCount)});
  CallPanel("UpdateLeaderboardType", {PanelText(LocalText(*this, kTitleKeys[WrapBoard(boardType)]))});
  CallPanel("SetIsRanked", {flashkit::Value(ranked)});
}

// Chooses the kind of read and its range. The friends view takes precedence over the around view,
// so around has no effect while friends are shown.
void UiMenuStateLeaderboards::RequestBoard(bool around) {
  CallPanel("SetLoading", {flashkit::Value(true)});
  const int32_t view = LeaderboardView(boardType, ranked);
  int32_t kind = UiOnlineServices::kReadGlobal;
  // Ranks start at 1 while pages start at 0: page 2 with 10 rows a page asks for 10 entries from
  // rank 21.
  uint32_t first = static_cast<uint32_t>(page * rowsPerPage + 1);
  uint32_t count = static_cast<uint32_t>(rowsPerPage);
  if (showFriends) {
    kind = UiOnlineServices::kReadFriends;
    first = 1;
    // The friends are fetched in one read and cut into pages by ShowFriendsPage, so turning their
    // pages needs no further read.
    count = kFriendsReadCount;
  } else if (around) {
    kind = UiOnlineServices::kReadAroundUser;
    first = 1;
    // Twice a page is asked for because LocateUser drops the entries ranked before the user's
    // page, and the rest still has to fill the table.
    count = static_cast<uint32_t>(2 * rowsPerPage);
  }
  selectedRow = -1;
  // A refused request leaves busy false and shows the failure at once; an accepted one keeps most
  // keys blocked until OnLeaderboardRead.
  busy = GetUiOnlineServices().RequestLeaderboardRead(view, kind, first, count, this);
  if (!busy) ShowFailure();
}

void UiMenuStateLeaderboards::ShowFailure() {
  // Input is turned off only if the prompt really appeared, since it is the prompt's dismissal
  // that turns it on again.
  if (!ShowMenuPrompt(LocalText(*this, "Leaderboards_FailedError"), failureDismissed_)) return;
  inputReady = false;
}

void UiMenuStateLeaderboards::OnFailureDismissed(int /*answer*/, int /*user*/) {
  inputReady = true;
  if (Manager() != nullptr) Manager()->PopState(true, 0.0f);
}

// Takes the result of a read. The entries are copied into a vector of its own, which is then
// sorted and moved into friends or displayed.
void UiMenuStateLeaderboards::OnLeaderboardRead(bool succeeded, const LeaderboardEntry* entries, uint32_t count,
                                                uint32_t total) {
  busy = false;
  // Without a movie there is no panel to fill, so the result is dropped, but busy has already been
  // cleared.
  if (ActiveMovie() == nullptr) return;
  std::vector<LeaderboardEntry> received(entries, entries + count);
  // The order matters later: ShowPage works out the page number from the rank of the first entry.
  SortLeaderboardEntries(received);
  CallPanel("ClearTable");
  CallPanel("SetUserRow", {PanelNumber(kNoUserRow)});
  if (!succeeded) {
    ShowFailure();
    return;
  }
  // For friends this total is replaced in ShowFriendsPage by the number of friends received.
  totalEntries = static_cast<int32_t>(total);
  const int32_t keptRow = selectedRow;
  if (showFriends) {
    friends = std::move(received);
    ShowFriendsPage(0);
    return;
  }
  displayed = std::move(received);
  if (aroundUser) {
    LocateUser();
  } else if (keptRow >= 0) {
    selectedRow = keptRow;
  }
  ShowPage();
}

// Moves the view to the page that holds the local user. With rank 37 and 10 rows, page becomes 36
// / 10 = 3 and firstRank 31; entries ranked below 31 are dropped, and if 31 to 36 are present the
// user ends up in row 6.
void UiMenuStateLeaderboards::LocateUser() {
  const auto user = std::find_if(displayed.begin(), displayed.end(),
                                 [this](const LeaderboardEntry& entry) { return entry.userId == localUserId; });
  // A user who is not among the entries leaves the page, the entries and the selected row as they
  // are.
  if (user == displayed.end()) return;
  page = (user->rank - 1) / rowsPerPage;
  const int32_t firstRank = page * rowsPerPage + 1;
  displayed.erase(std::remove_if(displayed.begin(), displayed.end(),
                                 [firstRank](const LeaderboardEntry& entry) { return entry.rank < firstRank; }),
                  displayed.end());
  // The index is searched for again because the erase above has moved the entries and invalidated
  // the iterator.
  for (size_t i = 0; i < displayed.size(); ++i)
    if (displayed[i].userId == localUserId) selectedRow = static_cast<int32_t>(i);
}

// Cuts one page out of the friends list. With 23 friends and 10 rows, page 2 starts at index 20
// and holds 3 entries; a page past the end comes out empty.
void UiMenuStateLeaderboards::ShowFriendsPage(int32_t friendsPage) {
  page = friendsPage;
  const size_t first = static_cast<size_t>(friendsPage * rowsPerPage);
  displayed.clear();
  for (size_t i = first; i < friends.size() && i < first + static_cast<size_t>(rowsPerPage); ++i)
    displayed.push_back(friends[i]);
  // This is a position counted from 0 in the friends list, not a rank from the board. ShowPage
  // uses it for the page number, as friends' own ranks can lie far apart.
  friendsFirstRank = static_cast<int32_t>(first);
  totalEntries = static_cast<int32_t>(friends.size());
  ShowPage();
}

// Rounds up: 23 entries at 10 a page give (23 + 9) / 10 = 3 pages, and no entries give 0.
int32_t UiMenuStateLeaderboards::PageCount() const { return (totalEntries + rowsPerPage - 1) / rowsPerPage; }

void UiMenuStateLeaderboards::ShowPage() {
  // The value is counted from 0 in both cases. A first rank of 21 becomes 20, and with 10 rows
  // that shows as page 20 / 10 + 1 = 3.
  const int32_t firstRank = showFriends ? friendsFirstRank : (displayed.empty() ? 0 : displayed.front().rank - 1);
  CallPanel("SetPageNb", {PanelNumber(firstRank / rowsPerPage + 1), PanelNumber(PageCount())});
  CallPanel("SetLoading", {flashkit::Value(false)});
  // An around read can leave more entries than fit, so the surplus stays in displayed without
  // being shown. Row checks therefore compare with shownRows, not with the size of displayed.
  shownRows = std::min(rowsPerPage, static_cast<int32_t>(displayed.size()));
  if (displayed.empty()) {
    CallPanel("SetColumnNames");
    CallPanel("SetRowMessage", {PanelNumber(kMessageRow), PanelText("$Leaderboards_IsEmpty")});
    selectedRow = -1;
    return;
  }
  std::vector<flashkit::Value> labels;
  // The column labels follow the mask of the first entry and serve for the whole table.
  for (const char* label : LeaderboardColumnLabels(displayed.front().columnMask)) labels.push_back(PanelText(label));
  Invoke("SetColumnNames", nullptr, labels.data(), static_cast<uint32_t>(labels.size()));
  PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile();
  for (int32_t i = 0; i < shownRows; ++i) {
    const LeaderboardEntry& entry = displayed[static_cast<size_t>(i)];
    const bool local = entry.userId == localUserId;
    // The local user's level comes from the profile when there is one, not from the board entry.
    const int64_t level = local && profile != nullptr ? profile->GetMpLevel() : entry.level;
    const std::vector<LeaderboardCell> cells = LeaderboardColumnCells(entry);
    std::vector<flashkit::Value> row = {PanelNumber(i), PanelNumber(entry.rank), flashkit::Value(static_cast<double>(level)),
                                        PanelText(entry.name)};
    for (const LeaderboardCell& cell : cells) row.push_back(cell.ToValue());
    Invoke("SetRowData", nullptr, row.data(), static_cast<uint32_t>(row.size()));
    if (local) CallPanel("SetUserRow", {PanelNumber(i)});
  }
  // A row kept from a fuller page may not exist here: row 9 on a last page of 3 rows becomes row
  // 2.
  if (selectedRow >= shownRows) selectedRow = shownRows - 1;
}

// Rows follow the tabs in the focus order, which is why the position starts one past
// lastTabPosition. A row outside the table is ignored, so asking for row 0 of an empty table does
// nothing.
void UiMenuStateLeaderboards::FocusRow(int32_t row) {
  if (row < 0 || row >= shownRows) return;
  selectedRow = row;
  focusPosition = lastTabPosition + 1 + row;
}

void UiMenuStateLeaderboards::StepBoard(int32_t direction) {
  boardType = WrapBoard(boardType + direction);
  page = 0;
  RequestBoard(aroundUser);
  SetBoardTheme();
  PlayMenuSound(kMenuSoundMove);
}

void UiMenuStateLeaderboards::ToggleFriends() {
  showFriends = !showFriends;
  CallPanel("SetShowFriends", {flashkit::Value(showFriends)});
  page = 0;
  // The around flag outlives the friends view, so switching friends off returns to the part around
  // the user if that was on before.
  RequestBoard(aroundUser);
  PlayMenuSound(kMenuSoundOption);
}

void UiMenuStateLeaderboards::ToggleAround() {
  aroundUser = !aroundUser;
  CallPanel("SetShowMyScore", {flashkit::Value(aroundUser)});
  page = 0;
  // While friends are shown the flag is stored and displayed, but the list just goes back to its
  // first page without a new read.
  if (showFriends)
    ShowFriendsPage(0);
  else
    RequestBoard(aroundUser);
  PlayMenuSound(kMenuSoundOption);
}

void UiMenuStateLeaderboards::PreviousPage() {
  if (page <= 0) return;
  --page;
  if (showFriends) {
    ShowFriendsPage(page);
    selectedRow = 0;
    return;
  }
  // Turning pages reads from the page number, even in the around view, so false is passed whatever
  // aroundUser holds.
  RequestBoard(false);
  selectedRow = 0;  // kept through the read
}

void UiMenuStateLeaderboards::NextPage() {
  // Pages count from 0, so with 3 pages the last is 2. With no pages or one, nothing happens.
  if (page + 1 >= PageCount()) return;
  ++page;
  if (showFriends) {
    ShowFriendsPage(page);
    selectedRow = 0;
    return;
  }
  RequestBoard(false);
  selectedRow = 0;
}

void UiMenuStateLeaderboards::OpenPlayerProfile(const LeaderboardEntry& entry) {
  if (Manager() == nullptr) return;
  // The player is handed to the profile screen before it is pushed, so that it already knows whom
  // to show when it opens.
  if (auto* profile = dynamic_cast<UiMenuStatePlayerProfile*>(Manager()->GetState(kMenuStatePlayerProfile)))
    profile->SetPlayer(entry.userId, entry.name);
  Manager()->PushState(kMenuStatePlayerProfile, 0.0f);
  PlayMenuSound(kMenuSoundSelect);
}

void UiMenuStateLeaderboards::OnAccept(int32_t /*value*/) {
  if (FocusOnLegend()) {
    switch (focusPosition - firstLegendPosition) {
      case kFriendsLegend: ToggleFriends(); return;
      case kAroundLegend: ToggleAround(); return;
      case kPreviousLegend: PreviousPage(); return;
      case kNextLegend: NextPage(); return;
      case kBackLegend: OnButtonDown(kMenuCodeBack, 0); return;
      default: return;
    }
  }
  // This check also covers mouse clicks, whose row index is stored in OnMouseEvent without a
  // check.
  if (selectedRow >= 0 && selectedRow < shownRows) OpenPlayerProfile(displayed[static_cast<size_t>(selectedRow)]);
}

void UiMenuStateLeaderboards::OnButtonDown(int32_t code, int32_t value) {
  // The row focus is dropped before the tab keys are handled. During a read it is left alone.
  if ((code == kPreviousTabCode || code == kNextTabCode) && !busy) ClearRowFocus();
  if (HandleTabButtons(code)) return;
  // While a read is running, Back still works, so the player can leave without waiting for the
  // answer.
  if (busy && code != kMenuCodeBack) return;
  switch (code) {
    case kMenuCodeBack:
      if (Manager() != nullptr) Manager()->PopState(true, 0.0f);
      return;
    case kMenuCodeSelect:
      LockInput(kBoardKeyLockSeconds);
      OnAccept(value);
      return;
    case kAroundMeCode: ToggleAround(); return;
    case kFriendsCode: ToggleFriends(); return;
    case kMpCodePreviousPage: StepBoard(-1); return;
    case kMpCodeNextPage: StepBoard(1); return;
    case kMenuCodeUp:
      LockInput(kBoardKeyLockSeconds);
      // Up leads from the buttons to the last row, then row by row to the first, and from there to
      // the tabs.
      if (FocusOnLegend()) {
        if (shownRows > 0) FocusRow(shownRows - 1);
        CallPanel("SetLegendSelection", {PanelNumber(kNoBoardLegend)});
      } else if (selectedRow > 0) {
        FocusRow(selectedRow - 1);
      } else if (selectedRow == 0) {
        ClearRowFocus();
        focusPosition = currentTab;  // the tab bar, on its current tab
      }
      return;
    case kMenuCodeDown:
      LockInput(kBoardKeyLockSeconds);
      // Down takes the opposite way. The buttons are reached only from a selected last row and not
      // with a gamepad, in line with Update, which would move the focus back.
      if (FocusOnTab())
        FocusRow(0);
      else if (selectedRow + 1 < shownRows)
        FocusRow(selectedRow + 1);
      else if (selectedRow >= 0 && !GetUiExtrasServices().IsGamepadMode())
        SelectLegend(0);  // the row of buttons below the table
      return;
    case kMenuCodeLeft:
      if (selectedRow >= 0) PreviousPage();
      return;
    case kMenuCodeRight:
      if (selectedRow >= 0) NextPage();
      return;
    default:
      // These codes turn the page without a focused row, unlike left and right above.
      if (IsOneOf(code, kPreviousPageCodes)) PreviousPage();
      if (IsOneOf(code, kNextPageCodes)) NextPage();
      return;
  }
}

void UiMenuStateLeaderboards::OnTabChanged(int32_t tab) {
  const bool nowRanked = tab == kRankedTab;
  // Choosing the tab already shown causes neither a sound nor a read.
  if (nowRanked == ranked) return;
  ranked = nowRanked;
  PlayMenuSound(kMenuSoundOption);
  page = 0;
  CallPanel("SetIsRanked", {flashkit::Value(ranked)});
  RequestBoard(aroundUser);
}

void UiMenuStateLeaderboards::OnMouseEvent(int32_t kind, int32_t index, const char* target) {
  if (IsPanelTarget(target, "Rows")) {
    selectedRow = index;
    OnAccept(0);
  } else if (IsPanelTarget(target, "SubNavigationBarPrevious")) {
    StepBoard(-1);
  } else if (IsPanelTarget(target, "SubNavigationBarNext")) {
    StepBoard(1);
  } else if (IsPanelTarget(target, "SubNavigationBar")) {
    // Wrapping keeps the index sent by the panel within the range of the name tables.
    boardType = WrapBoard(index);
    CallPanel("SetHighlighedPage", {PanelNumber(boardType)});
    page = 0;
    RequestBoard(aroundUser);
    SetBoardTheme();
  } else if (IsButtonGrid(target)) {
    SelectLegend(index);
    OnAccept(0);
  } else {
    UiMenuStateTabbedMenu::OnMouseEvent(kind, index, target);
  }
}

void UiMenuStateLeaderboards::OnPanelCall(const char* name, const flashkit::Value* args, uint32_t count) {
  if (!IsPanelTarget(name, "switchToLeaderboardType") || count < 1 || !args[0].IsNumber()) return;
  const int32_t kind = static_cast<int32_t>(args[0].GetNumber());
  // Here the two views exclude each other, while the toggle keys flip one flag and leave the
  // other.
  showFriends = kind == kSwitchFriends;
  aroundUser = kind == kSwitchAround;
  if (kind != kSwitchGlobal && kind != kSwitchFriends && kind != kSwitchAround) return;
  CallPanel("SetShowFriends", {flashkit::Value(showFriends)});
  CallPanel("SetShowMyScore", {flashkit::Value(aroundUser)});
  page = 0;
  RequestBoard(aroundUser);
  PlayMenuSound(kMenuSoundOption);
}

void UiMenuStateLeaderboards::Update(float /*seconds*/) {
  // The gamepad does not reach the row of buttons: its focus goes back to the table.
  if (FocusOnLegend() && GetUiExtrasServices().IsGamepadMode() && shownRows > 0) {
    FocusRow(0);
    CallPanel("SetLegendSelection", {PanelNumber(kNoBoardLegend)});
  }
  SendCountDown();
}

// Cancels pending reads for this listener and drops the rows, which OnEnter reads again. The
// board, view, page and selected row stay in their fields for the return from a profile.
bool UiMenuStateLeaderboards::OnExit(int32_t from, int32_t to) {
  GetUiOnlineServices().CancelLeaderboardReads(this);
  busy = false;
  displayed.clear();
  friends.clear();
  return UiMenuStateTabbedMenu::OnExit(from, to);
}

}  // namespace zyn
