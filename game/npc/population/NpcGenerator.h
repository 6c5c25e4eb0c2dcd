#pragma once
// An NPC generator: a placed object (family 47) that keeps making instances from a spawn list
// at a rhythm of random intervals and bursts, up to a number alive at once and a total, at its
// own place or at spawner markups chosen by distance from an anchor (as a rule the nearest
// player) and by whether players see them. It makes room by removing far, unseen children and
// tells its status listeners (the action-graph generator nodes) what happens.
//
//   NpcGenerator generator(owner);                   // the family's birth
//   generator.ReadSettings(placement);               // its checked settings
//   generator.Update();                              // every frame, offline or on the host
//   generator.Spawn(1, -1, -1, nullptr, false, 0, 0);

#include <cstdint>

#include "engine/core/containers/Array.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/math/Vector.h"
#include "engine/instance/componentcore/UserDataComponent.h"
#include "game/npc/markers/UnitMarkers.h"
#include "game/npc/population/GeneratorPlacement.h"
#include "game/npc/population/SpawnMarkups.h"

namespace zyn {
class Instance;
}

struct SpawnListEntry;

/// What a generator tells the nodes that watch it (the action-graph generator status nodes).
class GeneratorStatusListener {
 public:
  virtual ~GeneratorStatusListener() = default;
  virtual void ChildSpawned(zyn::Instance& generator, zyn::Instance& child) = 0;
  virtual void SpawningFinished(zyn::Instance& generator) = 0;
  virtual void ChildLost(zyn::Instance& generator) = 0;
  virtual void Exhausted(zyn::Instance& generator) = 0;
};

/// One instance a generator made or adopted.
struct GeneratorChild {
  static constexpr uint8_t kLost = 0x1;
  zyn::InstanceHandle handle = {0, 0};
  uint8_t flags = 0;
};

class NpcGenerator final : public zyn::InstanceUserData {
 public:
  /// Bits of `flags`.
  static constexpr uint8_t kSpawnDisabled = 0x01;
  static constexpr uint8_t kKeepChildren = 0x02;
  static constexpr uint8_t kSpawnedThisFrame = 0x04;
  static constexpr uint8_t kUseListOverride = 0x08;
  static constexpr uint8_t kCountBySpawnGroup = 0x10;
  static constexpr uint8_t kSpawningFinished = 0x20;
  static constexpr uint8_t kExhausted = 0x40;
  static constexpr uint32_t kMostListeners = 8;
  static constexpr int16_t kNoRestore = -1;

  /// A generator of `owner`, without settings until ReadSettings; its first spawn may come
  /// one millisecond from now.
  explicit NpcGenerator(zyn::Instance& owner);

  /// Takes the checked settings (null: none, spawning disabled): their flags, numbers and
  /// windows, and the health (the object's own when the settings give a negative one).
  void ReadSettings(const GeneratorPlacement* placement, float objectHealth);
  /// The list in use: the override while set and not empty, else the settings' preferred
  /// list when not empty, else list `listIndex` when not empty; null for none.
  const SpawnList* GetSpawnList() const;
  /// The frame's step: lost children dropped, a spawn when its time has come, and the end of
  /// a generator that has made all it may and lost them all.
  void Update();
  /// Up to `count` spawns (at least one) of entry `entryId` (negative: the list's own order)
  /// at the `pointCount` given markups in turn (negative: the generator's choice); `activate`
  /// hands each child to the unit activation. The last child made, or null.
  zyn::Instance* Spawn(int32_t count, int32_t entryId, int32_t pointCount, const zyn::UnitMarkerRef* points,
                       bool activate, int32_t activateArg1, int32_t activateArg2);
  /// Takes the instance as a child (one already held only with `startTimer`), counts it and,
  /// with `startTimer`, sets the time of the next spawn.
  bool AdoptChild(zyn::Instance& child, bool startTimer);
  /// The children alive (by spawn group with kCountBySpawnGroup); dead NPC children are lost.
  int32_t CountAlive();
  /// Removes lost children, and up to `n` far or long unseen children unless it keeps them.
  void MakeRoom(int32_t n);
  /// Asks child `i` to despawn; false for an index past the children.
  bool DespawnChild(uint32_t i);
  /// Asks every child to despawn; the number asked.
  int32_t DespawnAll();
  /// Counts and timer back to 0, `spawningFinished` and `exhausted` cleared; with
  /// `resetCursor` the list's cursor and list index too.
  void Reset(bool resetCursor);
  /// The windows (the hidden pair only when not negative).
  void SetProximity(float seenMin, float seenMax, float offscreenMin, float offscreenMax, float hiddenMin,
                    float hiddenMax);
  /// At most 8; the count before.
  int32_t AddStatusListener(GeneratorStatusListener* listener);
  void RemoveStatusListener(GeneratorStatusListener* listener);
  /// Damage: unless already at 0 (when it can be destroyed), health goes down, to 0 at least.
  void TakeDamage(float damage);
  /// The NPC of `dead` (or of its parent) among the children died: its entry is lost.
  void OnChildDied(const zyn::Instance& dead);
  /// A child reborn from a saved game comes back ("evGeneratorRestoreChild"): appended (once),
  /// and the restore ends when the entries reach `pendingRestore`. The save keeps it again.
  void RestoreChild(zyn::Instance& child);
  /// While restoring: the saved children that have been reborn are restored (GeneratorSave.h).
  void FindRestoredChildren();

  zyn::Instance* owner;
  const GeneratorPlacement* placement = nullptr;
  const SpawnList* listOverride = nullptr;
  uint32_t nextSpawnAt;
  float health = 0.0f;
  float maxHealth = 0.0f;  ///< 0 until the settings are read: not destructible
  zyn::InstanceHandle anchor = {0, 0};
  zyn::Array<GeneratorChild> children;
  zyn::Array<uint32_t> restoreIds;  ///< instance ids of saved children not back yet
  int16_t pendingRestore = kNoRestore;
  int16_t burstCount = 0;
  int16_t totalSpawned = 0;
  int16_t maxAlive = 0;
  int16_t maxTotal = -1;
  int16_t burstSize = 0;
  int32_t childSpawnGroup = 0;
  float intervalMin = 0.0f, intervalMax = 0.0f;
  float burstPauseMin = 0.0f, burstPauseMax = 0.0f;
  uint8_t entryCursor = 0;
  uint8_t entryRepeat = 0;
  uint8_t listIndex = 0;
  uint8_t flags = 0;
  SpawnProximity proximity = {};
  uint32_t listenerCount = 0;
  GeneratorStatusListener* listeners[kMostListeners] = {};

 private:
  bool Flag(uint32_t bit) const { return placement != nullptr && (placement->flags & bit) != 0; }
  bool Restoring() const {
    return pendingRestore != kNoRestore && pendingRestore != static_cast<int16_t>(children.Count());
  }
  zyn::Instance* Anchor();
  /// The entry to spawn next (by weight or in order), or null.
  const SpawnListEntry* NextEntry(const SpawnList& list);
  void AdvanceCursor(const SpawnList& list);
  /// Where the next spawn goes: a markup (and slot) or the generator's own place; false: none.
  bool ChoosePlace(zyn::Instance* anchorInstance, SpawnMarkup** outMarkup, SpawnSlot** outSlot);
  bool SpawnAtSelfAllowed(zyn::Instance* anchorInstance) const;
  void MarkLost(uint32_t i);
  void RemoveChildAt(uint32_t i);
};

/// The generator of a generator object (its first user-data record); null for others.
NpcGenerator* GetGeneratorOfInstance(const zyn::Instance* instance);
