#pragma once
// The benchmark's checkpoint on the quay path: the level start gives the checkpoints their
// player (player 0, whose checkpoint record the level keeps until the player record holds one)
// and the saved order; she activates the checkpoint as she walks past it, and at the
// benchmark's end one log line gives the checkpoint's state and her record.
//
//   StartQuayCheckpoint();   // the level start
//   LogQuayCheckpoint();     // the benchmark's end

#include <cstdint>

namespace zyn {

/// The object id of the checkpoint.
inline constexpr uint16_t kQuayCheckpointObject = 45;

void StartQuayCheckpoint();
void LogQuayCheckpoint();

}  // namespace zyn
