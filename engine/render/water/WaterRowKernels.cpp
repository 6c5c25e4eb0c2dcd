/*
 * Steps a height field of signed 16-bit cells forward and turns its neighbour differences into
 * two-channel texels, using SSE2 vectors of eight cells that are widened to float for the
 * arithmetic. Both row loops clamp the given band to the grid, derive their factors once per call
 * and treat the first and last row apart, because the vector rows load the rows above and below.
 * The wave step reads record.current and overwrites record.previous, while the slope step reads
 * record.current, so new heights reach the texture only once the two pointers have changed places.
 */
#include "engine/render/water/WaterRowKernels.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "platform/processor/PortableMath.h"

namespace zyn {

namespace {

constexpr int32_t kCellsPerVector = 8;
constexpr int32_t kLastLane = kCellsPerVector - 1;
constexpr int kSlopeBias = 0x8000;

int16_t CellOrZero(const int16_t* row, int32_t x, int32_t width) { return x >= 0 && x < width ? row[x] : 0; }

/// The eight cells at x shifted one cell towards higher x (the left neighbours) or lower x.
__m128i LeftNeighbours(__m128i cells, const int16_t* row, int32_t x, int32_t width) {
  // The byte shift moves every cell one lane up and empties lane 0, which the insert fills with
  // the cell just before the vector. At x = 8 that is row[7]; at x = 0 it is 0.
  return _mm_insert_epi16(_mm_slli_si128(cells, 2), CellOrZero(row, x - 1, width), 0);
}
__m128i RightNeighbours(__m128i cells, const int16_t* row, int32_t x, int32_t width) {
  return _mm_insert_epi16(_mm_srli_si128(cells, 2), CellOrZero(row, x + kCellsPerVector, width), kLastLane);
}

// Unpacking a register with itself puts each cell in the upper half of a 32-bit lane, and the
// arithmetic shift brings it down with its sign: -2 becomes 0xFFFEFFFE, then -2 again.
__m128 LowHalf(__m128i cells) { return _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpacklo_epi16(cells, cells), 16)); }
__m128 HighHalf(__m128i cells) { return _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpackhi_epi16(cells, cells), 16)); }

/// Rounds to nearest and saturates to 16 bits, as the scalar form clamp(nearbyint(v)).
__m128i PackSaturated(__m128 low, __m128 high) { return _mm_packs_epi32(_mm_cvtps_epi32(low), _mm_cvtps_epi32(high)); }

__m128i Load(const int16_t* cells) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells)); }

bool IsBorderRow(const WaterSimulationRecord& record, int32_t y) { return y == 0 || y == record.height - 1; }

const int16_t* Row(const int16_t* buffer, const WaterSimulationRecord& record, int32_t y) {
  return buffer + static_cast<std::ptrdiff_t>(y) * record.width;
}

// Valid for inner rows only, since the rows above and below are loaded unchecked. The output row
// still holds the older heights: each vector of it is loaded before the store replaces it, and all
// neighbours come from record.current, so the update works in place. A width that is no multiple
// of 8 would make the last load and store run past the row.
void WaveRow(const WaterSimulationRecord& record, int32_t y, const WaterWaveWeights& weights) {
  const int32_t width = record.width;
  int16_t* out = record.previous + static_cast<std::ptrdiff_t>(y) * width;
  const int16_t* centreRow = Row(record.current, record, y);
  const int16_t* upRow = Row(record.current, record, y - 1);
  const int16_t* downRow = Row(record.current, record, y + 1);
  const __m128 wx = _mm_set1_ps(weights.horizontal);
  const __m128 wy = _mm_set1_ps(weights.vertical);
  const __m128 wc = _mm_set1_ps(weights.centre);
  const __m128 decay = _mm_set1_ps(weights.decay);
  for (int32_t x = 0; x < width; x += kCellsPerVector) {
    const __m128i centre = Load(centreRow + x);
    const __m128i left = LeftNeighbours(centre, centreRow, x, width);
    const __m128i right = RightNeighbours(centre, centreRow, x, width);
    const __m128i up = Load(upRow + x);
    const __m128i down = Load(downRow + x);
    const __m128i previous = Load(out + x);
    auto half = [&](__m128 (*part)(__m128i)) {
      const __m128 sides = _mm_mul_ps(_mm_add_ps(part(left), part(right)), wx);
      const __m128 ends = _mm_mul_ps(_mm_add_ps(part(up), part(down)), wy);
      // With both neighbour weights 0.25 the centre weight is 1, so a field that is 100
      // everywhere, before and now, gives 50 + 50 + 100 - 100 = 100: level water changes only
      // through the decay.
      const __m128 sum = _mm_sub_ps(_mm_add_ps(_mm_add_ps(sides, ends), _mm_mul_ps(part(centre), wc)), part(previous));
      return _mm_mul_ps(decay, sum);
    };
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), PackSaturated(half(&LowHalf), half(&HighHalf)));
  }
}

void FlatRow(const WaterSimulationRecord& record, int32_t y) {
  uint8_t* row = record.bits + static_cast<std::ptrdiff_t>(y) * record.pitch;
  // The copy needs no 32-bit alignment of the byte row. The pitch may exceed width * 4; bytes
  // after the last texel stay as they are.
  for (int32_t x = 0; x < record.width; ++x) std::memcpy(row + x * sizeof(uint32_t), &kWaterFlatTexel, sizeof(uint32_t));
}

// Needs an inner row and a width that is a multiple of 8, as WaveRow does. The differences span
// two cells, right minus left and down minus up, so the centre height itself does not enter the
// slope.
void SlopeRow(const WaterSimulationRecord& record, int32_t y, float factorX, float factorY) {
  const int32_t width = record.width;
  const int16_t* centreRow = Row(record.current, record, y);
  const int16_t* upRow = Row(record.current, record, y - 1);
  const int16_t* downRow = Row(record.current, record, y + 1);
  uint8_t* out = record.bits + static_cast<std::ptrdiff_t>(y) * record.pitch;
  const __m128 sx = _mm_set1_ps(factorX);
  const __m128 sy = _mm_set1_ps(factorY);
  const __m128i bias = _mm_set1_epi16(static_cast<int16_t>(kSlopeBias));
  for (int32_t x = 0; x < width; x += kCellsPerVector) {
    const __m128i centre = Load(centreRow + x);
    const __m128i left = LeftNeighbours(centre, centreRow, x, width);
    const __m128i right = RightNeighbours(centre, centreRow, x, width);
    const __m128i up = Load(upRow + x);
    const __m128i down = Load(downRow + x);
    // Differences in float: two 16-bit heights may differ by more than 16 bits hold.
    const __m128i horizontal = PackSaturated(_mm_mul_ps(_mm_sub_ps(LowHalf(right), LowHalf(left)), sx),
                                             _mm_mul_ps(_mm_sub_ps(HighHalf(right), HighHalf(left)), sx));
    const __m128i vertical = PackSaturated(_mm_mul_ps(_mm_sub_ps(LowHalf(down), LowHalf(up)), sy),
                                           _mm_mul_ps(_mm_sub_ps(HighHalf(down), HighHalf(up)), sy));
    // Flipping the top bit maps the signed range onto the unsigned one: -32768 becomes 0, 0
    // becomes 0x8000 and 32767 becomes 0xFFFF. A zero slope thus gives the same texel as FlatRow.
    const __m128i h = _mm_xor_si128(horizontal, bias);
    const __m128i v = _mm_xor_si128(vertical, bias);
    // Interleaving puts the horizontal channel in the low 16 bits of each texel and the vertical
    // one in the high 16. Eight texels fill two vectors, hence the second store four texels on.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x * sizeof(uint32_t)), _mm_unpacklo_epi16(h, v));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + (x + 4) * sizeof(uint32_t)), _mm_unpackhi_epi16(h, v));
  }
}

// The 4 and the 0.25 cancel, leaving the square of speed / (30 * cellSize), capped. Speed 3 on
// cells of 0.2 gives 0.5 squared, or 0.25.
float SquaredWeight(float speed, float cellSize) {
  constexpr float kRateSquared = (1.0f / kWaterStepRate) * (1.0f / kWaterStepRate);
  return std::min(kWaterMostWeight, kRateSquared * 4.0f * speed * speed / (cellSize * cellSize) * 0.25f);
}

// The 2 accounts for the two cells between the compared neighbours. Strength 1, size 32 and 64
// cells give 0.75 / 4 = 0.1875; at size 64 the result 0.375 is capped to 0.25. At that cap even
// the largest height difference, 65535, stays near 16384 and does not saturate.
float SlopeFactor(float strength, float size, int32_t cells) {
  const float cellsPerUnit = static_cast<float>(cells) / size;
  return std::min(kWaterSlopeShare * strength / (2.0f * cellsPerUnit), kWaterMostSlope);
}

}  // namespace

int32_t WaterBandCount(const WaterSimulationRecord& record) {
  // The product is taken in 64 bits so that large grids cannot overflow it. A 256 by 256 grid
  // gives 4 bands, and a 64 by 64 one gives 0, raised to 1.
  const int64_t cells = static_cast<int64_t>(record.width) * record.height;
  return static_cast<int32_t>(std::max<int64_t>(1, cells / kWaterCellsPerJob));
}

WaterRowBand GetWaterRowBand(const WaterSimulationRecord& record, int32_t index) {
  const int32_t count = WaterBandCount(record);
  const int32_t rows = record.height / count;
  WaterRowBand band;
  band.firstRow = index * rows;
  // The last band takes the rows the division leaves over: 100 rows in 3 bands become 0-32, 33-65
  // and 66-99.
  band.lastRow = index == count - 1 ? record.height - 1 : band.firstRow + rows - 1;
  return band;
}

WaterWaveWeights GetWaterWaveWeights(const WaterSimulationRecord& record, float step) {
  // A step of 1/30 s gives 1 and leaves the squared weights as they are; 1/60 s gives 0.5 and a
  // quarter of them.
  const float scaledStep = step * kWaterStepRate;
  const float cellX = record.sizeX / static_cast<float>(record.width);
  const float cellY = record.sizeY / static_cast<float>(record.height);
  WaterWaveWeights weights;
  // The power makes the decay follow elapsed time: damping 0.1 gives 0.9 for a full reference step
  // and about 0.949 for half of one, and two such halves multiply to 0.9. The clamp keeps the base
  // from going negative.
  weights.decay = zyn::Pow(std::clamp(1.0f - record.damping, 0.0f, 1.0f), scaledStep);
  weights.horizontal = scaledStep * scaledStep * SquaredWeight(record.speed, cellX);
  weights.vertical = scaledStep * scaledStep * SquaredWeight(record.speed, cellY);
  // Chosen so that the four neighbour weights and the centre weight sum to 2; after the older
  // height is subtracted, a level field keeps its height.
  weights.centre = 2.0f - 2.0f * weights.horizontal - 2.0f * weights.vertical;
  return weights;
}

float GetWaterSlopeFactorX(const WaterSimulationRecord& record) {
  return SlopeFactor(record.slopeStrength, record.sizeX, record.width);
}

float GetWaterSlopeFactorY(const WaterSimulationRecord& record) {
  return SlopeFactor(record.slopeStrength, record.sizeY, record.height);
}

void WaterWaveStep(const WaterSimulationRecord& record, int32_t firstRow, int32_t lastRow, float step) {
  const WaterWaveWeights weights = GetWaterWaveWeights(record, step);
  for (int32_t y = std::max(firstRow, 0); y <= std::min(lastRow, record.height - 1); ++y) {
    // Zeroed border rows act as a fixed edge for the waves and spare WaveRow from reading outside
    // the buffer.
    if (IsBorderRow(record, y)) {
      std::memset(record.previous + static_cast<std::ptrdiff_t>(y) * record.width, 0,
                  static_cast<size_t>(record.width) * sizeof(int16_t));
    } else {
      WaveRow(record, y, weights);
    }
  }
}

uint8_t* WaterSlopeStep(const WaterSimulationRecord& record, int32_t firstRow, int32_t lastRow) {
  if (record.bits == nullptr) return nullptr;
  const float factorX = GetWaterSlopeFactorX(record);
  const float factorY = GetWaterSlopeFactorY(record);
  for (int32_t y = std::max(firstRow, 0); y <= std::min(lastRow, record.height - 1); ++y) {
    if (IsBorderRow(record, y)) {
      FlatRow(record, y);
    } else {
      SlopeRow(record, y, factorX, factorY);
    }
  }
  return record.bits;
}

}  // namespace zyn
