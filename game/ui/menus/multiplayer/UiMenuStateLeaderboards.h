#pragma once
// One page of a multiplayer leaderboard: the whole board a page at a time, the part around the
// local user, or the user's store friends, for the kills, wins, revives and salvage boards,
// ranked (tab 0) or unranked (tab 1). Boards are read through the online layer; a refused or
// failed read shows "Leaderboards_FailedError", whose dismissal goes back. A row opens that
// player's profile.
//
//   296 / 297  board type     300  around me     301  friends     281 / 285  pages

#include <cstdint>
#include <vector>

#include "engine/core/callbacks/Callback.h"
#include "game/ui/menus/UiMenuStateTabbedMenu.h"
#include "game/ui/menus/UiOnlineServices.h"

namespace zyn {

class UiMenuStateLeaderboards final : public UiMenuStateTabbedMenu, public LeaderboardReadListener {
 public:
  static constexpr int32_t kDefaultRowsPerPage = 10;
  static constexpr int32_t kFriendsReadCount = 101;
  /// The buttons below the table.
  enum Legend : int32_t { kFriendsLegend, kAroundLegend, kPreviousLegend, kNextLegend, kBackLegend, kLegendCount };

  UiMenuStateLeaderboards(int32_t id, int32_t movieNumber, const char* panelClip);

  bool OnEnter(int32_t from, int32_t to) override;
  bool OnExit(int32_t from, int32_t to) override;
  void Update(float seconds) override;
  void OnAccept(int32_t value) override;
  void OnButtonDown(int32_t code, int32_t value) override;
  void OnMouseEvent(int32_t kind, int32_t index, const char* target) override;
  void OnPanelCall(const char* name, const flashkit::Value* args, uint32_t count) override;
  void OnLeaderboardRead(bool succeeded, const LeaderboardEntry* entries, uint32_t count, uint32_t total) override;

  int32_t GetTabCount() override { return 2; }
  int32_t GetRowCount() override { return rowsPerPage; }
  int32_t GetLegendCount() override { return kLegendCount; }
  void OnTabChanged(int32_t tab) override;
  void FocusFirstEnabledRow() override { selectedRow = shownRows > 0 ? 0 : -1; }
  void FocusLastEnabledRow() override { selectedRow = shownRows - 1; }
  void ClearRowFocus() override { selectedRow = -1; }
  bool IsLegendEnabled(int32_t legend) override { return legend >= 0 && legend < kLegendCount; }

  /// Reads the board of the type and tab in the current view.
  void RequestBoard(bool around);
  void SetBoardTheme();
  /// Shows the displayed entries as the current page.
  void ShowPage();
  int32_t PageCount() const;

  int32_t boardType = 0;
  bool ranked = false;
  bool showFriends = false;
  bool aroundUser = false;
  int32_t page = 0;
  int32_t rowsPerPage = kDefaultRowsPerPage;
  int32_t totalEntries = 0;
  int32_t shownRows = 0;
  int32_t selectedRow = -1;
  uint64_t localUserId = 0;
  std::vector<LeaderboardEntry> displayed;
  std::vector<LeaderboardEntry> friends;
  int32_t friendsFirstRank = 0;
  bool busy = false;

 private:
  void OnFailureDismissed(int answer, int user);
  void ShowFailure();
  void ShowFriendsPage(int32_t friendsPage);
  void LocateUser();
  /// Moves the focus onto a shown row.
  void FocusRow(int32_t row);
  void StepBoard(int32_t direction);
  void ToggleFriends();
  void ToggleAround();
  void PreviousPage();
  void NextPage();
  void OpenPlayerProfile(const LeaderboardEntry& entry);

  Callback2P<UiMenuStateLeaderboards, void, int, int> failureDismissed_;
};

}  // namespace zyn
