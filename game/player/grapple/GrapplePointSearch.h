#pragma once
// Where her grapple can hook: the grapple points of the world (instances whose sensible data
// marks them as such) that hang above her and lie within her rope's reach, the nearest first.
//
//   const zyn::GrapplePointChoice p = zyn::Grapple::FindGrapplePoint(*her, her->position, reach);
//   if (p.instance != nullptr) zyn::GrappleHookAttach(rope, *p.instance, p.at, facing);

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;

/// A grapple point the search chose: the instance and the point the rope hooks at.
struct GrapplePointChoice {
  Instance* instance = nullptr;  ///< null: none in reach
  Vector3 at = {};
};

namespace Grapple {

/// The reach of a rope whose anchor names no length limit of its own and no script sets one.
inline constexpr float kDefaultGrappleReach = 1000.0f;

/// The rope's reach toward the point: the grapple's first length limit there when one is set
/// (scripts, the point's own rope settings), else kDefaultGrappleReach.
float ReachToward(Instance* grapple, Instance* point);
/// The nearest grapple point, other than `own`, that lies higher than `from` and no farther
/// from it than the grapple's reach toward it; none when there is none.
GrapplePointChoice FindGrapplePoint(const Instance* own, Instance* grapple, const Vector3& from);

}  // namespace Grapple
}  // namespace zyn
