#pragma once
// The axes of an NPC's body as its position and rotation stand now (the transform component's
// matrices are rebuilt only by the instance pass, after the turns of the frame).

#include "engine/core/math/Vector.h"

namespace zyn {
class Instance;
}

/// The body's forward axis (the negated second row of its world matrix) and its up axis (the third).
zyn::Vector3 BodyForward(const zyn::Instance& body);
zyn::Vector3 BodyUp(const zyn::Instance& body);
