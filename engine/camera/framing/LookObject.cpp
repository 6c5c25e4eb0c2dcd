#include "engine/camera/framing/LookObject.h"

#include <cmath>
#include <cstring>

#include "engine/core/log/Log.h"
#include "engine/core/math/Scalar.h"

namespace zyn {

namespace {

// Filter settings of a new look object and of a reset one.
constexpr int32_t kNewFilterWidth = 2;
constexpr int32_t kNewFilterCutoff = 10;
constexpr int32_t kResetFilterWidth = 15;
constexpr int32_t kResetFilterCutoff = 1;

}  // namespace

bool LookSignal::SetSamples(uint32_t count, const float* samples) {
  samples_.Release();
  if (count >= kMaxSampleCount) {
    Log("Camera: a look signal of %u samples was refused", count);
    return false;
  }
  samples_.Resize(count, 0.0f);
  if (count > 0) std::memcpy(samples_.Data(), samples, count * sizeof(float));
  return true;
}

float LookSignal::Sample(float f) const {
  const uint32_t n = samples_.Count();
  if (n == 1) return samples_[0];
  // The last segment runs from sample n - 2 back to sample 0: the last sample is never reached.
  const float segment = 1.0f / static_cast<float>(n - 1);
  const float g = f * static_cast<float>(n - 1);
  uint32_t i = static_cast<uint32_t>(g);
  if (i > n - 1) i = n - 1;
  const float r = (f - static_cast<float>(i) * segment) / segment;
  const uint32_t j = i + 1 < n - 1 ? i + 1 : 0;
  return samples_[i] * (1.0f - r) + samples_[j] * r;
}

float LookSignal::Step(float dt) {
  if (samples_.IsEmpty()) return 0.0f;
  const float period = periodB / periodA;
  if (!(period > 0.0f) || !std::isfinite(period) || !(dt > 0.0f)) return 0.0f;
  elapsed += dt;
  if (elapsed > period) elapsed -= period;
  // A step longer than the period still lands inside the loop.
  if (elapsed > period) elapsed -= period * std::floor(elapsed / period);
  const float v = Sample(ClampFloat(elapsed / period, 0.0f, 1.0f));
  const float o = filter.Push(v);
  const float result = (o - last) / dt * scale;
  last = o;
  return result;
}

LookObject::LookObject() { ResetFilters(kNewFilterWidth, kNewFilterCutoff); }

void LookObject::Reset() {
  signals[0].elapsed = 0.0f;
  signals[1].elapsed = 0.0f;
  ResetFilters(kResetFilterWidth, kResetFilterCutoff);
}

void LookObject::ResetFilters(int32_t n, int32_t cutoff) {
  signals[0].filter.Reset(0.0f, n, cutoff);
  signals[1].filter.Reset(0.0f, n, cutoff);
  outputFilters[0].Reset(0.0f, n, cutoff);
  outputFilters[1].Reset(0.0f, n, cutoff);
}

void LookObject::Step(float dt) {
  const float x = outputFilters[0].Push(signals[0].Step(dt));
  const float y = outputFilters[1].Push(signals[1].Step(dt));
  // The camera looks along +Y: the signals tilt that direction sideways (x) and up (y).
  Vector3 direction = {x, 1.0f, y, 0.0f};
  direction.NormalizeOrZero();
  if (direction.IsZero()) direction = {0.0f, 1.0f, 0.0f, 0.0f};
  Quaternion look;
  look.FromTwoVectors({0.0f, 1.0f, 0.0f, 0.0f}, direction);
  const Quaternion roll = Quaternion::FromAxisAngle(direction, rollDegrees * kRadiansPerDegree);
  Quaternion turned;
  QuaternionMultiply(&turned, roll, look);
  rotation.FromQuaternionTranslation(turned, {0.0f, 0.0f, 0.0f, 1.0f});
}

Quaternion LookObject::GetRotation() const {
  Quaternion q;
  q.FromMatrix(rotation);
  return q;
}

}  // namespace zyn
