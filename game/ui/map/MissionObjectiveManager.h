#pragma once
// The objective and tutorial manager as the in-game frame and level changes drive it: the
// objectives' per-frame update, their resets and release, what the HUD's objective markers
// read of the current objective and its sub-objectives, and the objectives' save block. The
// objective manager in force by default is MissionObjectiveManagerImpl.
//
//   per in-game frame: zyn::GetMissionObjectiveManager().Update();

#include <cstdint>

#include "engine/core/events/EventManager.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"
#include "game/ui/map/ObjectiveData.h"

namespace zyn {

class Instance;
class MissionObjective;
class Player;

/// A node that follows one objective's events (0 to 4) while it is registered.
class ObjectiveWatcher {
 public:
  virtual ~ObjectiveWatcher() = default;
  virtual void OnObjectiveEvent(int32_t event) = 0;
};

/// What the objectives did, for the log's HUD line.
struct ObjectiveTally {
  uint32_t loaded = 0;    ///< objectives and tutorials filed
  uint32_t active = 0;    ///< objectives running now
  uint32_t complete = 0;  ///< objectives completed
  uint64_t messagesShown = 0;
};

/// An instance marked as a target of an objective (what the HUD points at for it).
struct ObjectiveTarget {
  uint32_t reserved = 0;
  InstanceHandle instance = {0, 0};
  uint32_t key = 0;  ///< the objective's id
  friend bool operator==(const ObjectiveTarget&, const ObjectiveTarget&) = default;
};

class MissionObjectiveManager {
 public:
  /// The current objective key while no objective is current.
  static constexpr uint32_t kNoObjectiveKey = 415817000u;

  virtual ~MissionObjectiveManager() = default;
  /// The per-frame update.
  virtual void Update() = 0;
  virtual void Reset() = 0;
  virtual void ResetLevelData() = 0;
  virtual void PostLoadStep() = 0;
  /// Releases the objectives of the game mode that was played.
  virtual void Release() = 0;
  /// Builds the objectives of the game mode's rules unless they are built already (they stay
  /// until Release).
  virtual void CreateFromGameRules(const GameRulesObjectives& rules) = 0;

  // The current objective as the HUD's markers see it.
  static constexpr int32_t kObjectiveRunning = 1;
  virtual bool HasCurrentObjective() = 0;
  /// The current objective's state (kObjectiveRunning while it runs).
  virtual int32_t CurrentObjectiveState() = 0;
  virtual uint32_t SubObjectiveCount() = 0;
  /// Sub-objective j (below SubObjectiveCount) of the current objective: its state, and its
  /// world position, an offset from the focus instance.
  virtual int32_t SubObjectiveState(uint32_t j) = 0;
  virtual Vector3 SubObjectiveWorldPosition(uint32_t j) = 0;
  /// The current primary objective, or null; the world map marks its sub-objectives.
  virtual MissionObjective* CurrentObjective() = 0;
  /// The objective (or tutorial) of that id, or null.
  virtual MissionObjective* FindObjective(uint32_t id) = 0;

  // The save block (ObjectiveSaveBlock.h).
  virtual uint32_t GetSaveSize() = 0;
  /// Fills a block of that many bytes; its first word is left to the save code.
  virtual void WriteSave(uint8_t* block, uint32_t bytes) = 0;
  /// False, changing nothing, for a block whose count its bytes cannot hold.
  virtual bool ReadSave(const uint8_t* block, uint32_t bytes) = 0;

  virtual ObjectiveTally Tally() = 0;

  // What level graphs ask and tell of single objectives. A manager that files no objectives
  // (a fake of the frame's passes) knows none and hears nothing.
  bool IsObjectiveKnown(uint32_t id) { return FindObjective(id) != nullptr; }
  virtual void SetCurrentObjective(uint32_t) {}
  /// Only when it is the current one.
  virtual void ClearCurrentObjective(uint32_t) {}
  /// Queues a HUD message (ObjectiveMessageKind) of a known objective for the instance.
  virtual void QueueMessage(uint32_t, const Instance*, uint32_t) {}
  virtual void RegisterNode(ObjectiveWatcher&, uint32_t) {}
  /// Every registration of the node goes.
  virtual void UnregisterNode(const ObjectiveWatcher&) {}
  /// Every node registered for the id receives the event.
  virtual void NotifyNodes(int32_t, uint32_t) {}
  /// The bookkeeping of a counted objective the player completed.
  virtual void OnKind2ObjectiveCompleted(Player&) {}

  // What scripts read and mark through the objective manager's keyed tables.
  /// The current objective key, known to the table or not.
  virtual uint32_t CurrentObjectiveKey() { return kNoObjectiveKey; }
  /// The active counted objectives, in key order.
  virtual uint32_t ActiveSecondaryCount() { return 0; }
  /// The key of the n-th of them; 0 when n is not below the count.
  virtual uint32_t ActiveSecondaryKey(uint32_t) { return 0; }
  /// For an objective the table holds: a counted one (kind 2) lists the target in the second
  /// target list, then every one in the first; an equal target is listed once.
  virtual void AddObjectiveTarget(const ObjectiveTarget&) {}
};

/// The slot of the objective manager.
ServiceSlot<MissionObjectiveManager>& MissionObjectiveManagerSlot();
/// The objective manager in force; never null.
MissionObjectiveManager& GetMissionObjectiveManager();

}  // namespace zyn
