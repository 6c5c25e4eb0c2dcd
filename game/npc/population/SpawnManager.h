#pragma once
// A spawn manager: a placed object (family 46) that keeps up to a set number of spawned
// instances alive in an area. Every so often it spawns one more from its spawn list at a
// spawner markup its region's windows accept around its spawner instance (or the nearest
// player), removes instances that wandered too far from every camera, and waits a cooldown
// after spawning or after losses. Level logic and scripts switch it, change its maximum,
// order spawns and despawn what it made.
//
//   SpawnManager manager(owner);          // the family's birth
//   manager.ReadPlacement(placement);     // its checked record (kind 1031)
//   manager.Update();                     // every frame, offline or on the host

#include <cstdint>

#include "engine/core/containers/Array.h"
#include "engine/core/events/EventManager.h"
#include "engine/instance/componentcore/UserDataComponent.h"
#include "game/npc/population/SpawnManagerPlacement.h"
#include "game/npc/population/SpawnMarkups.h"

namespace zyn {
class Instance;
}

class SpawnManager final : public zyn::InstanceUserData {
 public:
  /// Bits of `flags`.
  static constexpr uint8_t kSuspended = 0x1;
  static constexpr uint8_t kNeverCull = 0x2;
  static constexpr uint8_t kFull = 0x4;
  /// Its first spawn and first cull come this long after its making.
  static constexpr uint32_t kFirstSpawnMs = 100;
  static constexpr uint32_t kFirstCullMs = 1100;

  /// Suspended, never culling and full, with a maximum of 0, until a record is read.
  explicit SpawnManager(zyn::Instance& owner);

  /// Takes the checked record (null: none): its list, switches, maximum and region.
  void ReadPlacement(const SpawnManagerPlacement* record);
  /// The frame's step: a cull when its time has come, then a spawn when one is due.
  void Update();
  /// Switches it on or off (the object's own suspended flag follows).
  void SetSuspended(bool suspended);
  /// A non-negative `n` becomes the maximum; full exactly when at least `n` are held.
  void SetMaximum(int32_t n);
  /// Holds an instance made elsewhere.
  void Track(zyn::Instance& instance);
  /// Asks every held NPC to despawn.
  void DespawnAll();
  /// Up to `count` spawns while room is left (with `makeRoom` a full manager culls first).
  /// The last instance spawned, or null.
  zyn::Instance* Spawn(int32_t count, bool makeRoom);
  /// The whole list at the markup (or through a markup search in the region from `point`),
  /// up to the room left, each new instance held; `spawnGroup` goes to what it makes. Only
  /// for a manager with a record. The number made.
  uint32_t SpawnListAt(SpawnMarkup& markup, const SpawnList& list, int32_t spawnGroup);
  uint32_t SpawnListInRegion(const zyn::Vector3& point, const SpawnList& list, int32_t spawnGroup);
  /// Drops what no longer lives and, unless it never culls, removes what lies farther from
  /// the nearest camera than its cull distance.
  void Cull();
  /// Overwrites the seen and off-screen windows; the hidden pair stays.
  void SetProximity(float seenMin, float seenMax, float offscreenMin, float offscreenMax);
  /// Asks held NPC `index` to despawn at once; nothing for another index or a non-NPC.
  void DespawnSpawned(int32_t index);
  /// The held instances alive of object family `family`.
  int32_t CountSpawnedOfFamily(uint32_t family) const;
  uint32_t Held() const { return spawned.Count(); }

  zyn::Instance* owner;
  const SpawnManagerPlacement* placement = nullptr;
  uint32_t nextSpawnAt;
  uint32_t nextCullAt;
  uint8_t flags = kSuspended | kNeverCull | kFull;
  zyn::InstanceHandle spawnPoint = {0, 0};
  const SpawnList* spawnList = nullptr;
  zyn::Array<zyn::InstanceHandle> spawned;
  SpawnProximity region = {};
  int32_t maxSpawned = 0;

 private:
  int32_t Room() const { return maxSpawned - static_cast<int32_t>(spawned.Count()); }
  void Hold(zyn::Instance& instance);
  void StartCooldown();
  uint32_t HoldListSpawns(const zyn::InstanceHandle* made, uint32_t count);
};

/// The spawn manager of a spawn-manager object (its first user-data record); null for others.
SpawnManager* GetSpawnManagerOfInstance(const zyn::Instance* instance);
