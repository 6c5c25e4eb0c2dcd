/*
 * Keeps one owning array of players beside three alliance arrays that hold the same pointers.
 * Players enter through Append, which numbers them, files them by alliance and picks the local
 * view again. They leave by being deleted, since the player's destructor takes its pointer out of
 * these arrays. Remove wraps that deletion in the notices other systems need, while Clear does it
 * silently. The lookups are linear scans in list order, so the first match wins, and an index
 * holds only until an earlier player is removed.
 */
#include "game/player/records/PlayerList.h"

#include <limits>

#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "game/components/families/CheckpointFamily.h"
#include "game/components/families/CheckpointParts.h"
#include "game/player/Player.h"
#include "game/player/combat/CombatNpcs.h"
#include "game/player/senses/PlayerSenses.h"
#include "game/player/views/PlayerViewRender.h"

namespace zyn {

namespace {
constexpr const char* kPlayerRemovedEvent = "player_instance_removed";
// The query a player answers with her carry record.
constexpr uint32_t kCarryRecordQuery = 103;

// Index of the element in the array, or its count when absent.
uint32_t IndexOf(const Array<Player*>& list, const Player* player) {
  for (uint32_t i = 0; i < list.Count(); ++i)
    if (list[i] == player) return i;
  return list.Count();
}

// An absent player is left alone, which lets Forget try sets the player was never in.
void EraseValue(Array<Player*>& list, const Player* player) {
  const uint32_t index = IndexOf(list, player);
  if (index < list.Count()) list.EraseAt(index);
}

}  // namespace

// Must run before the player is deleted, or the instance's user data would keep a dangling
// pointer. The flag is tested first, so a player with it clear may have a null instance.
void PlayerList::UnlinkUserData(Player& player) {
  if (!player.inUserData_ || player.instance->userData == nullptr) return;
  player.instance->userData->Unlink(&player);
  player.inUserData_ = false;
}

// Clearing in the destructor body matters: the arrays must still exist while the dying players are
// taken out of them.
PlayerList::~PlayerList() { Clear(); }

// Alliance 3 gets the last set here, although Append would not file such a player in it.
Array<Player*>& PlayerList::SetOf(int32_t alliance) {
  if (alliance == kSetAlliances[0]) return allianceSets_[0];
  if (alliance == kSetAlliances[1]) return allianceSets_[1];
  return allianceSets_[2];
}

// Tests where the player was filed, not her present alliance value; an alliance without a set,
// such as 3, gives false.
bool PlayerList::InAllianceSet(const Player& player, int32_t setAlliance) const {
  for (uint32_t s = 0; s < 3; ++s)
    if (kSetAlliances[s] == setAlliance) return IndexOf(allianceSets_[s], &player) < allianceSets_[s].Count();
  return false;
}

Player* PlayerList::CreatePlayer(Instance& instance) {
  auto* player = new Player(&instance);
  GetOrCreateUserDataComponent(instance).Push(player);
  player->inUserData_ = true;
  return Append(player);
}

Player* PlayerList::Append(Player* player) {
  players_.PushBack(player);
  // Ids are not reused after a removal: with 0, 1 and 2 given out and 1 removed, the next player
  // gets 3.
  player->playerId = nextPlayerId_++;
  // A set takes only players of its own alliance: 1, 2, 3 and above 5 are in no set.
  const uint32_t set = player->alliance == kSetAlliances[0] ? 0 : player->alliance == kSetAlliances[1] ? 1 : 2;
  if (player->alliance == kSetAlliances[set]) allianceSets_[set].PushBack(player);
  changed = true;
  AssignViews();
  return player;
}

int32_t PlayerList::AssignViews() {
  constexpr int32_t kFullScreenView = 0;
  for (Player* player : players_) {
    if (player->controlKind != Player::kControlLocal) continue;
    // Only the first player of this machine is collected; it counts unless it is going.
    const Instance* instance = player->instance;
    const bool going = instance != nullptr && ((instance->flags & Instance::kQueuedForRemoval) != 0 ||
                                               ((instance->flags & Instance::kAttached) != 0 && instance->parent != nullptr &&
                                                (instance->parent->flags & Instance::kQueuedForRemoval) != 0));
    if (going) return -1;
    GetPlayerViewRender().ResetViews();
    player->SetView(kFullScreenView);
    return 1;
  }
  return -1;
}

Player* PlayerList::FindPlayerOf(const Instance& instance) {
  for (Player* player : players_)
    if (player->instance == &instance) return player;
  return nullptr;
}

// Two separate loops keep the order: every local player has activated the checkpoint before its
// effects run, and its script is notified only after them.
void PlayerList::TouchCheckpoint(Instance& checkpoint, bool activate, bool keepStart) {
  if (!IsCheckpointPassed(checkpoint)) return;
  for (Player* player : players_)
    if (player->controlKind == Player::kControlLocal && player->instance != nullptr)
      ActivateCheckpoint(checkpoint, player->instance, true, true);
  CheckpointActivationEffects(checkpoint, activate, keepStart);
  for (Player* player : players_)
    if (player->controlKind == Player::kControlLocal && player->instance != nullptr)
      GetCheckpointParts().CallScript(checkpoint, CheckpointScript::kNotify, player->instance);
}

Player* PlayerList::GetLocalPlayer(uint32_t n) const {
  for (Player* player : players_) {
    if (player->controlKind != Player::kControlLocal) continue;
    if (n == 0) return player;
    // For a list of local, remote, local and n = 1, the first local player lowers n to 0, the
    // remote one is skipped and the third is returned.
    --n;
  }
  return nullptr;
}

Player* PlayerList::FindNearestPlayer(const Vector3& point) const {
  // Strictly nearer replaces, so the first of equally near players stays.
  float best = std::numeric_limits<float>::max();
  Player* nearest = nullptr;
  for (Player* player : players_) {
    if (player->instance == nullptr) continue;
    const Vector3& at = player->instance->position;
    const Vector3 offset = {at.x - point.x, at.y - point.y, at.z - point.z, 0.0f};
    // Squared lengths order the same as lengths (9 against 16 for 3 against 4), so no root is
    // taken.
    const float distance = offset.LengthSquared();
    if (distance >= best) continue;
    best = distance;
    nearest = player;
  }
  return nearest;
}

uint32_t PlayerList::CountPlayersOfKind(uint32_t controlKind) const {
  uint32_t count = 0;
  for (const Player* player : players_) count += player->controlKind == controlKind ? 1 : 0;
  return count;
}

uint32_t PlayerList::CollectPlayerIndices(uint32_t* indices, uint32_t capacity, uint32_t controlKind) const {
  if (indices == nullptr) return 0;
  uint32_t written = 0;
  for (uint32_t i = 0; i < players_.Count() && written < capacity; ++i)
    if (players_[i]->controlKind == controlKind) indices[written++] = i;
  return written;
}

Player* PlayerList::FindByCineId(int32_t id) const {
  // -1 names the first player whatever its own id.
  constexpr int32_t kFirstPlayerId = -1;
  if (id == kFirstPlayerId) return players_.Count() != 0 ? players_[0] : nullptr;
  for (Player* player : players_)
    if (player->cineActor.actorId == id) return player;
  return nullptr;
}

Player* PlayerList::FindByCineSlot(int32_t slot) const {
  // Slot 0 names the first player.
  constexpr int32_t kFirstPlayerSlot = 0;
  if (slot == kFirstPlayerSlot) return players_.Count() != 0 ? players_[0] : nullptr;
  for (Player* player : players_)
    if (player->cineActor.slot == slot) return player;
  return nullptr;
}

void PlayerList::SaveFirstPlayerCarryRecord(PlayerCarryRecord* checkpoint) {
  if (checkpoint == nullptr || players_.Count() == 0) return;
  const auto* carry = reinterpret_cast<const PlayerCarryRecord*>(Instance::Query(players_[0]->instance, kCarryRecordQuery));
  // PlayerQuery answers with the address of the player's own record, so it is copied by value; a
  // kept pointer would dangle once she is deleted.
  if (carry != nullptr) *checkpoint = *carry;
}

// Searches every set instead of choosing one by alliance, so a player whose alliance changed after
// filing is still found.
void PlayerList::Forget(Player* player) {
  EraseValue(players_, player);
  for (Array<Player*>& set : allianceSets_) EraseValue(set, player);
}

void PlayerList::Remove(Instance* instance) {
  Player* player = instance != nullptr ? FindPlayerOf(*instance) : nullptr;
  if (player == nullptr) return;
  // The NPC side must not keep a target or a battle place for an instance that goes.
  GetCombatNpcs().ForgetInstance(*instance);
  if (player->controlKind == Player::kControlLocal) player->LeaveWorld();
  UnlinkUserData(*player);
  delete player;  // its destructor forgets it here, keeping the others' order
  RemoveFromSenses(instance);
  // Sent without a payload and after the deletion, so a listener that searches the list no longer
  // finds the player.
  if (EventManager* events = GetEventManager()) events->SendByName(kPlayerRemovedEvent, nullptr, 0, nullptr, 0);
  changed = true;
  AssignViews();
}

void PlayerList::RemoveFromSenses(Instance* instance) {
  for (uint32_t i = 0; i < players_.Count(); ++i) {
    Player& other = *players_[i];
    if (other.senses != nullptr) other.senses->RemoveInstance(instance);
    // Her sense target handle would otherwise name a removed instance, or a later one in its slot.
    if (instance != nullptr && other.senseTarget == instance->handle) other.senseTarget = {0, 0};
  }
}

void PlayerList::Clear() {
  // Ends only because each deletion shrinks the array through Forget; taking the last player
  // avoids shifting the others.
  while (players_.Count() != 0) {
    Player* player = players_[players_.Count() - 1];
    UnlinkUserData(*player);
    delete player;
  }
  nextPlayerId_ = 0;
}

// An id is not an index: once id 1 of 0, 1, 2 is removed, id 2 sits at index 1.
Player* PlayerList::FindById(int32_t id) const {
  for (uint32_t i = 0; i < players_.Count(); ++i)
    if (players_[i]->playerId == id) return players_[i];
  return nullptr;
}

PlayerList& GetPlayerList() {
  static PlayerList list;
  return list;
}

}  // namespace zyn
