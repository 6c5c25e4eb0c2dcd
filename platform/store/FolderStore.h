#pragma once
// The local store that the processes of one machine share through the store folder: each
// user holds a lock file while it runs and registers the UDP port (on 127.0.0.1) its peer
// packets arrive on; lobbies are files changed under a lock, each change stepping the file's
// counter on, which RunCallbacks polls for the lobbies the user is in (a changed counter is a
// lobby data update). A member or peer whose lock is free is gone. What the user is told (call
// results, session requests, failed peers, lobby updates) waits for RunCallbacks.
//
//   platform::FolderStore store(platform::StoreClient::GetStoreFolder(), userId);
//   if (store.IsOpen()) platform::SetStoreNetworking(&store);
//
// Thread-safe: one lock guards the queues; listeners are called outside it.

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/net/UdpSocket.h"
#include "platform/store/StoreLobby.h"
#include "platform/store/StoreNetworking.h"
#include "platform/store/StoreNotices.h"

namespace platform {

class FolderStore final : public StoreNetworking {
 public:
  /// The largest packet the store carries.
  static constexpr uint32_t kMaxPacketBytes = 1200;
  /// The most members a lobby file may list.
  static constexpr uint32_t kMaxLobbyMembers = StoreLobby::kMaxMembers;
  static constexpr uint8_t kErrorUserGone = StoreNotices::kErrorUserGone;
  static constexpr uint32_t kResultFailed = 2;

  /// Registers the user in the folder (its lock and its port); IsOpen tells whether that
  /// worked.
  FolderStore(const std::string& folder, uint64_t user);
  /// Leaves the user's lobbies and frees its lock.
  ~FolderStore() override;
  FolderStore(const FolderStore&) = delete;
  FolderStore& operator=(const FolderStore&) = delete;
  bool IsOpen() const { return lockFd_ >= 0 && socket_.IsOpen(); }
  uint16_t GetPort() const { return port_; }

  uint64_t GetUserId() override { return user_; }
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

  /// The user accepts a friend's invitation to the lobby in the overlay (tests; the local
  /// store's overlay shows no invitations of its own).
  void QueueJoinRequest(uint64_t lobby, uint64_t friendId);

  /// A lobby file's contents; false when the text is not one (a broken file is no lobby).
  using Lobby = StoreLobby;
  static bool ParseLobby(const char* text, size_t size, Lobby& lobby);
  static std::string FormatLobby(const Lobby& lobby);

 private:
  struct Packet {
    uint64_t sender;
    int32_t channel;
    std::vector<uint8_t> bytes;
  };
  std::string UserPath(uint64_t user, const char* suffix) const;
  std::string LobbyPath(uint64_t lobby) const;
  /// The user's registered port while its lock is held; 0 when it is gone.
  uint16_t FindLivePort(uint64_t user) const;
  /// Reads the lobby under its lock, lets `change` alter it (true: write it back with its
  /// counter stepped on), and answers whether the lobby exists. Members that are gone are
  /// dropped on the way.
  template <class Change>
  bool EditLobby(uint64_t lobby, Change change);
  /// A copy of the lobby as it is now; false when it is gone.
  bool ReadLobby(uint64_t lobby, Lobby& contents);
  /// Queues a data update for every lobby the user is in whose counter moved.
  void PollLobbies();
  /// Moves what the socket holds into the queue. Under lock_.
  void Drain();
  std::deque<Packet>::iterator FindPacket(int32_t channel);
  void Queue(const StoreNotice& notice);

  std::string folder_;
  uint64_t user_;
  int lockFd_ = -1;
  UdpSocket socket_;
  uint16_t port_ = 0;
  std::mutex lock_;
  std::deque<Packet> packets_;
  std::map<uint64_t, SessionState> sessions_;
  StoreNotices notices_;
  std::vector<uint64_t> joined_;
  /// The counter each joined lobby had when last polled.
  std::map<uint64_t, uint64_t> seenCounters_;
  StoreLobbyFilters filters_;
  std::vector<uint64_t> listed_;
  uint64_t nextCall_ = 1;
};

}  // namespace platform
