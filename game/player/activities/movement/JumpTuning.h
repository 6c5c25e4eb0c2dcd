#pragma once
// The jump tuning record of the player's object data that a jump state's entry 103 points to:
// how the body takes off, its launch vector in her frame, how the take-off heading is
// predicted and the gravity during the jump.
//
//   const zyn::JumpTuning* j = zyn::JumpTuningOf(ctx);   // null: the state names none
//   if (j != nullptr) gravity = j->gravity;

#include <cstddef>
#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class StateControl;

struct JumpTuning {
  int32_t takeOffKind;  ///< 1-8: where the take-off velocity comes from
  float launchX;        ///< her frame
  float launchY;        ///< stored forward-positive: her local y is its negation
  float launchZ;
  int32_t headingKind;  ///< the heading prediction's kind
  float gravity;        ///< the z of the gravity force during the jump
};
static_assert(sizeof(JumpTuning) == 24);
static_assert(offsetof(JumpTuning, headingKind) == 16);
static_assert(offsetof(JumpTuning, gravity) == 20);

/// The take-off's launch vector turned from her frame about the vertical by a heading.
Vector3 LaunchAlongHeading(const JumpTuning& jump, float heading);

/// Entry 103's record when it lies whole inside the owner's object section; null otherwise.
const JumpTuning* JumpTuningOf(const StateControl* ctx);

}  // namespace zyn
