#include "game/net/player/GamePlayerNetwork.h"

#include <algorithm>

#include "engine/instance/Instance.h"
#include "game/net/player/NetPlayerInfo.h"
#include "game/net/session/NetSessionManagerBase.h"
#include "game/net/session/NetSessionQueries.h"
#include "game/player/Player.h"
#include "game/player/progression/PlayerInfo.h"

namespace zyn {
namespace {

// The session events whose data word is a player-info.
constexpr uint32_t kPlayerInfoEvents = dtp::kSessionPlayerJoined | dtp::kSessionPlayerLeft;

}  // namespace

GamePlayerNetwork::GamePlayerNetwork() : sessionEvents_(this, &GamePlayerNetwork::OnSessionEvent) {}

GamePlayerNetwork::~GamePlayerNetwork() { Follow(false); }

uint32_t GamePlayerNetwork::PlayerInfoIndex(Instance& player) {
  const Player* owner = Player::Of(&player);
  const PlayerInfo* record = owner != nullptr ? owner->GetPlayerInfo() : nullptr;
  const auto* info = record != nullptr ? dynamic_cast<const NetPlayerInfo*>(record->netInfo) : nullptr;
  return info != nullptr ? info->GetPlayerNumber() : 0;
}

NetPlayerInfoFields* GamePlayerNetwork::CreateNetPlayerInfo(PlayerInfo& record, const uint32_t words[2]) {
  bool created = false;
  return zyn::CreateNetPlayerInfo(record, static_cast<uint8_t>(words[0]), words[1] != 0, &created);
}

void GamePlayerNetwork::AddPlayerInfoListener(PlayerInfoEventListener* listener) {
  if (listener == nullptr || std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) return;
  listeners_.push_back(listener);
  Follow(true);
}

void GamePlayerNetwork::RemovePlayerInfoListener(PlayerInfoEventListener* listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
  Follow(!listeners_.empty());
}

void GamePlayerNetwork::Follow(bool listening) {
  NetSessionManagerBase* current = listening ? FindSessionManager() : nullptr;
  if (current == followed_) return;
  // A manager that is gone took its subscriptions with it.
  if (followed_ != nullptr && followed_ == FindSessionManager()) followed_->Unsubscribe(&sessionEvents_);
  followed_ = current;
  if (followed_ != nullptr) followed_->Subscribe(kPlayerInfoEvents, &sessionEvents_);
}

void GamePlayerNetwork::OnSessionEvent(dtp::SessionEvent event, void* data) {
  if ((event & kPlayerInfoEvents) == 0 || data == nullptr) return;
  NetPlayerInfoFields* info = static_cast<NetPlayerInfo*>(data);
  // A listener may leave while it hears the event: the others still hear it.
  const std::vector<PlayerInfoEventListener*> listening = listeners_;
  for (PlayerInfoEventListener* listener : listening)
    if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) listener->Call(event, info);
}

uint32_t GamePlayerNetwork::PlayerInfoCount() {
  uint32_t count = 0;
  NetPlayerInfo::VisitAll([&count](NetPlayerInfo&) { ++count; });
  return count;
}

NetPlayerInfoFields* GamePlayerNetwork::PlayerInfoAt(uint32_t index) {
  // Looked up each time: a player-info may have left the store since the count.
  NetPlayerInfoFields* found = nullptr;
  uint32_t at = 0;
  NetPlayerInfo::VisitAll([&](NetPlayerInfo& info) {
    if (at++ == index) found = &info;
  });
  return found;
}

void InstallGamePlayerNetwork() {
  // Lives as long as the process, as the session manager it follows.
  static GamePlayerNetwork* network = new GamePlayerNetwork;
  PlayerNetworkSlot().Install(*network);
}

}  // namespace zyn
