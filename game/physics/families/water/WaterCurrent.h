#pragma once
// A current of a water volume: a flow along cubic Bezier segments between nodes, strongest on
// the curve and weaker towards its width, averaged over the samples of the curve that reach
// the point. Pure functions of the records, safe on the job workers.
//
//   zyn::Vector3 flow = zyn::WaterCurrent::FlowAt(current, pointInUnit);

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"

namespace zyn {

/// A node of a current at run time.
struct WaterCurrentNode {
  Vector3 position;
  Vector3 tangent;
  float speed = 0.0f;
  float width = 0.0f;
};

struct WaterCurrent {
  int32_t nodeCount = 0;
  const WaterCurrentNode* nodes = nullptr;
  Matrix matrix{};  ///< places the nodes in the unit (row-vector convention)
  uint8_t active = 0;
  float minWidth = 0.0f;
  float edgeSpeedFactor = 0.0f;
  int32_t samplesPerSegment = 0;
  uint8_t horizontalOnly = 0;

  /// The flow at `point` (in the current's unit): the average over every sample of every
  /// segment whose width reaches the point, zero when none does. A sample where the curve has
  /// no direction (coincident control points) adds nothing and is not counted.
  static Vector3 FlowAt(const WaterCurrent& current, const Vector3& point);
};

}  // namespace zyn
