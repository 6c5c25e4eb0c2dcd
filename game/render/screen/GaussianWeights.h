#pragma once
// The one-sided taps of a symmetric Gaussian kernel: the centre weight and those on one side,
// normalised so that the centre plus both sides sum to 1. The screen blurs and the HUD's text
// glow take their taps from here.
//
//   float w[5];  zyn::GaussianWeights(w, 5, sigma);   // w[0] + 2 (w[1] + ... + w[4]) = 1

#include <cstdint>

namespace zyn {

/// w[i] = exp(-i^2 / 2 sigma^2) / (sigma sqrt(2 pi)) for i below `count`, then each divided
/// by w[0] + 2 (w[1] + ... + w[count-1]). A sigma that is not above 0 (or not finite) gives
/// the limit of a narrowing kernel: 1 at the centre, 0 elsewhere.
void GaussianWeights(float* weights, uint32_t count, float sigma);

}  // namespace zyn
