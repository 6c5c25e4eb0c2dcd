#pragma once
// The waves of a floating body's water: up to four travelling waves, each with its own
// direction, frequencies, crest shape and a slow modulation of its height. SampleHeight sums
// their heights at a point and leaves the horizontal push of the waves in `displacement`.
//
//   zyn::WaveSet waves{};
//   waves.active[0] = 1.0f;  waves.directionX[0] = 1.0f;  waves.k[0] = 0.01f;  ...
//   float rise = zyn::WaveSet::SampleHeight(waves, point, zyn::WaveClock());

#include "engine/core/math/Vector.h"

namespace zyn {

struct WaveSet {
  static constexpr int kWaves = 4;

  float active[kWaves];      ///< non-zero: the wave is used
  float unused[kWaves];
  float directionX[kWaves];
  float directionY[kWaves];
  float k[kWaves];           ///< spatial frequency
  float crestOffset[kWaves];
  float height[kWaves];
  float w[kWaves];           ///< temporal frequency
  float phase[kWaves];
  float crestDown[kWaves];
  float crestUp[kWaves];
  float modulationK[kWaves];
  float modulationDepth[kWaves];
  float modulationW[kWaves];
  float modulationPhase[kWaves];
  Vector3 displacement;      ///< output: the waves' horizontal push at the last sample
  float displacementScale;   ///< the owner's scale of that push

  /// The summed height of the active waves at (point.x, point.y) and time t; writes the set's
  /// displacement.
  static float SampleHeight(WaveSet& set, const Vector3& point, float t);
};

}  // namespace zyn
