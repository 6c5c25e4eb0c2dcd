/*
 * Turns a light resource and the setters' values into the terms a frame draws with. The type read
 * by ReloadFromResource governs later calls: it decides whether SetSpotAngles stores angles or
 * neutral terms, whether SetFadeOut accepts a request and which cascades the mask names. Setters
 * do the divisions and trigonometry up front, so the getters hand out ready factors. Flicker is
 * left to GetFlickeredIntensity, which scales the stored intensity without changing it, and its
 * result is meant for GetFrameColour.
 */
#include "engine/render/lights/CommonRenderLight.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/random/RuntimeRand.h"
#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/lights/CascadeBounds.h"
#include "engine/render/lights/CommonLightResource.h"
#include "engine/render/scene/CommonScene.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace {

constexpr const char* kDefaultName = "Unnamed Light";
/// Scales a 15-bit draw to a phase of up to about two minutes (0 .. 123455 ms).
constexpr double kRandomPhaseScale = 3.767693042755127;
/// An inner angle keeps at least this fraction of the outer one below it.
constexpr float kInnerAngleMargin = 1.0f / 1000.0f;
constexpr float kMillisecondsToSeconds = 0.001f;
// Curve entries are bytes, so dividing by this maps them to 0..1.
constexpr float kCurveMax = 255.0f;
/// Weights of a colour's luminance.
constexpr float kLuminanceRed = 0.3f;
constexpr float kLuminanceGreen = 0.6f;
constexpr float kLuminanceBlue = 0.1f;
constexpr uint32_t kApplyAll =
    IRenderLight::kApplyIntensity | IRenderLight::kApplyColor | IRenderLight::kApplyRange | IRenderLight::kApplySpotAngles;

bool KeepsSpotAngles(uint32_t type) { return type == kLightTypeSpot || type == kLightTypeSpotAngled; }
bool IsDirectional(uint32_t type) { return type == kLightTypeDirectional; }

}  // namespace

// The resource is kept as a plain pointer that this class does not free. A null resource, or one
// of another kind, leaves common_ null, and the methods that read common_ test for that. Both
// pointers must be set before ReloadFromResource runs, since it reads them.
CommonRenderLight::CommonRenderLight(LightResource* resource)
    : resource_(resource), common_(dynamic_cast<CommonLightResource*>(resource)) {
  matrix_.SetIdentity();
  previousMatrix_.SetIdentity();
  SetName(kDefaultName);
  ReloadFromResource();
}

LightResource* CommonRenderLight::GetResource() const { return resource_; }

// Overwrites only the values whose bits are set, so the others keep what the setters gave them.
// Angles go through SetSpotAngles so that the scale, offset and tangent are derived again with
// them.
void CommonRenderLight::ApplyResourceParams(uint32_t which) {
  if (common_ == nullptr) return;
  if ((which & kApplyIntensity) != 0) intensity_ = common_->GetIntensity();
  if ((which & kApplyColor) != 0) colour_ = common_->GetColour();
  if ((which & kApplyRange) != 0) range_ = common_->GetRange();
  if ((which & kApplySpotAngles) != 0) SetSpotAngles(common_->GetSpotInner(), common_->GetSpotOuter());
}

void CommonRenderLight::SetFade(bool on, float start, float end) {
  fadeOn_ = on;
  fadeStart_ = start;
  fadeEnd_ = end;
  if (on) {
    // Distance * factor + offset gives 1 at start and 0 at end. With start 10 and end 20 the
    // factor is -0.1 and the offset 2, so distance 15 gives 0.5. With the fade off, factor 0 and
    // offset 1 give 1 at every distance.
    fadeFactor_ = 1.0f / (start - end);
    fadeOffset_ = -end * fadeFactor_;
  } else {
    fadeFactor_ = 0.0f;
    fadeOffset_ = 1.0f;
  }
}

void CommonRenderLight::SetSpotAngles(float inner, float outer) {
  if (!KeepsSpotAngles(type_)) {
    ClearSpotAngles();
    return;
  }
  spotOuter_ = outer;
  // For a positive outer angle the margin keeps the two cosines below apart, so the scale's
  // divisor is not zero. Inner 1.0 with outer 0.8 is stored as 0.7992.
  spotInner_ = std::min(inner, outer - outer * kInnerAngleMargin);
  const float cosOuter = Cos(outer * 0.5f);
  // The angles are full cone angles, hence the halves. Cosine * scale + offset is 1 at the inner
  // edge and 0 at the outer edge.
  spotScale_ = 1.0f / (Cos(spotInner_ * 0.5f) - cosOuter);
  spotOffset_ = -cosOuter * spotScale_;
  tanHalfOuter_ = Sin(outer * 0.5f) / cosOuter;
}

// The tangent becomes 1 rather than 0 because GetSpotApexOffset divides by it.
void CommonRenderLight::ClearSpotAngles() {
  spotInner_ = spotOuter_ = spotScale_ = spotOffset_ = 0.0f;
  tanHalfOuter_ = 1.0f;
}

void CommonRenderLight::SetShadowBias(bool on, float depthBias, float slopeBias, float third) {
  depthBias_ = on ? depthBias : kDefaultDepthBias;
  slopeBias_ = on ? slopeBias : kDefaultSlopeBias;
  thirdBias_ = on ? third : 0.0f;
}

void CommonRenderLight::SetShadowsEnabled(bool enabled) {
  flags_ = enabled ? (flags_ | kFlagShadowsEnabled) : (flags_ & ~kFlagShadowsEnabled);
}

// A refused request leaves the flag and the three stored values untouched. Switching off works for
// every type and still stores the values passed.
void CommonRenderLight::SetFadeOut(bool on, float first, float second, float third) {
  // A directional light reaches everywhere: it has no distance to fade out over.
  if (on && IsDirectional(type_)) return;
  flags_ = on ? (flags_ | kFlagFadeOut) : (flags_ & ~kFlagFadeOut);
  fadeOut_[0] = first;
  fadeOut_[1] = second;
  fadeOut_[2] = third;
}

void CommonRenderLight::SetLocalShadowCasting(bool on) {
  flags_ = on ? (flags_ | kFlagLocalShadows) : (flags_ & ~kFlagLocalShadows);
}

// Both sides must agree: the light's own flag and the resource's castsShadows. Without a resource
// the answer is false, whatever the flag says.
bool CommonRenderLight::AreShadowsActive() const {
  return (flags_ & kFlagShadowsEnabled) != 0 && resource_ != nullptr && resource_->GetParameters().castsShadows;
}

bool CommonRenderLight::GetCascadeView(const IRenderScene* scene, CascadeView* out) {
  const auto* common = dynamic_cast<const CommonScene*>(scene);
  if (common == nullptr || common->GetDevice() == nullptr) return false;
  const CommonRenderDevice& device = *common->GetDevice();
  CascadeView& view = *out;
  view.camera = *common->GetCameraMatrix();
  view.projectionX = common->GetProjectionMatrix()->m[0][0];
  view.projectionY = common->GetProjectionMatrix()->m[1][1];
  view.count = std::min(device.GetCascadeCount(), kMaxCascadeSlices);
  view.splits[0] = common->GetViewDesc()->nearDistance;
  // Slice i runs from splits[i] to splits[i + 1], which is why the device's distances start at
  // index 1. All slots are filled, even those past view.count.
  for (uint32_t i = 0; i < kMaxCascadeSlices; ++i) view.splits[i + 1] = device.GetCascadeDistances()[i];
  return true;
}

void CommonRenderLight::ComputeCascadeBounds(const IRenderScene* scene, Vector4* bounds) {
  CascadeView view;
  if (bounds == nullptr || !GetCascadeView(scene, &view)) return;
  // Row 2 of the matrix is the light's z axis, the direction it shines along.
  const Vector4 direction = {matrix_.m[2][0], matrix_.m[2][1], matrix_.m[2][2], 0.0f};
  ComputeCascadeSlices(view, direction, bounds);
}

void CommonRenderLight::SetName(const char* name) {
  if (name == nullptr) name = kDefaultName;
  // Longer names are cut to 63 characters, which leaves room for the terminator.
  const size_t length = std::min(strlen(name), static_cast<size_t>(kNameCapacity - 1));
  memcpy(name_, name, length);
  name_[length] = '\0';
}

void CommonRenderLight::ReloadFromResource() {
  // The type has to be set before the parameters are applied, because SetSpotAngles looks at it.
  type_ = resource_ != nullptr ? resource_->GetParameters().kind : kLightTypePoint;
  cascadeMask_ = IsDirectional(type_) ? kAllCascades : 0;
  ApplyResourceParams(kApplyAll);
  // ApplyResourceParams does nothing without common_, so spot terms from before would otherwise
  // survive the reload.
  if (common_ == nullptr) ClearSpotAngles();
  randomPhase_ = common_ != nullptr && common_->UsesRandomPhase()
                     ? static_cast<int32_t>((RuntimeRand() & kRuntimeRandMax) * kRandomPhaseScale)
                     : 0;
}

float CommonRenderLight::GetFlickeredIntensity(uint32_t frameTimeMs, bool flickerOption) const {
  if (common_ == nullptr || !common_->IsAnimated()) return intensity_;
  const uint8_t* curve = common_->GetFlickerCurve();
  if (!flickerOption) {
    const uint8_t peak = *std::max_element(curve, curve + kLightCurveEntries - 1);
    return intensity_ * (peak / kCurveMax);
  }
  const double t = static_cast<double>(frameTimeMs) + (common_->UsesRandomPhase() ? randomPhase_ : 0);
  double cycles = common_->GetFlickerSpeed() * t * kMillisecondsToSeconds;
  // A period too short for a float (or not a number) gives no place on the curve: its start.
  if (!std::isfinite(cycles)) cycles = 0.0;
  // The fraction of a cycle is spread over the 256 entries. A fraction of 0.5 gives x = 127.5, so
  // i is 127, f is 0.5 and the result is the mean of entries 127 and 128.
  const double x = (cycles - std::floor(cycles)) * kCurveMax;
  const auto i = std::min(static_cast<uint32_t>(x), kLightCurveEntries - 1);
  const float f = static_cast<float>(x - i);
  const float a = curve[i] / kCurveMax;
  const float b = curve[(i + 1) % kLightCurveEntries] / kCurveMax;
  return intensity_ * (a * (1.0f - f) + b * f);
}

Vector4 CommonRenderLight::GetFrameColour(float intensity) const {
  Vector4 colour{colour_.x * intensity, colour_.y * intensity, colour_.z * intensity, 0.0f};
  // Luminance is taken from the components already scaled by intensity. Colour (1, 0.5, 0) at
  // intensity 2 becomes (2, 1, 0) with w = 0.6 + 0.6 = 1.2.
  colour.w = kLuminanceRed * colour.x + kLuminanceGreen * colour.y + kLuminanceBlue * colour.z;
  return colour;
}

float CommonRenderLight::GetSpotApexOffset() const {
  return common_ != nullptr ? common_->GetSpotSourceWidth() / tanHalfOuter_ : 0.0f;
}

// Refills one record held by the light and returns its address, so a later call overwrites what an
// earlier pointer shows. The shading value is not written here.
const LightParams* CommonRenderLight::GetLightParams() const {
  params_.color = colour_;
  params_.intensity = intensity_;
  params_.farDistance = range_;
  params_.nearDistance = 0.0f;  // attenuation starts at the light
  params_.innerAngle = spotInner_;
  params_.outerAngle = spotOuter_;
  params_.shadowMap = nullptr;
  params_.world = matrix_;
  return &params_;
}

}  // namespace zyn
