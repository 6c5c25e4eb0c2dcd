/*
 * Converts between lights, nine spherical-harmonics coefficients and the constants a shader needs
 * to evaluate them. ProjectLightsToSH sums lights into coefficients, and BuildAmbientSHConstants
 * weights and reorders such coefficients. Both share one coefficient order: constant, y, z, x, xy,
 * yz, 3z² - 1, xz, x² - y².
 */
#include "engine/render/dx9/PCAmbientSH.h"

namespace zyn {
namespace {

constexpr uint32_t kChannels = 3;
// Irradiance weights.
constexpr float kBandTwoCross = 2.0f * 0.429043f;
constexpr float kBandTwoZonal = 0.743125f;
constexpr float kBandOne = 2.0f * 0.511664f;
constexpr float kBandTwoSquare = 0.429043f;
constexpr float kBandZero = 0.886227f;
constexpr float kBandTwoZonalConstant = 0.247708f;
// Projection weights of a directional light.
constexpr float kAmbientScale = 1.1283791f;
constexpr float kY00 = 0.282095f;
constexpr float kY1 = -0.488603f;
constexpr float kY2Cross = 1.092548f;
constexpr float kY20 = 0.315392f;
constexpr float kY22 = 0.546274f;

float At(const float* coefficients, uint32_t index, uint32_t channel) {
  return coefficients[index * kSHCoefficientFloats + channel];
}

}  // namespace

void BuildAmbientSHConstants(const float* coefficients, float* constants) {
  float* out = constants;
  // Each channel gives two rows, ordered to be multiplied with (xy, xz, yz, z²) and (x, y, z, x² -
  // y²) of the normal. Three channels fill 24 floats.
  for (uint32_t channel = 0; channel < kChannels; ++channel) {
    *out++ = At(coefficients, 4, channel) * kBandTwoCross;
    *out++ = At(coefficients, 7, channel) * kBandTwoCross;
    *out++ = At(coefficients, 5, channel) * kBandTwoCross;
    *out++ = At(coefficients, 6, channel) * kBandTwoZonal;
    *out++ = At(coefficients, 3, channel) * kBandOne;
    *out++ = At(coefficients, 1, channel) * kBandOne;
    *out++ = At(coefficients, 2, channel) * kBandOne;
    *out++ = At(coefficients, 8, channel) * kBandTwoSquare;
  }
  // Coefficient 6 belongs to 3z² - 1; its z² part went into the rows above, and its constant part
  // is taken off here.
  for (uint32_t channel = 0; channel < kChannels; ++channel) {
    *out++ = At(coefficients, 0, channel) * kBandZero - At(coefficients, 6, channel) * kBandTwoZonalConstant;
  }
  *out = 0.0f;
}

void ProjectLightsToSH(const float* lights, uint32_t count, float ambient, float* out) {
  // Cleared before any light is read, so `out` must not overlap `lights`.
  for (uint32_t index = 0; index < kSHCoefficients * kSHCoefficientFloats; ++index) out[index] = 0.0f;
  // kAmbientScale times kBandZero is about 1, so an ambient of 0.5 comes back as a constant term
  // of 0.5.
  for (uint32_t component = 0; component < kSHCoefficientFloats; ++component) out[component] = ambient * kAmbientScale;
  for (uint32_t light = 0; light < count; ++light) {
    const float* colour = lights + light * kSHLightFloats;
    const float x = colour[4];
    const float y = colour[5];
    const float z = colour[6];
    // The direction is not normalised here and must have unit length. For (0, 0, 1) the weights
    // are 0.282095 for the constant, -0.488603 for z, 0.630784 for coefficient 6 and zero
    // elsewhere.
    const float weights[kSHCoefficients] = {kY00,         kY1 * y,         kY1 * z, kY1 * x, kY2Cross * x * y,
                                            kY2Cross * y * z, kY20 * (3.0f * z * z - 1.0f), kY2Cross * x * z,
                                            kY22 * (x * x - y * y)};
    for (uint32_t coefficient = 0; coefficient < kSHCoefficients; ++coefficient) {
      for (uint32_t component = 0; component < kSHCoefficientFloats; ++component) {
        out[coefficient * kSHCoefficientFloats + component] += colour[component] * weights[coefficient];
      }
    }
  }
}

}  // namespace zyn
