#include "engine/scene/cells/CellBinGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/scene/cells/CellGroupData.h"
#include "engine/scene/cells/SceneCell.h"

namespace zyn {

namespace {

constexpr uint32_t kAxes = 3;

/// The grid along one axis: where it starts, how wide a bin is, how many bins.
struct GridAxis {
  float start;
  float step;
  uint32_t bins;

  /// The bin holding the coordinate, the outer bins taking everything beyond them; a NaN
  /// lands in the last bin rather than in an undefined conversion.
  uint32_t BinOf(float coordinate) const {
    const float at = std::floor((coordinate - start) / step);
    return static_cast<uint32_t>(std::fmax(0.0f, std::fmin(at, static_cast<float>(bins - 1))));
  }
};

}  // namespace

void VisitGridBins(const SceneCell& cell, const Vector4& centre, float radius, SceneCellContainer::Receiver& receiver,
                   float* nearest) {
  const SceneCellHeader& header = *cell.GetData()->header;
  Vector4 cellCentre, halfExtent;
  cell.GetBounds(&cellCentre, &halfExtent);
  const float centres[kAxes] = {centre.x, centre.y, centre.z};
  const float mids[kAxes] = {cellCentre.x, cellCentre.y, cellCentre.z};
  const float halves[kAxes] = {halfExtent.x, halfExtent.y, halfExtent.z};
  uint32_t low[kAxes], high[kAxes];
  for (uint32_t a = 0; a < kAxes; ++a) {
    const uint32_t bins = 1u << header.binBits[a];
    const GridAxis axis{mids[a] - halves[a], 2.0f * halves[a] / static_cast<float>(bins), bins};
    low[a] = axis.BinOf(centres[a] - radius);
    high[a] = axis.BinOf(centres[a] + radius);
    // The inner planes next to and across the reached bins: crossing one changes the bins.
    const uint32_t firstPlane = std::max(low[a], 1u);
    const uint32_t lastPlane = std::min(high[a] + 1, bins - 1);
    for (uint32_t k = firstPlane; k <= lastPlane; ++k) {
      const float plane = axis.start + static_cast<float>(k) * axis.step;
      *nearest = std::min(*nearest, std::fabs(std::fabs(centres[a] - plane) - radius));
    }
  }
  const uint32_t yShift = header.binBits[0];
  for (uint32_t z = low[2]; z <= high[2]; ++z) {
    for (uint32_t y = low[1]; y <= high[1]; ++y) {
      for (uint32_t x = low[0]; x <= high[0]; ++x) receiver.VisitBin(x | (y << yShift) | (z << header.binZShift));
    }
  }
}

}  // namespace zyn
