#pragma once
// The PC game's session manager: every online session is also a store lobby. The host
// writes the session's description into the lobby's data, stations find sessions by
// searching lobbies and join them by invitation or "+connect_lobby", and after a host
// change the new host waits for the lobby's ownership, or makes a new lobby.
//
//   sessions.Initialize();                    // reads "+connect_lobby <id>" of the command line
//   each frame: sessions.ProcessPendingJoinRequest(); sessions.Update();
//   host: sessions.PublishSessionData();      // also the lobby's keys
//
// Main thread only; the store's callbacks arrive in the shell's service step.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/callbacks/Callback.h"
#include "game/net/session/machine/NetSessionManager.h"
#include "game/net/session/pc/StoreJoinCheck.h"
#include "platform/store/StoreNetworking.h"

namespace zyn {

class CreatePCSessionTask;
class JoinPCSessionTask;
class NetTask;

class NetPCSessionManager : public NetSessionManager, private platform::StoreNetworking::LobbyListener {
 public:
  /// How long a new host waits for the store to make it the lobby's owner.
  static constexpr uint64_t kOwnershipWaitMs = 5000;
  static constexpr const char* kSessionLostText = "Error_Join_SessionLost";
  static constexpr const char* kInviteDialog = "LobbyInvite";

  /// The command line it reads at Initialize (the process's by default).
  explicit NetPCSessionManager(std::string commandLine = {});
  ~NetPCSessionManager() override;

  void Initialize() override;
  void CreateStates(uint16_t count) override;
  void Update() override;
  void OnStationOperation(Corvane::SessionOperation& operation) override;
  void SetJoinable(bool joinable) override;
  bool MigrateSession(uint64_t ownerId, MigrationDone* done) override;
  /// The lobby member whose store id's low word is the station's address takes the lobby;
  /// false when no member has it.
  bool MigrateSessionToStation(Corvane::DOHandle station, MigrationDone* done) override;
  void JoinStoreLobby(uint64_t lobbyId) override;
  bool ApplySessionInfo(const NetSessionComData& record) override;
  void PublishSessionData() override;
  void ResetSession() override;
  void OnHostChanged(uint32_t x, const Corvane::String& url) override;
  void InstallPlatformStates() override;

  /// A new lobby replaces the old one; the remaining stations are sent to it.
  void ReCreateLobby();
  /// Once a frame: a pending join request becomes an invitation when none is held.
  void ProcessPendingJoinRequest();
  void MakeInvite(uint64_t lobbyId, uint64_t friendId);
  /// The store overlay's lobby invitation dialog; false without a store.
  bool OpenInviteOverlay();
  /// Ranked sessions: the local player's score steps go into the skill statistic.
  void UpdateSkillScore() override;
  /// This station's part of a store join, once the lobby was entered (or not).
  StoreJoinOutcome StoreJoinCheck(const JoinPCSessionTask& task, bool cancelled);

  /// Lobby id, owner and the host's station URL of the lobby.
  void TakeLobby(uint64_t lobbyId);

  bool HasPendingJoinRequest() const { return pendingJoin_; }
  uint64_t GetPendingLobby() const { return pendingLobby_; }
  uint64_t GetPendingFriend() const { return pendingFriend_; }
  bool IsWaitingForOwnership() const { return ownershipWait_; }
  const CreatePCSessionTask* GetPendingCreation() const { return pendingCreation_; }

  // The store's lobby callbacks.
  void OnLobbyDataUpdate(uint64_t lobby, uint64_t member, bool success) override;
  void OnJoinRequested(uint64_t lobby, uint64_t friendId) override;

 private:
  void OnLobbyJoined(NetTask* task);
  void OnLobbyCreated(NetTask* task);
  void LeaveForLostLobby();
  /// The store form of a state, or the game's.
  std::unique_ptr<NetSessionStateBase> MakeStoreState(uint16_t id, const char* name);
  /// The local store id's low word is the address of the station URL.
  static uint32_t AddressOfUrl(const Corvane::String& url);

  std::string commandLine_;
  Callback1P<NetPCSessionManager, void, NetTask*> lobbyJoined_{this, &NetPCSessionManager::OnLobbyJoined};
  Callback1P<NetPCSessionManager, void, NetTask*> lobbyCreated_{this, &NetPCSessionManager::OnLobbyCreated};
  CreatePCSessionTask* pendingCreation_ = nullptr;
  bool ownershipWait_ = false;
  uint64_t ownershipWaitStart_ = 0;
  bool pendingJoin_ = false;
  uint64_t pendingLobby_ = 0;
  uint64_t pendingFriend_ = 0;
};

}  // namespace zyn
