/*
 * Keeps tracked objects and players in two fixed arrays, each with its own count, and resolves a
 * player's link to a live instance. Searches stop at the count, so slots beyond it may hold old
 * data. Removal closes the gaps in place and keeps the order of what remains.
 */
#include "game/player/PlayerLayer.h"

#include "engine/instance/InstanceArray.h"

namespace zyn {

void Player::AddSourceVector(const Vector3& vector, int /*kind*/) {
  sourceVector.x += vector.x;
  sourceVector.y += vector.y;
  sourceVector.z += vector.z;
}

bool Player::IsLinkedInstanceValid() const {
  // GetInstance refuses {0, 0}, an index beyond the array and a stale unique id.
  return link.flag && GetInstance(link.handle) != nullptr;
}

Instance* Player::GetLinkedInstance() const { return link.flag ? GetInstance(link.handle) : nullptr; }

bool PlayerLayer::TrackObject(uint32_t objectId) {
  if (trackedCount_ == kMaxTracked) return false;
  tracked_[trackedCount_++] = {objectId, 0};
  return true;
}

void PlayerLayer::MarkTracked(uint32_t objectId) {
  for (uint32_t i = 0; i < trackedCount_; ++i)
    if (tracked_[i].objectId == objectId) tracked_[i].mark = 1;
}

void PlayerLayer::RemoveTracked(uint32_t objectId) {
  // The kept index never runs ahead of i, so no entry is overwritten before it is read. Removing
  // id 5 from 5, 7, 5 leaves 7 at index 0 and a count of 1.
  uint32_t kept = 0;
  for (uint32_t i = 0; i < trackedCount_; ++i)
    if (tracked_[i].objectId != objectId) tracked_[kept++] = tracked_[i];
  trackedCount_ = kept;
}

int32_t PlayerLayer::TrackedMark(uint32_t objectId) const {
  for (uint32_t i = 0; i < trackedCount_; ++i)
    if (tracked_[i].objectId == objectId) return tracked_[i].mark;
  return -1;
}

Player* PlayerLayer::AddPlayer(Instance* instance) {
  if (playerCount_ == kMaxPlayers) return nullptr;
  Player& player = players_[playerCount_++];
  // The slot may still hold a player removed earlier, so it goes back to its defaults first.
  player = Player();
  player.instance = instance;
  return &player;
}

Player* PlayerLayer::FindPlayerOf(const Instance& instance) {
  for (uint32_t i = 0; i < playerCount_; ++i)
    if (players_[i].instance == &instance) return &players_[i];
  return nullptr;
}

// Later players move to lower slots, so a Player pointer taken before this call may name another
// player after it.
void PlayerLayer::RemovePlayerOf(const Instance& instance) {
  uint32_t kept = 0;
  for (uint32_t i = 0; i < playerCount_; ++i)
    if (players_[i].instance != &instance) players_[kept++] = players_[i];
  playerCount_ = kept;
}

void PlayerLayer::Clear() {
  trackedCount_ = 0;
  playerCount_ = 0;
}

PlayerLayer& GetPlayerLayer() {
  static PlayerLayer layer;
  return layer;
}

}  // namespace zyn
