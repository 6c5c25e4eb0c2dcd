#pragma once
// The owner of a multiplayer session's life: a table of session states that it moves between
// on request and at a set session time, the current session parameters, and the session
// events it hands to its subscribers. The network manager makes it, initialises it once and
// updates it once a frame; the game's session managers derive from it and fill the table.
//
//   sessions.Subscribe(dtp::kSessionLeft, &onLeft_);        // onLeft_(event, data)
//   sessions.RequestState(kLobby, 0);                         // applied at the next Update
//   sessions.RaiseEvent(dtp::kSessionJoined, reinterpret_cast<void*>(1));
//
// Main thread only. Events raised inside a subscriber are queued and delivered after the one
// being dispatched, by the same RaiseEvent call.

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "engine/core/callbacks/Callback.h"
#include "game/net/session/NetGameTimer.h"
#include "game/net/session/NetSessionParams.h"
#include "game/net/session/NetSessionStateBase.h"
#include "game/net/session/NetTask.h"
#include "game/net/session/SessionEvent.h"
#include "net/kit/objects/DOHandle.h"
#include "net/kit/text/String.h"

namespace Corvane {
class JoinSessionOperation;
class SessionOperation;
class StationURL;
}  // namespace Corvane

namespace zyn {

class BaseNetRMCContext;
class NetObject;
class NetSessionCom;
class NetSessionComData;

/// What a joining station sends the host for its player's information.
struct PlayerInfoRequest {
  static constexpr uint32_t kValueCount = 5;
  uint8_t userIndex = 0;
  Corvane::DOHandle station;
  /// The station's store user id first.
  std::array<uint64_t, kValueCount> values{};
  uint16_t playerValue = 0;
  bool invited = false;
  Corvane::String userName;
  Corvane::String machineName;
  uint8_t extra = 0;
};

/// The session state scripts read: a client that does not host reads the state its session
/// object holds from the host (`replicated`), every other station its manager's own.
constexpr uint16_t SessionStateScriptsRead(bool client, bool hosting, uint16_t replicated, uint16_t own) {
  return client && !hosting ? replicated : own;
}

class NetSessionManagerBase {
 public:
  using Subscriber = CallbackBase2P<void, dtp::SessionEvent, void*>;
  /// The state ids the base itself reads.
  static constexpr uint16_t kStateNone = 0;
  static constexpr uint16_t kStateIdle = 1;
  static constexpr uint16_t kStateSearchingLan = 2;
  static constexpr uint16_t kStateCreating = 4;
  static constexpr uint16_t kStateJoining = 5;
  static constexpr uint16_t kStateLobby = 6;
  static constexpr uint16_t kStateUnloading = 14;
  static constexpr uint16_t kStateLeaving = 15;
  /// The size of the game's table (ids 0 to 15).
  static constexpr uint16_t kGameStateCount = 16;

  NetSessionManagerBase() { params_.Init(true); }
  /// Deletes the states, the queued events and the subscriptions.
  virtual ~NetSessionManagerBase();
  NetSessionManagerBase(const NetSessionManagerBase&) = delete;
  NetSessionManagerBase& operator=(const NetSessionManagerBase&) = delete;

  /// Once, by the network manager: CreateStates(1).
  virtual void Initialize() { CreateStates(1); }
  /// Builds the state table of the count (the base builds none).
  virtual void CreateStates(uint16_t /*count*/) {}
  /// While the kit runs and no session object is kept: the master of the session's
  /// communication object with a new session id and ten free step requests, kept and
  /// published to the session.
  virtual void CreateSessionObject();
  /// The pending change when due, then the current state's step.
  virtual void Update();
  virtual uint64_t GetSessionTime() { return 0; }
  /// On the host: a station's step request (the station's handle value, the step).
  virtual void OnSessionFlow(uint32_t /*a*/, uint32_t /*b*/) {}
  /// The host's answer to a player's information request (a join-failure reason, 1 for
  /// accepted; 0 here).
  virtual uint16_t OnCreatePlayerInfoRequest(const PlayerInfoRequest& /*request*/) { return 0; }
  /// The kit's hooks before and after a session operation of the local station.
  virtual void OnStationOperation(Corvane::SessionOperation& /*operation*/) {}
  virtual void OnStationOperationDone(Corvane::SessionOperation& /*operation*/) {}
  /// Queues the event and, unless a dispatch runs already, delivers the queue.
  virtual void RaiseEvent(dtp::SessionEvent event, void* data);
  /// Keeps the session object; false for none or when one is kept already.
  virtual bool SetSessionObject(NetObject* object);
  virtual void SetJoinable(bool /*joinable*/) {}
  virtual void OnHostMigrationStarted() {}
  virtual void OnHostMigrationCancelled() {}
  virtual void OnHostMigrationFinished() {}
  /// The stations of the new host after a change of host (`second` may be null: none).
  virtual void SetNewHostStations(const Corvane::StationURL& /*first*/, const Corvane::StationURL* /*second*/) {}
  /// Called with the migration task once it has finished (its result 1 or 2).
  using MigrationDone = NetTask::Completion;
  /// Hands the session's store lobby to the owner (the callback may be null); true.
  virtual bool MigrateSession(uint64_t /*ownerId*/, MigrationDone* /*done*/) { return true; }
  /// The same towards the lobby member of the station's address; true.
  virtual bool MigrateSessionToStation(Corvane::DOHandle /*station*/, MigrationDone* /*done*/) { return true; }
  /// A host migration was started and the session still holds at least two players.
  virtual bool IsMigrationUnderWay() const { return false; }
  /// The session is closing (its closing flag is set).
  virtual bool IsSessionClosing() const { return false; }
  virtual void JoinStoreLobby(uint64_t /*lobbyId*/) {}
  virtual void OnSessionInfoChanged() {}
  /// A client's reading of the session object's replicated session data (none in the base).
  virtual bool ApplySessionInfo(const NetSessionComData& /*record*/) { return false; }
  virtual uint32_t GetNatType() { return 0; }
  /// The kit's join-step hook: the base leaves the decision to the kit (undecided).
  virtual void ApproveJoin(Corvane::JoinSessionOperation& /*join*/) {}
  virtual bool CanChangeState(uint16_t /*id*/) { return true; }
  virtual void OnStateChanged() {}

  /// Asks for the state at the session time `deadline` (0: the next update). False for an id
  /// out of the table, the current or the pending one; true, changing nothing, when the
  /// change is refused (unless ForceNextRequest let it through once).
  bool RequestState(uint16_t id, uint64_t deadline);
  /// Asks the host, through the session object, for the next step `state`; false without a
  /// session object or when the call could not be sent.
  bool RequestNextStep(uint16_t state);
  /// RequestNextStep with the current state.
  bool AnnounceState() { return RequestNextStep(current_); }
  using PlayerInfoReply = CallbackBase2P<void, BaseNetRMCContext*, uint16_t>;
  /// Asks the host for this station's player information: the store persona name (or the
  /// unknown-machine text without the store), the store user id (0 then) and the arguments;
  /// the host's answer reaches `reply`. False without a session object or when not sent.
  bool RequestPlayerInfo(uint16_t playerValue, bool invited, uint8_t userIndex, PlayerInfoReply* reply);
  /// The name a station gives when it cannot tell its machine's or user's.
  static constexpr const char* kUnknownMachineName = "(machine name unknown in FINAL build)";
  /// Lets the next refused request through.
  void ForceNextRequest() { forceNext_ = true; }
  /// The state object, or null (out of the table or an empty slot).
  NetSessionStateBase* GetState(uint16_t id) const;
  /// Adds the mask to the callback's subscription (made when missing); true.
  bool Subscribe(uint32_t mask, Subscriber* callback);
  /// Ends the callback's subscription (during a dispatch: it is called no more and goes
  /// after it); false when it had none.
  bool Unsubscribe(Subscriber* callback);
  /// Leaves or cancels by the current state (nothing while leaving is pending already).
  virtual void RequestLeave();
  /// The current state's Cancel while searching, creating or joining; else false.
  bool CancelCurrentOperation();
  bool IsIdle() const { return current_ == kStateNone || current_ == kStateIdle; }

  virtual uint16_t GetCurrentStateId() const { return current_; }
  /// The session's state as scripts read it: on a client the replicated session object's
  /// (ReplicatedSessionState), elsewhere the manager's own. The game's manager narrows
  /// which stations count as clients.
  virtual uint16_t GetSessionState() const;
  /// The state the session object holds from its master, or the manager's own while there is
  /// no session object or it has been sent none.
  uint16_t ReplicatedSessionState() const;
  uint16_t GetPendingStateId() const { return pending_; }
  uint16_t GetPreviousStateId() const { return previous_; }
  uint16_t GetStateCount() const { return static_cast<uint16_t>(states_.size()); }
  /// The index of the current state, for the objects' event masks.
  uint32_t GetStateIndex() const { return current_; }
  /// The session object while it is in the store, else null.
  NetObject* GetSessionObject() const;
  /// The session object as the session's communication object, or null.
  NetSessionCom* GetSessionCom() const;
  /// Forgets the session object (it leaves the store with its session).
  void ForgetSessionObject() { sessionObject_ = Corvane::DOHandle(); }
  NetSessionParams& GetSessionParams() { return params_; }
  const NetSessionParams& GetSessionParams() const { return params_; }
  size_t GetSubscriptionCount() const { return subscriptions_.size(); }

 protected:
  /// The table's size; states beyond it go.
  void SetStateCount(uint16_t count);
  /// Puts the state in the slot (owned); nothing for an id beyond the table.
  void SetState(uint16_t id, std::unique_ptr<NetSessionStateBase> state);

 private:
  struct Subscription {
    uint32_t mask;
    Subscriber* callback;
    bool removed;
  };
  struct QueuedEvent {
    dtp::SessionEvent event;
    void* data;
  };

  void ProcessPendingState();
  void Dispatch(const QueuedEvent& queued);

  uint16_t current_ = kStateNone;
  uint16_t pending_ = kStateNone;
  uint16_t previous_ = kStateNone;
  NetGameTimer deadline_;
  bool forceNext_ = false;
  std::vector<std::unique_ptr<NetSessionStateBase>> states_;
  std::vector<Subscription> subscriptions_;
  std::deque<QueuedEvent> events_;
  bool dispatching_ = false;
  NetSessionParams params_;
  // By handle: the object goes with the kit's store, and a handle needs no release then.
  Corvane::DOHandle sessionObject_;
};

}  // namespace zyn
