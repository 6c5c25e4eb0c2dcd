#pragma once
// A store whose users all live in one process: lobbies and peer packets pass through one
// hub, each user sees them through its own StoreNetworking. It serves tests and a process
// that plays alone; what the users are told waits, as with any store, until their
// RunCallbacks.
//
//   platform::InProcessStore hub;
//   platform::InProcessStore::User& host = hub.AddUser(11);
//   platform::InProcessStore::User& guest = hub.AddUser(12);
//   platform::ScopedStoreNetworking use(&host);         // the process's own user
//   guest.SendPacket(11, "??", 2, 0);                   // host: a session request waits
//
// Thread-safe: one lock guards the hub and every user's queues; listeners are called
// outside it.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/store/StoreLobby.h"
#include "platform/store/StoreNetworking.h"
#include "platform/store/StoreNotices.h"

namespace platform {

class InProcessStore {
 public:
  /// The largest packet the store carries.
  static constexpr uint32_t kMaxPacketBytes = 1200;
  /// The session error of a user that is not (or no longer) there.
  static constexpr uint8_t kErrorUserGone = StoreNotices::kErrorUserGone;
  /// The creation result of a lobby the store could not make.
  static constexpr uint32_t kResultFailed = 2;

  class User final : public StoreNetworking {
   public:
    User(InProcessStore& hub, uint64_t id) : hub_(hub), id_(id) {}
    uint64_t GetUserId() override { return id_; }
    uint64_t CreateLobby(uint32_t type, uint32_t maximumMembers) override;
    uint64_t JoinLobby(uint64_t lobby) override;
    void LeaveLobby(uint64_t lobby) override;
    bool SetLobbyOwner(uint64_t lobby, uint64_t member) override;
    uint64_t GetLobbyOwner(uint64_t lobby) override;
    int32_t GetMemberCount(uint64_t lobby) override;
    uint64_t GetMemberByIndex(uint64_t lobby, int32_t index) override;
    void SetLobbyCallListener(uint64_t call, LobbyCallListener* listener) override;
    bool SetLobbyData(uint64_t lobby, const char* key, const char* value) override;
    std::string GetLobbyData(uint64_t lobby, const char* key) override;
    bool SetLobbyJoinable(uint64_t lobby, bool joinable) override;
    void AddLobbyListEqualFilter(const char* key, int32_t value) override;
    void AddLobbyListNearFilter(const char* key, int32_t value) override;
    uint64_t RequestLobbyList() override;
    uint64_t GetLobbyByIndex(int32_t index) override;
    bool RequestLobbyData(uint64_t lobby) override;
    void SetLobbyListener(LobbyListener* listener) override;
    bool SendPacket(uint64_t user, const void* data, uint32_t size, int32_t channel) override;
    bool IsPacketAvailable(uint32_t* size, int32_t channel) override;
    bool ReadPacket(void* buffer, uint32_t capacity, uint32_t* size, uint64_t* sender, int32_t channel) override;
    bool AcceptSession(uint64_t user) override;
    void CloseSession(uint64_t user) override;
    bool GetSessionState(uint64_t user, SessionState* state) override;
    void SetPeerListener(PeerListener* listener) override;
    void RunCallbacks() override;

    /// Packets sent by this user so far (tests).
    uint32_t GetSentCount() const { return sent_; }
    /// The user accepts the friend's invitation to the lobby in the overlay (tests).
    void QueueJoinRequest(uint64_t lobby, uint64_t friendId);

   private:
    friend class InProcessStore;
    struct Packet {
      uint64_t sender;
      int32_t channel;
      std::vector<uint8_t> bytes;
    };
    /// The first waiting packet of the channel, or end. Under the hub's lock.
    std::deque<Packet>::iterator FindPacket(int32_t channel);

    InProcessStore& hub_;
    uint64_t id_;
    std::deque<Packet> packets_;
    std::map<uint64_t, SessionState> sessions_;
    StoreNotices notices_;
    StoreLobbyFilters filters_;
    std::vector<uint64_t> listed_;
    uint32_t sent_ = 0;
  };

  InProcessStore() = default;
  InProcessStore(const InProcessStore&) = delete;
  InProcessStore& operator=(const InProcessStore&) = delete;

  /// A user of the hub (the same one again for an id it has).
  User& AddUser(uint64_t id);
  /// The user leaves: its lobbies lose it, its peers' sessions with it fail.
  void RemoveUser(uint64_t id);
  /// The next lobby creation fails (tests).
  void FailNextLobbyCreation() { failNextCreation_ = true; }

 private:
  using Lobby = StoreLobby;
  /// Under the lock.
  User* FindUser(uint64_t id);
  void DropMember(Lobby& lobby, uint64_t member);
  /// The lobby changed: its counter steps on and every member hears of it.
  void Changed(uint64_t id, Lobby& lobby);
  /// The lobby the user owns; null when it is gone or another owns it.
  Lobby* FindOwned(uint64_t lobby, uint64_t user);

  std::recursive_mutex lock_;
  std::map<uint64_t, std::unique_ptr<User>> users_;
  std::map<uint64_t, Lobby> lobbies_;
  uint64_t nextLobby_ = 0x0186000000000001ull;
  uint64_t nextCall_ = 1;
  bool failNextCreation_ = false;
};

}  // namespace platform
