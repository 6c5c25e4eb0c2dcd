#pragma once
// The corpse manager: the dead stay in the world as corpses only as long as the game affords
// them. Corpses are kept in groups, one per kind of corpse (each with its settings record),
// scored by age, distance from the players and time unseen, and the worst removed when a group
// holds too many; the limits shrink while free memory or the manager's own update rate is low.
// Each corpse offers an interaction record, registered as a dynamic point of the marker
// registry, which NPCs find and release.
//
//   CorpseManager& corpses = CorpseManager::Get();
//   corpses.Initialise(settings, count);          // once, at game start-up
//   corpses.AddDeadNpc(npc, groupKey, false);     // an NPC died
//   corpses.Update();                             // every frame

#include <cstdint>

#include "engine/core/events/EventManager.h"
#include "engine/instance/units/UnitAiData.h"
#include "game/npc/markers/MarkerRegistry.h"
#include "game/npc/population/CorpseGroupSettings.h"

namespace zyn {
class Instance;
}

class NpcComponent;

/// One corpse of a group.
struct CorpseEntry {
  /// Bits of `flags`.
  static constexpr uint32_t kUnavailable = 0x1;  ///< out of the searches, and a score bonus
  zyn::InstanceHandle corpse = {0, 0};
  uint32_t addedAt = 0;
  uint32_t lastSeen = 0;
  float score = 0.0f;
  uint32_t sensorId = 0;
  uint32_t flags = 0;
  zyn::SquadMarker* record = nullptr;  ///< owned, on the game heap
};

struct CorpseGroup {
  static constexpr uint32_t kMostCorpses = 32;
  static constexpr float kStartRate = 30.0f;
  const CorpseGroupSettings* settings = nullptr;
  uint32_t count = 0;
  CorpseEntry corpses[kMostCorpses];
  bool dirty = false;
  uint32_t lastRating = 0;
  uint32_t windowStart = 0;
  uint32_t windowUpdates = 0;
  float updateRate = kStartRate;
  bool hidden = false;
  uint32_t softLimit = 0;
  uint32_t hardLimit = 0;
};

class CorpseManager final : public zyn::DynamicPointOwner {
 public:
  static constexpr uint32_t kMostGroups = 16;
  /// How often a full group is scored and sorted again.
  static constexpr uint32_t kRatingIntervalMs = 1000;

  static CorpseManager& Get();

  /// Once: a group per settings record whose key no group has yet; turns the adaptive limits on.
  void Initialise(const CorpseGroupSettings* settings, uint32_t count);
  /// Drops every group and corpse record (shutdown, tests); the next Initialise runs again.
  void Shutdown();
  /// The frame's step: lost corpses dropped, limits chosen, groups rated and trimmed.
  void Update();
  /// Adds the instance to group `groupKey` (nothing without the group or the instance).
  void AddCorpse(zyn::Instance* instance, uint32_t groupKey, bool restartGraphs);
  /// AddCorpse for an NPC that is dead.
  void AddDeadNpc(NpcComponent& npc, uint32_t groupKey, bool restartGraphs);
  void ClearGroup(uint32_t groupKey);
  void ClearAll();
  /// Hides (shows) every corpse's drawable.
  void SetHidden(bool on);
  /// Frees the record; with `checkRecent` a corpse seen less than 0.25 s ago stays (false);
  /// otherwise the corpse goes (true). False for a record no group holds.
  bool ReleaseRecord(const zyn::SquadMarker* record, bool checkRecent);
  /// Sets bit `setBit` and clears bit `clearBit` of the record's entry (2 or -1: none; 3: all
  /// bits, and 3 with a clear bit below 2 keeps all but it); bits outside 0..31 change nothing.
  void SetRecordFlags(const zyn::SquadMarker* record, int32_t setBit, int32_t clearBit);
  /// The record of the first corpse with the unique id (0 finds none).
  zyn::SquadMarker* FindRecordByInstanceId(uint32_t uniqueId) const;

  uint32_t GroupCount() const { return groupCount_; }
  const CorpseGroup* FindGroup(uint32_t groupKey) const;
  bool adaptiveLimits = false;
  /// Level logic's switch: while off, the frame's step leaves every corpse where it lies.
  bool handlingEnabled = true;

  // DynamicPointOwner: a squad's hold on a corpse's record ran out.
  bool RemovePoint(const zyn::SquadMarker& point, bool checkAge) override;
  void FlagPoint(const zyn::SquadMarker& point) override;

 private:
  CorpseGroup* FindGroupOf(uint32_t groupKey);
  /// The group and index of the entry owning the record, or false.
  bool FindRecord(const zyn::SquadMarker* record, CorpseGroup** outGroup, uint32_t* outIndex);
  void UpdateGroup(CorpseGroup& group);
  float Score(CorpseGroup& group, CorpseEntry& entry);
  /// Queues the corpse for removal and drops its entry.
  void RemoveEntry(CorpseGroup& group, uint32_t index);
  /// Drops the entry: its sensor and record released, the last entries moved up in order.
  void DropEntry(CorpseGroup& group, uint32_t index);

  bool initialised_ = false;
  uint32_t groupCount_ = 0;
  CorpseGroup groups_[kMostGroups];
};
