/*
 * Adds up the active waves' heights at one point and time, and stores their combined sideways push
 * in the set itself, so each sample overwrites the push of the last one.
 */
#include "game/physics/families/water/WaveSet.h"
#include "platform/processor/PortableMath.h"

#include <cmath>

namespace zyn {

namespace {

/// Crest factors are given in hundredths; crest offsets in thousandths.
constexpr float kCrestFactorUnit = 100.0f;
constexpr float kCrestOffsetUnit = 1000.0f;

}  // namespace

float WaveSet::SampleHeight(WaveSet& set, const Vector3& point, float t) {
  float sum = 0.0f;
  float dx = 0.0f;
  float dy = 0.0f;
  for (int i = 0; i < kWaves; ++i) {
    if (set.active[i] == 0.0f) continue;
    Vector3 n{set.directionX[i], set.directionY[i], 0.0f, 0.0f};
    // A wave without a direction has none to travel in: it stands.
    if (n.HasLengthXY()) n.NormalizeXY();
    else n = Vector3{};
    const float modulation =
        zyn::Sin(set.modulationW[i] * t + set.modulationK[i] * (-n.y * point.x + n.x * point.y) + set.modulationPhase[i]);
    // Maps the sine's -1 to 1 onto a factor from 1 down to 1 - depth: with a depth of 0.4, a
    // modulation of 0 gives 1 - 1 * 0.2 = 0.8.
    const float scale = 1.0f - (modulation + 1.0f) * (set.modulationDepth[i] * 0.5f);
    const float angle = set.w[i] * t + set.k[i] * (n.x * point.x + n.y * point.y) + set.phase[i];
    const float s = zyn::Sin(angle);
    const float crest = s > 0.0f ? set.crestUp[i] : set.crestDown[i];
    const float c2 = zyn::Cos(crest / kCrestFactorUnit * std::fabs(s) + angle + s * (set.crestOffset[i] / kCrestOffsetUnit));
    dx += n.x * s * scale;
    dy += n.y * s * scale;
    // For a depth between 0 and 1 the bracket runs from -2 to 0, so a wave of positive height
    // measures down from its crest.
    sum += (c2 * scale - 1.0f) * set.height[i];
  }
  set.displacement = Vector3{dx * set.displacementScale, dy * set.displacementScale, 0.0f, 0.0f};
  return sum;
}

}  // namespace zyn
