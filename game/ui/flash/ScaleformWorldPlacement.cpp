/*
 * Works out a world-placed movie's matrix, camera distance and alpha for a frame. Set stores a
 * request and restarts the facing and smoothing state; Place then builds a base matrix, applies
 * the offsets, turns the movie to the camera, smooths its position and scales it, in that order.
 * The facing and the springs carry over from one Place to the next, so Place is to be called once
 * a frame for each movie.
 */
#include "game/ui/flash/ScaleformWorldPlacement.h"

#include <algorithm>
#include <cmath>

#include "game/ui/flash/ScaleformMovieDesc.h"

namespace zyn {
namespace {

constexpr float kOpaque = 100.0f;

// The fallback view: both queries fail and leave their output parameters untouched.
class NoWorldView final : public FlashWorldView {
 public:
  bool CameraMatrices(FlashCameraMatrices*) override { return false; }
  bool ProjectToPlayerScreen(const Vector3&, float*, float*) override { return false; }
};

Matrix Identity() {
  Matrix m;
  m.SetIdentity();
  return m;
}

/// A linear step of t from 0 at `low` to 1 at `high` (0 below, 1 beyond).
float Ramp(float t, float low, float high) {
  // Tested first, so with low equal to high the ramp becomes a step: 0 up to that value, 1 above
  // it.
  if (t <= low) return 0.0f;
  // The `high <= low` test also keeps the division below from a zero or negative span.
  if (t >= high || high <= low) return 1.0f;
  return (t - low) / (high - low);
}

}  // namespace

ServiceSlot<FlashWorldView>& FlashWorldViewSlot() {
  // Constructed before the slot, whose constructor takes it as the fallback.
  static NoWorldView least;
  static ServiceSlot<FlashWorldView> slot(least);
  return slot;
}

ScaleformPlacementRequest::ScaleformPlacementRequest() {
  for (Matrix& rotation : rotations) rotation.SetIdentity();
}

bool ScaleformWorldPlacement::Set(const ScaleformPlacementRequest& request) {
  // Camera-attached and local-space movies stand on no instance, so a missing one does not fail
  // them.
  const bool needsInstance = !request.cameraAttached && !request.localSpace;
  Instance* instance = needsInstance ? FindInstanceByIntroID(request.instanceId) : nullptr;
  if (needsInstance && instance == nullptr) {
    active_ = false;
    hasAttachment_ = false;
    return false;
  }
  active_ = true;
  // A handle is kept rather than the pointer, and BaseMatrix looks the instance up again each
  // frame, so it may disappear after Set.
  attached_ = HandleOf(instance);
  hasAttachment_ = request.hasAttachment;
  attachment_ = request.attachment;
  followObject_ = request.followObject;
  // billboardOnce implies billboard. A camera-attached movie already takes the camera's matrix as
  // its base, so neither applies to it.
  billboard_ = !request.cameraAttached && (request.billboard || request.billboardOnce);
  billboardOnce_ = !request.cameraAttached && request.billboardOnce;
  cameraAttached_ = request.cameraAttached;
  localSpace_ = request.localSpace;
  for (int i = 0; i < 3; ++i) {
    offsets_[i] = request.rotations[i];
    offsets_[i].SetTranslation(request.positions[i]);
    // Keeps the offset a plain affine transform whatever the fourth component of the position
    // holds.
    offsets_[i].m[3][3] = 1.0f;
  }
  // A new request must not inherit the old facing, nor glide over from the old position.
  faced_ = false;
  restartSmoothing_ = true;
  return true;
}

// The first source that applies wins: camera, marker, local space, then the instance's own matrix.
// A source that cannot be resolved leaves the identity, which puts the movie at the world origin
// before its offsets.
void ScaleformWorldPlacement::BaseMatrix(const FlashCameraMatrices* camera, Matrix* out) const {
  *out = Identity();
  if (cameraAttached_) {
    if (camera != nullptr) *out = camera->camera;
    return;
  }
  Instance* instance = GetInstance(attached_);
  if (hasAttachment_) {
    if (instance != nullptr && ResolveMarkerMatrix(instance, attachment_, out, false) == 0) *out = Identity();
    return;
  }
  if (localSpace_) {
    MatrixMultiply(out, Identity(), offsets_[ScaleformPlacementRequest::kLocal]);
    return;
  }
  if (instance != nullptr) instance->GetWorldMatrix(*out);
}

void ScaleformWorldPlacement::FaceCamera(const FlashCameraMatrices* camera, Matrix* placed) {
  // With billboardOnce the facing is captured on the first call after Set and reused; otherwise it
  // is taken anew every frame.
  if (!billboardOnce_ || !faced_) {
    // The movie turns to face the camera: its axes become the camera's, normalised.
    facing_ = camera != nullptr ? camera->camera : Identity();
    for (int row = 0; row < 3; ++row) {
      Vector3 axis{facing_.m[row][0], facing_.m[row][1], facing_.m[row][2], 0.0f};
      axis.NormalizeOrZero();
      facing_.m[row][0] = axis.x, facing_.m[row][1] = axis.y, facing_.m[row][2] = axis.z, facing_.m[row][3] = 0.0f;
    }
    faced_ = true;
  }
  // Only the position of `placed` survives; its rotation is replaced by the facing and the
  // billboard offset.
  const Vector3 position = placed->GetTranslation();
  Matrix faced = facing_;
  faced.SetTranslation(position);
  faced.m[3][3] = 1.0f;
  MatrixMultiply(placed, faced, offsets_[ScaleformPlacementRequest::kBillboard]);
}

void ScaleformWorldPlacement::Smooth(Matrix* placed, float dt) {
  float* target = placed->m[3];
  // The first frame takes the target as it is, with the springs at rest. This comes before the dt
  // test, so the springs hold a real position even if that frame has no elapsed time.
  if (restartSmoothing_) {
    for (int i = 0; i < 3; ++i) smoothed_[i].input = target[i], smoothed_[i].offset = smoothed_[i].velocity = 0.0f;
    restartSmoothing_ = false;
    return;
  }
  // No time has passed, so the springs are not stepped and the last smoothed position is shown
  // again.
  if (dt <= 0.0f) {
    for (int i = 0; i < 3; ++i) target[i] = smoothed_[i].Value();
    return;
  }
  for (int i = 0; i < 3; ++i) {
    smoothed_[i].Update(target[i], dt);
    target[i] = smoothed_[i].Value();
  }
}

float ScaleformWorldPlacement::DistanceScale(const ScaleformMovieDesc& record, float distance) {
  // With distances 10 to 30 and scales 1 to 0.5, a distance of 20 gives t = 0.5 and a scale of
  // 0.75. Outside the range the nearer end's scale holds.
  const float t = Ramp(distance, record.nearDistance, record.farDistance);
  return record.nearScale + (record.farScale - record.nearScale) * t;
}

float ScaleformWorldPlacement::DistanceAlpha(const ScaleformMovieDesc& record, float distance) {
  // Alpha rises with distance: fading from 5 to 15, a distance of 10 gives 50.
  return kOpaque * Ramp(distance, record.fadeNear, record.fadeFar);
}

void ScaleformWorldPlacement::Place(const FlashCameraMatrices* camera, const ScaleformMovieDesc& record,
                                    const float (&frameScale)[4], bool distanceScaling, float dt,
                                    ScaleformPlacedFrame* out) {
  Matrix base;
  BaseMatrix(camera, &base);
  Matrix placed;
  MatrixMultiply(&placed, base, offsets_[ScaleformPlacementRequest::kAttachment]);
  // Drops the rotation gathered so far, keeping only the position, and applies the local offset to
  // that.
  if (record.placementKeepsPosition != 0) {
    Matrix kept = Identity();
    kept.SetTranslation(placed.GetTranslation());
    kept.m[3][3] = 1.0f;
    MatrixMultiply(&placed, kept, offsets_[ScaleformPlacementRequest::kLocal]);
  }
  if (billboard_) FaceCamera(camera, &placed);
  if (record.smoothsPosition != 0) {
    // Copied from the record every frame, so changed values take effect without another Set.
    for (SpringDamper& spring : smoothed_) spring.frequency = record.smoothingFrequency, spring.damping = record.smoothingDamping;
    Smooth(&placed, dt);
  }
  const Vector3 position = placed.GetTranslation();
  const Vector3 eye = camera != nullptr ? camera->camera.GetTranslation() : Vector3{};
  // Height is left out, and the position is the smoothed one, so scale and fade follow what is
  // shown.
  out->cameraDistance = std::hypot(position.x - eye.x, position.y - eye.y);
  const float scale = distanceScaling ? DistanceScale(record, out->cameraDistance) : 1.0f;
  // Scaling comes last because FaceCamera replaces the axes and would discard an earlier scale. A
  // distance scale of 0.75 and a frame scale of 2 give 0.75 * 2 * 0.05 = 0.075 on that axis.
  placed.ScaleRows(scale * frameScale[0] * kWorldUnitsPerTwip, scale * frameScale[1] * kWorldUnitsPerTwip,
                   scale * frameScale[2] * kWorldUnitsPerTwip);
  out->world = placed;
  out->alpha = record.fadesWithDistance != 0 ? DistanceAlpha(record, out->cameraDistance) : kOpaque;
}

}  // namespace zyn
