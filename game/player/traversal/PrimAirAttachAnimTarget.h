#pragma once
// The animation target of a grab from the air onto a near-level markup: the surface grabbed,
// where her root must end and which way she then faces, her offset to the grab point with the
// reaches that map it onto the vertical and lateral blends, and the controller whose entries
// switch the blends on. The beam landing builds one for the moment to place her end pose.
// Only the placement is built here; the per-frame blends and the root steering of a grab from
// the air are its own operations.
//
//   zyn::PrimAirAttachAnimTarget target(normal, destination, facing, grabOffset, up, down, side,
//                                       midpoint, 1, ctx);
//   target.ApplyToPlayer(layer, destination, facing, false);

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class StateAnimLayer;
class StateControl;

class PrimAirAttachAnimTarget final {
 public:
  PrimAirAttachAnimTarget(const Vector3& surfaceNormal, const Vector3& destination, const Vector3& facing,
                          const Vector3& offset, float reachUp, float reachDown, float reachSide, float blendMidpoint,
                          uint8_t align, StateControl* stateControl)
      : surfaceNormal(surfaceNormal),
        destination(destination),
        facing(facing),
        offset(offset),
        reachUp(reachUp),
        reachDown(reachDown),
        reachSide(reachSide),
        blendMidpoint(blendMidpoint),
        align(align),
        stateControl(stateControl) {}

  /// Her animation target at `position` facing along `direction` (through an end-pose
  /// alignment with no root motion while `align` is set: the same pose), kept as her last end
  /// pose. The mirror choice leaves the pose as it is. Nothing without a controller of hers.
  void ApplyToPlayer(StateAnimLayer* layer, const Vector3& position, const Vector3& direction, bool mirrored);

  Vector3 surfaceNormal;  ///< its cross product with up gives the lateral axis
  Vector3 destination;    ///< where her root must end
  Vector3 facing;         ///< the direction she faces at the end
  Vector3 offset;         ///< from her to the grab point: z drives the vertical blend, the side the lateral
  float reachUp;          ///< the offset z at the top of the vertical blend
  float reachDown;        ///< the negative offset z at its bottom
  float reachSide;        ///< the lateral offset of a full lateral blend
  float blendMidpoint;    ///< the vertical blend of a zero offset
  uint8_t align;          ///< 1: placed as an end pose with no root motion
  StateControl* stateControl;
};

}  // namespace zyn
