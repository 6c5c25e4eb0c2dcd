#pragma once
// The store's lobbies and peer-to-peer packets as the network layer uses them: lobby calls
// whose results arrive later, the lobby's members and owner, its data keys and joinable
// switch, lobby lists filtered by their keys, unreliable packets between users on numbered
// channels, and the peer sessions those packets open. Nothing arrives on its own: the session
// requests, the failed connections, the lobby call results, the lobby data updates and the
// join requests wait until the main thread runs the callbacks.
//
//   platform::StoreNetworking* store = platform::GetStoreNetworking();   // null: no store
//   uint64_t call = store->CreateLobby(platform::StoreNetworking::kLobbyPublic, 4);
//   store->SetLobbyCallListener(call, &listener);       // listener.OnLobbyCall(result) later
//   store->SendPacket(peer, bytes, size, 0);             // channel 0
//   store->SetLobbyData(lobby, "GameMode", "3");         // the owner publishes
//   store->AddLobbyListEqualFilter("GameMode", 3);
//   uint64_t list = store->RequestLobbyList();           // OnLobbyCall: lobbiesMatching
//   uint64_t first = store->GetLobbyByIndex(0);
//   store->RunCallbacks();                               // main thread, each frame
//
// Main thread, except that packets may be sent and read from the thread that steps the
// network while the main thread waits.

#include <cstdint>
#include <string>

namespace platform {

class StoreNetworking {
 public:
  /// Lobby types.
  static constexpr uint32_t kLobbyFriendsOnly = 1;
  static constexpr uint32_t kLobbyPublic = 2;
  /// A lobby call's success.
  static constexpr uint32_t kResultOk = 1;
  /// The chat-room responses of an entry that failed: the lobby is gone, does not let the
  /// user in (not joinable), or is full.
  static constexpr uint32_t kEnterGone = 2;
  static constexpr uint32_t kEnterNotAllowed = 3;
  static constexpr uint32_t kEnterFull = 4;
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
    /// A lobby list: how many lobbies it holds (GetLobbyByIndex reads them).
    uint32_t lobbiesMatching = 0;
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

  class LobbyListener {
   public:
    virtual ~LobbyListener() = default;
    /// A lobby's data changed, or its requested data arrived (member: the lobby itself), or
    /// the request failed (success false).
    virtual void OnLobbyDataUpdate(uint64_t lobby, uint64_t member, bool success) = 0;
    /// The user accepted a friend's invitation to the lobby.
    virtual void OnJoinRequested(uint64_t lobby, uint64_t friendId) = 0;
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
  /// The owner sets a data key of the lobby (an empty value removes it); false when the user
  /// is not the owner, the lobby is gone, or the store cannot keep the key or the value.
  virtual bool SetLobbyData(uint64_t lobby, const char* key, const char* value) = 0;
  /// A data key's value; empty when the lobby or the key is missing.
  virtual std::string GetLobbyData(uint64_t lobby, const char* key) = 0;
  /// The owner lets users enter, or not; false when the user is not the owner.
  virtual bool SetLobbyJoinable(uint64_t lobby, bool joinable) = 0;
  /// Filters of the next lobby list request: the key's number equals the value; lobbies
  /// whose key lies nearer the value come first.
  virtual void AddLobbyListEqualFilter(const char* key, int32_t value) = 0;
  virtual void AddLobbyListNearFilter(const char* key, int32_t value) = 0;
  /// Lists the public, joinable, not full lobbies that pass the filters (which it then
  /// forgets); the call's handle, whose result holds the count.
  virtual uint64_t RequestLobbyList() = 0;
  /// The index-th lobby of the last list; 0 out of range.
  virtual uint64_t GetLobbyByIndex(int32_t index) = 0;
  /// Asks for a lobby's data; false when no such lobby exists. Its update follows.
  virtual bool RequestLobbyData(uint64_t lobby) = 0;
  /// The listener of lobby data updates and join requests (null: none).
  virtual void SetLobbyListener(LobbyListener* listener) = 0;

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
