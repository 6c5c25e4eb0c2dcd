#pragma once
// Level logic's commands to a world sound object (the SFX marker node): play a slot list with
// a restart mode, stop one with a stop reason, disable the object's triggers, reset them. A
// command without its own slot list acts on every slot of the object.
//
//   zyn::WorldSoundCommand command{zyn::kWorldSoundPlay, 0, 4, {0, 2}};
//   zyn::RunWorldSoundCommand(unitId, objectIndex, command);

#include <cstdint>
#include <vector>

namespace zyn {

struct WorldSoundObject;

/// Flag bits of a command, run in this order.
inline constexpr uint32_t kWorldSoundPlay = 1u << 0;
inline constexpr uint32_t kWorldSoundStop = 1u << 1;
inline constexpr uint32_t kWorldSoundDisableTriggers = 1u << 3;
inline constexpr uint32_t kWorldSoundResetTriggers = 1u << 4;

struct WorldSoundCommand {
  uint32_t flags = 0;
  uint8_t restartMode = 0;
  uint8_t stopReason = 4;
  std::vector<int32_t> slots = {};  // empty: every slot; negative and past-the-end ones are skipped
};

/// Runs the command on an object; false when the unit is not loaded or has no such object.
bool RunWorldSoundCommand(int32_t unitId, uint32_t objectIndex, const WorldSoundCommand& command);
void RunWorldSoundCommand(WorldSoundObject& object, const WorldSoundCommand& command);

}  // namespace zyn
