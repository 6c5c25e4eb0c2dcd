/*
 * Runs the multiplayer lobby screen: the player list, the map vote, the start countdown, the hints
 * and the way to the screens around it. Update drives a small state machine kept in phase, which
 * goes from waiting through the vote phases to locked as the session's timers change. SetPhase
 * makes the changes on the panel that belong to each step. Session events refresh the players and
 * setup flags separately from that. Keys move selectedIndex through the map, menu and player
 * regions, and OnAccept acts on the item it names. OnEnter and OnExit set up and tear down this
 * state, except for overlays, under which the lobby stays alive.
 */
#include "game/ui/menus/multiplayer/UiMenuStateLobby.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/notify/NotificationDisplayManagerBase.h"
#include "engine/world/units/UnitActivationManager.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/PanelValues.h"
#include "game/ui/menus/UiFrontEndServices.h"
#include "game/ui/menus/UiMenuStateMainMenu.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"
#include "game/ui/menus/UiOnlineServices.h"
#include "game/ui/menus/extras/UiExtrasServices.h"
#include "game/ui/menus/multiplayer/MatchGameModes.h"
#include "game/ui/menus/multiplayer/MultiplayerPanelHelpers.h"
#include "game/ui/menus/multiplayer/MultiplayerStateIds.h"
#include "game/ui/menus/multiplayer/UiMenuStatePlayerProfile.h"

namespace zyn {
namespace {

constexpr uint32_t kEveryLobbyEvent = 0x2000000;
// Sent ahead of the flags in SendSetupLobby, which passes nine of them, so both have to change
// together.
constexpr int32_t kSetupFlagCount = 9;
constexpr int32_t kFreeForAllMode = 11;
constexpr int32_t kFirstTeam = 4;
constexpr int32_t kSecondTeam = 5;
constexpr uint32_t kStartTimerRoom = 96;
constexpr int32_t kSecondsPerMinute = 60;
// The slots index the map texts, images and image numbers of a session: one for a map already
// settled, two for the maps voted on.
constexpr int32_t kMapSlotFixed = 0;
constexpr int32_t kMapSlotVoteFirst = 2;
constexpr int32_t kMapSlotVoteSecond = 3;
constexpr float kFirstHintSeconds = 1.0f;
constexpr int32_t kCryForHelpMode = 10;
constexpr int32_t kRescueMode = 6;
constexpr int32_t kCryForHelpBackdrop = 0;
constexpr int32_t kRescueBackdrop = 1;
constexpr int32_t kOtherBackdrop = 2;
constexpr int32_t kNoBackdropPart = -1;
// The lobby's refreshing events: players joined, left or changed, teams, readiness and more.
constexpr uint32_t kRefreshEvents[] = {1, 2, 8, 16, 256, 512, kSessionReadyFlagsChanged, 0x1000000};

// A return from one of these screens continues the visit, so OnEnter keeps the selected item and
// the hint timing instead of starting over.
bool ComesBackFromItsScreens(int32_t from) {
  return from == kMenuStateMpLeaderboards || from == kMenuStateMpCharacterProfile ||
         from == kMenuStateMpCharacterSelection;
}

// OnEnter and OnExit both test this, so an overlay that skipped the teardown on opening also skips
// the setup on closing.
bool IsOverlay(int32_t state) { return state == kMenuStatePlayerProfile || state == kMenuStateMatchOptions; }

// Whole seconds left of a running timer, never below 0.
int32_t WholeSecondsLeft(const MatchStartTimer& timer) {
  // Rounds down, so 4.9 seconds show as 4; a timer slightly past its end, at -0.3, would round to
  // -1 and is held at 0.
  return static_cast<int32_t>(std::max(0.0, std::floor(timer.secondsLeft)));
}

// A timer can be set and already expired, which counts as not running.
bool IsRunning(const MatchStartTimer& timer) { return timer.set && !timer.expired; }

}  // namespace

UiMenuStateLobby::UiMenuStateLobby(int32_t id, int32_t movieNumber, const char* panelClip)
    : UiMenuStateGeneric(id, movieNumber, panelClip), leaveAnswered_(this, &UiMenuStateLobby::OnLeaveAnswered) {
  // OnSessionEvent picks out the events that matter here by comparing them with kRefreshEvents.
  SubscribeSessionEvents(kEveryLobbyEvent);
}

bool UiMenuStateLobby::OnEnter(int32_t from, int32_t to) {
  // The lobby was never torn down under an overlay, so the panel only needs to hear that it
  // closed.
  if (IsOverlay(from)) {
    CallPanel("OnOverlayClosed");
    return true;
  }
  UiMatchSessions& sessions = GetUiMatchSessions();
  LobbySession session;
  // The session is described only in the lobby state, and the rest of the method relies on that
  // description having succeeded.
  if (sessions.SessionState() != UiMatchSessions::kStateLobby || !sessions.DescribeLobby(&session)) {
    // Outside the lobby state the room is refused: the request goes back where it came from.
    if (Manager() != nullptr) Manager()->PopState(false, 0.0f);
    return false;
  }
  GetUiFrontEndServices().ReleaseFrontEndCharacter();
  sessions.SetMultiplayerBackdropActive(true);
  SwitchBackdrop();
  const bool comingBack = ComesBackFromItsScreens(from);
  if (!comingBack) selectedIndex = kFirstMap;
  // Without a vote to take part in, the map items are not available, so a selection on them moves
  // to kCharacterSelection, the first item of the menu.
  if ((!session.mapVote || voted) && selectedIndex <= kCharacterSelection) selectedIndex = kCharacterSelection;
  if (!UiMenuStateGeneric::OnEnter(from, to)) return false;
  menuHighlight = kFirstMap;
  playerHighlight = kFirstPlayer;
  SendSetupLobby();
  // Update does nothing until this is set, and OnExit clears it again.
  hasTimers = true;
  if (!comingBack) {
    voted = false;
    // A negative value switches the hints off, which is the case when the session has none.
    hintSecondsLeft = sessions.LobbyHintCount() > 0 ? kFirstHintSeconds : -1.0f;
  }
  // This has to exist before SetPhase below, because showing the maps requests their images
  // through it.
  if (images == nullptr) images = std::make_unique<MenuImageRequests>(*this);
  CallPanel("ShowMapSelection", {flashkit::Value(false)});
  // SetPhase ignores a change to the phase already set, so the phase is cleared first to make the
  // entry steps run.
  phase = kNoPhase;
  SetPhase(session.mapVote ? kVoteOpen : kWaiting);
  // Comes after SetPhase because the phase decides whether the map votes are shown.
  RefreshPlayers();
  BroadcastMenuEvent("uiplus_menu_multiplayer_lobby_team_view");
  CallPanelByPath("SetIsInAParty", {flashkit::Value(GetUiOnlineServices().PartySize() > 1)});
  CallPanel("SetHasNewItems", {PanelNumber(0), flashkit::Value(sessions.HasUnseenCharacter())});
  CallPanel("SetHasNewItems", {PanelNumber(1), flashkit::Value(sessions.HasUnseenLoadoutItem())});
  // Entry 3 belongs to the match options; OnExit clears its mark when they are opened.
  CallPanel("SetHasNewItems", {PanelNumber(3), flashkit::Value(newItems && !session.hostsPrivateMatch)});
  CallPanel("SetLobbyType",
            {PanelText(LocalText(*this, MatchDescriptionKey(session.ranked, session.privateMatch, false, session.gameMode).c_str()))});
  if (session.hostsPrivateMatch) SendReadyText();
  return true;
}

// Only records the choice. SwitchBackdrop, called from OnEnter, puts it into effect.
void UiMenuStateLobby::SetBackdropForGameMode(int32_t gameMode) {
  backdropIndex = gameMode == kCryForHelpMode ? kCryForHelpBackdrop : (gameMode == kRescueMode ? kRescueBackdrop : kOtherBackdrop);
}

// Activates the chosen backdrop part and deactivates the one before it. If the session has no
// backdrop at that index, the current one stays.
void UiMenuStateLobby::SwitchBackdrop() {
  LobbyBackdrop backdrop;
  if (!GetUiMatchSessions().LobbyBackdropAt(backdropIndex, &backdrop)) return;
  // An unchanged backdrop is left alone, so coming back to the lobby does not turn it off and on
  // again.
  if (backdrop.unit == activeBackdropUnit && backdrop.part == activeBackdropPart) return;
  UnitActivationManager& parts = GetUnitActivationManager();
  if (activeBackdropPart != kNoBackdropPart) parts.DeactivatePart(activeBackdropUnit, activeBackdropPart);
  if (backdrop.part != kNoBackdropPart) parts.ActivatePart(backdrop.unit, backdrop.part);
  // The active unit and part are remembered so that the next switch knows what to deactivate.
  activeBackdropUnit = backdrop.unit;
  activeBackdropPart = backdrop.part;
}

// The panel receives the flags by position, so their order must be kept. Two depend on the phase:
// once the lobby is locked, the fifth and the eighth become false.
void UiMenuStateLobby::SendSetupLobby() {
  LobbySession session;
  GetUiMatchSessions().DescribeLobby(&session);
  const bool unlocked = phase != kLocked;
  CallPanelByPath("SetupLobby",
                  {PanelNumber(kSetupFlagCount), flashkit::Value(true), flashkit::Value(true),
                   flashkit::Value(!session.afterCountsWordIsOne), flashkit::Value(session.privateMatch),
                   flashkit::Value(!session.hostsPrivateMatch && unlocked), flashkit::Value(session.hostsPrivateMatch),
                   flashkit::Value(!session.full), flashkit::Value(unlocked), flashkit::Value(true)});
}

void UiMenuStateLobby::SendReadyText() {
  LobbySession session;
  GetUiMatchSessions().DescribeLobby(&session);
  // The host of a private match gets the force-ready text whatever its own ready state is.
  const char* key = session.hostsPrivateMatch                 ? "$Lobby_PlayerForceReady"
                    : GetUiMatchSessions().IsLocalReady() ? "$Lobby_PlayerReady"
                                                          : "$Lobby_PlayerNotReady";
  CallPanel("SetReadyButtonText", {PanelText(key)});
}

// Sends the whole player list again, counts the votes and then repairs the selection. The phase
// must be up to date, since it decides between showing the votes and hiding the map selection.
void UiMenuStateLobby::RefreshPlayers() {
  UiMatchSessions& sessions = GetUiMatchSessions();
  LobbySession session;
  sessions.DescribeLobby(&session);
  const bool voting = phase == kVoteOpen || phase == kVoteCountdown;
  const uint32_t count = sessions.LobbyPlayerCount();
  int32_t votes[2] = {0, 0};
  int32_t shown = 0;
  for (uint32_t i = 0; i < count; ++i) {
    LobbyPlayer player;
    // Players who cannot be read are skipped, and shown counts on without a gap, so the panel rows
    // stay contiguous.
    if (!sessions.LobbyPlayerAt(i, &player)) continue;
    // In free for all the teams have no meaning, so each player is sent with team 0.
    const int32_t team = session.gameMode == kFreeForAllMode ? 0 : player.team;
    CallPanel("SetPlayerInfo", {PanelNumber(shown), PanelText(player.name), PanelNumber(player.level),
                                PanelNumber(player.prestige), PanelText(player.characterName),
                                PanelNumber(player.characterId), flashkit::Value(player.ready), PanelNumber(team),
                                flashkit::Value(player.ownedHere), flashkit::Value(player.inLocalParty)});
    // Votes other than 0 and 1 are not counted, which also keeps the index within the array.
    if (player.vote == 0 || player.vote == 1) ++votes[player.vote];
    ++shown;
  }
  CallPanel("SetNumPlayers", {PanelNumber(shown)});
  CallPanel("SetInviteFriendsVisible", {flashkit::Value(false)});
  if (voting)
    CallPanel("SetMapVotes", {PanelNumber(votes[0]), PanelNumber(votes[1])});
  else
    CallPanel("ShowMapSelection", {flashkit::Value(false)});
  // Players follow the fixed items: with 3 shown, the valid indices end at kFirstPlayer + 2, one
  // below navItemCount.
  navItemCount = shown + kFirstPlayer;
  if (selectedIndex >= navItemCount && selectedIndex >= kFirstPlayer) {
    UiMenuStateGeneric::SetSelectedIndex(navItemCount - 1);  // the player who left was selected
    SetHighlight(selectedIndex, 0);
  } else {
    CallPanelByPath("RefreshProfiles", {PanelNumber(selectedIndex)});
  }
}

// Items are ordered as maps, then the menu from kCharacterSelection, then players from
// kFirstPlayer. A negative index goes to kLeave, and one past the last player goes round to the
// first player.
void UiMenuStateLobby::SetSelectedIndex(int32_t index) {
  int32_t chosen = index;
  const int32_t target = index < kCharacterSelection ? kMapRegion : (index < kFirstPlayer ? kMenuRegion : kPlayerRegion);
  if (target == kPlayerRegion && index >= navItemCount) chosen = kFirstPlayer;
  if (index < 0) chosen = kLeave;
  if (chosen <= navItemCount) UiMenuStateGeneric::SetSelectedIndex(chosen);
  // Taken from selectedIndex after the base call, so the region matches the item that is really
  // selected. Unlike SetRegion, this sends nothing to the panel.
  region = selectedIndex < kCharacterSelection ? kMapRegion : (selectedIndex < kFirstPlayer ? kMenuRegion : kPlayerRegion);
}

// Moves between the regions: remembers the item being left, clears the highlight there and
// restores the item last used in the new region.
void UiMenuStateLobby::SetRegion(int32_t next) {
  if (next == region) return;
  // On the way to the players the current item is remembered, so that going back to the menu finds
  // it again.
  if (next == kPlayerRegion && region != kPlayerRegion) menuHighlight = selectedIndex;
  // The players have their own text for the accept button, so leaving them puts the general one
  // back.
  if (region == kPlayerRegion) {
    playerHighlight = selectedIndex;
    CallPanel("SetAButtonText", {PanelText(LocalText(*this, "Lobby_Select"))});
  }
  switch (region) {
    case kMapRegion: CallPanel("ShowMapSelection", {flashkit::Value(false)}); break;
    case kMenuRegion: CallPanel("ClearLobbyMenuSelection"); break;
    case kPlayerRegion: CallPanel("ClearProfileSelection"); break;
    default: break;
  }
  region = next;
  switch (next) {
    case kNoRegion: UiMenuStateGeneric::SetSelectedIndex(kFirstMap); return;
    case kMapRegion:
      if (selectedIndex > kSecondMap) SetHighlight(selectedIndex, 0);
      return;
    case kMenuRegion:
      // A selection that already lies in the menu is kept; otherwise the remembered item returns.
      if (selectedIndex < kCharacterSelection || selectedIndex >= kFirstPlayer) {
        // The remembered item may be a map. It is used only while the maps are open for voting,
        // and kCharacterSelection takes its place otherwise.
        const bool mapChosen = menuHighlight < kCharacterSelection;
        UiMenuStateGeneric::SetSelectedIndex(mapChosen && !MapsOpenForVoting() ? kCharacterSelection : menuHighlight);
      }
      break;
    case kPlayerRegion:
      UiMenuStateGeneric::SetSelectedIndex(playerHighlight);
      CallPanel("SetAButtonText", {PanelText(LocalText(*this, "MainMenu_Profile"))});
      break;
    default: return;
  }
  SetHighlight(selectedIndex, 0);
}

void UiMenuStateLobby::HideVoteDisplays() {
  // Set even if the player never voted, so the flag means that voting is over for this player.
  // OnEnter reads it to keep the selection off the maps.
  voted = true;
  CallPanelByPath("DisplayMapVotes", {flashkit::Value(false)});
  if (region == kMapRegion) SetRegion(kMenuRegion);
}

// A settled map goes first and hides the second place. The two vote maps are shown only if both
// have a text, and the images are sent in each case.
void UiMenuStateLobby::ShowSessionMaps(const LobbySession& session) {
  if (session.mapTexts[kMapSlotFixed] != nullptr) {
    CallPanelByPath("ShowMap", {PanelNumber(0), PanelText(session.mapTexts[kMapSlotFixed])});
    CallPanelByPath("HideMap", {PanelNumber(1)});
  } else if (session.mapTexts[kMapSlotVoteFirst] != nullptr && session.mapTexts[kMapSlotVoteSecond] != nullptr) {
    CallPanelByPath("ShowMaps", {PanelText(session.mapTexts[kMapSlotVoteFirst]), PanelText(session.mapTexts[kMapSlotVoteSecond])});
  }
  SendMapImages(session);
}

void UiMenuStateLobby::SendMapImages(const LobbySession& session) {
  CallPanelByPath("ClearMapImages");
  const int32_t voteSlots[] = {kMapSlotVoteFirst, kMapSlotVoteSecond};
  const int32_t fixedSlot[] = {kMapSlotFixed};
  // During a vote, slots 2 and 3 go to places 0 and 1 on the panel; a settled map uses place 0
  // alone.
  const int32_t* slots = session.mapVote ? voteSlots : fixedSlot;
  const int32_t count = session.mapVote ? 2 : 1;
  for (int32_t place = 0; place < count; ++place) {
    const int32_t slot = slots[place];
    // A slot without an image is skipped, and its place stays empty after the clearing above.
    if (session.mapImages[slot] == nullptr) continue;
    CallPanel("SetMapImageResource",
              {PanelNumber(static_cast<int32_t>(session.mapImageNumbers[slot])), PanelNumber(place)});
    // The place travels with the request and comes back as word in OnImageArrived and
    // OnImageReleased, which tells the panel where the image belongs.
    if (images != nullptr) images->Request(session.mapImages[slot], static_cast<uintptr_t>(place));
  }
}

void UiMenuStateLobby::OnImageArrived(const MenuImageData& /*data*/, uint32_t textureId, uintptr_t word) {
  CallPanel("onImageLoaded", {PanelNumber(static_cast<int32_t>(word)), PanelNumber(static_cast<int32_t>(textureId))});
}

void UiMenuStateLobby::OnImageReleased(const MenuImageData& /*data*/, uintptr_t word) {
  CallPanel("onImageReleased", {PanelNumber(static_cast<int32_t>(word))});
}

void UiMenuStateLobby::ReleaseKeptImages() {
  if (images == nullptr) return;
  // The images are released before the request object goes; the next full OnEnter creates a new
  // one.
  images->ReleaseAll();
  images.reset();
}

// Leaves the old phase, then carries out the entry steps of the new one. Asking for the current
// phase does nothing, so those steps are not repeated.
void UiMenuStateLobby::SetPhase(int32_t next) {
  if (next == phase) return;
  UiMatchSessions& sessions = GetUiMatchSessions();
  if (phase == kVoteCountdown) CallPanelByPath("DisplayMapVoteTimer", {PanelNumber(0), flashkit::Value(false)});
  // A change between the two vote phases keeps the vote on screen; leaving them for another phase
  // ends it.
  if ((phase == kVoteOpen && next != kVoteCountdown) || (phase == kVoteCountdown && next != kVoteOpen)) HideVoteDisplays();
  const int32_t previous = phase;
  phase = next;
  LobbySession session;
  sessions.DescribeLobby(&session);
  switch (next) {
    case kWaiting:
      ShowSessionMaps(session);
      SetRegion(kMenuRegion);
      break;
    case kVoteOpen:
      // The session may already hold a vote from this player, in which case the selection is not
      // sent to the maps.
      if (sessions.HasLocalVote()) voted = true;
      ShowSessionMaps(session);
      CallPanelByPath("DisplayMapVotes", {flashkit::Value(true)});
      if (!voted) SetRegion(kMapRegion);
      break;
    case kVoteCountdown:
      // A vote given while voting was open stays valid when the countdown begins. Coming from
      // another phase, the player may vote afresh.
      if (previous != kVoteOpen) voted = false;
      CallPanelByPath("DisplayMapVotes", {flashkit::Value(true)});
      break;
    case kLocked:
      // The teams are evened as the countdown closes the lobby, before the match starts.
      if (sessions.IsLocalPlayerHost()) {
        sessions.RequestTeamBalance();
        sessions.LockAndStart();
      }
      // A leave prompt still open is taken down, and because it had turned input off, input is
      // turned on again.
      DismissLeavePrompt();
      inputReady = true;
      break;
    default: break;
  }
  CallPanelByPath("SetMapsAccessibility", {flashkit::Value(MapsOpenForVoting())});
}

// Compares the session's timers with the phase and makes at most one change per call, so a longer
// way through the phases takes several updates.
void UiMenuStateLobby::StepPhases() {
  if (!hasTimers) return;
  UiMatchSessions& sessions = GetUiMatchSessions();
  LobbySession session;
  sessions.DescribeLobby(&session);
  const MatchStartTimer start = sessions.StartTimer();
  const MatchStartTimer vote = sessions.MapVoteTimer();
  switch (phase) {
    case kWaiting:
      // The lock comes before a new vote in this test. If the lock time were 10 seconds, 9.9
      // seconds left would lock the lobby and 10.0 would not.
      if (IsRunning(start) && start.secondsLeft < static_cast<double>(sessions.OptionsLockSeconds())) {
        SetPhase(kLocked);
        // The setup flags depend on the phase, so they are sent again after the lock.
        SendSetupLobby();
      } else if (session.mapVote) {
        SetPhase(kVoteOpen);
      }
      return;
    case kVoteOpen:
      // The end of the vote comes from the session: once mapVote is cleared, the lobby goes back
      // to waiting, and from there it can lock.
      if (!session.mapVote) {
        SetPhase(kWaiting);
      } else if (vote.set) {
        SetPhase(kVoteCountdown);
      }
      return;
    case kVoteCountdown:
      if (!session.mapVote) {
        SetPhase(kWaiting);
      } else if (vote.set) {
        // An expired vote timer shows 0, and the phase holds until the session ends the vote or
        // removes the timer.
        CallPanelByPath("DisplayMapVoteTimer", {PanelNumber(vote.expired ? 0 : WholeSecondsLeft(vote)), flashkit::Value(true)});
      } else {
        // If the timer disappears while the vote goes on, the countdown is withdrawn and the vote
        // stays open.
        SetPhase(kVoteOpen);
      }
      return;
    case kLocked:
      // A start timer that is no longer set unlocks the lobby. An expired one still counts as set,
      // so the lobby stays locked while the match starts.
      if (!start.set) SetPhase(kWaiting);
      return;
    default: return;
  }
}

void UiMenuStateLobby::SendStartTimer() {
  UiMatchSessions& sessions = GetUiMatchSessions();
  LobbySession session;
  sessions.DescribeLobby(&session);
  const bool beyond = sessions.IsBeyondLobby();
  CallPanel("SetReadyButtonVisible", {flashkit::Value(!beyond && phase != kLocked)});
  CallPanel("SetLeaderboardsVisible", {flashkit::Value(phase != kLocked)});
  const MatchStartTimer start = sessions.StartTimer();
  if (!start.set) {
    // The reasons are tested in order: a match already under way comes before a private match, and
    // that before the number of players.
    const char* key = beyond                           ? "Lobby_WaitingForMatchEnd"
                      : session.privateMatch           ? "Lobby_WaitingForTheHost"
                      : session.minimumPlayersPresent ? "Lobby_WaitingForPlayers"
                                                       : "Lobby_WaitingForMinimumNumberOfPlayers";
    CallPanelByPath("DisplayStartTimer", {flashkit::Value(true), PanelText(LocalText(*this, key))});
    return;
  }
  // Once the time is up the display is hidden, as neither a countdown nor a waiting text applies.
  if (start.expired) {
    CallPanelByPath("DisplayStartTimer", {flashkit::Value(false), PanelText("")});
    return;
  }
  const int32_t seconds = WholeSecondsLeft(start);
  char text[kStartTimerRoom];
  // The time is split into minutes and seconds: 75.8 seconds left become 75 and show as 01:15. The
  // size passed in cuts a long translation instead of writing past the buffer.
  std::snprintf(text, sizeof text, "%s %02d:%02d", LocalText(*this, "Lobby_CountdownMatchStartIn"),
                seconds / kSecondsPerMinute, seconds % kSecondsPerMinute);
  CallPanelByPath("DisplayStartTimer", {flashkit::Value(true), PanelText(text)});
}

void UiMenuStateLobby::Update(float seconds) {
  // Runs first so that the buttons and the timer text sent below already match the new phase.
  StepPhases();
  if (!hasTimers) return;
  SendStartTimer();
  StepHint(seconds);
  SendVoiceStates();
}

// Counts down to the next hint and shows the hints in turn. A negative time means that hints are
// off, until a fresh entry starts them again.
void UiMenuStateLobby::StepHint(float seconds) {
  if (hintSecondsLeft < 0.0f) return;
  hintSecondsLeft -= seconds;
  if (hintSecondsLeft > 0.0f) return;
  UiMatchSessions& sessions = GetUiMatchSessions();
  const uint32_t count = sessions.LobbyHintCount();
  if (count == 0) {
    hintSecondsLeft = -1.0f;
    return;
  }
  // The number of hints can have shrunk since the last one: a next index of 5 with 4 hints left
  // becomes 1.
  nextHint %= count;
  CallPanel("UpdateHint", {PanelText(sessions.LobbyHintAt(nextHint))});
  nextHint = (nextHint + 1) % count;
  hintSecondsLeft = sessions.LobbyHintSeconds();
}

void UiMenuStateLobby::SendVoiceStates() {
  if (!GetUiOnlineServices().IsOnlineConnected()) return;
  UiMatchSessions& sessions = GetUiMatchSessions();
  const uint32_t count = sessions.LobbyPlayerCount();
  for (uint32_t i = 0; i < count; ++i)
    CallPanel("SetPlayerVoiceState", {PanelNumber(static_cast<int32_t>(i)), PanelNumber(sessions.LobbyVoiceState(i))});
}

void UiMenuStateLobby::DismissLeavePrompt() {
  // Clearing affects the shared notification display, so it happens only if this screen put up the
  // prompt.
  if (!leavePromptShown) return;
  if (NotificationDisplayManagerBase* notices = GetNotificationDisplayManager()) notices->Clear(false);
  leavePromptShown = false;
}

// The result tells OnAccept whether a screen was opened, and so whether to play the select sound.
bool UiMenuStateLobby::PushUnlessLocked(int32_t state, float delay) {
  if (phase == kLocked || Manager() == nullptr) return false;
  Manager()->PushState(state, delay);
  return true;
}

void UiMenuStateLobby::ToggleReady() {
  UiMatchSessions& sessions = GetUiMatchSessions();
  if (!sessions.LocalMayReady()) return;
  LobbySession session;
  sessions.DescribeLobby(&session);
  // The host of a private match can only set itself ready, not take it back. This comes before the
  // phase test below.
  if (session.hostsPrivateMatch) {
    sessions.SetLocalReady(true);
    return;
  }
  if (phase == kLocked || sessions.IsBeyondLobby()) return;
  const bool wasReady = sessions.IsLocalReady();
  sessions.SetLocalReady(!wasReady);
  CallPanel("SetReadyButtonText", {PanelText(wasReady ? "$Lobby_PlayerReady" : "$Lobby_PlayerNotReady")});
}

void UiMenuStateLobby::SwitchTeam() {
  UiMatchSessions& sessions = GetUiMatchSessions();
  const int32_t team = sessions.LocalPlayerTeam();
  // The lock time is asked for with the team the player is leaving, so the team is read before it
  // is changed.
  if (Manager() != nullptr) Manager()->LockTransitionInput(sessions.TeamSwitchLockSeconds(team));
  // Team 4 changes to 5, and any other value changes to 4.
  sessions.SetLocalPlayerTeam(team == kFirstTeam ? kSecondTeam : kFirstTeam);
}

// Acts on the selected item. Most cases set taken when something happened and share the sound at
// the end, while votes and the ready items play their own and return.
void UiMenuStateLobby::OnAccept(int32_t /*value*/) {
  UiMatchSessions& sessions = GetUiMatchSessions();
  bool taken = false;
  switch (selectedIndex) {
    case kFirstMap:
    case kSecondMap:
      if (MapsOpenForVoting()) {
        // The map items come first, so the selected index is passed on directly as the number of
        // the map.
        sessions.VoteForMap(selectedIndex);
        voted = true;
        // One vote is accepted, after which the maps are closed and the selection moves to the
        // menu.
        CallPanelByPath("SetMapsAccessibility", {flashkit::Value(false)});
        SetRegion(kMenuRegion);
      }
      PlayMenuSound(kMenuSoundSelect);  // a vote sounds in every case
      return;
    case kCharacterSelection: taken = PushUnlessLocked(kMenuStateMpCharacterSelection, kMpCharacterScreenDelay); break;
    case kCharacterProfile: taken = PushUnlessLocked(kMenuStateMpCharacterProfile, kMpCharacterScreenDelay); break;
    case kSwitchTeam:
      if (phase != kLocked) {
        SwitchTeam();
        taken = true;
      }
      break;
    case kMatchOptions:
      if (Manager() != nullptr) Manager()->PushState(kMenuStateMatchOptions, 0.0f);
      taken = true;
      break;
    case kReady:
    case kReadyToo:
      if (phase != kLocked) ToggleReady();
      PlayMenuSound(kMenuSoundSelect);  // the ready items sound in every case
      return;
    case kInvite: {
      LobbySession session;
      sessions.DescribeLobby(&session);
      if (!session.full) {
        sessions.OpenInviteDialog();
        taken = true;
      }
      break;
    }
    case kLeaderboards: taken = PushUnlessLocked(kMenuStateMpLeaderboards, kMpCharacterScreenDelay); break;
    case kLeave:
      // Goes through the Back key, so leaving from the menu asks the same question.
      OnButtonDown(kMenuCodeBack, 0);
      taken = true;
      break;
    // What remains are the players: kFirstPlayer + 2 stands for player 2. If that player cannot be
    // read, nothing opens and no sound plays.
    default: {
      LobbyPlayer player;
      if (!sessions.LobbyPlayerAt(static_cast<uint32_t>(selectedIndex - kFirstPlayer), &player) || Manager() == nullptr) break;
      if (auto* profile = dynamic_cast<UiMenuStatePlayerProfile*>(Manager()->GetState(kMenuStatePlayerProfile)))
        profile->SetPlayer(player.accountId, player.name);
      Manager()->PushState(kMenuStatePlayerProfile, 0.0f);
      taken = true;
      break;
    }
  }
  if (taken) PlayMenuSound(kMenuSoundSelect);
}

void UiMenuStateLobby::OnButtonDown(int32_t code, int32_t value) {
  switch (code) {
    case kMenuCodeBack:
      leavePromptShown = ShowMenuPrompt(LocalText(*this, "Lobby_Leave"), leaveAnswered_);
      // Input stays on if the prompt could not be shown, because then no answer would come to turn
      // it on again.
      inputReady = !leavePromptShown;
      return;
    case kMenuCodeStart:
      // In a private match hosted here this sets the player ready; in other matches it switches
      // between ready and not ready.
      if (GetUiExtrasServices().IsGamepadMode() && phase != kLocked) ToggleReady();
      return;
    case kMenuCodeUp:
    case kMenuCodeDown: NavigateVertical(code, false); return;
    case kMenuCodeLeft: SetRegion(kMenuRegion); return;
    case kMenuCodeRight: SetRegion(kPlayerRegion); return;
    case kMenuCodeSelect: OnAccept(value); return;
    default: (void)value; return;
  }
}

void UiMenuStateLobby::OnButtonRepeat(int32_t code, int32_t /*value*/) {
  // Holding a key repeats vertical movement only; changing region or accepting takes a new press.
  if (code != kMenuCodeUp && code != kMenuCodeUpRepeat && code != kMenuCodeDown && code != kMenuCodeDownRepeat) return;
  NavigateVertical(code, true);
}

// Only a positive answer leaves the session. With any answer, input comes back and the prompt
// counts as closed.
void UiMenuStateLobby::OnLeaveAnswered(int answer, int /*user*/) {
  if (answer > 0) {
    GetUiMatchSessions().CancelOrLeave();
    if (UiMenuStateManagerImpl* states = Manager()) {
      states->PopState(true, 0.0f);
      // The manager is updated after the pop and again after the push, so the lobby is taken off
      // before the searching screen goes on.
      states->Update();
      states->PushState(kMenuStateSearching, 0.0f);
      states->Update();
    }
  }
  inputReady = true;
  leavePromptShown = false;
}

// Warns if balancing would move a player of this machine. The search stops at the first one found,
// and nothing is sent while balancing is inactive.
void UiMenuStateLobby::SendAutoBalance() {
  UiMatchSessions& sessions = GetUiMatchSessions();
  if (!sessions.IsAutoBalanceActive()) return;
  bool moves = false;
  LobbyPlayer player;
  for (uint32_t i = 0; i < sessions.LobbyPlayerCount() && !moves; ++i) {
    moves = sessions.LobbyPlayerAt(i, &player) && player.ownedHere && !sessions.WillPlayerStay(player.playerNumber);
  }
  CallPanel("setAutoBalanceVisible", {flashkit::Value(moves)});
}

void UiMenuStateLobby::OnSessionEvent(uint32_t event, void* /*data*/) {
  // Events outside the list are ignored; those in it refresh the setup flags and the players
  // together.
  if (std::find(std::begin(kRefreshEvents), std::end(kRefreshEvents), event) == std::end(kRefreshEvents)) return;
  SendSetupLobby();
  RefreshPlayers();
  BroadcastMenuEvent("uiplus_menu_multiplayer_lobby_switch_team");
  if (event == kSessionPlayerLeft) SendAutoBalance();
  LobbySession session;
  // The ready text is refreshed from this event only in private matches.
  if (event == kSessionReadyFlagsChanged && GetUiMatchSessions().DescribeLobby(&session) && session.privateMatch)
    SendReadyText();
}

// Tears the lobby down unless an overlay is opening. The active backdrop is left recorded, so
// SwitchBackdrop can tell on the next entry whether it has to change.
bool UiMenuStateLobby::OnExit(int32_t from, int32_t to) {
  // The match options are an overlay too, so the mark for new items is cleared before the early
  // return below.
  if (to == kMenuStateMatchOptions) {
    newItems = false;
    CallPanel("SetHasNewItems", {PanelNumber(3), flashkit::Value(false)});
  }
  if (IsOverlay(to)) {
    CallPanel("OnOverlayOpened");
    return true;  // the lobby stays underneath
  }
  if (phase != kNoPhase) {
    if (phase == kVoteOpen || phase == kVoteCountdown) HideVoteDisplays();
    // Set directly, not through SetPhase, so that no entry steps run while the screen is closing.
    phase = kNoPhase;
  }
  region = kMenuRegion;
  ReleaseKeptImages();
  hasTimers = false;
  DismissLeavePrompt();
  // An open leave prompt had turned input off, and its answer will not arrive once it is
  // dismissed.
  inputReady = true;
  GetUiMatchSessions().StopLobbyVoice();
  return UiMenuStateGeneric::OnExit(from, to);
}

}  // namespace zyn
