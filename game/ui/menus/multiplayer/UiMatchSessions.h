#pragma once
// What the multiplayer set-up, search, match-found, lobby and match-option screens ask of the
// match layer: the session manager's state, discoveries (start, progress, cancel), creating a
// session, joining a found session or an invitation's, leaving, the current session's
// description, the start check, the lobby (its players, readiness, teams, map vote and timers),
// the host test, the start timer and the mode's options on the replicated root object; the game
// flow's quick-match and find-match values, its mode names and each mode's maps; the player's
// saved match choices and unseen items in the profile; and the front end's multiplayer
// backdrop and scene. The least answers are those of a game with no match layer: nothing is
// running, every discovery and creation is refused, nobody hosts, no session, player, map or
// option is listed; the game shell installs the real ones.
//
//   zyn::MatchSetupParams params;
//   params.linkType = zyn::MatchSetupParams::kLinkOnline;
//   if (!zyn::GetUiMatchSessions().StartDiscovery(params)) ... "Error_Join_Discover" ...

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

/// The session parameters the set-up screens fill, as the session manager takes them.
struct MatchSetupParams {
  static constexpr int32_t kLinkSystemLink = 1;
  static constexpr int32_t kLinkOnline = 2;

  int32_t linkType = kLinkOnline;
  bool ranked = false;        ///< session flag 1
  bool privateMatch = false;  ///< session flag 4
  bool hasGameMode = false;   ///< the game mode below is set, with the mounted-content mask
  int32_t gameMode = 0;
  uint32_t contentMask = 0;
  bool hasMap = false;
  uint16_t mapKey = 0;  ///< content pack in the high byte (255 the base game), the map's index in the low
  bool hasSearchWords = false;  ///< the quick-match word and the two words after it are set
  int32_t quickMatchWord = 0;
  int32_t searchWords[2] = {0, 0};
  uint8_t localUser = 0;
};

/// One map of a mode's list, as the game flow delivers it.
struct MatchMapEntry {
  uint16_t mapKey = 0;
  uint16_t mapNumber = 0;
  const char* displayName = nullptr;
  const char* secondText = nullptr;  ///< shown beside the name
  const char* imageName = nullptr;   ///< the map record's image for the mode; null or "" none
};

/// The current session as the match-found screen describes it.
struct MatchSessionSummary {
  int32_t gameMode = 0;
  bool ranked = false;
  bool privateMatch = false;
  const char* firstMapImage = nullptr;  ///< the image of the session's first map; null none
};

/// One option of the current game mode's rules, its texts resolved.
struct MatchOptionDefinition {
  enum Kind : int32_t { kSwitch = 0, kNumber = 1, kChoice = 2 };
  Kind kind = kSwitch;
  const char* name = nullptr;
  const char* offText = nullptr;  ///< kSwitch
  const char* onText = nullptr;   ///< kSwitch
  int32_t minimum = 0;            ///< kNumber
  int32_t maximum = 0;            ///< kNumber
  int32_t step = 1;               ///< kNumber
  const char* unit = nullptr;     ///< kNumber; null none
  const char* const* choices = nullptr;  ///< kChoice
  uint32_t choiceCount = 0;              ///< kChoice
};

/// The lobby state's start timer.
struct MatchStartTimer {
  bool set = false;
  bool expired = false;
  double secondsLeft = 0.0;
};

/// What the lobby shows of its session.
struct LobbySession {
  static constexpr uint32_t kMapSlots = 4;
  bool mapVote = false;           ///< session flag 6
  bool privateMatch = false;      ///< session flag 4
  bool ranked = false;            ///< session flag 1
  bool full = false;
  bool hostsPrivateMatch = false;  ///< the local player hosts a private match
  bool minimumPlayersPresent = false;
  bool afterCountsWordIsOne = false;  ///< the parameters' word after the player counts is 1
  int32_t gameMode = 0;
  const char* mapTexts[kMapSlots] = {};  ///< null: no map in the slot
  const char* mapImages[kMapSlots] = {};  ///< the slots' map pictures; null none
  uint32_t mapImageNumbers[kMapSlots] = {};  ///< the numbers the panel knows the pictures by
};

/// A record of the game rules' lobby backdrop table: the front-end unit part to activate.
struct LobbyBackdrop {
  int32_t unit = 0;
  int32_t part = -1;  ///< -1 none
};

/// One player of the lobby's list, as his replicated player info gives him.
struct LobbyPlayer {
  static constexpr int32_t kNoCharacter = -1;
  static constexpr int32_t kNoVote = -1;
  const char* name = nullptr;
  uint64_t accountId = 0;
  int32_t level = 0;
  int32_t prestige = 0;
  const char* characterName = nullptr;
  int32_t characterId = kNoCharacter;
  bool ready = false;
  int32_t team = 0;
  bool ownedHere = false;
  bool inLocalParty = false;
  int32_t vote = kNoVote;  ///< the map slot voted for
  uint8_t playerNumber = 0;  ///< the arrival number the team balance goes by
};

/// The profile's saved match set-up choices.
struct MatchSetupChoices {
  int32_t gameMode = 0;
  bool ranked = false;
  uint16_t mapNumber = 0;
};

class UiMatchSessions {
 public:
  /// The session manager's states the screens tell apart.
  static constexpr int32_t kStateIdle = 0;
  static constexpr int32_t kStateCreating = 4;
  static constexpr int32_t kStateJoining = 5;
  static constexpr int32_t kStateLobby = 6;
  static constexpr int32_t kStateLeaving = 15;
  /// The counters a match start raises in the profile.
  enum class MatchKind : int32_t { kQuick, kFind, kCustom };

  virtual ~UiMatchSessions() = default;

  // The session manager.
  virtual int32_t SessionState() = 0;
  /// Starts a discovery; false when it is refused (one is already running).
  virtual bool StartDiscovery(const MatchSetupParams& params) = 0;
  virtual bool IsDiscoveryRunning() = 0;
  /// True while the running discovery loads (its stage then says nothing).
  virtual bool IsDiscoveryLoading() = 0;
  /// The running discovery's stage: 1, 4 and 5 searching, 2 a match found, 3 creating the lobby.
  virtual int32_t DiscoveryStage() = 0;
  virtual void CancelDiscovery() = 0;
  /// Creates a session; false when it is refused.
  virtual bool CreateSession(const MatchSetupParams& params, uint32_t characterValue) = 0;
  /// True when an invitation's target waits (with a current profile and a signed-in user).
  virtual bool HasInviteTarget() = 0;
  /// Starts joining the invitation's target; false when the join does not start.
  virtual bool StartInviteJoin() = 0;
  virtual void SetInviteJoinEnabled(bool enabled) = 0;
  /// Cancels a creation or join under way, or leaves the session.
  virtual void CancelOrLeave() = 0;
  /// The sessions the last search found.
  virtual uint32_t FoundSessionCount() = 0;
  virtual const char* FoundSessionName(uint32_t index) = 0;
  /// Joins the found session: a copy of its parameters with bit 2 of their content word clear.
  virtual bool JoinFoundSession(uint32_t index, uint32_t characterValue) = 0;
  /// Fills the current session (host or client, with its record); false without one.
  virtual bool CurrentSession(MatchSessionSummary* out) = 0;
  /// The session manager's game mode.
  virtual int32_t CurrentGameMode() = 0;
  /// The session manager's start check, and handing its state to the replicated root object.
  virtual bool CanStartMatch() = 0;
  virtual void HandStateToRoot() = 0;
  /// True once the session has moved beyond the lobby (a match runs).
  virtual bool IsBeyondLobby() = 0;

  /// True when the local player exists and hosts the session.
  virtual bool IsLocalPlayerHost() = 0;
  virtual MatchStartTimer StartTimer() = 0;
  /// The game rules' options-lock time in seconds.
  virtual int32_t OptionsLockSeconds() = 0;

  // The lobby.
  /// Fills what the lobby shows of the session; false outside the lobby state.
  virtual bool DescribeLobby(LobbySession* out) = 0;
  virtual MatchStartTimer MapVoteTimer() = 0;
  /// The shown players (not the hidden ones, not those leaving), sorted by team outside mode 11.
  virtual uint32_t LobbyPlayerCount() = 0;
  virtual bool LobbyPlayerAt(uint32_t index, LobbyPlayer* out) = 0;
  /// The local player's ready flags: whether he may get ready (flag 0), and ready (flag 1).
  virtual bool LocalMayReady() = 0;
  virtual bool IsLocalReady() = 0;
  virtual void SetLocalReady(bool ready) = 0;
  virtual int32_t LocalPlayerTeam() = 0;
  virtual void SetLocalPlayerTeam(int32_t team) = 0;
  /// While a session runs (host or client), tells the session manager the local player's
  /// character for the team; nothing otherwise.
  virtual void SendLocalCharacter(uint16_t characterId, int32_t team) = 0;
  /// The game rules' team-switch input lock for a player of the team.
  virtual float TeamSwitchLockSeconds(int32_t team) = 0;
  /// Sends the local player's vote for the map slot.
  virtual void VoteForMap(int32_t slot) = 0;
  virtual bool HasLocalVote() = 0;
  /// The host tells the lobby state to lock and start.
  virtual void LockAndStart() = 0;
  /// The host asks the team assignment for even teams.
  virtual void RequestTeamBalance() = 0;
  /// True while the team assignment evens the teams itself.
  virtual bool IsAutoBalanceActive() = 0;
  /// Whether the player of the arrival number keeps her team when the teams are evened.
  virtual bool WillPlayerStay(uint8_t playerNumber) = 0;
  /// Opens the store's invite dialog.
  virtual void OpenInviteDialog() = 0;
  /// The replicated root object stops its lobby voice updates.
  virtual void StopLobbyVoice() = 0;
  /// The record of the backdrop table (0 cry for help, 1 rescue, 2 the other modes); false
  /// without one.
  virtual bool LobbyBackdropAt(int32_t index, LobbyBackdrop* out) = 0;
  /// The game rules' lobby hints and the time between two of them.
  virtual uint32_t LobbyHintCount() = 0;
  virtual const char* LobbyHintAt(uint32_t index) = 0;
  virtual float LobbyHintSeconds() = 0;
  /// The voice state the replicated root object reports for the shown player.
  virtual int32_t LobbyVoiceState(uint32_t playerIndex) = 0;

  // The current game mode's options, as the rules define them and the replicated root object
  // holds their values.
  /// The defined options; none unless the mode's rules list exactly one loaded rules object
  /// with a rules component.
  virtual uint32_t MatchOptionCount() = 0;
  /// The definition of the index's option and its number in the rules' table.
  virtual bool MatchOptionAt(uint32_t index, MatchOptionDefinition* out, uint32_t* optionNumber) = 0;
  virtual int32_t RootOptionValue(uint32_t optionNumber) = 0;
  /// One replicated change of the option's value.
  virtual void WriteRootOptionValue(uint32_t optionNumber, int32_t value) = 0;

  // The game flow.
  virtual bool IsGameFlowLoaded() = 0;
  virtual void QuickMatchValues(int32_t* first, int32_t* second) = 0;
  virtual int32_t FindMatchValue() = 0;
  /// The mounted-content mask valid for the mode.
  virtual uint32_t ContentMask(int32_t gameMode) = 0;
  /// The mode table's name of the game mode.
  virtual const char* GameModeName(int32_t gameMode) = 0;
  /// The listed maps of the mode: the base game's, then each mounted pack's.
  virtual uint32_t MapCount(int32_t gameMode) = 0;
  virtual bool MapAt(int32_t gameMode, uint32_t index, MatchMapEntry* out) = 0;

  // The current profile's match choices.
  /// False without a current profile (nothing is then read or stored).
  virtual bool ReadSetupChoices(MatchSetupChoices* out) = 0;
  /// Stores the choices and asks for a deferred profile save.
  virtual void StoreSetupChoices(const MatchSetupChoices& choices) = 0;
  /// Sets the multiplayer-played mark and raises the kind's counter; a quick match saves the
  /// profile at once.
  virtual void CountMatchStart(MatchKind kind) = 0;
  /// The profile has an unlocked character, or an unlocked loadout item, not yet seen in team 4
  /// or team 5.
  virtual bool HasUnseenCharacter() = 0;
  virtual bool HasUnseenLoadoutItem() = 0;

  // The front end's multiplayer scene.
  /// Switches the front-end backdrop's multiplayer part.
  virtual void SetMultiplayerBackdropActive(bool active) = 0;
  /// Lets go of the front-end scene object and loads the multiplayer scene object.
  virtual void LoadMultiplayerScene() = 0;
  /// The full-screen movie module drops its queued entries that do not match its current one.
  virtual void DropOtherQueuedMovies() = 0;
};

/// No match layer: nothing runs, every request is refused, nothing is found or listed.
class LeastUiMatchSessions final : public UiMatchSessions {
 public:
  int32_t SessionState() override { return kStateIdle; }
  bool StartDiscovery(const MatchSetupParams&) override { return false; }
  bool IsDiscoveryRunning() override { return false; }
  bool IsDiscoveryLoading() override { return false; }
  int32_t DiscoveryStage() override { return 0; }
  void CancelDiscovery() override {}
  bool CreateSession(const MatchSetupParams&, uint32_t) override { return false; }
  bool HasInviteTarget() override { return false; }
  bool StartInviteJoin() override { return false; }
  void SetInviteJoinEnabled(bool) override {}
  void CancelOrLeave() override {}
  uint32_t FoundSessionCount() override { return 0; }
  const char* FoundSessionName(uint32_t) override { return nullptr; }
  bool JoinFoundSession(uint32_t, uint32_t) override { return false; }
  bool CurrentSession(MatchSessionSummary*) override { return false; }
  int32_t CurrentGameMode() override { return 0; }
  bool CanStartMatch() override { return false; }
  void HandStateToRoot() override {}
  bool IsBeyondLobby() override { return false; }
  bool DescribeLobby(LobbySession*) override { return false; }
  MatchStartTimer MapVoteTimer() override { return {}; }
  uint32_t LobbyPlayerCount() override { return 0; }
  bool LobbyPlayerAt(uint32_t, LobbyPlayer*) override { return false; }
  bool LocalMayReady() override { return false; }
  bool IsLocalReady() override { return false; }
  void SetLocalReady(bool) override {}
  int32_t LocalPlayerTeam() override { return 0; }
  void SetLocalPlayerTeam(int32_t) override {}
  void SendLocalCharacter(uint16_t, int32_t) override {}
  float TeamSwitchLockSeconds(int32_t) override { return 0.0f; }
  void VoteForMap(int32_t) override {}
  bool HasLocalVote() override { return false; }
  void LockAndStart() override {}
  void RequestTeamBalance() override {}
  bool IsAutoBalanceActive() override { return false; }
  bool WillPlayerStay(uint8_t) override { return true; }
  void OpenInviteDialog() override {}
  void StopLobbyVoice() override {}
  bool LobbyBackdropAt(int32_t, LobbyBackdrop*) override { return false; }
  uint32_t LobbyHintCount() override { return 0; }
  const char* LobbyHintAt(uint32_t) override { return nullptr; }
  float LobbyHintSeconds() override { return 0.0f; }
  int32_t LobbyVoiceState(uint32_t) override { return 0; }
  bool IsLocalPlayerHost() override { return false; }
  MatchStartTimer StartTimer() override { return {}; }
  int32_t OptionsLockSeconds() override { return 0; }
  uint32_t MatchOptionCount() override { return 0; }
  bool MatchOptionAt(uint32_t, MatchOptionDefinition*, uint32_t*) override { return false; }
  int32_t RootOptionValue(uint32_t) override { return 0; }
  void WriteRootOptionValue(uint32_t, int32_t) override {}
  bool IsGameFlowLoaded() override { return false; }
  void QuickMatchValues(int32_t* first, int32_t* second) override { *first = *second = 0; }
  int32_t FindMatchValue() override { return 0; }
  uint32_t ContentMask(int32_t) override { return 0; }
  const char* GameModeName(int32_t) override { return nullptr; }
  uint32_t MapCount(int32_t) override { return 0; }
  bool MapAt(int32_t, uint32_t, MatchMapEntry*) override { return false; }
  bool ReadSetupChoices(MatchSetupChoices*) override { return false; }
  void StoreSetupChoices(const MatchSetupChoices&) override {}
  void CountMatchStart(MatchKind) override {}
  bool HasUnseenCharacter() override { return false; }
  bool HasUnseenLoadoutItem() override { return false; }
  void SetMultiplayerBackdropActive(bool) override {}
  void LoadMultiplayerScene() override {}
  void DropOtherQueuedMovies() override {}
};

ServiceSlot<UiMatchSessions>& UiMatchSessionsSlot();
/// UiMatchSessionsSlot().Get().
UiMatchSessions& GetUiMatchSessions();

}  // namespace zyn
