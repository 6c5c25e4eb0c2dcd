#pragma once
// A hunting ground: a placed object (family 45) that keeps wildlife alive around the players.
// It spawns animals of several species at spawner markups near a player in turn, tops each
// species up after its respawn interval (stretched as the region's hunting progress grows,
// up to none at all once it is complete), takes the maxima of the region's tier, and forgets
// animals that die, despawn or are taken away by level logic.
//
//   HuntManager hunt(owner);                // the family's birth
//   hunt.ReadPlacement(placement);          // its checked record (kind 1047)
//   hunt.Update();                          // every frame, offline or on the host

#include <cstdint>
#include <memory>

#include "engine/core/containers/Array.h"
#include "engine/core/events/EventManager.h"
#include "engine/instance/componentcore/UserDataComponent.h"
#include "game/npc/population/HuntPlacement.h"
#include "game/npc/population/SpawnMarkups.h"

namespace zyn {
class EventListener;
class Instance;
}

/// What the manager keeps of one species.
struct HuntSpeciesEntry {
  static constexpr uint32_t kNameBytes = 32;
  uint8_t holdsLoad = 0;      ///< the manager holds a load request of the species' object
  uint8_t loadRequested = 0;
  int32_t alive = 0;
  int32_t maxAlive = 0;       ///< by tier
  int32_t pendingSpawns = 0;  ///< initial population still to place
  uint32_t lastSpawnAt = 0;
  uint32_t respawnInterval = 0;  ///< milliseconds
  float npcValue = 0.0f;
  const HuntSpecies* species = nullptr;
  char name[kNameBytes] = {};  ///< "<unknown>" while none of the species lives
};

/// A tracked animal and the entry of its species, kept so an animal already gone is still
/// counted off its species.
struct HuntAnimal {
  zyn::InstanceHandle handle = {0, 0};
  int32_t species = -1;
};

class HuntManager final : public zyn::InstanceUserData {
 public:
  /// Counter kinds of the region: the hunting progress, and the second tier's.
  static constexpr int32_t kProgressCounter = 5;
  static constexpr int32_t kSecondTierCounter = 3;
  /// Class ids of the wildlife NPCs it may take over.
  static constexpr int32_t kFirstWildlifeClass = 201;
  static constexpr int32_t kLastWildlifeClass = 203;
  /// The animal array's room beyond the sum of the tier-0 maxima.
  static constexpr uint32_t kSpareAnimalRoom = 4;

  /// Switched off, without species, listening for the deaths and status of animals.
  explicit HuntManager(zyn::Instance& owner);
  ~HuntManager() override;

  /// Takes the checked record (null: none, switched off) and builds the species entries.
  void ReadPlacement(const HuntPlacement* record);
  /// Progress, respawn scale and tier from the region's counters; a new tier gives every
  /// species that tier's maximum.
  void UpdateTier();
  /// On: tier updated, suspended flag cleared; off: load requests given back, suspended.
  void SetActive(bool on);
  bool Active() const;
  /// The frame's step: at most one animal spawned.
  void Update();
  /// The new animal of the species entry, tracked; null when none could be made.
  zyn::Instance* Spawn(HuntSpeciesEntry& entry);
  /// Takes over an existing live wildlife NPC of a tracked species.
  bool Register(zyn::Instance& animal);
  /// Forgets the animal (`index` its place among the tracked ones when known, else -1).
  void Unregister(zyn::InstanceHandle animal, int32_t index);
  /// With an empty name the total; else the tracked animals of the species named. False for
  /// an unknown species name.
  bool CountAlive(const char* speciesName, int32_t* outCount) const;
  /// The first species named: with `existingOnly` its first tracked animal, else a new one;
  /// either way no longer tracked. Null when there is none.
  zyn::Instance* Take(const char* speciesName, bool existingOnly);
  /// Threatens every tracked animal (with `release` they are also let go); with `clearAll`
  /// everything is released instead. The number reached.
  int32_t Threaten(float amount, bool release, bool clearAll);
  /// Every live tracked animal removed, the species' load requests given back and entries freed.
  void ReleaseAll();
  /// The alive counts of the species summed.
  int32_t SumAlive() const;
  /// The status or simulated death of an animal: a tracked one is forgotten.
  void OnAnimalGone(zyn::InstanceHandle animal);
  /// The same for the animal in instance slot `slotIndex`.
  void OnAnimalSlotGone(uint32_t slotIndex);
  /// Whether the frame rate (1000000 over the frame-length word) meets the placement's
  /// minimum; a frame-length word of 0 does.
  bool FrameRateMet() const;

  zyn::Instance* owner;
  int32_t tier = 0;
  float progress = 0.0f;
  float respawnScale = 1.0f;
  const HuntPlacement* placement = nullptr;
  zyn::Array<HuntAnimal> animals;  ///< a forgotten animal leaves an empty slot, used again
  int32_t liveCount = 0;
  int32_t speciesCount = 0;
  int32_t speciesCursor = -1;
  HuntSpeciesEntry* entries = nullptr;
  int32_t playerCursor = -1;
  SpawnProximity region = {};

 private:
  class Listener;
  int32_t SpeciesOf(const zyn::Instance& animal) const;
  int32_t SpeciesNamed(const char* name) const;
  int32_t IndexOf(zyn::InstanceHandle animal) const;
  void Track(zyn::Instance& animal, int32_t species);
  void Forget(uint32_t index);
  void ReleaseLoads();
  void FreeEntries();
  zyn::Instance* NextPlayer();
  SpawnMarkup* ChooseSpawner(const HuntSpeciesEntry& entry, const zyn::Vector3& anchor, SpawnSlot** outSlot);

  std::unique_ptr<Listener> deathListener_;
  std::unique_ptr<Listener> statusListener_;
};

/// The hunt manager of a hunt object (its first user-data record); null for others.
HuntManager* GetHuntManagerOfInstance(const zyn::Instance* instance);
