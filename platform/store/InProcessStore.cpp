#include "platform/store/InProcessStore.h"

#include <algorithm>
#include <cstring>

namespace platform {

using Lock = std::lock_guard<std::recursive_mutex>;

InProcessStore::User& InProcessStore::AddUser(uint64_t id) {
  Lock hold(lock_);
  auto& slot = users_[id];
  if (slot == nullptr) slot = std::make_unique<User>(*this, id);
  return *slot;
}

InProcessStore::User* InProcessStore::FindUser(uint64_t id) {
  auto it = users_.find(id);
  return it != users_.end() ? it->second.get() : nullptr;
}

void InProcessStore::DropMember(Lobby& lobby, uint64_t member) {
  lobby.members.erase(std::remove(lobby.members.begin(), lobby.members.end(), member), lobby.members.end());
  if (lobby.owner == member) lobby.owner = lobby.members.empty() ? 0 : lobby.members.front();
}

void InProcessStore::RemoveUser(uint64_t id) {
  Lock hold(lock_);
  for (auto it = lobbies_.begin(); it != lobbies_.end();) {
    DropMember(it->second, id);
    it = it->second.members.empty() ? lobbies_.erase(it) : std::next(it);
  }
  for (auto& [other, user] : users_) {
    if (other == id || user->sessions_.erase(id) == 0) continue;
    user->notices_.Push({StoreNotice::kConnectFail, {}, id});
  }
  users_.erase(id);
}

uint64_t InProcessStore::User::CreateLobby(uint32_t /*type*/, uint32_t maximumMembers) {
  Lock hold(hub_.lock_);
  const uint64_t call = hub_.nextCall_++;
  LobbyCallResult result;
  result.call = call;
  if (hub_.failNextCreation_ || maximumMembers == 0) {
    hub_.failNextCreation_ = false;
    result.result = kResultFailed;
  } else {
    const uint64_t lobby = hub_.nextLobby_++;
    hub_.lobbies_[lobby] = {id_, maximumMembers, {id_}};
    result.result = kResultOk;
    result.lobbyId = lobby;
  }
  notices_.Push({StoreNotice::kLobbyCall, result, 0});
  return call;
}

uint64_t InProcessStore::User::JoinLobby(uint64_t lobby) {
  Lock hold(hub_.lock_);
  const uint64_t call = hub_.nextCall_++;
  LobbyCallResult result;
  result.call = call;
  result.lobbyId = lobby;
  // Chat-room responses: 1 entered, 2 gone, 4 full.
  constexpr uint32_t kGone = 2;
  constexpr uint32_t kFull = 4;
  auto it = hub_.lobbies_.find(lobby);
  if (it == hub_.lobbies_.end()) {
    result.result = kGone;
  } else if (std::find(it->second.members.begin(), it->second.members.end(), id_) != it->second.members.end()) {
    result.result = kResultOk;
  } else if (it->second.members.size() >= it->second.maximumMembers) {
    result.result = kFull;
  } else {
    it->second.members.push_back(id_);
    result.result = kResultOk;
  }
  notices_.Push({StoreNotice::kLobbyCall, result, 0});
  return call;
}

void InProcessStore::User::LeaveLobby(uint64_t lobby) {
  Lock hold(hub_.lock_);
  auto it = hub_.lobbies_.find(lobby);
  if (it == hub_.lobbies_.end()) return;
  hub_.DropMember(it->second, id_);
  if (it->second.members.empty()) hub_.lobbies_.erase(it);
}

bool InProcessStore::User::SetLobbyOwner(uint64_t lobby, uint64_t member) {
  Lock hold(hub_.lock_);
  auto it = hub_.lobbies_.find(lobby);
  if (it == hub_.lobbies_.end() || it->second.owner != id_) return false;
  const auto& members = it->second.members;
  if (std::find(members.begin(), members.end(), member) == members.end()) return false;
  it->second.owner = member;
  return true;
}

uint64_t InProcessStore::User::GetLobbyOwner(uint64_t lobby) {
  Lock hold(hub_.lock_);
  auto it = hub_.lobbies_.find(lobby);
  return it != hub_.lobbies_.end() ? it->second.owner : 0;
}

int32_t InProcessStore::User::GetMemberCount(uint64_t lobby) {
  Lock hold(hub_.lock_);
  auto it = hub_.lobbies_.find(lobby);
  return it != hub_.lobbies_.end() ? static_cast<int32_t>(it->second.members.size()) : 0;
}

uint64_t InProcessStore::User::GetMemberByIndex(uint64_t lobby, int32_t index) {
  Lock hold(hub_.lock_);
  auto it = hub_.lobbies_.find(lobby);
  if (it == hub_.lobbies_.end() || index < 0 || static_cast<size_t>(index) >= it->second.members.size()) return 0;
  return it->second.members[static_cast<size_t>(index)];
}

void InProcessStore::User::SetLobbyCallListener(uint64_t call, LobbyCallListener* listener) {
  Lock hold(hub_.lock_);
  notices_.SetCallListener(call, listener);
}

bool InProcessStore::User::SendPacket(uint64_t user, const void* data, uint32_t size, int32_t channel) {
  if (size > kMaxPacketBytes || (data == nullptr && size != 0)) return false;
  Lock hold(hub_.lock_);
  User* target = hub_.FindUser(user);
  if (target == nullptr) {
    notices_.Push({StoreNotice::kConnectFail, {}, user});
    return true;
  }
  // The first packet opens the sender's session; the receiver is asked to accept it.
  SessionState& own = sessions_[user];
  auto theirs = target->sessions_.find(id_);
  if (theirs == target->sessions_.end()) {
    target->notices_.Push({StoreNotice::kSessionRequest, {}, id_});
  } else {
    own.active = theirs->second.active;
  }
  const auto* bytes = static_cast<const uint8_t*>(data);
  target->packets_.push_back({id_, channel, std::vector<uint8_t>(bytes, bytes + size)});
  ++sent_;
  return true;
}

std::deque<InProcessStore::User::Packet>::iterator InProcessStore::User::FindPacket(int32_t channel) {
  return std::find_if(packets_.begin(), packets_.end(), [channel](const Packet& p) { return p.channel == channel; });
}

bool InProcessStore::User::IsPacketAvailable(uint32_t* size, int32_t channel) {
  Lock hold(hub_.lock_);
  auto it = FindPacket(channel);
  if (it == packets_.end()) return false;
  if (size != nullptr) *size = static_cast<uint32_t>(it->bytes.size());
  return true;
}

bool InProcessStore::User::ReadPacket(void* buffer, uint32_t capacity, uint32_t* size, uint64_t* sender,
                                      int32_t channel) {
  Lock hold(hub_.lock_);
  auto it = FindPacket(channel);
  if (it == packets_.end()) return false;
  const uint32_t copied = std::min(capacity, static_cast<uint32_t>(it->bytes.size()));
  if (copied != 0) std::memcpy(buffer, it->bytes.data(), copied);
  if (size != nullptr) *size = copied;
  if (sender != nullptr) *sender = it->sender;
  packets_.erase(it);
  return true;
}

bool InProcessStore::User::AcceptSession(uint64_t user) {
  Lock hold(hub_.lock_);
  User* peer = hub_.FindUser(user);
  if (peer == nullptr) return false;
  sessions_[user].active = true;
  auto theirs = peer->sessions_.find(id_);
  if (theirs != peer->sessions_.end()) theirs->second.active = true;
  return true;
}

void InProcessStore::User::CloseSession(uint64_t user) {
  Lock hold(hub_.lock_);
  sessions_.erase(user);
}

bool InProcessStore::User::GetSessionState(uint64_t user, SessionState* state) {
  Lock hold(hub_.lock_);
  auto it = sessions_.find(user);
  if (it == sessions_.end()) {
    // Asking opens the session towards a user that is there, as a first packet would.
    User* peer = hub_.FindUser(user);
    if (peer == nullptr) return false;
    auto theirs = peer->sessions_.find(id_);
    it = sessions_.emplace(user, SessionState{theirs != peer->sessions_.end() && theirs->second.active, 0}).first;
  }
  if (state != nullptr) *state = it->second;
  return true;
}

void InProcessStore::User::SetPeerListener(PeerListener* listener) {
  Lock hold(hub_.lock_);
  notices_.SetPeerListener(listener);
}

void InProcessStore::User::RunCallbacks() { notices_.Dispatch(hub_.lock_); }

}  // namespace platform
