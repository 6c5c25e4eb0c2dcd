/*
 * Gathers the end-of-round data from the match services and sends it to the panel, the longer
 * parts as flat lists of values. The tables have to be built first, because the outcome texts and
 * the music read the local outcome from them. SetLocalPlayerHighlights also sets
 * highlightsPending, by which the results screen decides whether the highlights can open. The
 * countdown lives in clock_, which is bound on entry, stepped in Update and released with the
 * panel or on exit.
 */
#include "game/ui/menus/scores/UiMenuStateResultsBase.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/ui/UiMatchServices.h"
#include "game/ui/menus/MenuStateHost.h"
#include "game/ui/menus/PanelValues.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"
#include "game/ui/menus/multiplayer/MultiplayerPanelHelpers.h"

namespace zyn {
namespace results_screen {

constexpr const char* kTribeFormat = "TRIBE %d";
constexpr const char* kForfeitKey = "$Result_MatchVictoryByForfeit";
constexpr const char* kExecutionerKey = "$Result_ExecutionerWin";
// By outcome 1 win, 2 defeat, 3 draw.
constexpr const char* kMatchKeys[] = {"$Result_MatchVictory", "$Result_MatchDefeat", "$Result_MatchDraw"};
constexpr const char* kRoundKeys[] = {"$Result_RoundVictory", "$Result_RoundDefeat", "$Result_RoundDraw"};

// Outcomes count from 1 and the keys from 0, so outcome 2 gives keys[1], the defeat. Any other
// number gives null, which SetOutcomeTexts takes as no text to send.
const char* OutcomeKey(const char* const (&keys)[3], int32_t outcome) {
  return outcome >= 1 && outcome <= 3 ? keys[outcome - 1] : nullptr;
}

}  // namespace results_screen

// The shift binds tighter than the &, so bit 12 is moved down and then tested: flags of 0x1000
// give 1.
bool UiMenuStateResultsBase::IncludePlayer(const ScoreParticipant& participant) {
  return (participant.flags >> kResultsListedFlag & 1u) != 0 || participant.ownedHere;
}

bool UiMenuStateResultsBase::GetTeamName(uint32_t bufferSize, char* buffer, int32_t teamType) {
  char name[32];
  std::snprintf(name, sizeof name, results_screen::kTribeFormat, teamType + 1);
  const size_t length = std::strlen(name);
  // The final zero needs room too: team type 0 makes "TRIBE 1", 7 characters, so a bufferSize of 7
  // fails and 8 is enough. On failure the buffer is left untouched.
  if (buffer == nullptr || length >= bufferSize) return false;
  std::memcpy(buffer, name, length + 1);
  return true;
}

void UiMenuStateResultsBase::SetGameInfo() {
  UiMatchServices& match = GetUiMatchServices();
  const MatchRoundState round = match.RoundState();
  CallPanel("SetGameInfo", {PanelText(round.gameModeName), PanelText(round.levelName),
                            PanelNumber(static_cast<int32_t>(match.RoundsPlayed())),
                            PanelNumber(static_cast<int32_t>(round.roundsToWin)), flashkit::Value(round.matchOver),
                            PanelText(round.modeText)});
}

void UiMenuStateResultsBase::BuildTables() {
  BuildScoreTables();
  SortAndNameTeams();
  std::vector<flashkit::Value> values;
  tables_.AppendTeamInfo(Mode(), GetUiMatchServices().RoundsPlayed(), &values);
  CallPanelValues("SetTeamInfo", values);
  // One vector serves both calls; without this the player table would be appended after the team
  // values.
  values.clear();
  tables_.AppendPlayerTable(Mode(), &values);
  CallPanelValues("SetTeamPlayerInfo", values);
}

void UiMenuStateResultsBase::BindCountdownClip() { clock_.Bind(*this); }

void UiMenuStateResultsBase::UpdateClock() { clock_.Update(); }

void UiMenuStateResultsBase::SetLocalPlayerHighlights() {
  UiMatchServices& match = GetUiMatchServices();
  LocalMatchPerformance performance;
  highlightsPending = false;
  if (!match.LocalPerformance(&performance)) return;
  // The list is the number of accolades, then count, name and experience for each. Slot 0 is
  // filled in after the loop because accolades that cannot be read are skipped, so
  // LocalAccoladeCount may be too high.
  std::vector<flashkit::Value> highlights{PanelNumber(0)};
  int32_t accoladeExperience = 0;
  int32_t accolades = 0;
  const uint32_t count = match.LocalAccoladeCount();
  for (uint32_t i = 0; i < count; ++i) {
    MatchAccolade accolade;
    if (!match.LocalAccoladeAt(i, &accolade)) continue;
    // An accolade earned 3 times at 50 points adds 150, both to its own entry and to the sum.
    const int32_t experience = accolade.count * accolade.points;
    accoladeExperience += experience;
    highlights.insert(highlights.end(),
                      {PanelNumber(accolade.count), PanelText(accolade.name), PanelNumber(experience)});
    ++accolades;
    if (accolade.kind == MatchAccolade::kUnlockKindA || accolade.kind == MatchAccolade::kUnlockKindB)
      highlightsPending = true;
  }
  highlights[0] = PanelNumber(accolades);
  // With 120 at the start and 100 now, the difference of -20 is shown as 0.
  const int32_t salvageGained = std::max(0, performance.salvage - performance.salvageAtStart);
  CallPanel("SetLocalPlayerPerformance",
            {PanelNumber(performance.experience), PanelNumber(accoladeExperience), PanelNumber(performance.level),
             PanelNumber(performance.prestige), PanelNumber(performance.salvage), PanelNumber(salvageGained)});
  CallPanelValues("SetLocalPlayerHighlights", highlights);
  // A level gained gives the highlights something to show even without an unlocking accolade.
  if (performance.levelAtStart < performance.level) highlightsPending = true;
}

// Individual rules fill a single text, the others a match text and a round text. There the match
// text is sent only on a forfeit or once the match is over, and a forfeit does not hold back the
// round text.
void UiMenuStateResultsBase::SetOutcomeTexts() {
  using namespace results_screen;
  UiMatchServices& match = GetUiMatchServices();
  const MatchRoundState round = match.RoundState();
  const bool forfeited = round.rootState == MatchRoundState::kForfeitRootState;
  const int32_t roundOutcome = tables_.LocalOutcome();
  auto show = [this](const char* function, const char* key) {
    if (key != nullptr) CallPanel(function, {PanelText(LocalText(*this, key))});
  };
  if (round.rulesKind == MatchRoundState::kIndividualRules) {
    if (forfeited) {
      show("SetGameModeTxt", kForfeitKey);
      return;
    }
    // With several winner rows the last one counts. Without one, the local outcome picks the text.
    const ScoreRow* winner = nullptr;
    for (const ScoreRow& row : tables_.Rows())
      if (row.isWinner != 0) winner = &row;
    if (winner != nullptr)
      show("SetGameModeTxt", winner->isLocal ? kMatchKeys[0] : kExecutionerKey);
    else
      show("SetGameModeTxt", OutcomeKey(kMatchKeys, roundOutcome));
    return;
  }
  if (forfeited) {
    show("SetMatchResultTxt", kForfeitKey);
  } else if (round.matchOver) {
    LocalMatchPerformance performance;
    if (match.LocalPerformance(&performance))
      show("SetMatchResultTxt", OutcomeKey(kMatchKeys, performance.matchOutcome));
  }
  show("SetRoundResultTxt", OutcomeKey(kRoundKeys, roundOutcome));
}

void UiMenuStateResultsBase::PlayResultsMusic() {
  const int32_t outcome = tables_.LocalOutcome();
  if (outcome < 1 || outcome > 3 || Manager() == nullptr) return;
  // An outcome outside 1 to 3 has already returned with the old music still held. Here the old
  // handle is let go before it is handed over for the new sound.
  music.Reset();
  Manager()->Host().StartResultsMusic(outcome, &music);
}

void UiMenuStateResultsBase::StopMusicOnce() {
  if (soundStopped) return;
  // Set even without a manager, so later calls do nothing until a new entry clears it.
  soundStopped = true;
  if (Manager() != nullptr) Manager()->Host().StopSound(&music, kMusicStopReason);
}

void UiMenuStateResultsBase::OnRoundTimerExpired() { clock_.ExpireIfDue(); }

void UiMenuStateResultsBase::Update(float seconds) {
  UiMenuStateScoreMenuBase::Update(seconds);
  // The clock shows its 0 (and plays its end) before the expiry clears the timer.
  UpdateClock();
  OnRoundTimerExpired();
  SendVoiceStates();
}

void UiMenuStateResultsBase::ReleasePanelValues() {
  // The clock holds the panel's clip and texts, so it lets go of them before the base releases its
  // own values.
  clock_.Release();
  UiMenuStateScoreMenuBase::ReleasePanelValues();
}

bool UiMenuStateResultsBase::OnExit(int32_t from, int32_t to) {
  clock_.Release();
  return UiMenuStateScoreMenuBase::OnExit(from, to);
}

}  // namespace zyn
