// The rule conditions' measurements that candidates take once for every rule (see
// SharedMeasurements.h).

#include "game/player/traversal/search/SharedMeasurements.h"

#include <emmintrin.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "game/player/traversal/search/ReferenceVectors.h"
#include "game/player/traversal/TraversalRecords.h"
#include "game/player/traversal/search/TraversalSearch.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace shared_measurements {

// The candidate vectors a shared measurement may read besides the fixed ones: both read only
// the candidate's own numbers and the search's origin.
bool SharedVector(int32_t kind, bool fixed) {
  const uint32_t k = static_cast<uint32_t>(kind);
  return fixed || k == reference_vectors::kMovedPoint || k == reference_vectors::kFromOrigin;
}

Vector3 VectorOf(int32_t kind, bool fixed, const Vector3& prepared, const Candidate& cand,
                 const TraversalSearchContext& ctx) {
  if (fixed) return prepared;
  if (static_cast<uint32_t>(kind) == reference_vectors::kMovedPoint) return reference_vectors::MovedPoint(cand);
  return reference_vectors::FromOrigin(cand, ctx);
}

bool SameVector(const Vector3& a, const Vector3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool SameMeasure(const SharedMeasurement& x, const SharedMeasurement& y) {
  return x.kind == y.kind && x.vectorA == y.vectorA && x.vectorB == y.vectorB && x.fixedA == y.fixedA &&
         x.fixedB == y.fixedB && SameVector(x.a, y.a) && SameVector(x.b, y.b);
}

// Each kind as "value below the bound" (or at it): the comparisons the measured conditions
// make, with both sides negated where the kind passes above its threshold. False for a kind
// that is not shared.
bool BoundFor(const PreparedCondition& p, uint32_t kind, float* bound, bool* boundHolds) {
  *boundHolds = false;
  switch (kind) {
    case 0: case 1: case 34: case 35: case 36: case 37:  // threshold > value
    case 3:                                              // |a.z - b.z| < threshold
    case 13:                                             // threshold > time
      *bound = p.threshold;
      return true;
    case 4:  // b.z - a.z <= threshold
    case 5:  // b.z - a.z >= -threshold
      *bound = p.threshold;
      *boundHolds = true;
      return true;
    case 7:  // cosine < cosine between a and b (near-zero vectors always hold)
      if (std::isnan(p.cosine)) return false;
      *bound = -p.cosine;
      return true;
    case 46:  // segment length > threshold
      *bound = -p.threshold;
      return true;
    default:
      return false;
  }
}

// Kinds whose measurement reads no vectors.
bool ReadsNoVectors(uint32_t kind) { return kind == 13 || kind == 46; }

// The measurement's value, inline so that a pass over a list with a constant kind measures
// without a switch.
inline __attribute__((always_inline)) float MeasureKind(uint32_t kind, const SharedMeasurement& m,
                                                         const Candidate& cand, const TraversalSearchContext& ctx) {
  using namespace search_math;
  if (kind == 13) return cand.time;
  if (kind == 46) return -Length(Sub(cand.segmentEnd, cand.segmentStart));
  const Vector3 a = VectorOf(m.vectorA, m.fixedA, m.a, cand, ctx);
  const Vector3 b = VectorOf(m.vectorB, m.fixedB, m.b, cand, ctx);
  switch (kind) {
    case 3: return std::fabs(a.z - b.z);
    case 4: return b.z - a.z;
    case 5: return -(b.z - a.z);
    case 7:
      if (NearZero(a) || NearZero(b)) return -std::numeric_limits<float>::infinity();
      return -DirectionCosine(a, b, m.fixedB ? &m.unitB : nullptr);
    default: return DistanceValue(kind, a, b);
  }
}

// One candidate vector of a measurement for each row, as plain lanes.
struct VectorRows {
  float x[RulePlan::kRows];
  float y[RulePlan::kRows];
  float z[RulePlan::kRows];
};

// A loop for each source of the vector, as VectorOf chooses it, so none tests it per row.
void FillVectorRows(VectorRows& out, int32_t kind, bool fixed, const Vector3& prepared,
                    const TraversalSearchContext& ctx, const SearchList<Candidate>& list, uint32_t first,
                    uint32_t count) {
  const auto fill = [&](auto vectorOf) {
    for (uint32_t r = 0; r < count; ++r) {
      const Vector3 v = vectorOf(list[first + r]);
      out.x[r] = v.x;
      out.y[r] = v.y;
      out.z[r] = v.z;
    }
  };
  if (fixed) {
    fill([&](const Candidate&) { return prepared; });
  } else if (static_cast<uint32_t>(kind) == reference_vectors::kMovedPoint) {
    fill([](const Candidate& cand) { return reference_vectors::MovedPoint(cand); });
  } else {
    fill([&](const Candidate& cand) { return reference_vectors::FromOrigin(cand, ctx); });
  }
}

// `yes` when c holds, else `no`, chosen bit by bit (no branch, the bits kept exactly).
inline float Choose(bool c, float yes, float no) {
  uint32_t y, n;
  std::memcpy(&y, &yes, sizeof y);
  std::memcpy(&n, &no, sizeof n);
  const uint32_t mask = 0u - static_cast<uint32_t>(c);
  const uint32_t bits = (y & mask) | (n & ~mask);
  float out;
  std::memcpy(&out, &bits, sizeof out);
  return out;
}

// The lanes of search_math::NearZero and FastUnitOr(v, v), without branches.
inline bool NearZeroLanes(float x, float y, float z) {
  return (std::fabs(x) < kNearZeroLane) & (std::fabs(y) < kNearZeroLane) & (std::fabs(z) < kNearZeroLane);
}
inline void UnitLanes(float x, float y, float z, float* ux, float* uy, float* uz) {
  const float lengthSquared = x * x + y * y + z * z;
  // A sum of squares is finite exactly when it is at most the largest float (NaN is neither).
  const bool usable = (lengthSquared <= std::numeric_limits<float>::max()) &
                      (lengthSquared > kSmallestUsableLengthSquared);
  // Every lane is worked out and then chosen, so the loops have no branches.
  const float inverse = InverseSqrtEstimate(lengthSquared);
  const float sx = x * inverse, sy = y * inverse, sz = z * inverse;
  *ux = Choose(usable, sx, x);
  *uy = Choose(usable, sy, y);
  *uz = Choose(usable, sz, z);
}

// Kind 0 over the rows: |a - b|.
void DistanceRows(float* out, const VectorRows& a, const VectorRows& b, uint32_t count) {
  for (uint32_t r = 0; r < count; ++r) {
    const float x = a.x[r] - b.x[r], y = a.y[r] - b.y[r], z = a.z[r] - b.z[r];
    out[r] = std::sqrt(x * x + y * y + z * z);
  }
}

// Kind 7 over the rows, as MeasureKind gives it; `unitB` is b's unit vector when b is fixed.
template <bool kFixedB>
void DirectionRows(float* out, const VectorRows& a, const VectorRows& b, const Vector3& unitB, uint32_t count) {
  for (uint32_t r = 0; r < count; ++r) {
    const bool near = NearZeroLanes(a.x[r], a.y[r], a.z[r]) | NearZeroLanes(b.x[r], b.y[r], b.z[r]);
    float ux, uy, uz, wx = unitB.x, wy = unitB.y, wz = unitB.z;
    UnitLanes(a.x[r], a.y[r], a.z[r], &ux, &uy, &uz);
    if constexpr (!kFixedB) UnitLanes(b.x[r], b.y[r], b.z[r], &wx, &wy, &wz);
    const float negated = -(ux * wx + uy * wy + uz * wz);
    out[r] = Choose(near, -std::numeric_limits<float>::infinity(), negated);
  }
}

// Kinds 3, 4 and 5 over the rows, as MeasureKind gives them.
void HeightRows(uint32_t kind, float* out, const VectorRows& a, const VectorRows& b, uint32_t count) {
  switch (kind) {
    case 3:
      for (uint32_t r = 0; r < count; ++r) out[r] = std::fabs(a.z[r] - b.z[r]);
      break;
    case 4:
      for (uint32_t r = 0; r < count; ++r) out[r] = b.z[r] - a.z[r];
      break;
    default:
      for (uint32_t r = 0; r < count; ++r) out[r] = -(b.z[r] - a.z[r]);
      break;
  }
}

// Kind 46 over the rows: minus the segment's length.
void SegmentRows(float* out, const SearchList<Candidate>& list, uint32_t first, uint32_t count, VectorRows& scratch) {
  for (uint32_t r = 0; r < count; ++r) {
    const Candidate& cand = list[first + r];
    scratch.x[r] = cand.segmentEnd.x - cand.segmentStart.x;
    scratch.y[r] = cand.segmentEnd.y - cand.segmentStart.y;
    scratch.z[r] = cand.segmentEnd.z - cand.segmentStart.z;
  }
  for (uint32_t r = 0; r < count; ++r) {
    out[r] = -std::sqrt(scratch.x[r] * scratch.x[r] + scratch.y[r] * scratch.y[r] + scratch.z[r] * scratch.z[r]);
  }
}

}  // namespace shared_measurements

void shared_measurements::Assign(const RuleCondition& c, PreparedCondition& p, RulePlan& plan) {
  p.measurement = nullptr;
  if ((c.flags & RuleCondition::kEnabled) == 0 || c.bitCount != 0 || !p.fixedThreshold) return;
  float bound = 0.0f;
  bool boundHolds = false;
  if (!BoundFor(p, c.kind, &bound, &boundHolds)) return;
  SharedMeasurement wanted;
  wanted.kind = c.kind;
  if (!ReadsNoVectors(c.kind)) {
    if (!SharedVector(c.vectorA, p.fixedA) || !SharedVector(c.vectorB, p.fixedB)) return;
    wanted.vectorA = c.vectorA;
    wanted.vectorB = c.vectorB;
    wanted.fixedA = p.fixedA;
    wanted.fixedB = p.fixedB;
    if (p.fixedA) wanted.a = p.a;
    if (p.fixedB) {
      wanted.b = p.b;
      wanted.unitB = p.unitB;
    }
  }
  uint32_t index = 0;
  while (index < plan.measurementCount && !SameMeasure(plan.measurements[index], wanted)) ++index;
  if (index == plan.measurementCount) {
    if (plan.measurementCount == RulePlan::kMeasurements) return;
    wanted.values = plan.measurements[index].values;
    plan.measurements[plan.measurementCount++] = wanted;
  }
  p.measurement = &plan.measurements[index];
  p.bound = bound;
  p.boundHolds = boundHolds;
  p.inverted = (c.flags & RuleCondition::kInvert) != 0;
}

namespace shared_measurements {

// Rows a step of PassLanes: four lanes of four floats, packed to sixteen bytes.
constexpr uint32_t kPassStep = 16;

// Holds over four lanes: all bits set where it holds.
inline __m128 HoldsLanes(__m128 values, __m128 bound, __m128 atBound, __m128 inverted) {
  const __m128 pass = _mm_or_ps(_mm_cmplt_ps(values, bound), _mm_and_ps(_mm_cmpeq_ps(values, bound), atBound));
  return _mm_xor_ps(pass, inverted);
}

// passes[r] &= Holds(p, values[r]) for rows 0 .. count - 1, sixteen rows a step.
void PassLanes(const PreparedCondition& p, const float* values, uint8_t* passes, uint32_t count) {
  const __m128 bound = _mm_set1_ps(p.bound);
  const __m128 atBound = _mm_castsi128_ps(_mm_set1_epi32(p.boundHolds ? -1 : 0));
  const __m128 inverted = _mm_castsi128_ps(_mm_set1_epi32(p.inverted ? -1 : 0));
  const __m128i one = _mm_set1_epi8(1);
  uint32_t r = 0;
  for (; r + kPassStep <= count; r += kPassStep) {
    const __m128i l0 = _mm_castps_si128(HoldsLanes(_mm_loadu_ps(values + r), bound, atBound, inverted));
    const __m128i l1 = _mm_castps_si128(HoldsLanes(_mm_loadu_ps(values + r + 4), bound, atBound, inverted));
    const __m128i l2 = _mm_castps_si128(HoldsLanes(_mm_loadu_ps(values + r + 8), bound, atBound, inverted));
    const __m128i l3 = _mm_castps_si128(HoldsLanes(_mm_loadu_ps(values + r + 12), bound, atBound, inverted));
    const __m128i bytes = _mm_and_si128(_mm_packs_epi16(_mm_packs_epi32(l0, l1), _mm_packs_epi32(l2, l3)), one);
    __m128i* out = reinterpret_cast<__m128i*>(passes + r);
    _mm_storeu_si128(out, _mm_and_si128(_mm_loadu_si128(out), bytes));
  }
  for (; r < count; ++r) passes[r] &= static_cast<uint8_t>(Holds(p, values[r]));
}

}  // namespace shared_measurements

void shared_measurements::FillPrefixPasses(const RulePlan& plan, uint32_t count) {
  for (uint32_t i = 0; i < plan.rules.Count(); ++i) {
    const PreparedRule& rule = plan.rules[i];
    uint8_t* passes = &plan.prefixPasses[i * RulePlan::kRows];
    std::memset(passes, 1, count);
    for (uint32_t k = 0; k < rule.sharedPrefix; ++k) {
      const PreparedCondition& p = rule.conditions[k];
      PassLanes(p, p.measurement->values, passes, count);
    }
  }
}

float shared_measurements::Measure(const SharedMeasurement& m, const Candidate& cand,
                                   const TraversalSearchContext& ctx) {
  return MeasureKind(m.kind, m, cand, ctx);
}

void shared_measurements::Fill(const RulePlan& plan, const TraversalSearchContext& ctx,
                               const SearchList<Candidate>& list, uint32_t first, uint32_t count) {
  // A measurement at a time over plain lanes: the rows do not depend on each other, so the
  // square roots and divisions go through several lanes at once.
  VectorRows a, b;
  for (uint32_t i = 0; i < plan.measurementCount; ++i) {
    const SharedMeasurement& m = plan.measurements[i];
    switch (m.kind) {
      case 0:
        FillVectorRows(a, m.vectorA, m.fixedA, m.a, ctx, list, first, count);
        FillVectorRows(b, m.vectorB, m.fixedB, m.b, ctx, list, first, count);
        DistanceRows(m.values, a, b, count);
        break;
      case 7:
        FillVectorRows(a, m.vectorA, m.fixedA, m.a, ctx, list, first, count);
        FillVectorRows(b, m.vectorB, m.fixedB, m.b, ctx, list, first, count);
        if (m.fixedB) {
          DirectionRows<true>(m.values, a, b, m.unitB, count);
        } else {
          DirectionRows<false>(m.values, a, b, m.unitB, count);
        }
        break;
      case 3: case 4: case 5:
        FillVectorRows(a, m.vectorA, m.fixedA, m.a, ctx, list, first, count);
        FillVectorRows(b, m.vectorB, m.fixedB, m.b, ctx, list, first, count);
        HeightRows(m.kind, m.values, a, b, count);
        break;
      case 13:
        for (uint32_t r = 0; r < count; ++r) m.values[r] = list[first + r].time;
        break;
      case 46:
        SegmentRows(m.values, list, first, count, a);
        break;
      default:
        for (uint32_t r = 0; r < count; ++r) m.values[r] = MeasureKind(m.kind, m, list[first + r], ctx);
        break;
    }
  }
}

}  // namespace zyn
