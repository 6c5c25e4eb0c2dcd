#pragma once
// The game's session manager: the base's state machine with the game's sixteen states, the
// current session's parameters and found sessions, the host's admission of players and its
// step rules, the published session data, the countdown and the votes, host changes,
// invitations, quick match and the team assignment. The PC game derives its store-lobby
// manager from it.
//
//   sessions.CreateSession(params, 0);                 // Idle only: to Creating
//   sessions.JoinSession(found, false, 0, 0);          // Idle, searching or leaving: Joining
//   host: uint16_t answer = sessions.OnCreatePlayerInfoRequest(request);   // 1 admitted
//   sessions.SetCountdownSeconds(10, false);           // host: published
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/callbacks/Callback.h"
#include "engine/core/events/EventListener.h"
#include "game/net/session/NetSessionManagerBase.h"
#include "game/net/session/NetSessionParams.h"
#include "game/net/session/machine/NetInviteController.h"
#include "game/net/session/machine/NetSessionFlow.h"
#include "game/net/session/machine/SessionDiscoverySeam.h"
#include "game/net/session/machine/SessionFlowOverPlayers.h"
#include "game/net/session/machine/TeamAssignmentSeam.h"

namespace zyn {

class NetSessionManager : public NetSessionManagerBase, private InviteHost {
 public:
  /// Session states beyond the base's names.
  static constexpr uint16_t kStateSearchingStore = 3;
  static constexpr uint16_t kStateLoadLevel = 7;
  static constexpr uint16_t kStatePostLevelLoad = 8;
  static constexpr uint16_t kStateInGame = 9;
  static constexpr uint16_t kStateResetIntros = 10;
  static constexpr uint16_t kStateGameOver = 11;
  static constexpr uint16_t kStateEndRound = 12;
  static constexpr uint16_t kStateEndLevel = 13;
  /// Session flags the manager reads.
  static constexpr uint32_t kFlagRanked = 1;
  static constexpr uint32_t kFlagPrivate = 4;
  static constexpr uint32_t kFlagMapVote = 6;
  static constexpr uint32_t kFlagTeamVote = 7;
  static constexpr uint32_t kFlagLevelLoadStarted = 10;
  static constexpr uint32_t kFlagLevelEnded = 11;
  static constexpr uint32_t kFlagClosing = 12;
  /// Local flags: 0 this station hosts, 2 quiet (no failure message).
  static constexpr uint32_t kLocalHost = 0;
  static constexpr uint32_t kLocalOnline = 1;
  static constexpr uint32_t kLocalQuiet = 2;
  static constexpr uint32_t kLocalFlag3 = 3;
  static constexpr uint32_t kLocalFlag4 = 4;
  /// Leave reasons the manager gives.
  static constexpr uint32_t kLeaveSessionLost = 2;
  static constexpr uint32_t kLeaveForInvitation = 6;
  static constexpr uint32_t kLeaveInvitationDetail = 3;
  /// The phase flag of a host change the player has not yet followed.
  static constexpr uint32_t kPhaseHostChange = 11;
  /// The admission's answers.
  static constexpr uint16_t kAdmitted = 1;
  static constexpr uint16_t kRefusedNoPlace = 22;
  static constexpr uint16_t kRefusedInvalid = 7;
  /// The texts of the migration notice and the privilege refusal.
  static constexpr const char* kMigrationNotice = "Warning_Host_Migration_in_Progress";
  static constexpr const char* kNoPrivilegeText = "Error_no_mp_privileges";
  /// The game events that end a round and a level.
  static constexpr const char* kEndOfRoundEvent = "end_of_round_mp";
  static constexpr const char* kEndOfLevelEvent = "end_of_level_mp";

  NetSessionManager();
  ~NetSessionManager() override;

  // The base's operations.
  void Initialize() override;
  void CreateStates(uint16_t count) override;
  void Update() override;
  uint64_t GetSessionTime() override;
  void OnSessionFlow(uint32_t station, uint32_t step) override;
  uint16_t OnCreatePlayerInfoRequest(const PlayerInfoRequest& request) override;
  /// A station's leave takes its remote entry out of the player-info list (one still bound
  /// to its replicated player-info goes with that object).
  void OnStationOperation(Corvane::SessionOperation& operation) override;
  void OnStationOperationDone(Corvane::SessionOperation& operation) override;
  void RaiseEvent(dtp::SessionEvent event, void* data) override;
  bool SetSessionObject(NetObject* object) override;
  void OnHostMigrationStarted() override;
  void OnHostMigrationCancelled() override;
  void OnHostMigrationFinished() override;
  void SetNewHostStations(const Corvane::StationURL& first, const Corvane::StationURL* second) override;
  bool IsMigrationUnderWay() const override;
  bool IsSessionClosing() const override;
  void OnSessionInfoChanged() override;
  bool ApplySessionInfo(const NetSessionComData& record) override;
  uint32_t GetNatType() override { return GetSessionParams().natType; }
  void ApproveJoin(Corvane::JoinSessionOperation& join) override;
  bool CanChangeState(uint16_t id) override;
  void OnStateChanged() override;
  /// The replicated state on a client that does not host (one that took the session over
  /// keeps its own), else the manager's own.
  uint16_t GetSessionState() const override;

  // The game manager's own operations.
  /// Host only: the kit session's attributes and the session object's record.
  virtual void PublishSessionData();
  /// The default parameters, no strategy, no migration or closing.
  virtual void ResetSession();
  /// Idle only: a copy of the parameters becomes the session's, then Creating.
  virtual bool CreateSession(const NetSessionParams& params, uint16_t value);
  /// A named session (at most 63 characters) on the LAN or the store.
  virtual bool CreateNamedSession(const char* name, bool lan);
  /// The station no longer hosts; the host's first station URL is the given one.
  virtual void OnHostChanged(uint32_t x, const Corvane::String& url);
  virtual void SetSearchResults(std::vector<NetSessionParams> results);
  /// Puts the platform's own states in the table (the game's have none).
  virtual void InstallPlatformStates() {}

  /// Idle, searching or leaving only: Joining the session.
  bool JoinSession(const NetSessionParams& params, bool invited, uint64_t inviter, uint16_t value);
  bool JoinSessionFromSearch(const NetSessionParams& params, uint16_t value) {
    return JoinSession(params, false, 0, value);
  }
  /// Idle only: a search of the local network's sessions or of the store's lobbies by the
  /// criteria's link type (false when the table has no such search).
  bool StartSearch(const NetSessionParams& criteria);
  /// Joins the held invitation's session.
  bool AcceptInvite();
  /// States 0 to 4 and 15 only: the parameters, and no strategy.
  bool SetParams(const NetSessionParams& params);
  /// The creator's copy: the mode's limits and its strategy, published.
  void ApplyGameMode();
  /// Whether a station may join now (a join-failure reason, 1 when it may).
  uint32_t JoinCheck();
  /// Leaves whatever runs for the reason.
  void LeaveForReason(uint32_t reason, uint32_t detail);
  /// After a migration that made this station host: it takes over the session's record.
  void OnBecameHost();
  /// Host: hands the session to the best connected other station (with `excludeLocal`
  /// false, only to one better connected than this one); whether a hand-over started.
  bool HandOverHost(bool excludeLocal);
  /// Starts a quick match by the criteria (one at a time); its start result.
  bool StartQuickMatch(const QuickMatchCriteria& criteria);
  /// Deletes the quick match, then raises its outcome.
  void StopQuickMatch(dtp::SessionEvent event);
  bool IsQuickMatchRunning() const { return quickMatch_ != nullptr; }
  /// The quick match ends as cancelled, at once or at its next update.
  void CancelQuickMatch();
  /// Host: the highest NAT type of the players.
  void UpdateNatType();

  // Countdown and votes (host).
  void SetCountdown(uint64_t milliseconds, bool absolute);
  void SetCountdownSeconds(float seconds, bool absolute);
  void ClearCountdown();
  void SetStartupReason(uint32_t reason);
  /// Map slot 1 to 3 becomes the map, the vote ends.
  void ChooseMapCandidate(uint32_t index);
  /// The vote after a level, from the mode's maps.
  void PrepareMapVote();
  void SetSessionFlagPublished(uint32_t bit, bool on);
  /// A team vote of the voting team (its alliance value) starts.
  void RequestTeamVote(int32_t value);
  void SetTeamVoteResult(int32_t alliance);
  /// Between rounds: the voted swap of the sides (always a swap without a vote).
  void ApplyTeamSwap();
  /// Host: one player of the special role's alliance gets the role.
  void AssignRandomRole();
  /// The lobby's questions of the team assignment (host only; elsewhere there is none):
  /// even the teams now, whether the player of the number keeps her team when they are
  /// evened, whether the strategy evens them itself.
  void RequestTeamBalance();
  bool WillPlayerStay(uint8_t playerNumber);
  bool IsAutoBalanceActive() const;

  /// The local user's store id: the store in force's, else the store client's (0: none).
  static uint64_t LocalStoreUserId();
  bool IsPastLobby() const;
  bool IsMatchInProgress() const;
  bool IsHosting() const { return GetSessionParams().IsLocalSet(kLocalHost); }
  NetSessionFlow& GetFlow() { return flow_; }
  NetInviteController& GetInvites() { return invites_; }
  ITeamAssignment* GetStrategy() { return strategy_.get(); }
  const std::vector<NetSessionParams>& GetFoundSessions() const { return found_; }
  /// The value CreateSession stored for the creation state.
  uint16_t GetCreateValue() const { return createValue_; }
  void ClearCreateValue() { createValue_ = 0; }
  /// The join state's arguments.
  struct JoinRequest {
    uint16_t value = 0;
    bool invited = false;
    uint64_t inviter = 0;
  };
  const JoinRequest& GetJoinRequest() const { return joinRequest_; }
  void ClearInviter() { joinRequest_.inviter = 0; joinRequest_.invited = false; }
  /// The ranked skill statistic after a round (store sessions only: nothing here).
  virtual void UpdateSkillScore() {}
  /// The entry points of the current state: the shell finished loading the level, the
  /// local player is set up after the load, the host starts its private match, the leave's
  /// mode; each does nothing in any other state.
  void LevelLoaded();
  void PostLevelLoadReady();
  void StartPrivateMatch();
  void SetLeaveMode(uint32_t mode);
  /// The host's end of a round or level (12 or 13): the restart countdown, then the in-game
  /// players move.
  void StartEndOfRound(uint16_t state);

 protected:
  /// The strategy of the game mode's kind (the current one replaced).
  void ReplaceStrategy();
  bool IsHostOrClient() const;

 private:
  // InviteHost.
  uint64_t CurrentUser() override;
  uint64_t CurrentLobby() override { return GetSessionParams().lobbyId; }
  bool ReadyForInvitations() override;
  bool HasMultiplayerPrivilege() override { return true; }
  bool IsPlaying() override;
  void ClearNotifications() override;
  void LeaveToAccept() override { LeaveForReason(kLeaveForInvitation, kLeaveInvitationDetail); }

  void MarkMissingPlayersGone();
  void RemoveNotices();
  void WriteSessionRecord();

  std::vector<NetSessionParams> found_;
  NetInviteController invites_{*this};
  bool leaveWaitsForNotification_ = false;
  bool leaveWaitsForMenu_ = false;
  bool becameHost_ = false;
  bool migrationNoticeShown_ = false;
  bool migrationRunning_ = false;
  bool hostChangePending_ = false;
  std::unique_ptr<Corvane::String> pendingHostUrls_[2];
  bool closingHandled_ = false;
  SessionFlowOverPlayers flowPlayers_{*this};
  NetSessionFlow flow_{flowPlayers_};
  std::unique_ptr<ISessionDiscovery> quickMatch_;
  std::unique_ptr<ITeamAssignment> strategy_;
  /// Hears a game event that ends the round or the level.
  class RoundEndListener final : public EventListener {
   public:
    RoundEndListener(NetSessionManager& manager, uint16_t state) : manager_(manager), state_(state) {}
    void HandleEvent(EventId /*id*/, Msg* /*msg*/) override { manager_.StartEndOfRound(state_); }

   private:
    NetSessionManager& manager_;
    uint16_t state_;
  };
  RoundEndListener endOfRound_{*this, kStateEndRound};
  RoundEndListener endOfLevel_{*this, kStateEndLevel};
  int32_t lobbyNotification_ = -1;
  int32_t migrationNotice_ = -1;
  uint16_t createValue_ = 0;
  JoinRequest joinRequest_;
};

}  // namespace zyn
