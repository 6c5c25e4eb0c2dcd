#pragma once
// The session's communication object, over the generated NetSessionCom: the host masters it,
// every other station holds a duplica. It carries the session's settings, its id and one
// pending step request per station, and hands nearly every call and change on to the session
// manager, which owns their meaning.
//
//   sessionCom->RequestNextStep(kStateLoadLevel);   // any station: asks the host, re-sent
//                                                   // at each update step until accepted
//   host: sessionCom->GrantStep(station, kStateLoadLevel, sessionTime);
//
// Step requests: the host keeps ten entries {station, step}; its post-update hands each
// waiting step to the session manager's OnSessionFlow and clears the entries of stations
// that have gone.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/callbacks/Callback.h"
#include "game/net/generated/NetSessionCom_DO.h"
#include "game/net/session/NetSessionManagerBase.h"
#include "net/kit/objects/DOHandle.h"
#include "net/kit/text/String.h"

namespace Corvane {
class DOOperation;
}  // namespace Corvane

namespace zyn {

class BaseNetRMCContext;

class NetSessionCom : public Corvane::_DO_NetSessionCom {
 public:
  /// Step-request entries: one per station the session can hold.
  static constexpr uint32_t kStepRequestSlots = 10;
  /// Bytes of the game's level-name buffer (terminator included): longer names are refused.
  static constexpr uint32_t kLevelNameBytes = 128;
  /// The unit table's slots: a loaded-units list names at most that many.
  static constexpr uint32_t kMaxLoadedUnits = 16;
  /// The connection-lost kind of a spawn the host could not place.
  static constexpr uint32_t kSpawnFailedKind = 4;
  /// The session state a level change asks for.
  static constexpr uint16_t kStateUnloadLevel = NetSessionManagerBase::kStateUnloading;

  NetSessionCom();
  ~NetSessionCom() override;

  /// The host's set-up of a new object: a new session id and ten free step requests.
  void InitializeAsHost();

  /// Registers with the session manager, then the base's set-up.
  void OnSetUp() override;
  /// A removal makes the session manager forget the object; a change of master starts its
  /// host migration.
  void OnOperationBegin(Corvane::DOOperation& operation) override;
  /// A change of master that made this station the master gives the session manager its
  /// first URL as the new host's.
  void OnOperationEnd(Corvane::DOOperation& operation) override;
  /// Re-sends a step request whose answer was not a yes.
  void PreUpdate() override;
  /// As PreUpdate, then the step requests and the two requested datasets.
  void PostUpdate() override;

  /// Any station: asks the master for the step (0 sends nothing); false when not sent now
  /// (it is re-sent at the next update step).
  bool RequestNextStep(uint16_t step);
  /// Master: the station's entry, else the first free one, takes the step; false when all
  /// ten are taken by others.
  bool SetStepRequest(Corvane::DOHandle station, uint16_t step);
  /// Master: frees the station's entry.
  void ClearStepRequest(Corvane::DOHandle station);
  /// Master: sends the station its next state and clears its step.
  bool GrantStep(Corvane::DOHandle station, uint16_t state, uint64_t value);
  /// Master: sends the station the loaded world units (state 1 or 2) of the unit table.
  bool SendLoadedUnits(Corvane::DOHandle station);
  /// Master: hands each waiting step to the session manager and clears the entries of
  /// stations that have gone; true when an entry was cleared.
  bool ProcessStepRequests();
  /// Asks the master (one way) to hand the store lobby to the user.
  bool AskLobbyOwnership(uint64_t storeId);
  /// Master: tells every duplica's station (one way) to move to the store lobby.
  bool SendStoreLobby(uint64_t lobbyId);
  /// Asks the master for this station's player information; the answer reaches `reply`.
  bool SendPlayerInfoRequest(const PlayerInfoRequest& request, NetSessionManagerBase::PlayerInfoReply* reply);

  bool IsRequestPending() const { return pendingRequest_ != 0; }
  uint16_t GetPendingStep() const { return pendingStep_; }
  bool HaveRequestsChanged() const { return requestsChanged_ != 0; }
  /// The session state the master last sent this station (RMC_SetState), or
  /// NetSessionManagerBase::kStateNone before any.
  uint16_t GetSessionState() const { return sessionState_; }

  // The game side of the remote calls.
  void RMC_CancelMigration();
  void RMC_ChangeLevel(const Corvane::String& levelName);
  uint16_t RMC_CreatePlayerInfo(int8_t userIndex, Corvane::DOHandle requestingStation,
                                const std::array<uint64_t, 5>& userUid, int16_t teamID, bool isInvited,
                                const Corvane::String& userName, const Corvane::String& machineName, int8_t natType);
  void RMC_GrantSteamLobbyOwner(uint64_t storeId);
  void RMC_JoinSteamLobby(uint64_t lobbyId);
  void RMC_MigrateOnDuplicas(const Corvane::String& oldHostURL, const Corvane::String& newHostURL);
  bool RMC_RequestNextStep(Corvane::DOHandle station, uint16_t step);
  void RMC_SetLevelName(const Corvane::String& levelName);
  void RMC_SetLoadedUnits(const std::vector<int32_t>& loadedUnits);
  void RMC_SetSessionNonce(uint64_t /*nonce*/) {}
  void RMC_SetState(uint16_t state, uint64_t value);
  void RMC_SetupSession(int8_t /*sessionType*/, const Corvane::String& /*sessionUrl*/) {}
  void RMC_SpawnPlayer(int32_t a, int32_t b, const NetVector3& position, const NetEuler& rotation);

  using Corvane::_DO_NetSessionCom::RMC_CreatePlayerInfo;
  using Corvane::_DO_NetSessionCom::RMC_GrantSteamLobbyOwner;
  using Corvane::_DO_NetSessionCom::RMC_JoinSteamLobby;
  using Corvane::_DO_NetSessionCom::RMC_MigrateOnDuplicas;
  using Corvane::_DO_NetSessionCom::RMC_RequestNextStep;
  using Corvane::_DO_NetSessionCom::RMC_SetLoadedUnits;
  using Corvane::_DO_NetSessionCom::RMC_SetState;
  using Corvane::_DO_NetSessionCom::RMC_SpawnPlayer;

 private:
  void OnStepAnswer(BaseNetRMCContext* context, bool accepted);
  void ResendPendingRequest();
  /// The entry of the station, or -1.
  int32_t FindStepRequest(Corvane::DOHandle station) const;
  void AssignStepRequest(uint32_t index, Corvane::DOHandle station, uint16_t step);

  uint8_t pendingRequest_ = 0;
  uint16_t pendingStep_ = 0;
  uint8_t requestsChanged_ = 0;
  uint16_t sessionState_ = NetSessionManagerBase::kStateNone;
  Callback2P<NetSessionCom, void, BaseNetRMCContext*, bool> stepAnswer_;
};

}  // namespace zyn
