/*
 * Turns the offset to a grab point into animation blend inputs and fixes the pose she ends the
 * grab in. Apply reads the switches from the state control, lets the traversal kind of the first
 * request choose the blend formula, places the end pose and only then plays the choice.
 * ApplyToPlayer shares the pose step alone, taking its position and direction from the caller
 * instead of the stored destination and facing.
 */
#include "game/player/traversal/targets/PrimAirAttachAnimTarget.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/layered/AnimLayer.h"
#include "engine/anim/layered/channels/AnimSetAccess.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/handlers/attach/AttachSetUps.h"
#include "game/player/handlers/BlendToTargetMove.h"
#include "game/player/handlers/markup/MarkupProbes.h"
#include "game/player/traversal/targets/AirAttachMirror.h"
#include "game/player/traversal/targets/TraversalAnimTargets.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace prim_air_attach {

constexpr Vector3 kUp = {0.0f, 0.0f, 1.0f, 0.0f};

}  // namespace prim_air_attach

// The vertical input is computed even when only the lateral switch is on, while lateral stays 0
// unless lateralOn is set. Where a kind does not decide the mirror, the caller's value is left as
// it was.
void PrimAirAttachAnimTarget::SetBlends(AnimLayer& layer, const Player& player, uint8_t kind, bool lateralOn,
                                        bool* mirror) const {
  float vertical = 0.0f, lateral = 0.0f, distance = 0.0f;
  // Horizontal and along the surface: a normal of (0,1,0) gives (1,0,0). A normal parallel to up
  // gives zero, and so no sideways offset.
  const Vector3 lateralAxis = Cross(surfaceNormal, prim_air_attach::kUp);
  const float across = Dot3(lateralAxis, offset);
  switch (kind) {
    case kKindNoBlend:
      break;
    case kKindJumpReach:
    case kKindJumpReachSided:
      MarkupProbes::JumpReachBlend(player, &vertical, &distance, offset, nullptr);
      if (lateralOn) {
        *mirror = ChooseAirAttachMirror(layer, player, activity::TargetMarkup(player), &lateral);
        if (kind == kKindJumpReachSided && *mirror) {  // blends to the other side instead
          lateral = -lateral;
          *mirror = false;
        }
      }
      break;
    case kKindLevelReach:
      vertical = std::clamp(offset.z / (offset.z > 0.0f ? reachUp : reachDown), -1.0f, 1.0f);
      if (lateralOn) {
        // Signed, so one blend covers both sides and no mirrored variant is needed.
        lateral = std::clamp(-across / reachSide, -1.0f, 1.0f);
        *mirror = false;
      }
      break;
    default: {
      if (offset.z > 0.0f) {
        // Upward offsets fill the range from the midpoint to 1: with a midpoint of 0.5, an offset
        // of 30 and a reach of 60 give 0.5 + 0.5 * 0.5 = 0.75.
        vertical = blendMidpoint + std::clamp(offset.z / reachUp, 0.0f, 1.0f) * (1.0f - blendMidpoint);
      } else {
        vertical = blendMidpoint + std::clamp(offset.z / reachDown, -1.0f, 0.0f) * blendMidpoint;
      }
      vertical = std::clamp(vertical, 0.0f, 1.0f);
      if (lateralOn) {
        // The magnitude alone goes into the blend here; the side is carried by the mirror flag,
        // set from the heading below.
        lateral = std::clamp(std::fabs(across) / reachSide, 0.0f, 1.0f);
        const float h = player.instance != nullptr ? player.instance->rotation.z : 0.0f;
        const Vector3 right = {-Cos(h), -Sin(h), 0.0f, 0.0f};
        *mirror = Dot3(right, surfaceNormal) > 0.0f;
      }
      break;
    }
  }
  // Reached for the no-blend kind too, which sets all three inputs to zero.
  layer.SetBlendParameters(vertical, lateral, distance);
}

void PrimAirAttachAnimTarget::PlaceEndPose(Player& player, const Vector3& position, const Vector3& direction) const {
  const Quaternion r = FacingRotation(direction);
  if (align != 0) {
    AlignAnimEndPose(player, r, position, Quaternion{0.0f, 0.0f, 0.0f, 1.0f}, Vector3{});
  } else {
    player.SetAnimTarget(r, position);
  }
  // Kept the same way whichever branch placed the pose, so the stored end pose matches the
  // request.
  player.endPosition = position;
  player.endRotation = r;
}

void PrimAirAttachAnimTarget::Apply(AnimLayer& layer) {
  Player* player = TraversalTargets::PlayerOfLayer(layer);
  const AnimSequenceEntry* first = TraversalTargets::FirstRequest(*this);
  if (player == nullptr || first == nullptr) return;
  // Starting value only: SetBlends may replace it, and with both switches off it is ignored and
  // the choice plays unmirrored.
  bool mirror = TraversalTargets::LayerMirrorRequested(layer);
  const bool lateralOn = stateControl != nullptr && activity::ReadBool(stateControl, kEntryLateralBlend, false);
  const bool verticalOn = stateControl != nullptr && activity::ReadBool(stateControl, kEntryVerticalBlend, false);
  const bool active = lateralOn || verticalOn;
  if (active) SetBlends(layer, *player, RowTraversalKind(layer.set, first->row), lateralOn, &mirror);
  PlaceEndPose(*player, destination, facing);
  TraversalTargets::PlayChoice(layer, *this, active && mirror);
}

void PrimAirAttachAnimTarget::ApplyToPlayer(StateAnimLayer*, const Vector3& position, const Vector3& direction,
                                            bool) {
  if (Player* player = activity::PlayerOf(stateControl)) PlaceEndPose(*player, position, direction);
}

}  // namespace zyn
