#pragma once
// The navigation obstacle a part object offers while it stands (definition byte 20): made at
// birth through its collide component, moved with it each frame, let go on release and
// removal.
//
//   zyn::UpdatePartObjectObstacle(instance, state, zyn::PartObstacleStep::kCreate);

#include <cstdint>

namespace zyn {

class Instance;
struct PartObjectState;

enum class PartObstacleStep : uint8_t { kCreate, kUpdate, kRelease };

/// Runs the step when the object's definition asks for an obstacle; nothing without one or
/// without a collide component.
void UpdatePartObjectObstacle(Instance& instance, const PartObjectState& state, PartObstacleStep step);

}  // namespace zyn
