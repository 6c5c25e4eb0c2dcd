#pragma once
// Ambient lighting as nine spherical-harmonics coefficients: the shader constants that
// evaluate their irradiance (Ramamoorthi and Hanrahan's formula), and the projection of
// directional lights onto the coefficients.
//
//   float constants[zyn::kAmbientSHConstantFloats];
//   zyn::BuildAmbientSHConstants(coefficients, constants);   // the render device's block
//   zyn::ProjectLightsToSH(lights, count, ambient, coefficients);

#include <cstdint>

namespace zyn {

constexpr uint32_t kSHCoefficients = 9;
constexpr uint32_t kSHCoefficientFloats = 4;  // red, green, blue, one not read
/// Two rows of four floats per colour channel, then three constant terms and a zero.
constexpr uint32_t kAmbientSHConstantFloats = 28;
/// A light as projected: colour (four floats), direction x, y, z, one float not read.
constexpr uint32_t kSHLightFloats = 8;

/// `coefficients` are kSHCoefficients x kSHCoefficientFloats floats; `constants` receives
/// kAmbientSHConstantFloats.
void BuildAmbientSHConstants(const float* coefficients, float* constants);
/// `out` (kSHCoefficients x kSHCoefficientFloats) receives the ambient term and every light
/// of `lights` (count x kSHLightFloats).
void ProjectLightsToSH(const float* lights, uint32_t count, float ambient, float* out);

}  // namespace zyn
