#pragma once
// The owner records the multibody client makes for its shapes live on the heap; proxies keep
// theirs inside themselves.
//
//   zyn::FreeShapeUserRecord(shape);  world.FreeShape(shape);

#include "engine/physics/shapes/ShapeUserRecord.h"

namespace zyn {

/// Frees the shape's owner record (unless its contact listener holds it) and clears the
/// shape's user pointer (nothing for null).
void FreeShapeUserRecord(PhysicsShape* shape);

}  // namespace zyn
