// The panel setters every screen shares: team names, the player's level, infocasts,
// breadcrumbs, selections, tables, loadout indexes and loadout lists.
#include <algorithm>
#include <vector>

#include "game/player/profile/PlayerProfileManager.h"
#include "game/ui/UiMatchServices.h"
#include "game/ui/menus/MenuLookups.h"
#include "game/ui/menus/PanelValues.h"
#include "game/ui/menus/UiLoadoutLists.h"
#include "game/ui/menus/UiMenuStateBase.h"

namespace zyn {
namespace {

// The two teams of the multiplayer modes.
constexpr int32_t kSurvivorTeam = 4;
constexpr int32_t kScavengerTeam = 5;

enum SelectionPanel : int32_t { kMapSelection = 1, kLobbySelection = 2, kProfileSelection = 3 };

// Sends the table of a side's loadouts: the row count and the values per row, then the rows.
// The panel is called while the rows live: its texts point into them.
void SendLoadoutTable(UiMenuStateBase& screen, const char* function, int32_t team, const LoadoutBlock& block) {
  UiLoadoutLists::Row rows[kLoadoutsPerSide];
  const uint32_t count = std::min(GetUiLoadoutLists().ListLoadouts(team, block, rows, kLoadoutsPerSide),
                                  kLoadoutsPerSide);
  std::vector<flashkit::Value> args;
  args.reserve(2 + count * UiLoadoutLists::kValuesPerRow);
  args.push_back(PanelNumber(static_cast<int32_t>(count)));
  args.push_back(PanelNumber(static_cast<int32_t>(UiLoadoutLists::kValuesPerRow)));
  for (uint32_t i = 0; i < count; ++i) {
    UiLoadoutLists::Row& row = rows[i];
    row.name[UiLoadoutLists::kNameBytes - 1] = '\0';  // a list's name is never read past its room
    args.emplace_back(row.name);
    args.emplace_back(row.selected);
    args.emplace_back(row.locked);
    for (const int32_t id : row.displayIds) args.push_back(PanelNumber(id));
  }
  screen.Invoke(function, nullptr, args.data(), static_cast<uint32_t>(args.size()));
}


}  // namespace

void UiMenuStateBase::SendTeamNames() {
  for (const int32_t team : {kSurvivorTeam, kScavengerTeam})
    CallPanel("SetTeamName", {PanelNumber(team), flashkit::Value(GetTeamName(team))});
}

void UiMenuStateBase::SendPlayerInfo() {
  PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile();
  const int32_t level = profile != nullptr ? static_cast<int32_t>(profile->GetMpLevel()) : 0;
  const int32_t prestige = profile != nullptr ? profile->GetMpPrestige() : 0;
  const int32_t salvage = profile != nullptr ? profile->GetMpSalvage() : 0;
  CallPanel("SetPlayerInfo", {PanelNumber(level), PanelNumber(prestige), PanelNumber(salvage)});
}

void UiMenuStateBase::StartInfocast(const char* text) {
  if (text == nullptr || text[0] == '\0') return;
  CallPanel("StartInfocast", {flashkit::Value(text)});
}

void UiMenuStateBase::DisplayBreadcrumb(bool on) { CallPanel("DisplayBreadcrumb", {flashkit::Value(on)}); }

void UiMenuStateBase::ClearSelectionPanel(int32_t kind) {
  switch (kind) {
    case kMapSelection: CallPanel("ShowMapSelection", {flashkit::Value(false)}); return;
    case kLobbySelection: CallPanel("ClearLobbyMenuSelection"); return;
    case kProfileSelection: CallPanel("ClearProfileSelection"); return;
    default: return;
  }
}

void UiMenuStateBase::SendSelection(int32_t number) { CallPanel("SetSelection", {PanelNumber(number)}); }

void UiMenuStateBase::ResetTablePanel() {
  CallPanel("ClearTable");
  CallPanel("SetPageNb");
  CallPanel("SetLoading", {flashkit::Value(true)});
  CallPanel("SetColumnNames");
  tableRequested = true;
}

void UiMenuStateBase::SetLoadoutIndex(int32_t index) {
  loadoutIndex = index;
  CallPanel("SetLoadoutIndex", {PanelNumber(index)});
}

void UiMenuStateBase::SendLoadoutContent() {
  PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile();
  const LoadoutBlock* block = profile != nullptr ? profile->GetLoadoutData() : nullptr;
  if (block == nullptr) return;
  SendLoadoutTable(*this, "SetLoadoutContent", GetUiMatchServices().LocalTeam(), *block);
}

void UiMenuStateBase::SendSideLoadouts(const LoadoutBlock& block) {
  SendLoadoutTable(*this, "SetSurvivorLoadoutContent", kSurvivorTeam, block);
  SendLoadoutTable(*this, "SetScavengerLoadoutContent", kScavengerTeam, block);
}

void UiMenuStateBase::ForceContentRefresh() { CallPanel("ForceContentRefresh", {PanelNumber(loadoutIndex)}); }

}  // namespace zyn
