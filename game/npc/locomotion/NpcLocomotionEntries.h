#pragma once
// The state-control entries and states the NPC's locomotion reads and asks for by number, and
// the read of an entry's truth value on the NPC's main state control.

#include <cstdint>

class NpcComponent;

namespace npc_locomotion_entries {

/// States of a turn in place: asked for by the mover, and by the NPC's own turns.
inline constexpr int32_t kTurnFromMover = 372;
inline constexpr int32_t kTurnInPlace = 374;

/// Bools.
inline constexpr int16_t kOnNavHelper = 291;        ///< the NPC is on a navigation helper
inline constexpr int16_t kFaceAlongMove = 300;      ///< under root motion, the mover faces the desired motion
inline constexpr int16_t kRefuseTurnSource = 307;   ///< the turn source may not drive the body

/// The entry's truth value on the NPC's main state control; false without a ready one or a value.
bool ReadFlag(const NpcComponent& npc, int16_t entry);

}  // namespace npc_locomotion_entries

namespace zyn {
class StateControl;
struct StateControlValue;
}  // namespace zyn

namespace npc_locomotion_handlers {

/// On-set handlers: entry 260 sets the mover state, entry 261 the ground follow.
void MoverState_OnSet(zyn::StateControl* ctx, const zyn::StateControlValue* value);
void GroundFollow_OnSet(zyn::StateControl* ctx, const zyn::StateControlValue* value);
/// The Exit of entry 215: the turn angle back to 0.
void ClearTurnAngle_Exit(zyn::StateControl* ctx);
/// The Enter of entry 3: the owner's position into both start positions of the work area.
void RecordStartPosition(zyn::StateControl* ctx);
/// The Update of entry 3: the ground's slope front to back and side to side under the NPC,
/// and the world gravity's tilt, in degrees for the animation.
void UpdateSlopeVariables(zyn::StateControl* ctx);

}  // namespace npc_locomotion_handlers
