/*
 * Keeps a health component's list of markers showing from which side the local player was hurt.
 * AddDamageIndicator appends to a fixed array, and UpdateDamageIndicators advances both timers of
 * each marker, drops the finished ones and closes the gaps. Both place markers relative to the
 * camera supplied by the view service, whose fallback knows no local player, so no marker is added
 * under it.
 */
#include <cmath>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/health/HealthComponent.h"

namespace zyn {

namespace {

// A new indicator fades in over 4 seconds; one of the same attacker below this suppresses it.
constexpr float kFadeSpeed = 0.25f;
// At a speed of 0.25 the fade gets here after about one second, so further hits by the same
// attacker in that time add no marker.
constexpr float kSuppressingFade = 0.25f;
constexpr float kFadedOut = 0.99f;
constexpr float kPulseScale = 4.0f;
constexpr float kDegreesToRadians = 0.017453293f;

class NoIndicatorView final : public IndicatorView {
 public:
  bool IsLocalPlayer(const Instance& /*instance*/) override { return false; }
  void CameraAxes(Vector3& position, Vector3& first, Vector3& third) override {
    position = {};
    first = {1.0f, 0.0f, 0.0f, 0.0f};
    third = {0.0f, 0.0f, 1.0f, 0.0f};
  }
  float FrameStep() override { return 0.0f; }
};

float Lerp(float p, float q, float c) { return (1.0f - c) * p + c * q; }

// Screen offsets and angle of a direction given by its projections a and b on the camera's
// first and third axes.
void Place(DirectionIndicator& indicator, float a, float b) {
  float degrees = 0.0f;
  // The larger projection picks the screen edge. With a = 0 and b = 1 the marker sits at (0, -0.5)
  // at 180 degrees; with a = 1 and b = 0 it sits at (-0.5, 0) at 90 degrees.
  if (std::fabs(a) < std::fabs(b)) {
    indicator.x = -0.5f * a;
    indicator.y = b > 0.0f ? -0.5f : 0.5f;
    // 420 stands for 60 degrees so that the blend runs through 360 without a jump: for negative b,
    // a = 0.5 gives 390 and a = -0.5 gives 330.
    degrees = b > 0.0f ? Lerp(120.0f, 240.0f, 0.5f - 0.5f * a) : Lerp(420.0f, 300.0f, 0.5f - 0.5f * a);
  } else {
    indicator.x = a > 0.0f ? -0.5f : 0.5f;
    indicator.y = -0.5f * b;
    degrees = a > 0.0f ? Lerp(60.0f, 120.0f, 0.5f - 0.5f * b) : Lerp(300.0f, 240.0f, 0.5f - 0.5f * b);
  }
  indicator.angle = degrees * kDegreesToRadians;
}

void PlaceFromCamera(DirectionIndicator& indicator) {
  // A source that no longer resolves leaves its last known position in use.
  if (const Instance* source = GetInstance(indicator.source)) indicator.sourcePosition = source->position;
  Vector3 camera, first, third;
  IndicatorViewSlot().Get().CameraAxes(camera, first, third);
  Vector3 direction = indicator.sourcePosition;
  direction.SubAssign(camera);
  if (!direction.IsNormalizable()) {
    indicator.x = 0.0f;
    indicator.angle = 0.0f;
    return;
  }
  const float length = direction.Length();
  direction = {direction.x / length, direction.y / length, direction.z / length, 0.0f};
  Place(indicator, Dot3(direction, first), Dot3(direction, third));
}

}  // namespace

ServiceSlot<IndicatorView>& IndicatorViewSlot() {
  static NoIndicatorView least;
  static ServiceSlot<IndicatorView> slot(least);
  return slot;
}

void HealthComponent::AddDamageIndicator(const Instance* attacker) {
  // A full list ignores the new hit rather than replacing an older marker.
  if (owner == nullptr || attacker == nullptr || indicatorCount >= kMaxIndicators ||
      !IndicatorViewSlot().Get().IsLocalPlayer(*owner)) {
    return;
  }
  for (uint32_t i = 0; i < indicatorCount; ++i) {
    if (indicators[i].source == attacker->handle && indicators[i].fade.Value() < kSuppressingFade) return;
  }
  DirectionIndicator& indicator = indicators[indicatorCount++];
  indicator = DirectionIndicator{};
  indicator.source = attacker->handle;
  indicator.sourcePosition = attacker->position;
  indicator.fade = {0.0f, 1.0f, 0.0f, kFadeSpeed};
  indicator.pulse = {1.0f, 1.0f, 1.0f, 0.0f};
  PlaceFromCamera(indicator);
}

void HealthComponent::UpdateDamageIndicators() {
  const float step = IndicatorViewSlot().Get().FrameStep();
  uint32_t kept = 0;
  for (uint32_t i = 0; i < indicatorCount; ++i) {
    // Works on a copy; kept never exceeds i, so the write below only touches slots already read.
    DirectionIndicator indicator = indicators[i];
    indicator.fade.Advance(step);
    indicator.pulse.Advance(step);
    if (indicator.fade.Value() > kFadedOut) continue;  // later ones move down
    const float scale = kPulseScale - kPulseScale * indicator.fade.Value();
    // The pulse is overwritten only from a fade of 0.75 on, where 4 - 4 * 0.75 = 1; at 0.9 it is
    // 0.4.
    if (scale <= 1.0f) indicator.pulse = {scale, 0.0f, 0.0f, indicator.pulse.speed};
    PlaceFromCamera(indicator);
    indicators[kept++] = indicator;
  }
  indicatorCount = kept;
}

}  // namespace zyn
