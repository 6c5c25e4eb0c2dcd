#pragma once
// The multiplayer screens' match layer over the store-lobby session manager: the state, the
// quick and find-match discoveries (the manager's quick match), creating a session, joining
// a found one or an invitation's, leaving, the current session, the lobby's players, timer
// and team balance, the private match's start and the store's invite overlay. What belongs
// to other parts of the game (the profile's choices, the game flow's modes and maps, the
// rules' options and backdrops, voice, the front-end scene) is answered as a game without
// them answers it: nothing listed, nothing stored.
//
//   static zyn::PCMatchSessions matches(sessions);
//   zyn::UiMatchSessionsSlot().Install(matches);
//
// Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "game/net/session/NetSessionParams.h"
#include "game/net/session/matching/NetSessionDiscoveryProtocol.h"
#include "game/ui/menus/multiplayer/UiMatchSessions.h"

namespace zyn {

class NetPCSessionManager;

/// The manager's parameters of the screens': Init (creator), the link, the ranked and private
/// flags, the mode with its content, the map and the local user.
NetSessionParams SessionParamsOfSetup(const MatchSetupParams& setup);
/// The quick match of a discovery request: its three search words are the random-mode flag,
/// the kind and the mode selection; without them it searches, then creates, in the mode.
QuickMatchCriteria QuickMatchOfSetup(const MatchSetupParams& setup);

class PCMatchSessions final : public UiMatchSessions {
 public:
  /// The discovery stage reported while a quick match runs (its searching stage).
  static constexpr int32_t kStageSearching = 1;

  /// The manager outlives the match layer.
  explicit PCMatchSessions(NetPCSessionManager& sessions) : sessions_(sessions) {}

  int32_t SessionState() override;
  bool StartDiscovery(const MatchSetupParams& params) override;
  bool IsDiscoveryRunning() override;
  bool IsDiscoveryLoading() override { return false; }
  int32_t DiscoveryStage() override { return IsDiscoveryRunning() ? kStageSearching : 0; }
  void CancelDiscovery() override;
  bool CreateSession(const MatchSetupParams& params, uint32_t characterValue) override;
  bool HasInviteTarget() override;
  bool StartInviteJoin() override;
  void SetInviteJoinEnabled(bool enabled) override;
  void CancelOrLeave() override;
  uint32_t FoundSessionCount() override;
  const char* FoundSessionName(uint32_t index) override;
  bool JoinFoundSession(uint32_t index, uint32_t characterValue) override;
  bool CurrentSession(MatchSessionSummary* out) override;
  int32_t CurrentGameMode() override;
  bool CanStartMatch() override;
  void HandStateToRoot() override {}
  bool IsBeyondLobby() override;
  bool IsLocalPlayerHost() override;
  /// The lobby countdown against the session clock.
  MatchStartTimer StartTimer() override;
  int32_t OptionsLockSeconds() override { return 0; }

  bool DescribeLobby(LobbySession* out) override;
  MatchStartTimer MapVoteTimer() override { return {}; }
  /// The present players, not leaving, by team (not in the free-for-all mode).
  uint32_t LobbyPlayerCount() override;
  bool LobbyPlayerAt(uint32_t index, LobbyPlayer* out) override;
  bool LocalMayReady() override;
  bool IsLocalReady() override;
  void SetLocalReady(bool ready) override;
  int32_t LocalPlayerTeam() override;
  void SetLocalPlayerTeam(int32_t /*team*/) override {}
  void SendLocalCharacter(uint16_t /*characterId*/, int32_t /*team*/) override {}
  float TeamSwitchLockSeconds(int32_t /*team*/) override { return 0.0f; }
  void VoteForMap(int32_t /*slot*/) override {}
  bool HasLocalVote() override { return false; }
  void LockAndStart() override;
  void RequestTeamBalance() override;
  bool IsAutoBalanceActive() override;
  bool WillPlayerStay(uint8_t playerNumber) override;
  void OpenInviteDialog() override;
  void StopLobbyVoice() override {}
  bool LobbyBackdropAt(int32_t /*index*/, LobbyBackdrop* /*out*/) override { return false; }
  uint32_t LobbyHintCount() override { return 0; }
  const char* LobbyHintAt(uint32_t /*index*/) override { return nullptr; }
  float LobbyHintSeconds() override { return 0.0f; }
  int32_t LobbyVoiceState(uint32_t /*playerIndex*/) override { return 0; }

  uint32_t MatchOptionCount() override { return 0; }
  bool MatchOptionAt(uint32_t /*index*/, MatchOptionDefinition* /*out*/, uint32_t* /*optionNumber*/) override {
    return false;
  }
  int32_t RootOptionValue(uint32_t /*optionNumber*/) override { return 0; }
  void WriteRootOptionValue(uint32_t /*optionNumber*/, int32_t /*value*/) override {}

  bool IsGameFlowLoaded() override { return false; }
  void QuickMatchValues(int32_t* first, int32_t* second) override { *first = *second = 0; }
  int32_t FindMatchValue() override { return 0; }
  uint32_t ContentMask(int32_t /*gameMode*/) override { return 0; }
  const char* GameModeName(int32_t /*gameMode*/) override { return nullptr; }
  uint32_t MapCount(int32_t /*gameMode*/) override { return 0; }
  bool MapAt(int32_t /*gameMode*/, uint32_t /*index*/, MatchMapEntry* /*out*/) override { return false; }

  bool ReadSetupChoices(MatchSetupChoices* /*out*/) override { return false; }
  void StoreSetupChoices(const MatchSetupChoices& /*choices*/) override {}
  void CountMatchStart(MatchKind /*kind*/) override {}
  bool HasUnseenCharacter() override { return false; }
  bool HasUnseenLoadoutItem() override { return false; }

  void SetMultiplayerBackdropActive(bool /*active*/) override {}
  void LoadMultiplayerScene() override {}
  void DropOtherQueuedMovies() override {}

 private:
  /// The lobby's players as last listed, with their names kept for the screens.
  struct ListedPlayer {
    LobbyPlayer player;
    std::string name;
  };
  void ListPlayers();

  NetPCSessionManager& sessions_;
  std::vector<ListedPlayer> listed_;
};

}  // namespace zyn
