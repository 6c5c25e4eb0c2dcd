#pragma once
// The messages that act on a part object as a whole: switching it off and on, setting its
// velocity, moving or turning it with its parts, waking or sleeping its parts, pushing it,
// dropping a released part from its list and gathering released parts back into one body.
// Other ids are not these (false).
//
//   zyn::PartObjectCommand(instance, holder, {0x39819B68, &velocity}, now, world);

#include <cstdint>

#include "game/components/families/partobject/PartObjectMessages.h"

namespace zyn {

class FamilyState;
class Instance;
class PhysicsWorld;
struct PartObjectState;

inline constexpr uint32_t kPartSwitchOffMessage = 0x1243E3A8;  ///< header and object disabled
inline constexpr uint32_t kPartSwitchOnMessage = 0x0EA4807A;
inline constexpr uint32_t kPartVelocityMessage = 0x39819B68;   ///< data: Vector3, scaled by 1/30
inline constexpr uint32_t kPartMoveMessage = 0x68C4FD5D;       ///< data: Vector3 position
inline constexpr uint32_t kPartTurnMessage = 0x75CC6209;       ///< data: Euler
inline constexpr uint32_t kPartWakeMessage = 0xB4177285;       ///< data: the word itself (0 sleep)
inline constexpr uint32_t kPartPushMessage = 0xEC230967;       ///< data: PhysicsPushMessage
inline constexpr uint32_t kPartDetachMessage = 0xCBA80CDB;     ///< data: the part index itself
inline constexpr uint32_t kPartRebuildMessage = 0xDB04C725;

/// A released object's list lets go of the part at the index (an index outside the list,
/// nothing); the part itself stays where it is.
void DetachPart(PartObjectState& state, int32_t index);
/// Handles the message; false for an id that is not one of these (or without data where it
/// needs some).
bool PartObjectCommand(Instance& instance, FamilyState& header, PartObjectState& state, const PartMessage& message,
                       uint32_t now, PhysicsWorld* world);

}  // namespace zyn
