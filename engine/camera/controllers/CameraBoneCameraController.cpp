/*
 * Places the camera on an attach point of its owner and writes the result into the shared camera
 * state on each update. Activate copies the data's settings into the public fields, AdoptState
 * then re-arms the controller from the state it takes over, and Update reads the attach matrix and
 * chooses between following it and holding the view. Both kinds of hold show the last output
 * matrix: the single frame of a filtered cut and the lasting freeze that the listener starts by
 * clearing the live flag.
 */
#include "engine/camera/controllers/CameraBoneCameraController.h"

#include <cmath>

#include "engine/camera/controllers/CameraBoneCameraData.h"
#include "engine/camera/CameraData.h"
#include "engine/camera/CameraGeometry.h"
#include "engine/camera/CameraVectorMath.h"
#include "engine/camera/CameraViewAngles.h"
#include "engine/camera/HandOver.h"
#include "engine/core/math/Angles.h"
#include "engine/core/math/Euler.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"

namespace zyn {

namespace {

/// Without data the bone's axes turn a quarter turn about +X into the camera's.
constexpr float kDefaultCorrectionAngle = 1.5707964f;
/// Listener flags: registered at once, called during the send.
constexpr uint8_t kListenerFlags = EventListener::kRegistered | EventListener::kImmediate;

Matrix Identity() {
  Matrix m;
  m.SetIdentity();
  return m;
}

}  // namespace

// Keeps a plain pointer to the controller, which owns the listener through a unique_ptr, so the
// listener goes when the controller does.
CameraBoneCameraController::Listener::Listener(const Instance* owner, CameraBoneCameraController* controller)
    : EventListener(kDoneEvent, owner, nullptr, kUnsetUserWord, kUnsetUserWord, kListenerFlags),
      controller_(controller) {}

void CameraBoneCameraController::Listener::HandleEvent(EventId, Msg*) { controller_->live = 0; }

CameraBoneCameraController::CameraBoneCameraController(InstanceHandle ownerHandle)
    : owner(ownerHandle),
      correctionStart(Quaternion::FromAxisAngle({1.0f, 0.0f, 0.0f, 0.0f}, kDefaultCorrectionAngle)),
      correctionTarget(correctionStart),
      lastOutput(Identity()),
      previousAttach(Identity()) {
  // Without an owner the done event can never arrive: no listener.
  if (const Instance* instance = GetInstance(owner)) listener_ = std::make_unique<Listener>(instance, this);
}

CameraBoneCameraController::CameraBoneCameraController(InstanceHandle ownerHandle, const CameraDataHeader* data)
    : CameraBoneCameraController(ownerHandle) {
  // Keeps a pointer into the record instead of a copy, so the record must outlive the controller.
  if (data != nullptr) data_ = reinterpret_cast<const CameraBoneCameraData*>(data->KindBlock());
}

// Compares block addresses, not contents: an equal record stored elsewhere does not match, and a
// controller built without data matches none.
bool CameraBoneCameraController::UsesCameraData(const CameraDataRef& ref) const {
  return data_ != nullptr && ref.data != nullptr && ref.data->kind == kCameraKindCameraBone &&
         reinterpret_cast<const CameraBoneCameraData*>(ref.data->KindBlock()) == data_;
}

bool CameraBoneCameraController::Activate() {
  if (data_ == nullptr) return true;
  fieldOfView.SetBoth(data_->fieldOfView * cam::kDegreesToRadians);
  attachPoint = data_->AttachPoint();
  Vector3 axis = {data_->correctionAxis[0], data_->correctionAxis[1], data_->correctionAxis[2], 0.0f};
  axis.NormalizeOrZero();
  correctionStart = Quaternion::FromAxisAngle(axis, data_->correctionAngle * cam::kDegreesToRadians);
  correctionTarget = correctionStart;
  // Elapsed equal to duration puts the correction blend at its end (t = 1), so the correction
  // applies in full from the first frame.
  correctionDuration = 1.0f;
  correctionElapsed = 1.0f;
  cutFilter = data_->cutFilter;
  maxTurn = data_->cutMaxTurn;
  maxMove = data_->cutMaxMove;
  return true;
}

Matrix CameraBoneCameraController::AttachMatrix() const {
  Matrix a;
  GetInstanceAttachMatrix(&a, GetInstance(owner), attachPoint);
  Quaternion correction;
  // A duration of zero counts as finished, which also avoids the division; elapsed time past the
  // duration is held at 1.
  const float t = correctionDuration > 0.0f ? std::fmin(correctionElapsed / correctionDuration, 1.0f) : 1.0f;
  QuaternionSlerp(&correction, correctionStart, correctionTarget, ApplyBlendCurve(t, correctionCurve));
  Matrix r;
  r.FromQuaternion(correction);
  Matrix out;
  MatrixMultiply(&out, a, r);  // turned by the correction first, then placed by the bone
  return out;
}

void CameraBoneCameraController::Update(float dt, CameraShakePlayer* shakes) {
  const Matrix s = AttachMatrix();
  fieldOfView.Advance(dt);
  Matrix m;
  if (live == 0) {
    m = lastOutput;
    previousAttach = lastOutput;
  } else if (cutFilter != 0 && firstFrame == 0 && IsCameraCut(dt, s, previousAttach, maxTurn, maxMove)) {
    // A jump of the bone: the view holds for this frame and follows from the next.
    previousAttach = s;
    // previousAttach already has the new place, so the next frame is measured from there. Had it
    // kept the old one, a bone that leapt 500 units and stayed would be compared with its old
    // place again.
    m = lastOutput;
    ++heldCuts;
  } else {
    lastOutput = s;
    previousAttach = s;
    m = s;
  }
  state->orientation.FromMatrix(m);
  state->position = m.GetTranslation();
  state->position.w = 0.0f;
  state->fieldOfView = fieldOfView.GetValue();
  state->focusDistance = kFocusDistance;
  state->Finalize(shakeEnabled != 0 ? shakes : nullptr);
  UpdateOverrides(dt, state);
  firstFrame = 0;
}

void CameraBoneCameraController::AdoptState(const HandOverOptions* options, HandOverResult* result) {
  previousAttach = Identity();
  // If the done event comes before the first update, the freeze shows this adopted transform.
  lastOutput = state->transform;
  if (options != nullptr && (options->flags & HandOverOptions::kReseedOverrides) != 0) ResetOverridesFromState();
  // The first update skips the cut test, because previousAttach is only the identity here and the
  // distance to it means nothing.
  firstFrame = 1;
  live = 1;
  if (result == nullptr) return;
  Euler before;
  before.FromQuaternion(state->orientation);
  const Matrix m = AttachMatrix();
  Euler now;
  now.FromMatrix(m);
  const Vector3 delta = cam::Sub(state->position, m.GetTranslation());
  result->distanceSquared = delta.LengthSquared();
  // Wrapping gives the short way round: from 170 to -170 degrees the plain difference is -340,
  // reported as 20 (in radians).
  result->yawChange = WrapAnglePi(now.z - before.z);
  result->pitchChange = WrapAnglePi(now.x - before.x);
  result->valid = 1;
}

}  // namespace zyn
