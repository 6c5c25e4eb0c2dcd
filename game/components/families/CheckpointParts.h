#pragma once
// What the checkpoints (object family 5) ask of the players, the saved game and the scripts
// above them: the players in order and their checkpoint records, who may use a checkpoint, the
// saved progress order, whether the streaming focus is in a checkpoint's unit, the checkpoint
// script's methods, the unit's start entry and the "Checkpoint" metric. The least parts know no
// players, keep the saved order themselves, see every unit in focus and call no scripts.
//
//   zyn::CheckpointParts& parts = zyn::GetCheckpointParts();
//   if (zyn::PlayerCheckpointRecord* record = parts.CheckpointRecord(player)) ... record->introId

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

/// A player's last checkpoint (the answer of its query 103): the unit's name, its id and the
/// checkpoint's intro id; intro id 0 names none. Saved with the player.
struct PlayerCheckpointRecord {
  static constexpr uint32_t kNameBytes = 128;
  char unitName[kNameBytes];  ///< NUL-terminated
  uint32_t unitId;
  uint32_t introId;
};
static_assert(sizeof(PlayerCheckpointRecord) == 136);

/// The checkpoint script type's methods, in their order.
enum class CheckpointScript : uint32_t {
  kAnnounce = 1,    ///< a player placed at this checkpoint is announced
  kActivated = 2,   ///< the activator's script object
  kSuperseded = 3,  ///< the activator left another checkpoint for this one
  kNotify = 4,      ///< a loud activation
};

class CheckpointParts {
 public:
  virtual ~CheckpointParts() = default;
  virtual uint32_t PlayerCount() = 0;
  /// The player of the list entry; null for an empty or inactive entry.
  virtual Instance* Player(uint32_t index) = 0;
  /// The player's checkpoint record; null when the instance answers none.
  virtual PlayerCheckpointRecord* CheckpointRecord(Instance& player) = 0;
  virtual bool MayUseCheckpoint(Instance& player) = 0;
  /// The highest checkpoint order reached, as the saved game keeps it.
  virtual int32_t SavedOrder() = 0;
  virtual void SetSavedOrder(int32_t order) = 0;
  /// The intro id of the game state's current object (0 for none).
  virtual uint32_t CurrentObjectId() = 0;
  /// True when a streaming focus point lies in the checkpoint's unit.
  virtual bool UnitInFocus(Instance& checkpoint) = 0;
  /// Calls the method when the checkpoint's script object is of the checkpoint script type.
  virtual void CallScript(Instance& checkpoint, CheckpointScript method, Instance* other) = 0;
  /// Registers the checkpoint's start entry with the unit activation manager.
  virtual void RegisterStartEntry(Instance& checkpoint) = 0;
  /// The "Checkpoint" metric of an activation that left an earlier checkpoint.
  virtual void SendMetric(Instance& activator, const PlayerCheckpointRecord& record, bool firstTime) = 0;
};

class LeastCheckpointParts final : public CheckpointParts {
 public:
  uint32_t PlayerCount() override { return 0; }
  Instance* Player(uint32_t) override { return nullptr; }
  PlayerCheckpointRecord* CheckpointRecord(Instance&) override { return nullptr; }
  bool MayUseCheckpoint(Instance&) override { return true; }
  int32_t SavedOrder() override { return savedOrder_; }
  void SetSavedOrder(int32_t order) override { savedOrder_ = order; }
  uint32_t CurrentObjectId() override { return 0; }
  bool UnitInFocus(Instance&) override { return true; }
  void CallScript(Instance&, CheckpointScript, Instance*) override {}
  void RegisterStartEntry(Instance&) override {}
  void SendMetric(Instance&, const PlayerCheckpointRecord&, bool) override {}

 private:
  int32_t savedOrder_ = 0;
};

ServiceSlot<CheckpointParts>& CheckpointPartsSlot();
inline CheckpointParts& GetCheckpointParts() { return CheckpointPartsSlot().Get(); }

}  // namespace zyn
