/*
 * Sets the frame in which her stick is read and steers her through traversal moves by handing work
 * to shared services. MoveInputFrame picks its path from the mode in entry 167: ledge, edge and
 * animation modes go to the traversal targets, the rest turn the stick's frame here. Each Enter
 * has to come before its Update, since Enter starts the control or pushes the stick threshold that
 * Exit ends or pops. SideProbe keeps its result in the player's grab link, which both its Enter
 * and its Update refresh.
 */
#include "game/player/activities/InputFrameActivities.h"

#include "engine/core/math/Angles.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/markup/PlayerJumpSearch.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/handlers/markup/TraversalForces.h"
#include "game/player/services/world/MarkupLinkPrediction.h"
#include "game/player/services/world/PlayerTraversalTargets.h"
#include "game/player/services/camera/PlayerTwistRig.h"
#include "game/player/services/input/StateControlOwner.h"
#include "game/player/stick/PlayerStickInput.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/traversal/TraversalHost.h"

namespace zyn {

namespace input_frame_activities {

using namespace activity;

// The movement-input frame.
constexpr int16_t kEntryFacingSource = 167, kEntryFrameAngle = 407;
// Values of entry 167. The last three hand over to the traversal targets or aim at her candidate
// target; a value not tested for falls to the attach normal.
constexpr int32_t kFaceAlongY = 231, kFaceTarget = 611, kAnimTarget = 612, kEdgeControl = 625;
constexpr float kFrameRadiansPerDegree = 0.017453292f;
// Her object data names no frame angle of its own: the stick's base hysteresis, in degrees.
constexpr float kDefaultFrameAngleDegrees = 5.0f;
const Vector3 kUp = {0.0f, 0.0f, 1.0f, 0.0f};

// The overlay duration.
constexpr float kShortestOverlayFrames = 3.0f;

// The side probe.
constexpr int16_t kEntrySide = 387;
constexpr int32_t kSideAlongX = 452, kSideAgainstX = 453, kSideAlongY = 451;
constexpr float kSideStep = 15.0f;
// Flag bits of the target markup: the first asks for the probe from a step beside her, the second
// for a prediction from where she stands.
constexpr uint32_t kSideProbedMarkup = 0x10000, kPredictedMarkup = 0x40000000;
constexpr int32_t kSideProbeRequest = 97;
constexpr uint32_t kGrabBlendLayer = 0, kGrabBlendParameter = 1;

bool IsLedgeControl(int32_t mode) { return mode == 610 || mode == 621 || mode == 628; }

// The mode an entry's enumerated value names; false for any other value or none.
bool EnumeratedValue(const StateControl* ctx, int16_t id, int32_t* out) {
  const StateControlValue* v = ctx->Entry(id).value;
  // The payload is one word shared by the value types, so it is read as a mode only under kEnum.
  // On false, *out keeps what the caller put there, which the callers rely on to choose their own
  // default or leave.
  if (v == nullptr || v->type != StateControlValue::kEnum) return false;
  *out = static_cast<int32_t>(v->payload);
  return true;
}

// Pushes the stick's threshold in radians; PopFrameAngle takes it off again. An entry that is
// absent, zero or negative gives the default, so 5 degrees go in as 5 * 0.01745 = about 0.087.
void PushFrameAngle(const StateControl* ctx, Player& player) {
  if (player.stickInput == nullptr) return;
  const float degrees = ReadFloat(ctx, kEntryFrameAngle, 0.0f);
  player.stickInput->PushThreshold((degrees > 0.0f ? degrees : kDefaultFrameAngleDegrees) * kFrameRadiansPerDegree);
}

void PopFrameAngle(Player& player) {
  if (player.stickInput != nullptr) player.stickInput->PopThreshold();
}

// Her movement input reads the stick in a frame facing f: its rows -f, the level
// perpendicular and up, about her position; then the input is classified again.
void FaceInputFrame(Player& player, const Instance& owner, const Vector3& f) {
  if (player.stickInput == nullptr) return;
  // For f = (1, 0, 0) the back row is (-1, 0, 0) and the side row, up cross back, is (0, -1, 0). A
  // vertical f makes that cross product zero, so the side row then has no direction.
  const Vector3 back = NormalOrZero(Negate(f));
  const Vector3 side = NormalOrZero(Cross(kUp, back));
  player.stickInput->SetFrameRows(back, side, kUp, owner.position);
  // The input has to be classified after the rows change, or its class would still belong to the
  // previous frame.
  player.stickInput->Classify(false);
}

// Her forward is her negative Y axis, so this facing points behind her.
Vector3 YAxisOf(const Instance& owner) { return Negate(ForwardOf(owner)); }

// Not flattened: a target above or below her gives the direction a vertical part.
Vector3 DirectionToTarget(const Player& player, const Instance& owner) {
  return NormalOrZero(Sub(player.candidateTarget.point, owner.position));
}

// The frame's facing by mode (no facing for the modes the traversal targets steer).
void FaceByMode(Player& player, const Instance& owner, int32_t mode) {
  if (mode == kFaceAlongY) {
    FaceInputFrame(player, owner, YAxisOf(owner));
  } else if (mode == kFaceTarget) {
    FaceInputFrame(player, owner, DirectionToTarget(player, owner));
  } else {
    FaceInputFrame(player, owner, player.locomotion.attachNormal);
  }
}

// Looks the owner up by slot and unique id together; null when the link names no owner.
Instance* LinkedInstance(const MarkupLink& link) {
  return link.owner.IsSet() ? FindInstance(link.owner.slotIndex, link.owner.uniqueId) : nullptr;
}

}  // namespace input_frame_activities

using namespace input_frame_activities;

// The threshold is pushed here and not in Update, which turns the frame again on each call: a push
// per update would pile up against the single pop in Exit.
void MoveInputFrame_Enter(StateControl* ctx) {
  Player* player = PlayerOf(ctx);
  int32_t mode = 0;
  if (player == nullptr || !EnumeratedValue(ctx, kEntryFacingSource, &mode)) return;
  PlayerTraversalTargets& targets = GetPlayerTraversalTargets();
  if (IsLedgeControl(mode)) {
    targets.StartLedgeControl(ctx);
  } else if (mode == kAnimTarget) {
    targets.StartAnimTarget(ctx);
  } else if (mode == kEdgeControl) {
    targets.StartEdgeControl(ctx);
  } else {
    PushFrameAngle(ctx, *player);
    FaceByMode(*player, *ctx->owner, mode);
  }
}

// Follows the mode read now, not the one Enter saw, so entry 167 has to keep its value while the
// state runs for start, update and end to match.
void MoveInputFrame_Update(StateControl* ctx) {
  Player* player = PlayerOf(ctx);
  int32_t mode = 0;
  if (player == nullptr || !EnumeratedValue(ctx, kEntryFacingSource, &mode)) return;
  PlayerTraversalTargets& targets = GetPlayerTraversalTargets();
  if (IsLedgeControl(mode)) {
    targets.UpdateLedgeControl(ctx);
  } else if (mode == kAnimTarget) {
    targets.UpdateAnimTarget(ctx);
  } else if (mode == kEdgeControl) {
    targets.UpdateEdgeControl(ctx);
  } else {
    FaceByMode(*player, *ctx->owner, mode);
  }
}

void MoveInputFrame_Exit(StateControl* ctx) {
  Player* player = PlayerOf(ctx);
  int32_t mode = 0;
  if (player == nullptr || !EnumeratedValue(ctx, kEntryFacingSource, &mode)) return;
  // Saved for each mode, and before the targets end their control, so it captures her frame while
  // that control is still in place.
  LedgeQueries::SaveLedgeExitFrame(*player);
  PlayerTraversalTargets& targets = GetPlayerTraversalTargets();
  if (mode == kAnimTarget) {
    targets.FinishAnimTarget(ctx);
    return;
  }
  if (IsLedgeControl(mode)) targets.EndLedgeControl(ctx);
  if (mode == kEdgeControl) targets.EndEdgeControl(ctx);
  PopFrameAngle(*player);
}

void TraversalAnimTarget_Enter(StateControl* ctx) {
  if (PlayerOf(ctx) != nullptr) GetPlayerTraversalTargets().StartAnimTarget(ctx);
}

void TraversalAnimTarget_Update(StateControl* ctx) {
  if (PlayerOf(ctx) != nullptr) GetPlayerTraversalTargets().UpdateAnimTarget(ctx);
}

void TraversalAnimTarget_Exit(StateControl* ctx) {
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  LedgeQueries::SaveLedgeExitFrame(*player);
  GetPlayerTraversalTargets().FinishAnimTarget(ctx);
}

void ApproachTarget_Enter(StateControl* ctx) {
  Player* player = PlayerOf(ctx);
  // The target point is handed over once, at the start; the later updates pass no point.
  if (player != nullptr) GetPlayerTraversalTargets().StartApproach(ctx, player->candidateTarget.point);
}

void ApproachTarget_Update(StateControl* ctx) {
  if (PlayerOf(ctx) != nullptr) GetPlayerTraversalTargets().UpdateApproach(ctx);
}

void ApproachTarget_Exit(StateControl* ctx) {
  if (PlayerOf(ctx) != nullptr) GetPlayerTraversalTargets().FinishApproach(ctx);
}

void OverlayDuration_Enter(StateControl* ctx) {
  if (PlayerOf(ctx) == nullptr) return;
  StateAnimLayer* layer = ctx->Layer();
  float frames = (layer != nullptr ? layer->Length() : 0.0f) * activity::kLayerLengthToFrames;
  // Written as a negated comparison so that a NaN length also ends at the minimum. Without a layer
  // the length is 0, which gives 3 frames.
  if (!(frames >= kShortestOverlayFrames)) frames = kShortestOverlayFrames;
  GetPlayerTwistRig().SetOverlayDuration(*ctx->owner, frames);
}

void SideProbe_Enter(StateControl* ctx) {
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  Instance& owner = *ctx->owner;
  // The target is refreshed first because SideProbe_Update below reads it to decide whether to
  // probe.
  GetPlayerJumpSearch().RefreshTarget(owner);
  ctx->work.slowMotionStart = NowMs();
  ctx->work.slowMotionAccumulator = 0;
  player->heightMarks[0] = owner.position.z;
  player->heightMarks[1] = owner.position.z;
  SideProbe_Update(ctx);
  // Runs after the probe so the parameter reflects the link just refreshed: 1 when it has no live
  // markup, 0 when it has one.
  if (StateAnimLayer* layer = GetStateControlOwner().Layer(owner, kGrabBlendLayer))
    layer->SetParameter(kGrabBlendParameter, player->locomotion.grabLink.LiveMarkup() == nullptr ? 1.0f : 0.0f);
}

// Leaves the grab link alone when there is no target or the target is near level. A side-probed
// target whose link already has a living owner skips the probe but can still take the prediction
// branch.
void SideProbe_Update(StateControl* ctx) {
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  Instance& owner = *ctx->owner;
  const Markup* target = TargetMarkup(*player);
  if (target == nullptr || GetTraversalHost().IsNearLevel(*target)) return;
  MarkupLink& grab = player->locomotion.grabLink;
  if ((target->flags & kSideProbedMarkup) != 0 && LinkedInstance(grab) == nullptr) {
    int32_t side = 0;
    // Without an enumerated side, the sign of the twist decides: 0.4 steps along her X axis, while
    // 0 or -0.4 steps against it.
    if (!EnumeratedValue(ctx, kEntrySide, &side)) side = ctx->work.twist.side > 0.0f ? kSideAlongX : kSideAgainstX;
    float heading = owner.rotation.z;
    Vector3 step;
    if (side == kSideAlongX) {
      // Step and heading go together: from heading 0 the X side looks for a link a quarter turn on
      // and 15 units to her right, the opposite side a quarter turn back and 15 units to her left.
      heading += kHalfPi;
      step = Scale(RightOf(owner), kSideStep);
    } else if (side == kSideAgainstX) {
      heading -= kHalfPi;
      step = Scale(RightOf(owner), -kSideStep);
    } else if (side == kSideAlongY) {
      heading += kPi;
      step = Scale(YAxisOf(owner), kSideStep);
    } else {
      return;
    }
    // Stored before UpdateLink, which is given this same link and so can read the new heading.
    grab.predictedHeading = WrapAngleTwoPi(heading);
    // The probe looks from the step beside her; she stands where she stood after it.
    const Vector3 stood = owner.position;
    owner.position = AddScaled(stood, step, 1.0f);
    GetMarkupLinkPrediction().UpdateLink(owner, grab, player->locomotion.grabRequest);
    // An early return added between the shift and this line would leave her standing 15 units
    // aside.
    owner.position = stood;
  } else if ((target->flags & kPredictedMarkup) != 0) {
    // Probes from her true position, with the request the traversal host finds for her instead of
    // her own grab request.
    GetMarkupLinkPrediction().UpdateLink(owner, grab, GetTraversalHost().FindPredictionRequest(owner, kSideProbeRequest));
  }
}

}  // namespace zyn
