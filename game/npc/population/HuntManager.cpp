/*
 * Keeps a population of tracked animals topped up, at most one spawn a frame, at markups chosen
 * around a player. ReadPlacement turns the record into an array of species entries; Update walks
 * them, UpdateTier sets their limits and pace from region counters, and Spawn places an animal and
 * passes it to Track. Each tracked animal stores the index of its entry, so Track and Forget
 * change liveCount and the entry's alive count together. Two listeners report deaths back into
 * Forget. Entries point into the placement record, which has to stay in memory as long as they are
 * used.
 */
#include "game/npc/population/HuntManager.h"

#include <cstring>
#include <new>

#include "engine/core/events/EventId.h"
#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/memory/MemorySystem.h"
#include "engine/core/random/Random.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/objects/ObjectTable.h"
#include "game/components/KillUnlessQueued.h"
#include "game/components/neighbours/ThreatStimulus.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcData.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/NpcStatusEvent.h"
#include "game/npc/population/PopulationCounts.h"
#include "game/npc/population/PopulationHelpers.h"
#include "game/npc/population/PopulationShell.h"
#include "game/npc/population/SpawnListSpawns.h"
#include "game/npc/population/SpawnServices.h"

namespace {

constexpr const char* kUnknownName = "<unknown>";
constexpr const char* kSimulatedDeathEvent = "NpcSimulatedDeathViaActionGraph";
// NPC status codes after which an animal is gone: died, destroyed.
constexpr int32_t kStatusDied = 1;
constexpr int32_t kStatusDestroyed = 3;
// Once the progress is complete the respawn interval stretches this far; short of it, by
// 1 + kProgressStretch x progress squared.
constexpr float kCompleteRespawnScale = 3600.0f;
// Progress 0.5 gives 1 + 60 x 0.25 = 16 times the interval; just short of 1 it nears 61 times.
constexpr float kProgressStretch = 60.0f;
constexpr float kMicrosPerSecond = 1000000.0f;
constexpr int64_t kBytesPerReserveUnit = 1000;
// The animal array's first room is capped: the maxima come from level data.
constexpr int64_t kMostFirstAnimalRoom = 1024;

void SetSpeciesName(HuntSpeciesEntry& entry, const char* name) {
  std::strncpy(entry.name, name != nullptr ? name : kUnknownName, HuntSpeciesEntry::kNameBytes - 1);
  entry.name[HuntSpeciesEntry::kNameBytes - 1] = '\0';
}

const char* SpeciesObjectName(uint32_t objectId) {
  const zyn::ObjectRecord* record = zyn::FindObjectRecord(objectId);
  return record != nullptr ? record->name : nullptr;
}

bool IsWildlifeNpc(const NpcComponent& npc) {
  const int32_t id = npc.npcData != nullptr ? npc.npcData->battleClassId : 0;
  return id >= HuntManager::kFirstWildlifeClass && id <= HuntManager::kLastWildlifeClass;
}

}  // namespace

// Hears the NPC status reports and the simulated deaths of every instance, and tells the
// manager of those that concern its animals.
class HuntManager::Listener final : public zyn::EventListener {
 public:
  Listener(HuntManager& hunt, zyn::EventId id, bool status) : hunt_(hunt), status_(status) {
    global = 1;
    Register(id, 0, nullptr, kUnsetUserWord, kUnsetUserWord, kRegistered | kImmediate);
  }
  void HandleEvent(zyn::EventId id, zyn::Msg* msg) override {
    if (id != eventId || msg == nullptr || msg->GetPayload() == nullptr) return;
    if (status_) {
      zyn::NpcStatusPayload status;
      std::memcpy(&status, msg->GetPayload(), sizeof status);
      if (status.code == kStatusDied || status.code == kStatusDestroyed) hunt_.OnAnimalGone(status.npc);
    } else {
      // This event's slot index comes without a unique id, so the animal is matched by slot alone.
      uint32_t slot;
      std::memcpy(&slot, msg->GetPayload(), sizeof slot);
      hunt_.OnAnimalSlotGone(slot);
    }
  }

 private:
  HuntManager& hunt_;
  bool status_;
};

HuntManager::HuntManager(zyn::Instance& object) : owner(&object) {
  SetActive(false);
  ReleaseAll();
  deathListener_ = std::make_unique<Listener>(*this, zyn::MakeEventId(kSimulatedDeathEvent), false);
  statusListener_ = std::make_unique<Listener>(*this, zyn::kNpcStatusEvent, true);
  UpdateTier();
}

HuntManager::~HuntManager() {
  // The listeners go first, so the kills in ReleaseAll can't call back into a manager being torn
  // down.
  deathListener_.reset();
  statusListener_.reset();
  ReleaseAll();
}

HuntManager* GetHuntManagerOfInstance(const zyn::Instance* instance) {
  const zyn::ObjectComponent* object = zyn::GetObjectComponent(instance);
  if (object == nullptr || object->familyId != kHuntFamily || instance->userData == nullptr) return nullptr;
  return dynamic_cast<HuntManager*>(instance->userData->head);
}

void HuntManager::FreeEntries() {
  if (entries != nullptr) zyn::GameHeap().Free(entries);
  entries = nullptr;
  speciesCount = 0;
}

void HuntManager::ReadPlacement(const HuntPlacement* record) {
  // Loads are given back while the old entries still exist: ReleaseLoads reads their flags and
  // object ids, which FreeEntries throws away.
  ReleaseLoads();
  FreeEntries();
  placement = record;
  progress = 0.0f;
  tier = 0;
  respawnScale = 1.0f;
  liveCount = 0;
  if (record == nullptr) {
    SetActive(false);
    return;
  }
  const int32_t count = record->speciesCount;
  if (count > 0) {
    void* block = zyn::GameHeap().Alloc(sizeof(HuntSpeciesEntry) * static_cast<uint32_t>(count), zyn::kMemMisc);
    if (block == nullptr) {
      SetActive(false);
      return;
    }
    entries = static_cast<HuntSpeciesEntry*>(block);
    speciesCount = count;
  }
  int64_t room = kSpareAnimalRoom;
  for (int32_t i = 0; i < speciesCount; ++i) {
    const HuntSpecies& species = record->species.Get()[i];
    HuntSpeciesEntry* entry = new (&entries[i]) HuntSpeciesEntry();
    SetSpeciesName(*entry, kUnknownName);
    entry->lastSpawnAt = NpcNow();
    entry->respawnInterval = NpcMsOf(species.respawnSeconds);
    entry->pendingSpawns = species.initialPopulation;
    entry->maxAlive = species.maxTier0;
    entry->npcValue = species.npcValue;
    entry->species = &species;
    if (species.maxTier0 > 0) room += species.maxTier0;
  }
  // Maxima of 6 and 10 give room for 4 + 16 = 20. The sum is 64-bit so large level values can't
  // overflow it before the cap.
  animals.Reserve(static_cast<uint32_t>(room < kMostFirstAnimalRoom ? room : kMostFirstAnimalRoom));
  const SpawnProximity* windows = record->region.Get();
  region = windows != nullptr ? *windows : SpawnProximity{};
  // Comes last because switching on runs UpdateTier, which needs the finished entries.
  SetActive(record->initiallyActive != 0);
}

void HuntManager::UpdateTier() {
  PopulationShell& shell = GetPopulationShell();
  const RegionCounter hunted = shell.RegionCounterOf(*owner, kProgressCounter);
  const RegionCounter second = shell.RegionCounterOf(*owner, kSecondTierCounter);
  progress = hunted.complete ? 1.0f : population::Smaller(population::Larger(hunted.fraction, 0.0f), 1.0f);
  respawnScale = progress >= 1.0f ? kCompleteRespawnScale : 1.0f + kProgressStretch * progress * progress;
  const int32_t newTier = (hunted.complete ? 1 : 0) + (second.complete ? 1 : 0);
  if (newTier != tier && entries != nullptr)
    for (int32_t i = 0; i < speciesCount; ++i) {
      entries[i].maxAlive = entries[i].species->MaxAtTier(newTier);
      entries[i].respawnInterval = NpcMsOf(entries[i].species->respawnSeconds);
    }
  tier = newTier;
}

bool HuntManager::Active() const {
  const zyn::ObjectComponent* object = zyn::GetObjectComponent(owner);
  return object == nullptr || (object->stateFlags & zyn::ObjectComponent::kDisabled) == 0;
}

void HuntManager::SetActive(bool on) {
  zyn::ObjectComponent* object = zyn::GetObjectComponent(owner);
  if (on) {
    if (object != nullptr) object->SetDisabled(false);
    UpdateTier();
    return;
  }
  // Switching off leaves the entries and the tracked animals alone; the object loads are given
  // back, and Spawn asks for them again when next needed.
  ReleaseLoads();
  if (object != nullptr) object->SetDisabled(true);
}

// holdsLoad pairs each release with a request that was granted. Clearing loadRequested as well
// lets Spawn ask anew.
void HuntManager::ReleaseLoads() {
  for (int32_t i = 0; i < speciesCount; ++i) {
    HuntSpeciesEntry& entry = entries[i];
    if (entry.holdsLoad != 0) GetPopulationShell().ReleaseObject(entry.species->objectId);
    entry.holdsLoad = entry.loadRequested = 0;
  }
}

bool HuntManager::FrameRateMet() const {
  const uint32_t frameLength = GetPopulationShell().FrameLengthMicros();
  if (frameLength == 0 || placement == nullptr) return true;
  return kMicrosPerSecond / static_cast<float>(frameLength) >= placement->minFrameRate;
}

void HuntManager::Update() {
  if (!Active()) return;
  // An active hunt has no entries after ReleaseAll, for instance from Threaten with clearAll. They
  // are rebuilt from the kept placement, initial population included. The record may say to start
  // switched off, so the disabled flag is cleared again after ReadPlacement.
  if (entries == nullptr) {
    if (placement != nullptr) ReadPlacement(placement);
    if (zyn::ObjectComponent* object = zyn::GetObjectComponent(owner)) object->SetDisabled(false);
    UpdateTier();
    return;
  }
  // Entries exist just while a record is held, so `placement` is not null here. A reserve of 2000
  // asks for 2000000 free bytes.
  if (GetPopulationShell().SecondHeapFreeBytes() < int64_t{placement->memoryReserveK} * kBytesPerReserveUnit) return;
  const bool lowFrameRate = !FrameRateMet();
  if (progress >= 1.0f) return;
  const uint32_t now = NpcNow();
  for (int32_t i = 0; i < speciesCount; ++i) {
    HuntSpeciesEntry& entry = entries[i];
    if (entry.species->objectId == 0) continue;
    if (entry.pendingSpawns > 0) {
      // Pending spawns ignore the interval and maxAlive. A failed attempt stays pending for a
      // later frame and lets the following species try in this one.
      if (Spawn(entry) == nullptr) continue;
      --entry.pendingSpawns;
      entry.lastSpawnAt = now;
      return;
    }
    // The unsigned difference stays right when the clock wraps: from 0xFFFFFFFB to 5 is 10. With
    // an interval of 60000 and a scale of 16 the wait is 960000 milliseconds.
    if (static_cast<float>(now - entry.lastSpawnAt) < respawnScale * static_cast<float>(entry.respawnInterval)) continue;
    UpdateTier();
    int32_t limit = entry.maxAlive;
    // A low frame rate can lower the limit but not raise it: 8 with a low-rate maximum of 3 gives
    // 3, while 2 stays 2.
    if (lowFrameRate && entry.species->maxLowFrameRate < limit) limit = entry.species->maxLowFrameRate;
    const bool made = entry.alive < limit && Spawn(entry) != nullptr;
    // Restarted even when nothing was made, so a full species or a failed spawn waits out the
    // whole interval before the next try.
    entry.lastSpawnAt = now;
    if (made) return;
  }
}

zyn::Instance* HuntManager::NextPlayer() {
  zyn::PlayerList& players = zyn::GetPlayerList();
  if (players.Count() == 0) return nullptr;
  // The cursor starts at -1, so the first turn goes to player 0. The remainder wraps it round, and
  // brings it back in range when players have left.
  playerCursor = static_cast<int32_t>((static_cast<uint32_t>(playerCursor + 1)) % players.Count());
  const zyn::Player* player = players.GetPlayer(static_cast<uint32_t>(playerCursor));
  return player != nullptr ? player->instance : nullptr;
}

SpawnMarkup* HuntManager::ChooseSpawner(const HuntSpeciesEntry& entry, const zyn::Vector3& anchor, SpawnSlot** outSlot) {
  const HuntSpecies& species = *entry.species;
  if (species.spawnerCount <= 0) return FindSpawnMarkup(anchor, region, kNoSpawnKey, false, outSlot);
  // One of the species' own spawners is drawn at random and tried alone; if it is not accepted the
  // result is null, and the others wait for a later attempt.
  const zyn::UnitMarkerRef ref = species.spawners.Get()[zyn::RandomBelow(static_cast<uint32_t>(species.spawnerCount))];
  SpawnMarkup* markup = zyn::ResolveUseRecord(ref);
  const SpawnProximity* own = species.ownRegion.Get();
  if (!SpawnMarkupAccepts(markup, anchor, own != nullptr ? *own : region, kNoSpawnKey, false, outSlot)) return nullptr;
  return markup;
}

zyn::Instance* HuntManager::Spawn(HuntSpeciesEntry& entry) {
  if (GetNpcNetwork().Role() == NpcNetRole::kClient) return nullptr;
  const uint32_t objectId = entry.species->objectId;
  const zyn::ObjectData* definition = LoadedSpawnDefinition(objectId);
  if (definition == nullptr) {
    // The object is asked for once, and the result is null until its definition is loaded; later
    // attempts then get past this point. The request is not repeated until ReleaseLoads clears the
    // flag.
    if (entry.loadRequested == 0) {
      entry.loadRequested = 1;
      entry.holdsLoad = GetPopulationShell().RequestObject(objectId) ? 1 : 0;
    }
    return nullptr;
  }
  zyn::Instance* player = NextPlayer();
  if (player == nullptr) return nullptr;
  SpawnSlot* slot = nullptr;
  SpawnMarkup* markup = ChooseSpawner(entry, player->position, &slot);
  if (markup == nullptr) return nullptr;
  zyn::Instance* animal =
      SpawnAtMarkup(definition, nullptr, nullptr, population::CurrentUnitOf(*owner), *markup, slot, 0);
  if (animal == nullptr) return nullptr;
  if (NpcComponent* npc = GetInstanceNpcComponent(animal); npc != nullptr && entry.npcValue != 0.0f)
    npc->huntValue = entry.npcValue;
  // The index comes from the entry's address, so `entry` has to be an element of `entries`, not a
  // copy.
  Track(*animal, static_cast<int32_t>(&entry - entries));
  ++GetPopulationCounts().huntSpawns;
  return animal;
}

// Does not check for an animal already tracked, which would be counted twice: Spawn passes a new
// one, and Register looks it up first.
void HuntManager::Track(zyn::Instance& animal, int32_t species) {
  HuntAnimal* slot = nullptr;
  for (HuntAnimal& held : animals)
    if (held.species < 0) {
      slot = &held;
      break;
    }
  if (slot == nullptr) slot = &animals.EmplaceBack();
  *slot = {animal.handle, species};
  ++liveCount;
  ++entries[species].alive;
  SetSpeciesName(entries[species], animal.GetObjectName());
}

int32_t HuntManager::SpeciesOf(const zyn::Instance& animal) const {
  if (animal.objectData == nullptr) return -1;
  for (int32_t i = 0; i < speciesCount; ++i)
    if (entries[i].species->objectId == animal.objectData->objectId) return i;
  return -1;
}

// Compares with the object table, not with the entry's own name, which reads kUnknownName while
// none of the species lives.
int32_t HuntManager::SpeciesNamed(const char* name) const {
  for (int32_t i = 0; i < speciesCount; ++i) {
    const char* objectName = SpeciesObjectName(entries[i].species->objectId);
    if (objectName != nullptr && std::strcmp(objectName, name) == 0) return i;
  }
  return -1;
}

// Both the unique id and the slot have to match, so a new instance in a reused slot is not taken
// for the old animal.
int32_t HuntManager::IndexOf(zyn::InstanceHandle animal) const {
  for (uint32_t i = 0; i < animals.Count(); ++i)
    if (animals[i].species >= 0 && animals[i].handle.uniqueId == animal.uniqueId &&
        animals[i].handle.slotIndex == animal.slotIndex)
      return static_cast<int32_t>(i);
  return -1;
}

// Does not test maxAlive, so adopted animals can take a species over its limit; Update's timed
// top-ups then pause until enough are gone.
bool HuntManager::Register(zyn::Instance& animal) {
  if (!Active() || animal.objectData == nullptr) return false;
  const NpcComponent* npc = GetInstanceNpcComponent(&animal);
  if (npc == nullptr || !IsWildlifeNpc(*npc) || npc->dead || IndexOf(animal.handle) >= 0) return false;
  const int32_t species = SpeciesOf(animal);
  if (species < 0) return false;
  Track(animal, species);
  return true;
}

// The index has to name an occupied slot. The slot is emptied, not removed, so other indexes stay
// valid and callers may go on looping. Restarting lastSpawnAt makes a replacement wait a whole
// interval after the loss.
void HuntManager::Forget(uint32_t index) {
  HuntAnimal& held = animals[index];
  HuntSpeciesEntry& entry = entries[held.species];
  --liveCount;
  --entry.alive;
  entry.lastSpawnAt = NpcNow();
  if (entry.alive <= 0) SetSpeciesName(entry, kUnknownName);
  held = {};
}

// The index is a hint: when it is out of range, empty or holds another animal, the handle is
// searched for instead. An unknown animal changes nothing.
void HuntManager::Unregister(zyn::InstanceHandle animal, int32_t index) {
  const bool matches = index >= 0 && static_cast<uint32_t>(index) < animals.Count() && animals[index].species >= 0 &&
                       animals[index].handle.uniqueId == animal.uniqueId &&
                       animals[index].handle.slotIndex == animal.slotIndex;
  if (!matches) index = IndexOf(animal);
  if (index >= 0) Forget(static_cast<uint32_t>(index));
}

void HuntManager::OnAnimalGone(zyn::InstanceHandle animal) { Unregister(animal, -1); }

void HuntManager::OnAnimalSlotGone(uint32_t slotIndex) {
  for (uint32_t i = 0; i < animals.Count(); ++i)
    if (animals[i].species >= 0 && animals[i].handle.slotIndex == slotIndex) Forget(i);
}

bool HuntManager::CountAlive(const char* speciesName, int32_t* outCount) const {
  if (speciesName == nullptr || speciesName[0] == '\0') {
    *outCount = liveCount;
    return true;
  }
  const int32_t species = SpeciesNamed(speciesName);
  if (species < 0) return false;
  int32_t count = 0;
  for (const HuntAnimal& held : animals) count += held.species == species ? 1 : 0;
  *outCount = count;
  return true;
}

zyn::Instance* HuntManager::Take(const char* speciesName, bool existingOnly) {
  const int32_t species = speciesName != nullptr ? SpeciesNamed(speciesName) : -1;
  if (species < 0) return nullptr;
  if (!existingOnly) {
    zyn::Instance* animal = Spawn(entries[species]);
    // Dropped from tracking at once, so it neither counts toward the species' limit nor is killed
    // by ReleaseAll.
    if (animal != nullptr) Unregister(animal->handle, -1);
    return animal;
  }
  for (uint32_t i = 0; i < animals.Count(); ++i) {
    if (animals[i].species != species) continue;
    zyn::Instance* animal = population::LiveInstance(animals[i].handle);
    // The instance is looked up before this, as Forget clears the handle. Slots whose animal no
    // longer lives are emptied on the way to the first live one.
    Forget(i);
    if (animal != nullptr) return animal;
  }
  return nullptr;
}

int32_t HuntManager::Threaten(float amount, bool release, bool clearAll) {
  if (clearAll) {
    ReleaseAll();
    return 0;
  }
  int32_t reached = 0;
  for (const HuntAnimal& held : animals) {
    zyn::Instance* animal = held.species >= 0 ? population::LiveInstance(held.handle) : nullptr;
    if (animal == nullptr) continue;
    ThreatStimulus stimulus = {};
    stimulus.position = animal->position;
    stimulus.amount = amount;
    stimulus.hasPosition = 1;
    if (NpcComponent* npc = GetInstanceNpcComponent(animal)) {
      npc->threat.OnThreatenNpc(stimulus, owner);
      // The animal stays tracked here; it takes a status or death report to forget it.
      if (release) npc->RequestDespawn(true);
    } else if (zyn::EventManager* events = zyn::GetEventManager()) {
      // Every listener of the event reads a whole stimulus, so one is what an animal gets.
      events->Send(zyn::MakeEventId(kThreatenNpcEvent), animal, static_cast<int32_t>(sizeof stimulus), &stimulus, 0);
    }
    ++reached;
  }
  return reached;
}

// `placement` is kept, so a hunt that is still active builds itself anew at the next Update.
void HuntManager::ReleaseAll() {
  for (const HuntAnimal& held : animals)
    if (zyn::Instance* animal = held.species >= 0 ? population::LiveInstance(held.handle) : nullptr)
      zyn::KillUnlessQueued(*animal);
  animals.Clear();
  liveCount = 0;
  ReleaseLoads();
  FreeEntries();
}

int32_t HuntManager::SumAlive() const {
  int32_t sum = 0;
  for (int32_t i = 0; i < speciesCount; ++i) sum += entries[i].alive;
  return sum;
}
