#pragma once
// Entry 32 (Move_SetMotionTarget): a state whose animation must end at a given place. Its
// Enter computes where (and, with entry 110, how turned) the root must arrive by the target
// kind of entry 109, hands that to the state's layer as its motion target over entry 68's
// time (else from the start of the layer's current frame range) and publishes it for the
// animation graph ("animtarget_*").
//
//   records: {32, &Move_SetMotionTarget_Enter, ...}   // player controller 0 and the NPC set

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class StateControl;

/// A place a motion may end at and the direction it faces from, with its valid byte.
struct MotionTargetPair {
  Vector3 point;
  Vector3 direction;
  uint8_t valid = 0;
};

namespace MotionTarget {

/// The target kinds of entry 109.
enum Kind : int32_t {
  kFaceAttachNormal = 685,  ///< turn against the attach normal where she stands
  kAlongFirstPair = 686,    ///< slide along the first pair's line (players)
  kOntoTarget = 687,        ///< the root offset put on the target point, turned against the normal
  kOntoSecondPair = 688,    ///< the root offset put on the second pair's point (players)
};
/// Entries read.
inline constexpr int16_t kEntryKind = 109, kEntryUseRotation = 110;
/// The layer's time units per frame of entry 68's count.
inline constexpr float kUnitsPerFrame = 100.0f;

}  // namespace MotionTarget

/// Entry 32 Enter. Missing pieces keep the defaults (her position and rotation), which the
/// layer and the values still get; an owner that is neither a player nor an NPC gets nothing.
void Move_SetMotionTarget_Enter(StateControl* ctx);

}  // namespace zyn
