// The panel setters every screen shares: team names, the player's level, infocasts,
// breadcrumbs, selections, tables, loadout indexes and loadout lists.
#include <algorithm>

#include "game/player/profile/PlayerProfileManager.h"
#include "game/ui/UiMatchServices.h"
#include "game/ui/menus/LoadoutRowsPanel.h"
#include "game/ui/menus/MenuLookups.h"
#include "game/ui/menus/PanelValues.h"
#include "game/ui/menus/UiLoadoutLists.h"
#include "game/ui/menus/UiMenuStateBase.h"

namespace zyn {
namespace {

// The two teams of the multiplayer modes.
constexpr int32_t kSurvivorTeam = 4;
constexpr int32_t kScavengerTeam = 5;

// Values of the `kind` that ClearSelectionPanel takes; callers pass plain integers, so renumbering
// an entry changes which panel their call clears.
enum SelectionPanel : int32_t { kMapSelection = 1, kLobbySelection = 2, kProfileSelection = 3 };

// Sends the table of a side's loadouts.
void SendLoadoutTable(UiMenuStateBase& screen, const char* function, int32_t team, const LoadoutBlock& block) {
  UiLoadoutLists::Row rows[kLoadoutsPerSide];
  // The returned count is capped at the size of `rows`, so SendLoadoutRows never reads past the
  // array even if the list reports more loadouts than were asked for.
  const uint32_t count = std::min(GetUiLoadoutLists().ListLoadouts(team, block, rows, kLoadoutsPerSide),
                                  kLoadoutsPerSide);
  SendLoadoutRows(screen, function, rows, count);
}

}  // namespace

void UiMenuStateBase::SendTeamNames() {
  for (const int32_t team : {kSurvivorTeam, kScavengerTeam})
    CallPanel("SetTeamName", {PanelNumber(team), flashkit::Value(GetTeamName(team))});
}

// Sends level, prestige and salvage in one call. Without a current profile the call still goes out
// with three zeros, so the panel does not keep the numbers of an earlier one.
void UiMenuStateBase::SendPlayerInfo() {
  PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile();
  const int32_t level = profile != nullptr ? static_cast<int32_t>(profile->GetMpLevel()) : 0;
  const int32_t prestige = profile != nullptr ? profile->GetMpPrestige() : 0;
  const int32_t salvage = profile != nullptr ? profile->GetMpSalvage() : 0;
  CallPanel("SetPlayerInfo", {PanelNumber(level), PanelNumber(prestige), PanelNumber(salvage)});
}

void UiMenuStateBase::StartInfocast(const char* text) {
  // Null is tested before the first character is read; null and empty text both send nothing to
  // the panel.
  if (text == nullptr || text[0] == '\0') return;
  CallPanel("StartInfocast", {flashkit::Value(text)});
}

void UiMenuStateBase::DisplayBreadcrumb(bool on) { CallPanel("DisplayBreadcrumb", {flashkit::Value(on)}); }

// The map selection is hidden by passing false to its show call, while the other two have clear
// calls of their own. A kind outside 1 to 3 sends nothing.
void UiMenuStateBase::ClearSelectionPanel(int32_t kind) {
  switch (kind) {
    case kMapSelection: CallPanel("ShowMapSelection", {flashkit::Value(false)}); return;
    case kLobbySelection: CallPanel("ClearLobbyMenuSelection"); return;
    case kProfileSelection: CallPanel("ClearProfileSelection"); return;
    default: return;
  }
}

void UiMenuStateBase::SendSelection(int32_t number) { CallPanel("SetSelection", {PanelNumber(number)}); }

// Empties the table, then calls the page number and column names without arguments and turns the
// loading mark on. The flag set at the end records that a table has been asked for.
void UiMenuStateBase::ResetTablePanel() {
  CallPanel("ClearTable");
  CallPanel("SetPageNb");
  CallPanel("SetLoading", {flashkit::Value(true)});
  CallPanel("SetColumnNames");
  tableRequested = true;
}

void UiMenuStateBase::SetLoadoutIndex(int32_t index) {
  // Kept as well as sent, because ForceContentRefresh later passes the stored index back to the
  // panel: after SetLoadoutIndex(2), a refresh names 2.
  loadoutIndex = index;
  CallPanel("SetLoadoutIndex", {PanelNumber(index)});
}

// Shows only the local team's loadouts, read from the current profile. With no profile or no
// loadout block it returns before any call, leaving the panel's rows as they are.
void UiMenuStateBase::SendLoadoutContent() {
  PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile();
  const LoadoutBlock* block = profile != nullptr ? profile->GetLoadoutData() : nullptr;
  if (block == nullptr) return;
  SendLoadoutTable(*this, "SetLoadoutContent", GetUiMatchServices().LocalTeam(), *block);
}

// Unlike SendLoadoutContent, this sends both teams' tables whatever side the player is on, and
// takes them from the caller's block instead of looking up the profile.
void UiMenuStateBase::SendSideLoadouts(const LoadoutBlock& block) {
  SendLoadoutTable(*this, "SetSurvivorLoadoutContent", kSurvivorTeam, block);
  SendLoadoutTable(*this, "SetScavengerLoadoutContent", kScavengerTeam, block);
}

void UiMenuStateBase::ForceContentRefresh() { CallPanel("ForceContentRefresh", {PanelNumber(loadoutIndex)}); }

}  // namespace zyn
