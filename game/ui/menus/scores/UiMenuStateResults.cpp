/*
 * Runs the end-of-round screen in two sub-states, scoreboard and team vote, which decide what a
 * button or mouse event does. EnterResults builds the score tables before it asks for the
 * character image and the outcome texts, since both are read from those tables. Update then
 * compares the seconds left with the match's flow times to open the vote, go on to the highlights
 * or end the round. The once-only flags for music and fade survive a trip to the highlights and
 * back.
 */
#include "game/ui/menus/scores/UiMenuStateResults.h"

#include <algorithm>

#include "engine/fx/EffectsLayer.h"
#include "game/ui/UiMatchServices.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/PanelValues.h"
#include "game/ui/menus/RosterLookups.h"
#include "game/ui/menus/UiFrontEndServices.h"
#include "game/ui/menus/UiMenuStateMainMenu.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"
#include "game/ui/menus/multiplayer/MultiplayerPanelHelpers.h"

namespace zyn {
namespace results_menu {

constexpr const char* kVoteIcon = "VoteIcon";
constexpr const char* kExitWarningKey = "Results_ExitToMenuWarning";
constexpr const char* kKillsHeaderKey = "Results_Kills";
constexpr const char* kKillAssistHeaderKey = "Results_KillAssist";
// The vote panel inside the screen's clip.
constexpr const char* kVoteSelection = "teamSelectionVotePanel_mc.SetTeamSelection";
constexpr const char* kVoteLegend = "teamSelectionVotePanel_mc.SetLegendSelection";
// The grid button that asks to leave; any other opens the highlights.
constexpr int32_t kExitGridButton = 1;
constexpr int32_t kNoLegend = -1;
constexpr int32_t kScoreboard = 0;
constexpr int32_t kTeamVote = 1;
// The user value the local character's image is asked for with.
constexpr uintptr_t kCharacterImageUser = 0;

// ShowExitWarning stores what AddMenuPrompt returns and reads kNoNotification as no prompt. Were
// the two values to differ, a prompt that was not made would still block input.
static_assert(UiMenuStateResults::kNoNotification == kNoMenuPrompt);

}  // namespace results_menu

UiMenuStateResults::UiMenuStateResults(int32_t id, int32_t movieNumber, const char* panelClip)
    : UiMenuStateResultsBase(id, movieNumber, panelClip), exitAnswered_(this, &UiMenuStateResults::OnExitAnswered) {
  // The results follow the vote, not the players: their list is fixed at the round's end. The
  // ready flags' event is listened to as well, since the vote counts follow it too.
  SubscribeSessionEvents(kVoteCountEvent | kReadyFlagsEvent);
}

void UiMenuStateResults::BuildTables() {
  BuildScoreTables();
  SortAndNameTeams();
  SendTables();
}

// Returns false before changing anything of its own when the generic entry refuses. That entry is
// named directly, so an OnEnter in a class between would be passed over.
bool UiMenuStateResults::EnterResults(int32_t from, int32_t to) {
  using namespace results_menu;
  if (!UiMenuStateGeneric::OnEnter(from, to)) return false;
  enteredFrom = from;
  // Coming from the game over, its music goes on under this screen.
  if (Manager() != nullptr && (from == kMenuStateResultsGameOver || from == kMenuStateResultsGameOverIndividual))
    if (auto* gameOver = dynamic_cast<UiMenuStateResultsBase*>(Manager()->GetState(from))) music = gameOver->music;
  highlightsPending = false;
  BindCountdownClip();
  lingerMovieOnExit = false;
  inputReady = true;
  SetSubState(kScoreboard);
  SetGameInfo();
  BuildTables();
  RequestLocalCharacterImage();
  // Decides highlightsPending, so it has to run before the flag is sent to the panel.
  SetLocalPlayerHighlights();
  CallPanel("SetRoundHighlightsVisible", {flashkit::Value(highlightsPending)});
  CallPanel("BuildUIResults");
  if (Mode() == ScoreTables::kTallyMode)
    CallPanel("SetHeaders",
              {PanelText(LocalText(*this, kKillsHeaderKey)), PanelText(LocalText(*this, kKillAssistHeaderKey))});
  SetOutcomeTexts();
  navItemCount = GetNumNavItems();
  // A return from the highlights offers no vote and keeps soundStopped and fadedOut, so a stop or
  // fade that already ran is not run again. On other entries the local team may vote only if a
  // vote is pending, not yet open and its own.
  voteEligible = false;
  if (from != kRoundHighlightsState) {
    const MatchRoundState round = GetUiMatchServices().RoundState();
    voteEligible = round.votePending && !round.voteOpen && round.localTeamIndex == round.voteTeamIndex;
    soundStopped = false;
    fadedOut = false;
  }
  return true;
}

bool UiMenuStateResults::OnEnter(int32_t from, int32_t to) { return EnterResults(from, to); }

bool UiMenuStateIndividiualPlayersResults::OnEnter(int32_t from, int32_t to) {
  if (!EnterResults(from, to)) return false;
  // The music is chosen by the outcome in the tables EnterResults has just built. Coming back from
  // the highlights, a new start would revive music that the round's end had already stopped.
  if (from != kRoundHighlightsState) PlayResultsMusic();
  return true;
}

void UiMenuStateResults::RequestLocalCharacterImage() {
  for (const ScoreRow& row : tables_.Rows()) {
    if (!row.isLocal) continue;
    const RosterCharacter* character = FindRosterCharacterByImage(row.characterImageId);
    if (character != nullptr) characterImages.Request(character->imageName, results_menu::kCharacterImageUser);
    return;
  }
}

bool UiMenuStateResults::OnExit(int32_t from, int32_t to) {
  // A warning taken away is never answered: the input it held back comes back here.
  if (notificationId != kNoNotification) {
    RemoveMenuPrompt(notificationId);
    notificationId = kNoNotification;
    inputAllowed = true;
  }
  characterImages.ReleaseAll();
  // The music plays on under the highlights. Leaving for another screen stops it, unless that was
  // done already, and sets the fade channel back to 0 within one frame.
  if (to != kRoundHighlightsState && !soundStopped) {
    StopMusicOnce();
    SetFadeChannelTarget(kResultsFadeChannel, kFadedIn, kOneFrame);
  }
  return UiMenuStateResultsBase::OnExit(from, to);
}

void UiMenuStateResults::OpenHighlights() {
  if (highlightsPending) RequestScreen(kRoundHighlightsState);
}

void UiMenuStateResults::UpdateVote(float remaining) {
  const MatchRoundState round = GetUiMatchServices().RoundState();
  const MatchFlowTimes flow = GetUiMatchServices().FlowTimes();
  // The first update that sees the vote open fixes its end, in seconds left of the round. With 30
  // s left and a vote of 10 s, voteOffset is 20. At 24.5 s left the panel shows 4, the fraction
  // being cut off, and below 20 s the scoreboard returns.
  if (!voteOpen && round.voteOpen) {
    voteOpen = true;
    voteOffset = remaining - flow.voteLength;
  }
  const int32_t seconds = std::max(0, static_cast<int32_t>(remaining - voteOffset));
  if (seconds != lastVoteSecond) {
    lastVoteSecond = seconds;
    CallPanel("SetCountdown", {PanelNumber(seconds)});
  }
  if (voteOffset > remaining) SetSubState(results_menu::kScoreboard);
}

void UiMenuStateResults::Update(float seconds) {
  UiMenuStateResultsBase::Update(seconds);
  const float remaining = RemainingSeconds();
  const MatchFlowTimes flow = GetUiMatchServices().FlowTimes();
  if (subState == results_menu::kScoreboard) {
    // The highlights open by themselves only if the screen was not entered from them, or it would
    // bounce straight back. PendingId keeps the request from being repeated while the change is
    // under way. With an endTime of 30 and a highlightLength of 10, they open once fewer than 20 s
    // are left.
    if (voteEligible && flow.present && remaining < flow.voteTime)
      SetSubState(results_menu::kTeamVote);
    else if (enteredFrom != kRoundHighlightsState && highlightsPending && flow.present &&
             remaining < flow.endTime - flow.highlightLength && Manager() != nullptr &&
             Manager()->PendingId() != kRoundHighlightsState)
      RequestScreen(kRoundHighlightsState);
  } else if (subState == results_menu::kTeamVote) {
    UpdateVote(remaining);
  }
  StepRoundEnd(*this);
}

void UiMenuStateResults::StepRoundEnd(UiMenuStateBase& shown) {
  const float remaining = RemainingSeconds();
  if (!HasTimer() || remaining <= kMusicStopSeconds) StopMusicOnce();
  // Without an active movie the fade is put off, not dropped: fadedOut stays false and the next
  // call tries again. The flag lives here and not in `shown`, so the results and the highlights
  // share one fade.
  if ((!HasTimer() || remaining <= kFadeOutSeconds) && shown.ActiveMovie() != nullptr && !fadedOut) {
    fadedOut = true;
    SetFadeChannelTarget(kResultsFadeChannel, kFadedOut, kOneFrame);
    shown.CallPanel("FadeOutRoot", {flashkit::Value(static_cast<double>(kFadeOutSeconds))});
  }
}

void UiMenuStateResults::ShowExitWarning() {
  if (notificationId != kNoNotification) return;
  notificationId = AddMenuPrompt(LocalText(*this, results_menu::kExitWarningKey), exitAnswered_);
  // Input is held back only if a prompt was made; otherwise no answer would come to give it back.
  if (notificationId != kNoNotification) inputAllowed = false;
}

void UiMenuStateResults::OnExitAnswered(int answer, int /*user*/) {
  // Cleared before the return to the main menu, so that an OnExit that follows does not remove a
  // prompt already answered.
  notificationId = kNoNotification;
  inputAllowed = true;
  if (answer != 0) GetUiFrontEndServices().ReturnToMainMenu(kReturnKind, kReturnReason);
}

void UiMenuStateResults::CastVote() {
  if (hasVoted) return;
  GetUiMatchServices().SendVoteChoice(voteChoice);
  hasVoted = true;
  CallPanel("SetLocalPlayerHasVoted", {flashkit::Value(true)});
}

void UiMenuStateResults::SetVoteSelection(int32_t choice) {
  voteChoice = choice;
  CallPanelByPath(results_menu::kVoteSelection, {PanelNumber(choice)});
}

void UiMenuStateResults::SetVoteLegend(int32_t index) {
  CallPanelByPath(results_menu::kVoteLegend, {PanelNumber(index)});
}

// Arrow codes that fit the sub-state go to the panel's key events and then to the base, while
// Back, select and the highlights code end here. During the vote, Back does nothing until the vote
// is cast.
void UiMenuStateResults::OnButtonDown(int32_t code, int32_t value) {
  using namespace results_menu;
  if (!inputAllowed) return;
  const bool voting = subState == kTeamVote;
  switch (code) {
    case kMenuCodeBack:
      if (!voting)
        ShowExitWarning();
      else if (hasVoted)
        SetSubState(kScoreboard);
      return;
    case kMenuCodeUp:
    case kMenuCodeDown:
      if (voting) return;
      DoKeyEvents(code);
      break;
    case kMenuCodeLeft:
    case kMenuCodeRight:
      if (!voting) return;
      SetVoteSelection(voteChoice == 0 ? 1 : 0);
      DoKeyEvents(code);
      break;
    case kMenuCodeSelect:
      if (voting)
        CastVote();
      else
        OpenSelectedProfile();
      return;
    case kHighlightsCode:
      if (!voting) OpenHighlights();
      return;
    default: break;
  }
  UiMenuStateResultsBase::OnButtonDown(code, value);
}

void UiMenuStateResults::OnButtonRepeat(int32_t code, int32_t value) {
  const bool voting = subState == results_menu::kTeamVote;
  const bool vertical = code == kMenuCodeUpRepeat || code == kMenuCodeDownRepeat;
  const bool horizontal = code == kMenuCodeLeftRepeat || code == kMenuCodeRightRepeat;
  if ((voting && vertical) || (!voting && horizontal)) return;
  if (vertical) DoKeyEvents(code);
  UiMenuStateResultsBase::OnButtonRepeat(code, value);
}

// Compares the whole value instead of testing bits, so an event with both flags set would match
// neither. Vote counts are sent on only while the vote is shown, a ready-flags event in either
// sub-state.
void UiMenuStateResults::OnSessionEvent(uint32_t event, void*) {
  if ((event == kVoteCountEvent && subState == results_menu::kTeamVote) || event == kReadyFlagsEvent) SendTeamVotes();
}

void UiMenuStateResults::SetReadyState(uint8_t slot, bool ready) {
  CallPanel("SetReadyState", {PanelNumber(slot), flashkit::Value(ready)});
}

void UiMenuStateResults::OnMouseEvent(int32_t kind, int32_t index, const char* target) {
  using namespace results_menu;
  if (subState == kTeamVote) {
    if (IsPanelTarget(target, kVoteIcon)) {
      SetVoteSelection(index);
      // A click picks and casts in one go. Going through OnButtonDown puts the cast under the same
      // inputAllowed check as the button.
      OnButtonDown(kMenuCodeSelect, 0);
    } else if (IsButtonGrid(target) && hasVoted) {
      SetSubState(kScoreboard);
    }
    return;
  }
  if (IsButtonGrid(target)) {
    if (index == kExitGridButton)
      ShowExitWarning();
    else
      OpenHighlights();
    return;
  }
  UiMenuStateResultsBase::OnMouseEvent(kind, index, target);
}

// Moving over a vote icon already changes the choice that select will cast, while the grid buttons
// change only the legend.
void UiMenuStateResults::OnListboxHighlight(int32_t kind, int32_t index, const char* target) {
  using namespace results_menu;
  if (subState == kTeamVote) {
    if (IsPanelTarget(target, kVoteIcon))
      SetVoteSelection(index);
    else if (IsButtonGrid(target))
      SetVoteLegend(index);
    return;
  }
  UiMenuStateResultsBase::OnListboxHighlight(kind, index, target);
}

void UiMenuStateResults::OnMouseRollOut(int32_t kind, int32_t index, const char* target) {
  if (subState == results_menu::kTeamVote && IsButtonGrid(target)) {
    SetVoteLegend(results_menu::kNoLegend);
    return;
  }
  UiMenuStateResultsBase::OnMouseRollOut(kind, index, target);
}

}  // namespace zyn
