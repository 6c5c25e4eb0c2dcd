#pragma once
// The pull of a taut rope: the hooked body is drawn towards the rope, a carried body towards the
// holder, and each bend body along both of its rope segments.
//
//   if (!zyn::ApplyRopeTension(rope, bends, force, carried)) ... the rope holds nothing

#include <span>

#include "engine/core/math/Vector.h"

namespace zyn {

class PhysicsBody;
struct GrappleRope;
struct RopeBend;

/// Adds the rope's pull of magnitude `force`; `bends` run from the holder's hand to the hooked
/// end. False (nothing pulled) when the rope holds no live instance with a body, the hooked body
/// is the carried one, or the holder has no hand marker.
bool ApplyRopeTension(const GrappleRope& rope, std::span<const RopeBend> bends, float force, PhysicsBody* carried);

}  // namespace zyn
