/*
 * Connects a light to the manager that makes its frame record on demand, and keeps that record
 * apart for nested views. AddReceiverBounds and GetDrawRecordWord ask the manager for the record,
 * while HasShadowMapThisFrame only looks at one already made. SaveFrameRecord and
 * RestoreFrameRecord form a stack around views, which ForgetFrameRecords empties.
 */
#include "engine/render/dx9/lights/PCRenderLight.h"

#include "engine/render/dx9/lights/LightFrameRecord.h"
#include "engine/render/dx9/lights/PCLightManager.h"
#include "engine/render/dx9/lights/PCReceiverBounds.h"
#include "engine/render/lights/LightResourceData.h"

namespace zyn {

PCRenderLight::PCRenderLight(LightResource* resource, PCLightManager* manager)
    : CommonRenderLight(resource), manager_(manager) {
  // Passing false installs the default biases, so they are in place before the manager gets the
  // light.
  SetShadowBias(false, 0.0f, 0.0f, 0.0f);
  if (manager_ != nullptr) manager_->AddLight(this);
}

PCRenderLight::~PCRenderLight() {
  if (manager_ != nullptr) manager_->RemoveLight(this);
}

void PCRenderLight::Release() { QueueRelease(); }

void PCRenderLight::SetShadowBias(bool on, float depthBias, float slopeBias, float third) {
  if (on) {
    CommonRenderLight::SetShadowBias(true, depthBias, slopeBias, third);
  } else {
    // The base still receives true, with the defaults in place of the arguments, which are ignored
    // when off.
    CommonRenderLight::SetShadowBias(true, kDefaultShadowBias, kDefaultShadowSlopeBias, 0.0f);
  }
}

void PCRenderLight::AddReceiverBounds(const Vector4& boxMin, const Vector4& boxMax) {
  LightFrameRecord* record = manager_ != nullptr ? manager_->PrepareFrameRecord(*this) : nullptr;
  if (record == nullptr) return;
  Vector4 planes[kLightFrustumPlanes];
  // The plane (0, 0, 0, 1) evaluates to 1 for any point, so clipping against it keeps the whole
  // box.
  if (record->kind == LightKind::Directional) {
    // A directional light's volume is its cascades': no plane cuts the receivers here.
    for (Vector4& plane : planes) plane = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
  } else {
    LightFrustumPlanes(record->lightSpace, planes);
  }
  // Opposite corners become a centre and half axes: x from 2 to 6 gives centre 4 and half axis 2.
  const Vector4 centre{(boxMin.x + boxMax.x) * 0.5f, (boxMin.y + boxMax.y) * 0.5f, (boxMin.z + boxMax.z) * 0.5f, 1.0f};
  const Vector4 axisX{(boxMax.x - boxMin.x) * 0.5f, 0.0f, 0.0f, 0.0f};
  const Vector4 axisY{0.0f, (boxMax.y - boxMin.y) * 0.5f, 0.0f, 0.0f};
  const Vector4 axisZ{0.0f, 0.0f, (boxMax.z - boxMin.z) * 0.5f, 0.0f};
  // The qualifier is required: inside the class the plain name finds this member, which hides the
  // free function.
  zyn::AddReceiverBounds(*record, planes, centre, axisX, axisY, axisZ);
}

bool PCRenderLight::HasShadowMapThisFrame() const {
  return AreShadowsActive() && frameRecord_ != nullptr && frameRecord_->usedByLightSet && frameRecord_->hasCasters;
}

uintptr_t PCRenderLight::GetDrawRecordWord() const {
  if (manager_ == nullptr) return 0;
  // Asking for the record makes it: the light is drawn this frame from now on.
  const LightFrameRecord* record = manager_->PrepareFrameRecord(const_cast<PCRenderLight&>(*this));
  return record != nullptr ? reinterpret_cast<uintptr_t>(record->parameters) : 0;
}

bool PCRenderLight::JoinsShadowList() const {
  return AreShadowsActive() && (GetType() == kLightTypeDirectional || CastsLocalShadows());
}

void PCRenderLight::GetFadeConstants(float out[4]) const {
  const float e = GetFadeFactor();
  const float f = GetFadeOffset();
  out[0] = e;
  out[1] = -e;
  out[2] = f;
  out[3] = 1.0f - f;
}

// A null record is saved like any other, so saves and restores stay paired. After a false return
// the caller must not restore, as that would pop an outer view's record.
bool PCRenderLight::SaveFrameRecord() {
  if (savedDepth_ >= kSavedRecords) return false;
  savedRecords_[savedDepth_++] = frameRecord_;
  frameRecord_ = nullptr;
  return true;
}

void PCRenderLight::RestoreFrameRecord() {
  if (savedDepth_ == 0) return;
  frameRecord_ = savedRecords_[--savedDepth_];
}

void PCRenderLight::ForgetFrameRecords() {
  frameRecord_ = nullptr;
  savedDepth_ = 0;
}

}  // namespace zyn
