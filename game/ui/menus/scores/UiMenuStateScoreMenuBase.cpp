/*
 * Fills tables_ with the session's participants from the match services and sends it to the panel
 * as flat lists of values, which the panel reads by position. A full pass runs build, sort, name
 * and send in that order, because each step works on what the one before left in tables_. Later
 * session events patch the row they concern and then send the order of the rows again, so tables_
 * and the panel stay in step. For the selected player the panel is asked each time, and its answer
 * is looked up in tables_ by slot.
 */
#include "game/ui/menus/scores/UiMenuStateScoreMenuBase.h"

#include <cstring>
#include <iterator>

#include "game/ui/menus/PanelValues.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"
#include "game/ui/menus/multiplayer/MultiplayerPanelHelpers.h"
#include "game/ui/menus/multiplayer/UiPlayerProfiles.h"

namespace zyn {
namespace score_menu {

constexpr const char* kPlayerRow = "playerrow";
constexpr const char* kOwnTeamKey = "Multiplayer_YourTeam";
constexpr const char* kOtherTeamKey = "Multiplayer_OpponentTeam";
constexpr const char* kTeamTypeNames[] = {"Team A",   "Team B",        "Humans",        "Survivors",
                                          "Invaders", "Scavengers",    "Onis",          "Animals",
                                          "Birds",    "Small Animals", "Large Animals", "Aggressive Animals"};
constexpr const char* kNoTeamTypeName = "None ???";

}  // namespace score_menu

UiMenuStateScoreMenuBase::UiMenuStateScoreMenuBase(int32_t id, int32_t movieNumber, const char* panelClip)
    : UiMenuStateGeneric(id, movieNumber, panelClip) {
  // From here on OnSessionEvent is the receiver of the three kinds of event in kScoreEvents.
  SubscribeSessionEvents(kScoreEvents);
}

bool UiMenuStateScoreMenuBase::IncludePlayer(const ScoreParticipant& participant) {
  return ScoreTables::IncludeShownPlayer(participant);
}

bool UiMenuStateScoreMenuBase::GetTeamName(uint32_t bufferSize, char* buffer, int32_t teamType) {
  using namespace score_menu;
  const bool known = teamType >= 1 && teamType <= static_cast<int32_t>(std::size(kTeamTypeNames));
  const char* name = known ? kTeamTypeNames[teamType - 1] : kNoTeamTypeName;
  const size_t length = std::strlen(name);
  // The terminator needs a place too, so a length equal to the buffer size is refused: "Team A"
  // has 6 characters and needs a buffer of 7. Nothing is ever cut short.
  if (buffer == nullptr || length >= bufferSize) return false;
  std::memcpy(buffer, name, length + 1);
  return true;
}

int32_t UiMenuStateScoreMenuBase::Mode() const { return GetUiMatchServices().GameMode(); }

void UiMenuStateScoreMenuBase::BuildScoreTables() {
  tables_.Build(
      GetUiMatchServices(), GetUiPlayerProfiles(),
      [this](const ScoreParticipant& participant) { return IncludePlayer(participant); }, Mode());
}

void UiMenuStateScoreMenuBase::SortAndNameTeams() {
  tables_.Sort(Mode());
  tables_.NameTeams(LocalText(*this, score_menu::kOwnTeamKey), LocalText(*this, score_menu::kOtherTeamKey));
}

void UiMenuStateScoreMenuBase::CallPanelValues(const char* function, const std::vector<flashkit::Value>& values) {
  Invoke(function, nullptr, values.data(), static_cast<uint32_t>(values.size()));
}

void UiMenuStateScoreMenuBase::SendTables() {
  std::vector<flashkit::Value> values;
  tables_.AppendTeamInfo(Mode(), GetUiMatchServices().RoundsPlayed(), &values);
  CallPanelValues("SetTeamInfo", values);
  // The same vector carries the next call, and without this the team values would stand in front
  // of the player table.
  values.clear();
  tables_.AppendPlayerTable(Mode(), &values);
  CallPanelValues("SetTeamPlayerInfo", values);
  SendGameObjectives();
}

void UiMenuStateScoreMenuBase::SendGameObjectives() {
  // Two leading numbers let the panel split the flat list: the count of teams and the values per
  // team. Two teams give 2 + 2 * 6 = 14 values.
  std::vector<flashkit::Value> values{PanelNumber(static_cast<int32_t>(tables_.Teams().size())),
                                      PanelNumber(kObjectiveValues)};
  for (const TeamResult& team : tables_.Teams()) {
    const MatchTeamRecord& record = team.record;
    // Must stay at kObjectiveValues entries per team, since the panel has been told that number.
    values.insert(values.end(),
                  {PanelNumber(record.teamIndex), PanelNumber(record.teamId), PanelText(record.objectiveText),
                   PanelText(record.objectiveIcon), PanelNumber(record.teamScore), PanelNumber(record.teamTarget)});
  }
  CallPanelValues("SetGameObjectives", values);
}

void UiMenuStateScoreMenuBase::RunTableSteps() {
  BuildScoreTables();
  SortAndNameTeams();
  SendTables();
}

void UiMenuStateScoreMenuBase::SendPositions() {
  std::vector<flashkit::Value> values;
  tables_.AppendPositions(&values);
  CallPanelValues("SetUpdatedTeamPlayerPositions", values);
}

void UiMenuStateScoreMenuBase::SelectPanelRow() {
  // Rows have just been added or removed when this runs, so the count is refreshed before an index
  // is selected.
  navItemCount = GetNumNavItems();
  const flashkit::Value row = CallPanel("GetSelectedRowIndex");
  // Any answer but a number leaves the earlier selection as it was.
  if (row.IsNumber()) SetSelectedIndex(static_cast<int32_t>(row.GetNumber()));
}

// Expects data to be a PlayerInfo for each kind of event and drops the event when no participant
// can be made from it. The kinds are compared whole, not as bits, so one call must carry one kind.
void UiMenuStateScoreMenuBase::OnSessionEvent(uint32_t event, void* data) {
  if (data == nullptr) return;
  UiMatchServices& match = GetUiMatchServices();
  ScoreParticipant participant;
  if (!match.ScoreParticipantOf(*static_cast<const PlayerInfo*>(data), &participant)) return;
  if (event == kPlayerLeftEvent) {
    // The slot identifies the row on both sides. The panel drops its row before the new positions
    // arrive, so these describe just the rows that remain.
    CallPanel("RemoveTeamPlayerInfo", {PanelNumber(participant.slot)});
    tables_.RemoveRow(participant.slot);
    tables_.Sort(Mode());
    SendPositions();
    SelectPanelRow();
  } else if (event == kPlayerInfoChangedEvent) {
    // One player's change can move the team scores and the order as well, so everything is read
    // again, though only the one row, the positions and the scores are sent.
    BuildScoreTables();
    SortAndNameTeams();
    // After the rebuild the player may no longer qualify for a row. Then the row update is
    // skipped, but positions and scores still go out.
    if (const ScoreRow* row = tables_.FindRow(participant.slot)) {
      std::vector<flashkit::Value> values;
      ScoreTables::AppendRowUpdate(*row, Mode(), &values);
      CallPanelValues("SetUpdatedTeamPlayerInfo", values);
    }
    SendPositions();
    // Three values per team with no leading counts, unlike SendGameObjectives: two teams give 6
    // values.
    std::vector<flashkit::Value> scores;
    for (const TeamResult& team : tables_.Teams())
      scores.insert(scores.end(), {PanelNumber(team.record.teamIndex), PanelNumber(team.record.teamScore),
                                   PanelNumber(team.record.teamTarget)});
    CallPanelValues("UpdateTeamScore", scores);
  } else if (event == kPlayerInfoCreatedEvent && participant.sessionState == ScoreTables::kPlayingState) {
    const ScoreRow& added =
        tables_.AddRow(ScoreTables::MakeRow(participant, GetUiPlayerProfiles(), match.HasLocalUserIndex()));
    // Sorting may move the rows and leave the reference on another player, so the slot is copied
    // first and the row is found again by it.
    const uint8_t slot = added.slot;
    tables_.Sort(Mode());
    std::vector<flashkit::Value> values;
    ScoreTables::AppendRowValues(*tables_.FindRow(slot), Mode(), &values);
    CallPanelValues("SetNewTeamPlayerInfo", values);
    SendPositions();
    SelectPanelRow();
  }
}

const ScoreRow* UiMenuStateScoreMenuBase::SelectedRow() {
  const flashkit::Value slot = CallPanel("GetSelectedPlayerID");
  if (!slot.IsNumber()) return nullptr;
  const double number = slot.GetNumber();
  // Slots are 8 bits wide, and converting a larger or negative double to uint8_t is undefined. 255
  // is still looked up, 256 gives null.
  if (number < 0.0 || number > 255.0) return nullptr;
  return tables_.FindRow(static_cast<uint8_t>(number));
}

// Does nothing when the panel has no player selected or names a slot without a row.
void UiMenuStateScoreMenuBase::OpenSelectedProfile() {
  if (const ScoreRow* row = SelectedRow()) GetUiPlayerProfiles().ShowStoreUserPage(row->userId);
}

void UiMenuStateScoreMenuBase::CloseToGame() {
  if (Manager() == nullptr) return;
  Manager()->RequestExitAll();
  Manager()->ExitAllStates();
}

void UiMenuStateScoreMenuBase::OnMouseEvent(int32_t kind, int32_t index, const char* target) {
  if (IsButtonGrid(target)) {
    CloseToGame();
  } else if (IsPanelTarget(target, score_menu::kPlayerRow)) {
    SetSelectedIndex(index);
    SetHighlight(index, 0);
    // The profile is chosen by the panel's own selection and not by index, so the pressed row is
    // selected and highlighted beforehand.
    OpenSelectedProfile();
  } else {
    UiMenuStateGeneric::OnMouseEvent(kind, index, target);
  }
}

void UiMenuStateScoreMenuBase::OnListboxHighlight(int32_t kind, int32_t index, const char* target) {
  if (IsButtonGrid(target)) {
    PlayMenuSound(kMenuSoundMove);
    // Moving over the buttons only marks the legend; closing takes a mouse event on them.
    CallPanel("SetLegendSelection", {PanelNumber(index)});
  } else if (IsPanelTarget(target, score_menu::kPlayerRow)) {
    SetSelectedIndex(index);
    SetHighlight(index, 0);
  } else {
    UiMenuStateGeneric::OnListboxHighlight(kind, index, target);
  }
}

void UiMenuStateScoreMenuBase::OnImageArrived(const MenuImageData&, uint32_t textureId, uintptr_t) {
  // Panel numbers are doubles, which hold every 32-bit texture id exactly.
  CallPanel("onImageLoadedResourceLoaded", {flashkit::Value(static_cast<double>(textureId))});
}

void UiMenuStateScoreMenuBase::OnImageReleased(const MenuImageData&, uintptr_t) {
  CallPanel("onImageLoadedResourceReleased");
}

void UiMenuStateScoreMenuBase::SendVoiceStates() {
  UiMatchServices& match = GetUiMatchServices();
  if (!match.IsNetworkOnline()) return;
  // Walks the session's participants rather than tables_, so those without a row are sent too.
  const uint32_t count = match.ScoreParticipantCount();
  for (uint32_t i = 0; i < count; ++i) {
    ScoreParticipant participant;
    // One unreadable participant is passed over without stopping the rest.
    if (!match.ScoreParticipantAt(i, &participant)) continue;
    CallPanel("SetPlayerVoiceState",
              {PanelNumber(participant.slot), PanelNumber(match.VoiceStateOf(participant.userId))});
  }
}

}  // namespace zyn
