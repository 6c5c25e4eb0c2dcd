/*
 * Keeps the render overrides as blends and copies their current values into a camera state. The
 * setters and clears only choose a new target; UpdateOverrides moves the blends on and publishes
 * them, so it has to run every frame for a timed change to progress. Each record carries its own
 * weight, and a clear lowers just that weight, leaving the other values in place while the effect
 * fades.
 */
#include "engine/camera/controllers/ICameraController.h"

#include "engine/instance/InstanceArray.h"

namespace zyn {

// The override vector starts from a default CameraState's value, so a new controller agrees with a
// fresh state.
ICameraController::ICameraController()
    : depthOfFieldBlend(BlendedDepthOfField::At(DepthOfFieldParams{})),
      overrideVectorBlend(BlendedVector::At(CameraState{}.overrideVector)),
      pointOverrideBlend(BlendedPointOverride::At(PointOverride{})) {}

// The members, including the list head, are still alive while this body runs. The derived class is
// already destroyed, so virtual calls from here reach only the base versions.
ICameraController::~ICameraController() { ClearCameraValues(*this); }

void ICameraController::UpdateOverrides(float dt, CameraState* out) {
  depthOfFieldBlend.Advance(dt);
  overrideVectorBlend.Advance(dt);
  pointOverrideBlend.Advance(dt);
  // The check comes after the advances, so the blends keep their timing even when there is nothing
  // to write to.
  if (out == nullptr) return;
  out->depthOfField = depthOfFieldBlend.GetValue();
  out->overrideVector = overrideVectorBlend.GetValue();
  out->pointOverride = pointOverrideBlend.GetValue();
}

void ICameraController::SetDepthOfFieldOnInstance(const Instance* instance, int32_t bone, float blendTime,
                                                  int32_t curve) {
  // Reads the value of this moment, not the pending target. If the far strength is at 20 on its
  // way to 80, the new target keeps 20.
  const DepthOfFieldParams current = depthOfFieldBlend.GetValue();
  depthOfFieldBlend.SetTarget(
      DepthOfFieldParams::MakeForInstance(instance, bone, current.nearBlurStrength, current.nearBlurDistance,
                                          current.nearDepthOfField, current.farBlurStrength,
                                          current.farBlurDistance, current.farDepthOfField, 1.0f),
      blendTime, curve);
}

void ICameraController::SetDepthOfFieldDistance(float targetDistance, float blendTime, int32_t curve) {
  const DepthOfFieldParams current = depthOfFieldBlend.GetValue();
  // The record is made without a focus instance, so a later SetDepthOfField takes its distance
  // branch.
  depthOfFieldBlend.SetTarget(
      DepthOfFieldParams::MakeForDistance(targetDistance, current.nearBlurStrength, current.nearBlurDistance,
                                          current.nearDepthOfField, current.farBlurStrength,
                                          current.farBlurDistance, current.farDepthOfField, 1.0f),
      blendTime, curve);
}

void ICameraController::ClearDepthOfField(float blendTime, int32_t curve) {
  DepthOfFieldParams target = depthOfFieldBlend.GetValue();
  // Here enable serves as a blendable weight, so the blur fades out instead of switching off.
  target.enable = 0.0f;
  depthOfFieldBlend.SetTarget(target, blendTime, curve);
}

void ICameraController::SetDepthOfField(float nearBlurStrength, float nearBlurDistance, float nearDepthOfField,
                                        float farBlurStrength, float farBlurDistance, float farDepthOfField,
                                        float blendTime, int32_t curve) {
  const DepthOfFieldParams current = depthOfFieldBlend.GetValue();
  // The focus instance is kept by handle: one that has gone since reads as none.
  const Instance* focus = GetInstance(current.instance);
  // When the focus instance is gone, the last target distance takes over and the call still has an
  // effect.
  const DepthOfFieldParams target =
      focus != nullptr
          ? DepthOfFieldParams::MakeForInstance(focus, current.bone, nearBlurStrength, nearBlurDistance,
                                                nearDepthOfField, farBlurStrength, farBlurDistance, farDepthOfField,
                                                1.0f)
          : DepthOfFieldParams::MakeForDistance(current.targetDistance, nearBlurStrength, nearBlurDistance,
                                                nearDepthOfField, farBlurStrength, farBlurDistance, farDepthOfField,
                                                1.0f);
  depthOfFieldBlend.SetTarget(target, blendTime, curve);
}

// Goes through the virtual call, so a class that overrides ClearDepthOfField changes both.
void ICameraController::ClearDepthOfFieldAlt(float blendTime, int32_t curve) { ClearDepthOfField(blendTime, curve); }

void ICameraController::SetOverrideVector(float x, float y, float z, float blendTime, int32_t curve) {
  // The fourth component is the weight, which ClearOverrideVector later lowers to 0.
  overrideVectorBlend.SetTarget({x, y, z, 1.0f}, blendTime, curve);
}

void ICameraController::ClearOverrideVector(float blendTime, int32_t curve) {
  Vector4 target = overrideVectorBlend.GetValue();
  target.w = 0.0f;
  overrideVectorBlend.SetTarget(target, blendTime, curve);
}

void ICameraController::SetPointOverride(float valueA, float valueB, const Vector3* screenPoint,
                                         const Vector3* pointA, const Vector3* pointB, float blendTime,
                                         int32_t curve) {
  // The three vectors are dereferenced unchecked, so none of the pointers may be null.
  pointOverrideBlend.SetTarget(PointOverride::Make(valueA, valueB, *screenPoint, *pointA, *pointB, 1.0f), blendTime,
                               curve);
}

void ICameraController::SetPointOverrideOnPoint(float valueA, float valueB, float percent, const Vector3* point,
                                                float blendTime, int32_t curve) {
  // The point must not be null either. This shares one blend with SetPointOverride, so the later
  // call of the two replaces the earlier target.
  pointOverrideBlend.SetTarget(PointOverride::MakeForPoint(valueA, valueB, percent, *point, 1.0f), blendTime, curve);
}

void ICameraController::ClearPointOverride(float blendTime, int32_t curve) {
  PointOverride target = pointOverrideBlend.GetValue();
  target.weight = 0.0f;
  pointOverrideBlend.SetTarget(target, blendTime, curve);
}

void ICameraController::ClearOverrides() {
  // These are virtual calls with a blend time of 0, so derived versions are respected and no fade
  // is left running.
  ClearDepthOfFieldAlt(0.0f, kBlendLinear);
  ClearDepthOfField(0.0f, kBlendLinear);
  ClearOverrideVector(0.0f, kBlendLinear);
  ClearPointOverride(0.0f, kBlendLinear);
}

void ICameraController::ResetOverridesFromState() {
  // Setting both ends leaves nothing to blend. Without this, the next UpdateOverrides would
  // replace the state's records with the controller's older ones. The state must be set
  // beforehand.
  depthOfFieldBlend.SetBoth(state->depthOfField);
  overrideVectorBlend.SetBoth(state->overrideVector);
  pointOverrideBlend.SetBoth(state->pointOverride);
}

}  // namespace zyn
