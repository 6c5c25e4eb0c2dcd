#pragma once
// The store's lobbies and peer-to-peer packets as the network layer uses them: lobby calls
// whose results arrive later, the lobby's members and owner, unreliable packets between users
// on numbered channels, and the peer sessions those packets open. Nothing arrives on its own:
// the session requests, the failed connections and the lobby call results wait until the
// main thread runs the callbacks.
//
//   platform::StoreNetworking* store = platform::GetStoreNetworking();   // null: no store
//   uint64_t call = store->CreateLobby(platform::StoreNetworking::kLobbyPublic, 4);
//   store->SetLobbyCallListener(call, &listener);       // listener.OnLobbyCall(result) later
//   store->SendPacket(peer, bytes, size, 0);             // channel 0
//   store->RunCallbacks();                               // main thread, each frame
//
// Main thread, except that packets may be sent and read from the thread that steps the
// network while the main thread waits.

#include <cstdint>

namespace platform {

class StoreNetworking {
 public:
  /// Lobby types.
  static constexpr uint32_t kLobbyFriendsOnly = 1;
  static constexpr uint32_t kLobbyPublic = 2;
  /// A lobby call's success.
  static constexpr uint32_t kResultOk = 1;
  /// A peer session's state: whether it is connected, and its error (0: none).
  struct SessionState {
    bool active = false;
    uint8_t error = 0;
  };
  /// What a lobby call answered: the lobby made or entered, and its result.
  struct LobbyCallResult {
    uint64_t call = 0;
    bool ioFailure = false;
    /// Creation: kResultOk or a failure code. Entering: the chat-room response, kResultOk
    /// for entered.
    uint32_t result = 0;
    uint64_t lobbyId = 0;
  };
  class LobbyCallListener {
   public:
    virtual ~LobbyCallListener() = default;
    virtual void OnLobbyCall(const LobbyCallResult& result) = 0;
  };
  class PeerListener {
   public:
    virtual ~PeerListener() = default;
    /// A user sent a first packet and waits for its session to be accepted.
    virtual void OnSessionRequest(uint64_t user) = 0;
    /// The session with the user could not be made or was lost.
    virtual void OnConnectFail(uint64_t user, uint8_t error) = 0;
  };

  virtual ~StoreNetworking() = default;

  /// The local user's id.
  virtual uint64_t GetUserId() = 0;

  /// Asks for a lobby; the call's handle (0: refused at once).
  virtual uint64_t CreateLobby(uint32_t type, uint32_t maximumMembers) = 0;
  virtual uint64_t JoinLobby(uint64_t lobby) = 0;
  virtual void LeaveLobby(uint64_t lobby) = 0;
  /// The owner hands the lobby to a member; false when refused.
  virtual bool SetLobbyOwner(uint64_t lobby, uint64_t member) = 0;
  virtual uint64_t GetLobbyOwner(uint64_t lobby) = 0;
  virtual int32_t GetMemberCount(uint64_t lobby) = 0;
  /// The member at the index, 0 out of range.
  virtual uint64_t GetMemberByIndex(uint64_t lobby, int32_t index) = 0;
  /// The listener hears the call's result once (null forgets the call).
  virtual void SetLobbyCallListener(uint64_t call, LobbyCallListener* listener) = 0;

  /// Sends a packet to the user (unreliable); false when the store refused it.
  virtual bool SendPacket(uint64_t user, const void* data, uint32_t size, int32_t channel) = 0;
  /// Whether a packet waits on the channel, and its size.
  virtual bool IsPacketAvailable(uint32_t* size, int32_t channel) = 0;
  /// Reads the next packet of the channel (cut to the capacity); false when none waits.
  virtual bool ReadPacket(void* buffer, uint32_t capacity, uint32_t* size, uint64_t* sender, int32_t channel) = 0;
  virtual bool AcceptSession(uint64_t user) = 0;
  virtual void CloseSession(uint64_t user) = 0;
  /// Whether a session with the user exists, and its state.
  virtual bool GetSessionState(uint64_t user, SessionState* state) = 0;
  /// The listener of session requests and failures (null: none).
  virtual void SetPeerListener(PeerListener* listener) = 0;

  /// Delivers what waits for the listeners, on the calling thread.
  virtual void RunCallbacks() = 0;
};

/// The store in force, or null when there is none (no lobbies, no packets).
StoreNetworking* GetStoreNetworking();
/// Puts a store in force (null: none); answers the one before.
StoreNetworking* SetStoreNetworking(StoreNetworking* store);

/// Puts a store in force for a scope, then the one before again.
class ScopedStoreNetworking {
 public:
  explicit ScopedStoreNetworking(StoreNetworking* store) : previous_(SetStoreNetworking(store)) {}
  ~ScopedStoreNetworking() { SetStoreNetworking(previous_); }
  ScopedStoreNetworking(const ScopedStoreNetworking&) = delete;
  ScopedStoreNetworking& operator=(const ScopedStoreNetworking&) = delete;

 private:
  StoreNetworking* previous_;
};

}  // namespace platform
