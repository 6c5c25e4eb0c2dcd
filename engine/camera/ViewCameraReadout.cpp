/*
 * Reads out which camera a view shows and adds up how far each view's camera has moved and turned.
 * ReadViewCamera works on demand from the view's source component and its active controller, and
 * keeps nothing. The motion part lives in one static table indexed by view: TrackViewMotion adds a
 * step to it, GetViewMotion returns a copy and ResetViewMotion clears it. TrackViewMotion has to
 * run once per frame, since it measures from the pose it stored on the call before.
 */
#include "engine/camera/ViewCameraReadout.h"

#include <cmath>

#include "engine/camera/components/CameraComponent.h"
#include "engine/camera/components/CameraComponentArray.h"
#include "engine/camera/controllers/CameraBoneCameraController.h"
#include "engine/camera/CameraState.h"
#include "engine/camera/CameraVectorMath.h"
#include "engine/camera/controllers/exploration/ExplorationCameraController.h"
#include "engine/core/math/Scalar.h"

namespace zyn {

ViewCameraReadout ReadViewCamera(uint32_t viewKey) {
  ViewCameraReadout readout;
  const CameraComponent* shown = CameraComponentArray::Get().GetViewSourceComponent(viewKey);
  const ICameraController* active = shown != nullptr ? shown->GetActiveController() : nullptr;
  if (active == nullptr) return readout;
  readout.kind = active->GetKind();
  // The kind check is what makes the downcast valid; other kinds leave these fields at their zero
  // defaults.
  if (readout.kind == ICameraController::kExplorationKind) {
    const auto* follow = static_cast<const ExplorationCameraController*>(active);
    readout.boom = follow->GetDistance();
    readout.pulledFrames = follow->Collision().collisionFrames;
  }
  if (readout.kind == ICameraController::kCameraBoneKind) {
    readout.heldCuts = static_cast<const CameraBoneCameraController*>(active)->heldCuts;
  }
  return readout;
}

namespace {

struct TrackedView {
  ViewMotion motion;
  bool seen = false;
  Vector3 lastPosition = {};
  Quaternion lastOrientation = {0.0f, 0.0f, 0.0f, 1.0f};
};

// The angle of the rotation from one orientation to the other.
float TurnBetween(const Quaternion& a, const Quaternion& b) {
  // A quaternion and its negation are the same rotation, so the sign of the dot product is
  // dropped; otherwise a flipped sign would count as a full turn. A dot of 0.7071 gives 2 *
  // 0.7854, a quarter turn of 1.5708 radians.
  const float dot = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
  return 2.0f * SafeAcos(dot);
}
TrackedView g_trackedViews[kTrackedViews];

}  // namespace

void TrackViewMotion() {
  CameraComponentArray& cameras = CameraComponentArray::Get();
  for (uint32_t key = 0; key < kTrackedViews; ++key) {
    TrackedView& view = g_trackedViews[key];
    if (cameras.GetViewSourceCount(key) == 0) {
      // Dropping the flag makes the next frame with a source only record its pose, so the gap is
      // not counted as travel. The totals so far are kept.
      view.seen = false;
      continue;
    }
    CameraState state;
    cameras.GetStoredCameraState(&state, key);
    if (view.seen) {
      view.motion.travelled += cam::Sub(state.position, view.lastPosition).Length();
      view.motion.turned += TurnBetween(state.orientation, view.lastOrientation);
    }
    // Counted on the first frame too, which adds no move: three frames in a row hold two steps.
    ++view.motion.frames;
    view.seen = true;
    view.lastPosition = state.position;
    view.lastOrientation = state.orientation;
  }
}

ViewMotion GetViewMotion(uint32_t viewKey) {
  return viewKey < kTrackedViews ? g_trackedViews[viewKey].motion : ViewMotion{};
}

void ResetViewMotion() {
  for (TrackedView& view : g_trackedViews) view = TrackedView{};
}

}  // namespace zyn
