#pragma once
// The downed player's body tilt (Update of entry 234 of controller 0): two elements of her
// object-family record, named by entry 65, give the line of her body; its slope (in degrees,
// at most 45) goes to "dbnd_apply_rot" as (x, 0, 0) and the orientation tilted by it about
// the level axis across the line to "dbnd_apply_rot_quat".
//
//   Running(234, ..., &Incapacitated_Update)

#include <cstdint>

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class StateControl;

/// Entry 65's value: the first element's index in its low 16 bits, the second's in its high.
inline constexpr int16_t kEntryTiltElements = 65;

struct BodyTilt {
  float degrees;           ///< "dbnd_apply_rot"'s x
  Quaternion orientation;  ///< "dbnd_apply_rot_quat"
};

/// The tilt of the line from a to b: 0 when steeper than 45 degrees, negative when b is higher.
BodyTilt ComputeBodyTilt(const Vector3& a, const Vector3& b);

/// Entry 234, Update.
void Incapacitated_Update(StateControl* ctx);

}  // namespace zyn
