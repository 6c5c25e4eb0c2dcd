#pragma once
// Part activation of world units. A unit's content is split into parts: the default part
// (-1), always there, and parts 0 up named by its settings. The manager keeps, for every
// unit ever named to it, the masks of active, loaded and requested parts, also while the
// unit is not loaded, so parts of far units can be switched ahead. Commands to loaded units
// run at the next ProcessFrameCommands; commands to units never registered wait for the
// unit's first registration; commands to registered units that are away change their
// record at once. It also answers the action graphs' waits on parts and writes and reads
// its state in save games (section 11).
//
//   zyn::CreateUnitActivationManager();
//   zyn::UnitActivationManager& parts = zyn::GetUnitActivationManager();
//   parts.ActivatePart(unitId, 3);       // from a script
//   parts.RegisterUnit(slot, false);     // the unit arrived
//   parts.ProcessFrameCommands();        // once per frame
//
// The effects on the rest of the world go through UnitPartServices (UnitPartServices.h).

#include <cstdint>

#include <memory>

#include "engine/core/events/EventManager.h"
#include "engine/instance/componentcore/PartMask.h"
#include "engine/world/units/PartCommand.h"

namespace zyn {

class Instance;
struct StreamUnit;
struct UnitImfRecord;

/// The parts of one unit id.
struct UnitPartRecord {
  uint8_t initialised = 0;  ///< 0 until the unit has been registered once
  int32_t unitId = 0;
  int32_t partCount = 0;    ///< the unit's parts, set at the first registration
  PartMask active;
  PartMask loaded;
  PartMask requested;
};

/// An instance spawned into a unit's part (a null handle: one that is gone).
struct PartSpawn {
  InstanceHandle handle = {};
  uint16_t unitId = 0;
  int32_t part = 0;
};

/// A wait of an action graph on a unit's part (or all its parts).
struct PartWait {
  int32_t part = 0;
  uint16_t unitId = 0;
  uint8_t flags = 0;  ///< kWaitAllParts, kWaitSatisfied (results only)
};

class UnitActivationManager {
 public:
  static constexpr uint32_t kMaxCommands = 256;
  static constexpr uint32_t kMaxRecords = 128;
  static constexpr uint32_t kMaxSavedRecords = 16;
  static constexpr uint32_t kMaxWaits = 32;
  static constexpr uint32_t kMaxSpawns = 255;
  static constexpr uint32_t kMaxImfLoads = 2048;
  static constexpr uint8_t kWaitAllParts = 1;
  static constexpr uint8_t kWaitSatisfied = 2;

  /// Empties every queue and table (game start).
  void Reset();
  /// The record of `unitId`, appended cleared when none exists; null when the table is
  /// full (logged).
  UnitPartRecord* FindOrAddUnitRecord(int32_t unitId);
  /// The record of `unitId`, or null.
  const UnitPartRecord* FindUnitRecord(int32_t unitId) const;

  /// Commands by unit id: a loaded unit gets a frame command; an initialised record
  /// changes at once; otherwise a pending command waits for the first registration.
  /// A part outside -1..126 or a 129th unit id is refused, logged.
  void LoadPart(int32_t unitId, int32_t part) { Command(unitId, part, PartCommandType::kLoad); }
  void UnloadPart(int32_t unitId, int32_t part) { Command(unitId, part, PartCommandType::kUnload); }
  void ActivatePart(int32_t unitId, int32_t part) { Command(unitId, part, PartCommandType::kActivate); }
  void DeactivatePart(int32_t unitId, int32_t part) { Command(unitId, part, PartCommandType::kDeactivate); }
  void HidePart(int32_t unitId, int32_t part) { Command(unitId, part, PartCommandType::kHide); }
  /// For a loaded unit: `immediate` runs the command now, else queues a frame command.
  /// Otherwise as the commands above.
  void ExecuteCommand(int32_t unitId, int32_t part, PartCommandType type, bool immediate);
  /// Changes a record's masks as the command would (never `loaded`).
  static void ApplyToRecord(UnitPartRecord& record, int32_t part, PartCommandType type);
  /// Runs the queued frame commands in order and empties the queue.
  void ProcessFrameCommands();

  /// A unit arrived (`restoring`: after a save game was read): points its masks at its
  /// record, initialises a new record from the unit's settings and pending commands, and
  /// loads and activates what the record asks for.
  void RegisterUnit(StreamUnit& unit, bool restoring);
  /// A unit leaves: its masks move to a saved record of it, and every part is unloaded by
  /// force (the requests stay for the next registration).
  void ReleaseUnit(StreamUnit& unit);

  /// Part operations on a registered unit.
  void SetPartActive(StreamUnit& unit, int32_t part, bool activate, bool keepLoaded);
  void LoadUnitPart(StreamUnit& unit, int32_t part);
  void UnloadUnitPart(StreamUnit& unit, int32_t part, bool force);
  /// The completion of a part file.
  void OnUnitPartLoaded(StreamUnit& unit, int32_t part);

  /// Waits: queued by action graphs, answered by the next ProcessPartWaits (early in the
  /// frame), whose results WasPartWaitSatisfied reads until the pass after.
  void QueuePartWait(int32_t unitId, int32_t part, bool allParts);
  void ProcessPartWaits();
  bool WasPartWaitSatisfied(int32_t unitId, int32_t part, bool allParts) const;
  /// Waits while the unit loads, then (for a requested part) until its objects are resident;
  /// false when the part is not requested.
  bool WaitForUnitPart(StreamUnit& unit, int32_t part);

  /// Save games: the section's size, and writing it into `size` bytes (false when they do
  /// not hold it).
  uint32_t GetStateSize() const;
  bool WriteState(uint8_t* section, uint32_t size) const;
  /// Reads a section written by WriteState; a section whose counts do not fit is refused
  /// whole (logged) and nothing changes.
  bool ReadState(const uint8_t* section, uint32_t size);
  /// The end of a restore: the saved records ReadState kept for the re-registration of the
  /// loaded units are forgotten, so a unit released later keeps its own masks rather than
  /// those of the save. Nothing else changes.
  void ClearSavedRecords();

  /// Spawns: the spawn manager lists what it spawns into parts (a full table drops the
  /// entry); a unit leaving forgets its entries (the instances stay); a part going away
  /// removes its spawned instances.
  void AddPartSpawn(Instance* instance, int32_t unitId, int32_t part);
  void ForgetUnitSpawns(int32_t unitId);
  void RemovePartSpawns(int32_t unitId, int32_t part);
  uint32_t SpawnCount() const { return spawnCount_; }
  const PartSpawn& Spawn(uint32_t index) const { return spawns_[index]; }

  /// IMF models whose part conditions changed during a batch of part changes (registration,
  /// the frame's commands) are refreshed once at its end; outside a batch nothing is listed.
  void QueueImfModelLoad(UnitImfRecord& record, StreamUnit& unit);

  uint32_t PendingCommandCount() const { return pendingCount_; }
  uint32_t FrameCommandCount() const { return frameCount_; }
  uint32_t RecordCount() const { return recordCount_; }

 private:
  struct SavedRecord {
    bool valid = false;
    UnitPartRecord record;
  };

  struct ImfLoad {
    UnitImfRecord* record;
    StreamUnit* unit;
  };

  void Command(int32_t unitId, int32_t part, PartCommandType type);
  void RemoveSpawn(uint32_t index);
  void BeginImfBatch();
  void FlushImfModelLoads();
  void RunOnLoadedUnit(StreamUnit& unit, int32_t part, PartCommandType type);
  static bool Queue(PartCommand* queue, uint32_t& count, int32_t unitId, int32_t part,
                    PartCommandType type);

  PartCommand pendingCommands_[kMaxCommands] = {};
  uint32_t pendingCount_ = 0;
  PartCommand frameCommands_[kMaxCommands] = {};
  uint32_t frameCount_ = 0;
  uint32_t recordCount_ = 0;
  UnitPartRecord records_[kMaxRecords];
  SavedRecord savedRecords_[kMaxSavedRecords];
  uint32_t savedCount_ = 0;
  PartWait waits_[kMaxWaits];
  uint32_t waitCount_ = 0;
  PartWait waitResults_[kMaxWaits];
  uint32_t waitResultCount_ = 0;
  PartSpawn spawns_[kMaxSpawns];
  uint32_t spawnCount_ = 0;
  std::unique_ptr<ImfLoad[]> imfLoads_;  // only during a batch
  uint32_t imfLoadCount_ = 0;
  uint32_t imfBatchDepth_ = 0;  // a batch inside another flushes with the outer one
};

/// Makes the one manager when there is none (game initialisation) and resets it.
void CreateUnitActivationManager();
/// The manager; made on first use.
UnitActivationManager& GetUnitActivationManager();

/// Queries on a registered unit's masks (false, or an empty mask, before registration).
bool IsUnitPartActive(const StreamUnit& unit, int32_t part);
bool IsUnitPartLoaded(const StreamUnit& unit, int32_t part);
bool IsUnitPartRequested(const StreamUnit& unit, int32_t part);
PartMask GetActivePartMask(const StreamUnit& unit);
/// The unit's number of parts from its settings; 0 without unit data or settings.
int32_t GetUnitPartCount(const StreamUnit& unit);
/// "default" for the default part, else the part's name from the settings; "" when the unit
/// has no such part.
const char* GetUnitPartName(const StreamUnit& unit, int32_t part);

}  // namespace zyn
