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

void InProcessStore::Changed(uint64_t id, Lobby& lobby) {
  ++lobby.counter;
  for (uint64_t member : lobby.members) {
    if (User* user = FindUser(member)) user->notices_.Push({StoreNotice::kLobbyData, {}, id, id, true});
  }
}

InProcessStore::Lobby* InProcessStore::FindOwned(uint64_t lobby, uint64_t user) {
  auto it = lobbies_.find(lobby);
  return it != lobbies_.end() && it->second.owner == user ? &it->second : nullptr;
}

void InProcessStore::RemoveUser(uint64_t id) {
  Lock hold(lock_);
  for (auto it = lobbies_.begin(); it != lobbies_.end();) {
    const bool member = it->second.HasMember(id);
    DropMember(it->second, id);
    if (it->second.members.empty()) {
      it = lobbies_.erase(it);
      continue;
    }
    if (member) Changed(it->first, it->second);
    ++it;
  }
  for (auto& [other, user] : users_) {
    if (other == id || user->sessions_.erase(id) == 0) continue;
    user->notices_.Push({StoreNotice::kConnectFail, {}, id});
  }
  users_.erase(id);
}

uint64_t InProcessStore::User::CreateLobby(uint32_t type, uint32_t maximumMembers) {
  Lock hold(hub_.lock_);
  const uint64_t call = hub_.nextCall_++;
  LobbyCallResult result;
  result.call = call;
  if (hub_.failNextCreation_ || maximumMembers == 0 || maximumMembers > StoreLobby::kMaxMembers) {
    hub_.failNextCreation_ = false;
    result.result = kResultFailed;
  } else {
    const uint64_t lobby = hub_.nextLobby_++;
    Lobby& made = hub_.lobbies_[lobby];
    made = {id_, maximumMembers, {id_}};
    made.type = type;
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
  auto it = hub_.lobbies_.find(lobby);
  if (it == hub_.lobbies_.end()) {
    result.result = kEnterGone;
  } else if (it->second.HasMember(id_)) {
    result.result = kResultOk;
  } else if (!it->second.joinable) {
    result.result = kEnterNotAllowed;
  } else if (it->second.members.size() >= it->second.maximumMembers) {
    result.result = kEnterFull;
  } else {
    it->second.members.push_back(id_);
    result.result = kResultOk;
    hub_.Changed(lobby, it->second);
  }
  notices_.Push({StoreNotice::kLobbyCall, result, 0});
  return call;
}

void InProcessStore::User::LeaveLobby(uint64_t lobby) {
  Lock hold(hub_.lock_);
  auto it = hub_.lobbies_.find(lobby);
  if (it == hub_.lobbies_.end() || !it->second.HasMember(id_)) return;
  hub_.DropMember(it->second, id_);
  if (it->second.members.empty()) {
    hub_.lobbies_.erase(it);
    return;
  }
  hub_.Changed(lobby, it->second);
}

bool InProcessStore::User::SetLobbyOwner(uint64_t lobby, uint64_t member) {
  Lock hold(hub_.lock_);
  Lobby* owned = hub_.FindOwned(lobby, id_);
  if (owned == nullptr || !owned->HasMember(member)) return false;
  owned->owner = member;
  hub_.Changed(lobby, *owned);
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

bool InProcessStore::User::SetLobbyData(uint64_t lobby, const char* key, const char* value) {
  if (key == nullptr || value == nullptr) return false;
  Lock hold(hub_.lock_);
  Lobby* owned = hub_.FindOwned(lobby, id_);
  if (owned == nullptr || !owned->SetData(key, value)) return false;
  hub_.Changed(lobby, *owned);
  return true;
}

std::string InProcessStore::User::GetLobbyData(uint64_t lobby, const char* key) {
  if (key == nullptr) return {};
  Lock hold(hub_.lock_);
  auto it = hub_.lobbies_.find(lobby);
  return it != hub_.lobbies_.end() ? it->second.GetData(key) : std::string();
}

bool InProcessStore::User::SetLobbyJoinable(uint64_t lobby, bool joinable) {
  Lock hold(hub_.lock_);
  Lobby* owned = hub_.FindOwned(lobby, id_);
  if (owned == nullptr) return false;
  if (owned->joinable != joinable) {
    owned->joinable = joinable;
    hub_.Changed(lobby, *owned);
  }
  return true;
}

void InProcessStore::User::AddLobbyListEqualFilter(const char* key, int32_t value) {
  Lock hold(hub_.lock_);
  if (key != nullptr) filters_.AddEqual(key, value);
}

void InProcessStore::User::AddLobbyListNearFilter(const char* key, int32_t value) {
  Lock hold(hub_.lock_);
  if (key != nullptr) filters_.AddNear(key, value);
}

uint64_t InProcessStore::User::RequestLobbyList() {
  Lock hold(hub_.lock_);
  std::vector<std::pair<uint64_t, const StoreLobby*>> lobbies;
  for (const auto& [id, lobby] : hub_.lobbies_) lobbies.emplace_back(id, &lobby);
  listed_ = filters_.List(lobbies);
  filters_.Clear();
  LobbyCallResult result;
  result.call = hub_.nextCall_++;
  result.result = kResultOk;
  result.lobbiesMatching = static_cast<uint32_t>(listed_.size());
  notices_.Push({StoreNotice::kLobbyCall, result, 0});
  return result.call;
}

uint64_t InProcessStore::User::GetLobbyByIndex(int32_t index) {
  Lock hold(hub_.lock_);
  return index >= 0 && static_cast<size_t>(index) < listed_.size() ? listed_[static_cast<size_t>(index)] : 0;
}

bool InProcessStore::User::RequestLobbyData(uint64_t lobby) {
  Lock hold(hub_.lock_);
  if (hub_.lobbies_.count(lobby) == 0) return false;
  notices_.Push({StoreNotice::kLobbyData, {}, lobby, lobby, true});
  return true;
}

void InProcessStore::User::SetLobbyListener(LobbyListener* listener) {
  Lock hold(hub_.lock_);
  notices_.SetLobbyListener(listener);
}

void InProcessStore::User::QueueJoinRequest(uint64_t lobby, uint64_t friendId) {
  Lock hold(hub_.lock_);
  notices_.Push({StoreNotice::kJoinRequested, {}, friendId, lobby, false});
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
