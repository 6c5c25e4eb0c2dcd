/*
 * Runs the match-end screens: entering builds and sends the tables and works out when the
 * background fades in, and Update then counts that delay down and requests the flow's next screen.
 * Both timings rest on the countdown's remaining seconds. OnEnter reaches the individual form's
 * tables through the virtual BuildTables.
 */
#include "game/ui/menus/scores/UiMenuStateGameOver.h"

#include <vector>

#include "game/ui/UiMatchServices.h"
#include "game/ui/menus/PanelValues.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"

namespace zyn {

bool UiMenuStateGameOver::OnEnter(int32_t from, int32_t to) {
  if (!UiMenuStateGeneric::OnEnter(from, to)) return false;
  BindCountdownClip();
  lingerMovieOnExit = false;
  inputReady = true;
  soundStopped = false;
  // Reset on each entry, so the next screen can be requested again.
  nextStatePushed = false;
  SetGameInfo();
  BuildTables();
  PlayResultsMusic();
  SetOutcomeTexts();
  fadeInDelay = kNoFadeIn;
  const MatchFlowTimes flow = GetUiMatchServices().FlowTimes();
  // With 20 seconds left and an end time of 5, the fade waits 20 - 5 - 1 = 14 seconds. A negative
  // result means no fade waits.
  if (flow.present) fadeInDelay = RemainingSeconds() - flow.endTime - kFadeInLead;
  return true;
}

void UiMenuStateGameOver::BuildTables() {
  BuildScoreTables();
  SortAndNameTeams();
  SendTables();
  CallPanel("DrawTeamResults");
  CallPanel("DrawTeamRoundResults");
}

void UiMenuStateGameOver::Update(float seconds) {
  UiMenuStateResultsBase::Update(seconds);
  if (fadeInDelay >= 0.0f) {
    fadeInDelay -= seconds;
    if (fadeInDelay <= 0.0f) {
      // Back to the negative value, so the fade is called once.
      fadeInDelay = kNoFadeIn;
      CallPanel("FadeInBG", {PanelNumber(1)});
    }
  }
  const MatchFlowTimes flow = GetUiMatchServices().FlowTimes();
  if (!HasTimer() || !flow.present || flow.nextState == MatchFlowTimes::kNoNextState || nextStatePushed) return;
  if (RemainingSeconds() < flow.endTime) {
    // The remaining time stays under the end time on later frames, so this flag keeps the request
    // to one per entry.
    nextStatePushed = true;
    RequestScreen(flow.nextState);
  }
}

void UiMenuStateIndividualGameOver::BuildTables() {
  BuildScoreTables();
  SortAndNameTeams();
  SendTables();
  CallPanel("DrawTeamResults");
}

void UiMenuStateIndividualGameOver::SendGameObjectives() {
  const std::vector<TeamResult>& teams = tables_.Teams();
  // Teams may be empty, where front() is not allowed; a default record then stands in.
  const MatchTeamRecord first = teams.empty() ? MatchTeamRecord{} : teams.front().record;
  const std::vector<ScoreRow>& rows = tables_.Rows();
  std::vector<flashkit::Value> values{PanelNumber(static_cast<int32_t>(rows.size())), PanelNumber(kObjectiveValues)};
  for (size_t i = 0; i < rows.size(); ++i)
    values.insert(values.end(),
                  {PanelNumber(static_cast<int32_t>(i)), PanelNumber(rows[i].slot), PanelText(first.objectiveText),
                   PanelText(first.objectiveIcon), PanelNumber(rows[i].secondaryScore), PanelNumber(first.teamTarget)});
  CallPanelValues("SetGameObjectives", values);
}

}  // namespace zyn
