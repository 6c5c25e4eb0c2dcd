/*
 * Turns spawn requests into living player characters. A request is queued directly, or staged
 * until its instance is reported as added, and ProcessQueue then creates it once its objects are
 * resident and its delay has run out. Creation takes the place from the request or from a
 * checkpoint, gives birth to the instance and binds it to a local or a remote player. The spawner
 * holds one use of the object's section for each instance it lists, and ReleaseInstance gives that
 * use back. Everything shares one queue, one serial counter and one list of spawned handles.
 */
#include "game/player/respawn/PlayerSpawner.h"

#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "engine/instance/lifecycle/InstanceBirth.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/objects/ObjectList.h"
#include "engine/instance/objects/ObjectTable.h"
#include "game/components/SkinOverlay.h"
#include "game/components/families/GameInstanceSetup.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/player/records/PlayerSaveRecord.h"
#include "game/player/respawn/StartPathRide.h"
#include "game/player/progression/PlayerInfoList.h"
#include "game/player/services/input/PlayerControlInput.h"
#include "game/player/services/network/PlayerMatchServices.h"
#include "game/player/services/network/PlayerNetwork.h"
#include "game/player/services/PlayerSpawnService.h"

namespace zyn {

namespace {
constexpr const char* kDisconnectedEvent = "evMultiplayerPlayerDisconnected";
constexpr float kMsPerSecond = 1000.0f;
// Raised before use, so the first request gets 1; 0 stands for no serial yet and, as an answer,
// for a refused request.
int32_t g_spawnSerial = 0;  // main thread only

// The record of the participant bound to the player, or null (also for no player).
PlayerInfo* FindRecordOf(const Player* player) {
  if (player == nullptr) return nullptr;
  PlayerInfoList& infos = GetPlayerInfoList();
  for (Array<PlayerInfo*>* list : {&infos.Local(), &infos.Remote()})
    for (PlayerInfo* record : *list)
      if (record->player == player) return record;
  return nullptr;
}

bool IsDying(const Instance& instance) {
  // A parent queued for removal counts too, so an instance attached to one is not queued a second
  // time.
  return (instance.flags & Instance::kQueuedForRemoval) != 0 ||
         (instance.parent != nullptr && (instance.parent->flags & Instance::kQueuedForRemoval) != 0);
}

// Returns the count when the handle is not listed; callers compare against Count() before they use
// the index.
uint32_t IndexOf(const Array<InstanceHandle>& handles, InstanceHandle handle) {
  for (uint32_t i = 0; i < handles.Count(); ++i)
    if (handles[i] == handle) return i;
  return handles.Count();
}

// The host's newly born player is protected (her health timer) for as long as the game rules
// grant her, else not at all.
void GrantRespawnProtection(Instance& instance) {
  float seconds = 0.0f;
  // The rules are asked even when there is no health component to receive the answer. A refusal
  // clears the timer, so a newborn never keeps an earlier protection.
  const bool granted = GetPlayerMatchServices().RespawnProtection(instance, &seconds);
  HealthComponent* health = FindHealthComponent(&instance);
  if (health == nullptr) return;
  if (granted)
    health->StartTimer(seconds);
  else
    health->ClearTimer();
}

// Applies the level state's record of the player when it keeps one; false when it does not.
bool RestoreFromLevelState(Player& player) {
  const PlayerSaveRecord* record = GetPlayerSpawnService().LevelStateRecord(player);
  if (record == nullptr) return false;
  LoadFromSaveRecord(player, *record);
  return true;
}
}  // namespace

void ResetPlayerSpawnSerial() { g_spawnSerial = 0; }

// Returns null when the object is not resident, the network handle names nobody, the birth fails
// or the instance is not a player. Only a complete success takes a use of the section and lists
// the handle, so the failures leave nothing to give back.
Player* PlayerSpawner::Spawn(uint32_t networkHandle, const Vector3& position, const Euler& rotation, uint32_t objectId,
                             uint16_t unitId, int32_t spawnWord) {
  ObjectSectionData* loaded = GetLoadedObjectData(objectId);
  if (loaded == nullptr) return nullptr;
  GetPlayerList().spawnWord = spawnWord;
  NetBirthRecord net;
  const NetBirthRecord* netArgument = nullptr;
  if (!GetPlayerNetwork().IsOffline()) {
    // A handle that names no network player would give a character no one drives.
    if (networkHandle != 0 && !GetPlayerNetwork().NamesNetPlayer(networkHandle)) return nullptr;
    net.handle = networkHandle;
    // Online, a handle is adopted as the new character's network identity, while 0 asks for a new
    // replica. Offline no network record is passed and the handle is ignored.
    net.mode = networkHandle != 0 ? NetBirthRecord::kAdoptHandle : NetBirthRecord::kCreateReplica;
    netArgument = &net;
  }
  Instance* instance = BirthObjectInstanceAt(unitId, position, rotation, nullptr, &FindObjectRecord(objectId)->facts,
                                             0, true, true, netArgument);
  if (instance == nullptr) return nullptr;
  // Protection is granted by the host alone; clients and offline games leave the health timer as
  // it is.
  if (netArgument != nullptr && GetPlayerNetwork().IsHost()) GrantRespawnProtection(*instance);
  // A new character starts with a clean skin, whatever its overlay held before.
  if (GameInstanceData* game = FindGameInstanceData(*instance); game != nullptr && game->skinOverlay != nullptr)
    game->skinOverlay->Reset();
  Player* player = Player::Of(instance);
  if (player == nullptr) {
    // Not born into the player family: the instance is of no use as a player.
    QueueInstanceRemoval(*instance);
    return nullptr;
  }
  // A remote player takes her input from the network replica; any other player is bound to a local
  // participant's record.
  if (player->controlKind == Player::kControlRemote) {
    player->controlInput->SetUpdate(ControlInput::kReplicaSlot, ControlInput::kReplicaMode);
  } else {
    GetPlayerInfoList().BindLocalPlayer(*player);
  }
  instance->position = position;
  instance->SetRotation(rotation);
  // The spawner holds one use of the object's section until it releases the instance.
  AddObjectRef(loaded);
  // A handle is kept, not a pointer, so the entry can be compared later without touching the
  // instance.
  spawned_.PushBack(HandleOf(instance));
  return player;
}

// Can be called twice for one instance: the removal is skipped once she is dying, and the
// section's use is dropped only while her handle is still listed.
void PlayerSpawner::ReleaseInstance(Instance* instance) {
  if (instance == nullptr || (instance->flags & Instance::kPlayerFlag) == 0) return;
  if (!IsDying(*instance)) {
    const bool offline = GetPlayerNetwork().IsOffline();
    if (!offline) {
      if (EventManager* events = GetEventManager()) events->SendByName(kDisconnectedEvent, instance, 0, nullptr, 0);
    }
    if (ObjectComponent* object = GetObjectComponent(instance)) object->stateFlags &= ~ObjectComponent::kKept;
    QueueInstanceRemoval(*instance);
    // Offline the participant's record is removed here; online the disconnect event sent above is
    // the only notice given, and the record stays.
    if (offline) {
      if (PlayerInfo* record = FindRecordOf(Player::Of(instance))) GetPlayerInfoList().Remove(record, kReleaseReason);
    }
  }
  const uint32_t index = IndexOf(spawned_, HandleOf(instance));
  // An instance the spawner did not create holds no use of its section here, so there is nothing
  // to drop.
  if (index == spawned_.Count()) return;
  if (instance->objectData != nullptr) {
    if (const ObjectSectionData* data = GetLoadedObjectData(instance->objectData->objectId)) RemoveObjectRef(data);
  }
  spawned_.EraseAt(index);
}

// Queues a successor for an existing character. With waitForSpawn she stays in the world until
// ProcessQueue is about to create the new one; without it she is released at once. A null old
// instance queues nothing and answers 0.
int32_t* PlayerSpawner::QueueReplacement(int32_t* out, Instance* old, const PlayerSpawnRequest& request) {
  if (old == nullptr) {
    *out = 0;
    return out;
  }
  PlayerSpawnRequest entry = request;
  // The serial is assigned before queueing because Enqueue keeps one that is not 0, so the caller
  // gets the number the entry really carries.
  entry.serial = ++g_spawnSerial;
  entry.replaced = HandleOf(old);
  entry.replaces = request.waitForSpawn;
  int32_t queued = 0;
  Enqueue(&queued, entry);
  if (!request.waitForSpawn) ReleaseInstance(old);
  *out = entry.serial;
  return out;
}

int32_t* PlayerSpawner::Enqueue(int32_t* out, const PlayerSpawnRequest& request) {
  if (request.objectId == 0) {
    *out = 0;
    return out;
  }
  queue_.PushBack(request);
  PlayerSpawnRequest& entry = queue_[queue_.Count() - 1];
  // The delay counts from queueing, not from the end of loading: 2.5 seconds queued at 10000 ms is
  // due at 12500 ms.
  entry.dueTime = GetPlayerSpawnService().GameTimeMs() + static_cast<uint32_t>(entry.delay * kMsPerSecond);
  if (entry.serial == 0) entry.serial = ++g_spawnSerial;
  // The character's own object joins the list, so one residency test covers her and her
  // dependencies.
  entry.objects.Add(entry.objectId);
  // The default player model becomes pending without a load request here. If another object's
  // request is turned down, the entry stays queued without the flag, and ProcessQueue sets it once
  // the object is resident.
  if (entry.objectId == FindObjectIDByName(kPlayerModelName) ||
      RequestObjectLoadDefault(entry.objectId, PendingPlayer::kLoadMode))
    entry.flags |= PlayerSpawnRequest::kPending;
  *out = entry.serial;
  return out;
}

// Holds a request outside the queue. Its delay does not start until ProcessQueue moves it over,
// which needs ready set here or later by OnPlayerInstanceAdded.
void PlayerSpawner::Stage(const PlayerSpawnRequest& request, bool ready, InstanceHandle instance) {
  staged_.PushBack({request, ready, instance});
}

// Returns the player for a remote one only. A local player gets null even though her views were
// assigned, so null does not mean failure.
Player* PlayerSpawner::OnPlayerInstanceAdded(Instance* instance, int32_t* views) {
  Player* player = Player::Of(instance);
  if (player == nullptr) return nullptr;
  for (StagedPlayerRequest& staged : staged_) {
    // The handle is resolved on each call, and the first staged request waiting for this instance
    // is the one released.
    if (staged.instance.IsSet() && GetInstance(staged.instance) == instance) {
      staged.ready = true;
      break;
    }
  }
  if (player->controlKind == Player::kControlRemote) return player;
  const int32_t assigned = GetPlayerList().AssignViews();
  if (views != nullptr) *views = assigned;
  return nullptr;
}

bool PlayerSpawner::ObjectsLoaded(const PlayerSpawnRequest& entry) {
  return entry.flags != 0 && GetLoadedObjectData(entry.objectId) != nullptr && entry.objects.AreObjectsLoaded();
}

Player* PlayerSpawner::CreateFromEntry(const PlayerSpawnRequest& entry, bool* success) {
  *success = false;
  if (GetLoadedObjectData(entry.objectId) == nullptr) return nullptr;
  PlayerSpawnService& shell = GetPlayerSpawnService();
  Player* player = nullptr;
  if (entry.hasTransform) {
    player = Spawn(entry.networkHandle, entry.position, entry.rotation, entry.objectId, entry.unitId, entry.spawnWord);
    if (player != nullptr) {
      const bool first = firstSpawn_;
      // Used up by the first successful spawn with its own transform, whether or not the level
      // state held a record. Later ones start with the unit award instead.
      firstSpawn_ = false;
      const bool restored = first && RestoreFromLevelState(*player);
      if (!restored) player->ApplyUnitAward();
      if (entry.startPlacement != nullptr && player->controlKind == Player::kControlLocal && shell.RidesStartPaths())
        RideStartPath(*player->instance, *entry.startPlacement);
    }
  } else {
    Vector3 position;
    Euler rotation{0, 0, 0, kEulerOrderDefault};
    // A request without a transform needs a checkpoint record that can still be found; otherwise
    // nothing is born.
    if (entry.spawnRecord == nullptr || !shell.FindCheckpoint(entry.spawnRecord, &position, &rotation)) return nullptr;
    player = Spawn(entry.networkHandle, position, rotation, entry.objectId, entry.unitId, entry.spawnWord);
    if (player != nullptr) {
      RestoreFromLevelState(*player);
      *success = true;
    }
  }
  if (player == nullptr) return nullptr;
  OnPlayerInstanceAdded(player->instance);
  if (EventManager* events = GetEventManager()) events->SendByName(kPlayerAddedEvent, nullptr, 0, nullptr, 0);
  GetPlayerList().changed = true;
  return player;
}

PlayerSpawnPass PlayerSpawner::ProcessQueue() {
  // Ready requests are moved first, so one with no delay and resident objects can be created in
  // this same pass. Erasing shifts the next entry into slot i, hence no increment.
  for (uint32_t i = 0; i < staged_.Count();) {
    if (!staged_[i].ready) {
      ++i;
      continue;
    }
    int32_t serial = 0;
    Enqueue(&serial, staged_[i].request);
    staged_.EraseAt(i);
  }
  PlayerSpawnPass pass;
  const uint32_t now = GetPlayerSpawnService().GameTimeMs();
  for (uint32_t i = 0; i < queue_.Count();) {
    PlayerSpawnRequest& queued = queue_[i];
    // A request queued before its object was resident becomes pending once it is.
    if ((queued.flags & PlayerSpawnRequest::kPending) == 0 && GetLoadedObjectData(queued.objectId) != nullptr)
      queued.flags |= PlayerSpawnRequest::kPending;
    if ((queued.flags & PlayerSpawnRequest::kPending) == 0) {
      ++i;
      continue;
    }
    if (!ObjectsLoaded(queued)) {
      // Asked again on every pass until all are resident; RequestObjects leaves out those already
      // loading.
      queued.objects.RequestObjects();
      ++i;
      continue;
    }
    if (now < queued.dueTime) {
      ++i;
      continue;
    }
    // The entry leaves the queue before its creation, which may queue others.
    const PlayerSpawnRequest entry = queued;
    // The copy above is needed because erasing invalidates the reference into the queue. Requests
    // added during creation land at the end, and the loop still reaches them because it reads the
    // count anew.
    queue_.EraseAt(i);
    // The replaced character goes just before her successor is born; by now the new objects are
    // resident, so no load separates the two.
    if (entry.replaces) ReleaseInstance(GetInstance(entry.replaced));
    ++pass.attempted;
    bool success = false;
    CreateFromEntry(entry, &success);
    // The entry is already out of the queue, so a failed creation is not tried again.
    if (!success) continue;
    ++pass.succeeded;
    // Without a network layer no replicated object is settled here: only entries without one count.
    if (entry.networkHandle == 0) ++pass.networkReady;
  }
  // For example, one offline entry with its own transform gives attempted 1 and succeeded 0, so a
  // checkpoint is taken. A single checkpoint spawn in the pass raises succeeded and prevents it.
  if (pass.attempted != 0 && pass.succeeded == 0 && GetPlayerNetwork().IsOffline()) {
    GetPlayerSpawnService().TakeCheckpoint();
    pass.checkpointTaken = true;
  }
  return pass;
}

// Applies the same conditions as ProcessQueue without changing anything. Staged requests are not
// looked at, and an empty queue answers false.
bool PlayerSpawner::AnyNotReady() const {
  const uint32_t now = GetPlayerSpawnService().GameTimeMs();
  for (const PlayerSpawnRequest& entry : queue_) {
    if ((entry.flags & PlayerSpawnRequest::kPending) == 0 || !ObjectsLoaded(entry) || now < entry.dueTime) return true;
  }
  return false;
}

// The list of spawned handles is kept on purpose: living characters still need it to give back
// their section's use on release.
void PlayerSpawner::Clear() {
  staged_.Clear();
  queue_.Clear();
}

bool PlayerSpawner::WasSpawned(const Instance* instance) const {
  return instance != nullptr && IndexOf(spawned_, HandleOf(instance)) < spawned_.Count();
}

PlayerSpawner& GetPlayerSpawner() {
  static PlayerSpawner spawner;
  return spawner;
}

}  // namespace zyn
