/*
 * Gives the checkpoint code a one-player view of the level, backed by one static object that holds
 * player 0's record and the saved order. StartQuayCheckpoint empties the record and installs that
 * object in the parts slot; whatever is then written through the interface stays in it, and
 * LogQuayCheckpoint reads it back for the log line.
 */
#include "game/shell/level/QuayCheckpoint.h"

#include "engine/core/log/Log.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/components/families/CheckpointFamily.h"
#include "game/components/families/CheckpointParts.h"
#include "game/shell/level/LevelSteps.h"

namespace zyn {
namespace quay_checkpoint {

/// Player 0 is the level's only player; her checkpoint record and the saved order live here.
class LevelCheckpointParts final : public CheckpointParts {
 public:
  uint32_t PlayerCount() override { return 1; }
  Instance* Player(uint32_t index) override { return index == 0 ? PlayerZeroInstance() : nullptr; }
  PlayerCheckpointRecord* CheckpointRecord(Instance& player) override {
    // An instance other than player 0 gets null, so her record cannot be written on another
    // character's behalf.
    return &player == PlayerZeroInstance() ? &record : nullptr;
  }
  bool MayUseCheckpoint(Instance&) override { return true; }
  int32_t SavedOrder() override { return savedOrder; }
  void SetSavedOrder(int32_t order) override { savedOrder = order; }
  uint32_t CurrentObjectId() override { return 0; }
  bool UnitInFocus(Instance&) override { return true; }
  void CallScript(Instance&, CheckpointScript, Instance*) override {}
  void RegisterStartEntry(Instance&) override {}
  void SendMetric(Instance&, const PlayerCheckpointRecord&, bool) override {}

  PlayerCheckpointRecord record = {};
  int32_t savedOrder = 0;
};

LevelCheckpointParts g_parts;  // main thread only

}  // namespace quay_checkpoint

void StartQuayCheckpoint() {
  // Cleared before the install, so a restart point left from an earlier start is gone by the time
  // the parts are in place.
  quay_checkpoint::g_parts.record = {};
  CheckpointPartsSlot().Install(quay_checkpoint::g_parts);
}

void LogQuayCheckpoint() {
  const PlayerCheckpointRecord& record = quay_checkpoint::g_parts.record;
  const Instance* checkpoint = nullptr;
  for (Instance& instance : UsedInstances()) {
    // The walk does not stop at a match: with two such objects in use, the later one in the
    // array's order is reported.
    if (instance.objectData != nullptr && instance.objectData->objectId == kQuayCheckpointObject) checkpoint = &instance;
  }
  const Instance* player = PlayerZeroInstance();
  // Activation is read from the record: a checkpoint with unique id 812 logs "activated" when
  // introId is 812 and "not reached" while it is still 0 after the start.
  Log("[Checkpoint] checkpoint %u %s; player %u's restart point: unit \"%s\" (%u), intro %u; saved order %d",
      checkpoint != nullptr ? checkpoint->uniqueId : 0u,
      checkpoint == nullptr ? "absent" : (record.introId == checkpoint->uniqueId ? "activated" : "not reached"),
      player != nullptr ? player->uniqueId : 0u, record.unitName, record.unitId, record.introId,
      quay_checkpoint::g_parts.savedOrder);
}

}  // namespace zyn
