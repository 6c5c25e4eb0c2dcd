#pragma once
// The animation target of a grab from the air (a ledge, a bar or a hand-hold): the surface
// grabbed, where her root must end and which way she then faces, her offset to the grab point
// with the reaches that map it onto the vertical and lateral blends, and the controller whose
// entries 146 (lateral) and 147 (vertical) switch the blends on. Applied by the layer's script,
// it sets the layer's blend inputs by the move's traversal kind, picks the mirrored variant
// where the grab lies to the other side, places her end pose at the destination and plays the
// script's requests. The beam landing places her end pose through it without a layer.
//
//   player.SetAnimTarget(new zyn::PrimAirAttachAnimTarget(normal, destination, facing, offset, up,
//                                                         down, side, midpoint, 1, ctx));
//   ... the layer's script fills choice 0 and applies it: target->Apply(layer);

#include <cstdint>

#include "engine/anim/layered/AnimTarget.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class Player;
class StateAnimLayer;
class StateControl;

class PrimAirAttachAnimTarget final : public AnimTarget {
 public:
  /// The traversal kinds of a grab's animation (its row's byte 23) the blends follow.
  static constexpr uint8_t kKindNoBlend = 0, kKindLevelReach = 9, kKindJumpReach = 30, kKindJumpReachSided = 35;
  /// The controller entries that switch the lateral and the vertical blend on.
  static constexpr int16_t kEntryLateralBlend = 146, kEntryVerticalBlend = 147;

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

  /// With a blend switched on, the layer's blend inputs (vertical, lateral, distance) by the
  /// traversal kind of choice 0's first request, and the mirror choice; her end pose at the
  /// destination facing the facing; choice 0 played (mirrored when chosen). Nothing without a
  /// player of the layer or a request in choice 0.
  void Apply(AnimLayer& layer) override;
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

 private:
  /// The blend inputs of a grab by `kind`; `mirror` is updated where the kind decides it.
  void SetBlends(AnimLayer& layer, const Player& player, uint8_t kind, bool lateralOn, bool* mirror) const;
  void PlaceEndPose(Player& player, const Vector3& position, const Vector3& direction) const;
};

}  // namespace zyn
