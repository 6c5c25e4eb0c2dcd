/*
 * Animates a light's matrix and builds the matrix that maps world positions onto its projector
 * texture. Both work from the light's raw data bytes and a frame time in milliseconds.
 * AnimateProjector turns and shifts the light in place; ComputeProjectorMatrix spins a given light
 * matrix, inverts it and appends a perspective mapping for spots or a parallel one for other
 * types.
 */
#include "engine/render/dx11/lights/PCDX11LightProjector.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/MatrixInverse.h"
#include "engine/core/memory/UnalignedWords.h"
#include "engine/core/random/RuntimeRand.h"
#include "engine/render/lights/LightResourceData.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace {

constexpr float kMillisecondsToSeconds = 0.001f;
constexpr float kDegreesToRadians = 0.017453292f;
/// Degrees per second times milliseconds to radians.
constexpr float kRotationPerMillisecond = 1.7453294e-5f;
// About 1/32767, so a random value of 32767 scales to 1.
constexpr float kRandScale = 3.051851e-5f;
constexpr float kFullTurnDegrees = 360.0f;
/// A directional projector covers this many world units per projector size.
constexpr float kDirectionalProjectorSpan = 1000.0f;
constexpr uint32_t kAxes = 3;
constexpr uint32_t kWobbleFloats = 4;
constexpr uint32_t kLightPositionRow = 3;

// Rounds down, so negative input still gives a result from 0 up: -0.25 becomes 0.75.
float Fraction(float x) { return x - std::floor(x); }

Matrix Rotation(uint32_t axis, float angle) {
  Matrix r;
  r.SetIdentity();
  const float s = Sin(angle), c = Cos(angle);
  // The two axes being turned follow the fixed one cyclically: axis 2 turns 0 towards 1.
  const uint32_t a = (axis + 1) % kAxes, b = (axis + 2) % kAxes;
  r.m[a][a] = c;
  r.m[a][b] = s;
  r.m[b][a] = -s;
  r.m[b][b] = c;
  return r;
}

}  // namespace

float RandomProjectorAngle(float minimumDegrees, float maximumDegrees, float speed, float randomness, float t) {
  const float k = std::clamp(randomness, 0.0f, 1.0f);
  // Randomness 0 follows time alone, 1 uses a fresh random number on each call, and values between
  // blend the two.
  const float r = (static_cast<float>(RuntimeRand()) * kRandScale * k + (1.0f - k) * t) * speed;
  float fraction;
  if (maximumDegrees - minimumDegrees >= kFullTurnDegrees) {
    fraction = Fraction(r);
  } else {
    // Narrower ranges swing back and forth instead of jumping from maximum to minimum. With r =
    // 1.5 and a range of 0 to 90 degrees, Fraction(0.75) * 2 gives 1.5, folded to 0.5, so the
    // angle is 45 degrees.
    fraction = Fraction(r * 0.5f) * 2.0f;
    if (fraction > 1.0f) fraction = 2.0f - fraction;
  }
  return (minimumDegrees + (maximumDegrees - minimumDegrees) * fraction) * kDegreesToRadians;
}

void AnimateProjector(const uint8_t* data, uint32_t frameTimeMs, Matrix* lightMatrix) {
  if (data[light_data::kProjectorWobble] == 0) return;
  const float t = static_cast<float>(frameTimeMs) * kMillisecondsToSeconds;
  Matrix turned = *lightMatrix;
  for (uint32_t axis = 0; axis < kAxes; ++axis) {
    // Each axis has four floats, 16 bytes: minimum, maximum, speed and randomness.
    const uint32_t at = light_data::kRotation + axis * kWobbleFloats * 4;
    const float angle = RandomProjectorAngle(LoadF32(data, at), LoadF32(data, at + 4), LoadF32(data, at + 8),
                                             LoadF32(data, at + 12), t);
    // Turned in the light's own frame (the turn applied first): the position row stays.
    Matrix next;
    MatrixMultiply(&next, turned, Rotation(axis, angle));
    turned = next;
  }
  for (uint32_t axis = 0; axis < kAxes; ++axis) {
    const uint32_t at = light_data::kPositionWobble + axis * kWobbleFloats * 4;
    // Amplitudes sit at offsets 0 and 8, their rates in radians per second at 4 and 12. The shift
    // is added to the position row after the turns, so it is not rotated by them.
    turned.m[kLightPositionRow][axis] += Sin(t * LoadF32(data, at + 4)) * LoadF32(data, at) +
                                    Cos(t * LoadF32(data, at + 12)) * LoadF32(data, at + 8);
  }
  *lightMatrix = turned;
}

Matrix ComputeProjectorMatrix(const uint8_t* data, uint32_t type, const Matrix& lightMatrix, float range,
                              float tanHalfOuter, uint32_t frameTimeMs) {
  const float time = static_cast<float>(frameTimeMs);
  Matrix turned;
  MatrixMultiply(&turned, lightMatrix,
                 Rotation(2, -(LoadF32(data, light_data::kProjectorRotationSpeed) * time * kRotationPerMillisecond)));
  Matrix toLight;
  // A matrix that cannot be inverted falls back to identity, leaving positions untransformed
  // before the texture step.
  if (!MatrixInverse(&toLight, turned)) toLight.SetIdentity();
  // Keeping just the fraction holds the scroll offset within one texture repeat however long the
  // time runs.
  const float su = Fraction(LoadF32(data, light_data::kProjectorScrollU) * time * kMillisecondsToSeconds);
  const float sv = Fraction(LoadF32(data, light_data::kProjectorScrollV) * time * kMillisecondsToSeconds);
  const float size = LoadF32(data, light_data::kProjectorSize);
  Matrix texture{};
  const bool spot = type == kLightTypeSpot || type == kLightTypeSpotAngled;
  if (spot) {
    // Divided by w = z / range, a point at the cone's far end lands on the texture's square.
    const float s = 0.5f / (tanHalfOuter * range * size);
    // With size 1 and no scroll, x = tanHalfOuter * range at z = range gives 0.5 + 0.5 = 1 with w
    // = 1, the texture's edge.
    texture.m[0][0] = s;
    texture.m[1][1] = s;
    texture.m[2][0] = (su + 0.5f) / range;
    texture.m[2][1] = (sv + 0.5f) / range;
    texture.m[2][2] = 1.0f / range;
    texture.m[2][3] = 1.0f / range;
  } else {
    // No divide by depth here, as w stays 1. With size 1 and no scroll, x = 1000 lands at 1 and x
    // = -1000 at 0.
    const float s = 0.5f / (size * kDirectionalProjectorSpan);
    texture.m[0][0] = s;
    texture.m[1][1] = s;
    texture.m[2][2] = 1.0f;
    texture.m[3][0] = su + 0.5f;
    texture.m[3][1] = sv + 0.5f;
    texture.m[3][3] = 1.0f;
  }
  Matrix projector;
  MatrixMultiply(&projector, texture, toLight);  // to the light's frame, then onto the texture
  return projector;
}

}  // namespace zyn
