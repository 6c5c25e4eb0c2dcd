#pragma once
// The two row kernels of the ripple simulation, each over an inclusive band of rows of one
// simulation record: the damped wave step that writes the next heights over the previous
// buffer, and the slope step that packs the neighbour differences into the slope texture.
// Both work on eight 16-bit cells at a time; rows are a multiple of 8 cells wide. Bands of
// one step may run at once on different workers: each writes only its own rows.
//
//   const int32_t bands = zyn::WaterBandCount(record);
//   for (int32_t i = 0; i < bands; ++i) {
//     const zyn::WaterRowBand band = zyn::GetWaterRowBand(record, i);
//     zyn::WaterWaveStep(record, band.firstRow, band.lastRow, step);
//   }

#include <cstdint>

#include "engine/render/water/WaterSurfaceJobs.h"

namespace zyn {

/// Cells one band job covers, about.
inline constexpr int32_t kWaterCellsPerJob = 16384;
/// The wave equation's reference rate: steps are measured in thirtieths of a second.
inline constexpr float kWaterStepRate = 30.0f;
/// The largest neighbour weight that keeps the wave step stable.
inline constexpr float kWaterMostWeight = 0.49f;
/// The largest slope factor, and the share of the slope strength it is made of.
inline constexpr float kWaterMostSlope = 0.25f;
inline constexpr float kWaterSlopeShare = 0.75f;

struct WaterRowBand {
  int32_t firstRow = 0;
  int32_t lastRow = 0;  ///< inclusive
};

/// max(1, cells / kWaterCellsPerJob) bands.
int32_t WaterBandCount(const WaterSimulationRecord& record);
/// Band `index` of WaterBandCount: height / count rows each, the last ending at the last row.
WaterRowBand GetWaterRowBand(const WaterSimulationRecord& record, int32_t index);

/// The neighbour weights and decay of one wave step of `step` seconds.
struct WaterWaveWeights {
  float decay = 0.0f;
  float horizontal = 0.0f;
  float vertical = 0.0f;
  float centre = 0.0f;
};
WaterWaveWeights GetWaterWaveWeights(const WaterSimulationRecord& record, float step);

/// The factor a slope channel multiplies its neighbour difference by, in x and y.
float GetWaterSlopeFactorX(const WaterSimulationRecord& record);
float GetWaterSlopeFactorY(const WaterSimulationRecord& record);

/// Advances rows firstRow..lastRow: writes the next heights over record.previous from
/// record.current; rows 0 and height - 1 are cleared. Cells beyond a row's ends count as 0.
void WaterWaveStep(const WaterSimulationRecord& record, int32_t firstRow, int32_t lastRow, float step);

/// Writes rows firstRow..lastRow of the slope texture at record.bits (nothing when null);
/// rows 0 and height - 1 are flat. Returns record.bits.
uint8_t* WaterSlopeStep(const WaterSimulationRecord& record, int32_t firstRow, int32_t lastRow);

}  // namespace zyn
