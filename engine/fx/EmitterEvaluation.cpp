/*
 * Turns a built emitter definition into the numbers a frame needs. An age and a life become a key
 * index and a fraction, which the track, gradient and vector functions use to interpolate byte
 * keys. Lives, sizes, angles and unordered start places draw from one shared generator, so both
 * the number and the order of draws shape every later random result. Ordered start places draw
 * nothing and follow from the particle number alone. The definition is read and left as it is,
 * apart from one flag that GetScaledVector0 may set.
 */
#include "engine/fx/EmitterEvaluation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/random/Random.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace {

constexpr int32_t kLastTrackKey = EmitterDataRecord::kTrackKeys - 1;
constexpr int32_t kLastGradientKey = EmitterDataRecord::kGradientKeys - 1;
constexpr float kTwoPi = 6.28318530718f;
constexpr float kQuarterPi = 0.78539816340f;
/// Draws of the 15-bit generator scaled to [0, 1).
constexpr float kDrawScale = 1.0f / 32768.0f;
/// Emission mode (option 8) of emitters that emit their whole count over their life.
constexpr uint8_t kModeOverLife = 1;
constexpr uint8_t kKindTrail = 1;
constexpr uint8_t kKindBurstChain = 5;
constexpr int32_t kTrailSpares = 2;
constexpr int32_t kBurstChainCopies = 4;
/// Option numbers.
constexpr int kOptionRandomExtra = 7;
constexpr int kOptionMode = 8;
constexpr int kOptionLooping = 10;
constexpr int kOptionCylinder = 13;
constexpr int kOptionOrdered = 14;
constexpr int kOptionFirstFrame = 17;
constexpr int kOptionLastFrame = 18;
constexpr int kOptionRandomStart = 19;

float Uniform() { return RandomFloatLcg(0.0f, 1.0f); }

/// A float truncated toward zero into an int, saturating where it does not fit (NaN gives 0).
int32_t TruncSaturated(double value) {
  // NaN is the one value unequal to itself. It has to leave before the cast, because converting
  // NaN or an out-of-range double to an int is undefined behaviour.
  if (!(value == value)) return 0;
  if (value >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (value <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

// Linear interpolation between two byte keys, scaled by kKeyScale. With keys[3] = 100 and keys[4]
// = 200, index 3 and fraction 0.25 give 125 before scaling. The last key has no successor, so the
// first test also keeps keys[index + 1] inside the array.
template <int N>
float KeyValue(const uint8_t (&keys)[N], int32_t index, float fraction) {
  if (index >= N - 1) return keys[N - 1] * EmitterDefinition::kKeyScale;
  if (index < 0) index = 0;
  const float low = keys[index];
  return (low + (static_cast<float>(keys[index + 1]) - low) * fraction) * EmitterDefinition::kKeyScale;
}

Vector4 Scaled(const Vector4& v, float s) { return {v.x * s, v.y * s, v.z * s, 0.0f}; }

Vector4 RandomAngles(const EmitterDefinition& d, int base, int spread, int baseTrack, int spreadTrack, int32_t index,
                     float fraction) {
  const Vector4 centre = Scaled(d.vectors[base], GetTrackValue(d, baseTrack, index, fraction));
  const Vector4 range = Scaled(d.vectors[spread], GetTrackValue(d, spreadTrack, index, fraction));
  // Separate statements fix the order x, y, z. Reordering or skipping a draw would change these
  // angles and whatever is drawn after them.
  const float x = RandomFloatLcg(-range.x, range.x);
  const float y = RandomFloatLcg(-range.y, range.y);
  const float z = RandomFloatLcg(-range.z, range.z);
  return {centre.x + x, centre.y + y, centre.z + z, 0.0f};
}

// Places k on concentric rings, outermost first, then repeats the whole set at a smaller scale.
// For s = 4 the rings hold 12 and 4 places, 16 a pass. k = 20 is therefore place 4 of the outer
// ring in the second pass: angle 120 degrees, radius 0.75 of the extents.
Vector4 RingPosition(const Vector4& e, int32_t k, int32_t s) {
  const int32_t rings = s / 2 + 1;
  const float shrink = s < 2 ? 0.5f : static_cast<float>(s - 1) / static_cast<float>(s);
  int32_t perPass = 0;
  for (int32_t r = 0; r < rings; ++r) perPass += std::max(0, 4 * (s - 2 * r) - 4);
  // A layout whose rings have no place at all would walk for ever: it gives the origin.
  if (perPass == 0) return {};
  float scale = 1.0f;
  // One multiplication for each full pass already used up. The loop ends early once the scale
  // reaches zero or stops changing, so a huge k doesn't cost a huge number of rounds.
  for (int32_t passes = k / perPass; passes > 0 && scale != 0.0f; --passes) {
    const float next = scale * shrink;
    if (next == scale) break;
    scale = next;
  }
  k %= perPass;
  for (int32_t r = 0; r < rings; ++r) {
    const int32_t places = 4 * (s - 2 * r) - 4;
    if (places <= 0) continue;
    if (k >= places) {
      k -= places;
      continue;
    }
    // Each further ring is turned by another 45 degrees, so places on neighbouring rings don't all
    // line up.
    const float angle = static_cast<float>(k) * kTwoPi / static_cast<float>(places) + static_cast<float>(r) * kQuarterPi;
    const float radius = static_cast<float>(rings - r) / static_cast<float>(rings) * scale;
    return {zyn::Sin(angle) * radius * e.x, -zyn::Cos(angle) * radius * e.y, 0.0f, 0.0f};
  }
  return {};
}

// Fills square grids of h by h cells from h = s down to 2, each smaller grid on reduced extents.
// For s = 3, k = 10 skips the 9 cells of the first grid and becomes cell 1 of the 2 by 2 grid, at
// x = +2/3 and y = -2/3 of the extents. A k past the last grid gives the origin. Stopping at 2
// keeps h - 1 from being zero in the step.
Vector4 GridPosition(const Vector4& e, int32_t k, int32_t s) {
  float ex = e.x;
  float ey = e.y;
  for (int32_t h = s; h >= 2; --h) {
    const int32_t cells = h * h;
    if (k < cells) {
      const float step = 2.0f / static_cast<float>(h - 1);
      return {(static_cast<float>(k % h) * step - 1.0f) * ex, (static_cast<float>(k / h) * step - 1.0f) * ey, 0.0f, 0.0f};
    }
    k -= cells;
    const float shrink = static_cast<float>(h - 1) / static_cast<float>(h);
    ex *= shrink;
    ey *= shrink;
  }
  return {};
}

}  // namespace

// Age 3 of life 4 gives 3 / 4 * 15 = 11.25, so key 11 and fraction 0.25. The first test also
// catches a zero life at age 0, which counts as over and avoids the division.
TrackPosition GetTrackPosition(float age, float life) {
  if (life <= age) return {kLastTrackKey, 0.0f};
  if (age > 0.0f && life > 0.0f) {
    const float p = age / life * static_cast<float>(kLastTrackKey);
    return {static_cast<int32_t>(p), p - std::floor(p)};
  }
  return {0, 0.0f};
}

float GetTrackValue(const EmitterDefinition& d, int track, int32_t index, float fraction) {
  const EmitterTrack& t = d.tracks[track];
  return t.constant != 0 ? t.constantValue : KeyValue(t.keys, index, fraction);
}

float GetTrackValueAt(const EmitterDefinition& d, int track, float age, float life) {
  const TrackPosition at = GetTrackPosition(age, life);
  return GetTrackValue(d, track, at.index, at.fraction);
}

float GetGradientValue(const EmitterDefinition& d, int gradient, int channel, int32_t index, float fraction) {
  const EmitterGradientChannel& c = d.gradients[gradient * 4 + channel];
  return c.constant != 0 ? c.constantValue : KeyValue(c.keys, index, fraction);
}

// Position 1 comes before position 0 in the parameters, while the loop handles gradient 0 first;
// swapped arguments would compile without complaint.
Vector4 ApplyGradients(const EmitterDefinition& d, const Vector4& base, int32_t index1, float fraction1, int32_t index0,
                       float fraction0) {
  Vector4 colour = base;
  const TrackPosition at[2] = {{index0, fraction0}, {index1, fraction1}};
  for (int g = 0; g < 2; ++g) {
    // Gradients have twice as many keys as tracks, so both index and fraction are doubled and a
    // fraction of one or more moves on a key. Track position 7 with fraction 0.75 becomes 14 and
    // 1.5, then key 15 and fraction 0.5.
    int32_t key = 2 * at[g].index;
    float fraction = 2.0f * at[g].fraction;
    if (fraction >= 1.0f) {
      key += 1;
      fraction -= 1.0f;
    }
    if (key > kLastGradientKey) key = kLastGradientKey;
    // Channel 0 is alpha, so the colour components x, y and z read channels 1 to 3 and w reads
    // channel 0.
    colour.x *= GetGradientValue(d, g, 1, key, fraction);
    colour.y *= GetGradientValue(d, g, 2, key, fraction);
    colour.z *= GetGradientValue(d, g, 3, key, fraction);
    colour.w *= GetGradientValue(d, g, 0, key, fraction);
  }
  return colour;
}

Vector4 ApplyGradientsAt(const EmitterDefinition& d, const Vector4& base, float age, float life, int32_t index0,
                         float fraction0) {
  const TrackPosition at = GetTrackPosition(age, life);
  return ApplyGradients(d, base, at.index, at.fraction, index0, fraction0);
}

float RandomEmitterLife(const EmitterDefinition& d) { return d.params[0] + Uniform() * d.params[1]; }
float RandomParticleLife(const EmitterDefinition& d) { return d.params[3] + Uniform() * d.params[4]; }
float RandomSize(const EmitterDefinition& d) { return d.params[18] + Uniform() * d.params[19]; }
float RandomSpin(const EmitterDefinition& d, int32_t index, float fraction) {
  return GetTrackValue(d, 5, index, fraction) * (Uniform() * d.params[17]);
}
// The draw is made even when there is no record and the bound is 0, so the generator advances by
// the same amount either way.
float RandomRecordValue(const EmitterDefinition& d) {
  constexpr uint32_t kRandomBoundOffset = 88;
  const float bound = d.record != nullptr ? d.record->FloatAt(kRandomBoundOffset) : 0.0f;
  return Uniform() * bound;
}

// With first frame 0 and last frame 3 the draw is scaled by 5 and truncated, giving 0 to 4. Used
// as the offset of GetFrame, 4 wraps round to the first frame. Nothing is drawn when the option is
// off.
int32_t RandomStartFrame(const EmitterDefinition& d) {
  if (d.options[kOptionRandomStart] == 0) return 0;
  const int32_t frames = d.options[kOptionLastFrame] - d.options[kOptionFirstFrame] + 2;
  return static_cast<int32_t>(static_cast<float>(frames) * (static_cast<float>(StepRandomLcg()) * kDrawScale));
}

// Sizes the pool from the base count plus option 7, added in 64 bits so that the sum can't
// overflow. A burst chain with a non-zero count draws a random life here, so two calls can give
// different sizes and each moves the generator on.
EmitterPoolSize GetPoolSize(const EmitterDefinition& d) {
  const int64_t count = static_cast<int64_t>(d.options[kOptionRandomExtra]) + d.integers[0];
  const int32_t n = count > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                                : static_cast<int32_t>(count);
  if (d.Kind() == kKindBurstChain && n != 0) {
    // A count of 10 and a drawn life of 2.7 give 10 * (2 + 1) * 4 = 120 particles.
    const double lives = static_cast<double>(TruncSaturated(RandomParticleLife(d))) + 1.0;
    return {TruncSaturated(static_cast<double>(n) * lives * kBurstChainCopies), 0};
  }
  const int32_t spares = d.Kind() == kKindTrail ? kTrailSpares : 0;
  const float emitterLife = d.params[0] + d.params[1];
  const float particleLife = d.params[3] + d.params[4];
  // Looping emitters start new rounds while particles of earlier ones still live. With a count of
  // 10, a longest emitter life of 2 and a longest particle life of 6, the pool needs 10 * (6 / 2 +
  // 1) = 40. A zero emitter life divides to infinity or NaN, which TruncSaturated turns into a
  // valid int.
  if (d.options[kOptionMode] == kModeOverLife && d.options[kOptionLooping] != 0 && emitterLife <= particleLife)
    return {TruncSaturated(static_cast<float>(n) * (particleLife / emitterLife + 1.0f)), spares};
  return {n == std::numeric_limits<int32_t>::max() ? n : n + 1, spares};
}

float GetEventValue(const EmitterDefinition& d, int list, float age, float life, float dt) {
  const int32_t count = d.eventCounts[list];
  if (count <= 0 || dt <= 0.0f) return 0.0f;
  const float from = (age - dt) / life;
  const float to = age / life;
  for (int32_t i = 0; i < count && i < EmitterDataRecord::kMostEvents; ++i) {
    const EmitterEvent& event = d.events[list][i];
    // The interval is open at the start and closed at the end, so an event on the border of two
    // adjoining steps fires in the earlier one alone. With life 2, age 0.5 and dt 0.1, it runs
    // from 0.2 to 0.25. If several events fall inside, the first in list order wins.
    if (from < event.time && event.time <= to) return event.value;
  }
  return 0.0f;
}

int32_t GetFrame(const EmitterDefinition& d, float age, int32_t offset, float rate) {
  const int32_t first = d.options[kOptionFirstFrame];
  const int32_t last = d.options[kOptionLastFrame];
  if (rate < 0.0f) rate = d.params[8];
  if (first >= last || age < 0.0f) return first;
  const int64_t step = static_cast<int64_t>(offset) + TruncSaturated(static_cast<double>(age * rate));
  const int64_t span = last - first + 1;
  // The second modulo brings a negative step back into range. With frames 4 to 7, step 5 gives
  // frame 5 and step -1 gives frame 7. The early return above ensures that span is at least 2
  // here.
  const int64_t wrapped = ((step % span) + span) % span;
  return first + static_cast<int32_t>(wrapped);
}

// Does the work of KeyValue for a bare pointer, so the caller must supply a full track of keys.
// With keys the result's w is 0; without them the vector comes back whole, w included.
Vector4 ScaleVectorByKeys(const Vector4& vector, const uint8_t* keys, int32_t index, float fraction) {
  if (keys == nullptr) return vector;
  float value = 0.0f;
  if (index >= kLastTrackKey) {
    value = keys[kLastTrackKey];
  } else {
    if (index < 0) index = 0;
    value = keys[index] + (static_cast<float>(keys[index + 1]) - keys[index]) * fraction;
  }
  return Scaled(vector, value * EmitterDefinition::kKeyScale);
}

Vector4 GetScaledVector0(EmitterDefinition& d, int32_t index, float fraction) {
  constexpr uint32_t kCached = EmitterDefinition::kFlagVector4Computed | EmitterDefinition::kFlagTrack2Constant;
  // Both flags are needed: a cached vector can stand for every position only while track 2 is
  // constant.
  if ((d.flags & kCached) == kCached) return d.vectors[4];
  if (d.record == nullptr) return {};
  const float* stored = d.record->vectors[0];
  // Set once when the definition is built: jobs on the workers read the flags while the main
  // thread evaluates the same definition.
  if ((d.flags & EmitterDefinition::kFlagVector4Computed) == 0) d.flags |= EmitterDefinition::kFlagVector4Computed;
  return ScaleVectorByKeys({stored[0], stored[1], stored[2], 0.0f}, d.record->Track(2).Get(), index, fraction);
}

Vector4 GetScaledVector0At(EmitterDefinition& d, float age, float life) {
  const TrackPosition at = GetTrackPosition(age, life);
  return GetScaledVector0(d, at.index, at.fraction);
}

Vector4 GetScaledVector5(const EmitterDefinition& d, int32_t index, float fraction) {
  return Scaled(d.vectors[5], GetTrackValue(d, 16, index, fraction));
}

Vector4 GetSpawnPosition(const EmitterDefinition& d, int32_t index, float fraction, int32_t number) {
  // The first particle of a multi-particle emitter in this mode starts at the emitter itself and
  // uses no draws.
  if (d.options[kOptionMode] == kModeOverLife && d.integers[0] > 1 && number == 0) return {};
  const Vector4 e = Scaled(d.vectors[6], GetTrackValue(d, 17, index, fraction));
  const Vector4 a = {std::fabs(e.x), std::fabs(e.y), std::fabs(e.z), 0.0f};
  if (d.options[kOptionOrdered] != 0) return GetOrderedShapePosition(d, e, number);
  if (d.options[kOptionCylinder] != 0) {
    // Drawn even when the x extent is zero, and then discarded, so the draw count doesn't depend
    // on the width. The y draw, in contrast, is skipped for a flat shape.
    const float drawn = RandomFloatLcg(-a.x, a.x);
    const float x = a.x == 0.0f ? 0.0f : drawn;
    float y = 0.0f;
    if (a.y > 0.0f) {
      const float across = x / a.x;
      // Half the height of the ellipse at this x, which keeps the point inside the outline. With
      // a.x = 2, x = 1.2 and e.y = 5, across is 0.6 and y lies between -4 and 4. The max guards
      // the root against a slightly negative value from rounding.
      const float w = x == 0.0f ? a.y : std::sqrt(std::max(0.0f, 1.0f - across * across)) * e.y;
      y = RandomFloatLcg(-w, w);
    }
    const float z = RandomFloatLcg(0.0f, e.z);
    return {x, y, z, 0.0f};
  }
  const float x = RandomFloatLcg(-a.x, a.x);
  const float y = RandomFloatLcg(-a.y, a.y);
  const float z = RandomFloatLcg(-a.z, a.z);
  return {x, y, z, 0.0f};
}

Vector4 GetOrderedShapePosition(const EmitterDefinition& d, const Vector4& e, int32_t number) {
  // Particle 0 takes the origin, so the layout serves one particle fewer than the count: a count
  // of 17 leaves 16 and s = 4. The smallest int is handled apart because subtracting 1 from it
  // would overflow.
  const int32_t m = d.integers[0] == std::numeric_limits<int32_t>::min() ? 0 : d.integers[0] - 1;
  if (m <= 1 || number < 1) return {};
  const int32_t k = number - 1;
  const auto s = static_cast<int32_t>(std::sqrt(static_cast<double>(m)));
  return d.options[kOptionCylinder] != 0 ? RingPosition(e, k, s) : GridPosition(e, k, s);
}

Vector4 RandomAxisAngles(const EmitterDefinition& d, int32_t index, float fraction) {
  return RandomAngles(d, 7, 8, 18, 19, index, fraction);
}

Vector4 RandomDirectionAngles(const EmitterDefinition& d, int32_t index, float fraction) {
  return RandomAngles(d, 9, 10, 20, 21, index, fraction);
}

}  // namespace zyn
