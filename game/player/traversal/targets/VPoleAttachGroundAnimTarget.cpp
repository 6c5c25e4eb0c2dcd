/*
 * Set-up acquires her target and installs the animation target that holds the controller. When a
 * layer applies it, the first request's root motion is turned into a predicted end, which is then
 * moved onto the pole. The pole is looked up at that moment, so the acquired target must still be
 * hers.
 */
#include "game/player/traversal/targets/VPoleAttachGroundAnimTarget.h"

#include "engine/anim/layered/AnimLayer.h"
#include "engine/anim/layered/channels/AnimSetAccess.h"
#include "engine/core/math/Geometry.h"
#include "engine/core/math/Matrix.h"
#include "engine/instance/Instance.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/markup/PlayerJumpSearch.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/handlers/attach/AttachSetUps.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/traversal/targets/TraversalAnimTargets.h"

namespace zyn {

void VPoleAttachGroundAnimTarget::Apply(AnimLayer& layer) {
  Player* player = TraversalTargets::PlayerOfLayer(layer);
  const AnimSequenceEntry* first = TraversalTargets::FirstRequest(*this);
  LedgeActivityState* controller = GetLedgeState(stateControl_);
  const Markup* pole = player != nullptr ? activity::TargetMarkup(*player) : nullptr;
  Vector3 a, b;
  // Leaves before anything is written, so a failed apply changes neither the attach frame nor her
  // parameter, and plays nothing.
  if (first == nullptr || controller == nullptr || pole == nullptr || !pole->GetSegment(0, &a, &b)) return;
  Quaternion q;
  Vector3 t;
  RowAuthoredRootMotion(layer.set, first->row, &q, &t);
  // Must precede the frame and the predicted end, since both are computed from t.
  if (TraversalTargets::LayerMirrorRequested(layer)) t.x = -t.x;

  const Instance& owner = *player->instance;
  Vector3 x, y, z;
  PoleAttachFrame(owner, &x, &y, &z, t);
  controller->attachFrame.Build(x, y, z, player->attachPoint);
  Matrix rotation;
  rotation.SetAxes(x, y, z);
  Vector3 end = activity::AddScaled(activity::AddScaled(activity::AddScaled(owner.position, x, t.x), y, t.y), z, t.z);
  end.w = 0.0f;
  Vector3 d;
  const float along = ClosestPointOnLine(&d, a, b, end, true);
  // Only the stored parameter is held below 1; d stays the point found. An `along` of 0.4 is
  // stored as is, 1.0 becomes 0.9999989867.
  player->attachParameter = along >= 1.0f ? kPoleEndParameter : along;
  d.w = 0.0f;
  Quaternion r;
  r.FromMatrix(rotation);
  AlignAnimEndPose(*player, r, d, q, t);
  TraversalTargets::PlayChoice(layer, *this, false);
}

void SetUpVerticalPoleGroundAttach(StateControl* ctx, bool) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return;
  GetPlayerJumpSearch().AcquireTarget(*ctx->owner, Vector3{});
  player->SetAnimTarget(new VPoleAttachGroundAnimTarget(ctx));
}

}  // namespace zyn
