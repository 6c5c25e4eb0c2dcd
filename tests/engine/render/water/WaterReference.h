/*
 * Steps a height field and derives its slope texels cell by cell, with a grid type that owns the
 * buffers both passes work on. The wave step reads the current heights and writes over the
 * previous ones, so the two buffers must be swapped before the slope step reads the new field. The
 * first and last rows are held flat in both passes.
 */
#pragma once
// The ripple simulation written as plain scalar loops, one cell at a time, to hold the row
// kernels to: the same formulas in the same order, rounding to nearest and saturating.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/render/water/WaterSurfaceJobs.h"
#include "platform/processor/PortableMath.h"

namespace test {

// Rounds first and clamps after, so 32767.6 becomes 32768 and then 32767. In the default rounding
// mode halves go to the even neighbour: 2.5 gives 2.
inline int16_t SaturateHeight(float value) {
  return static_cast<int16_t>(std::clamp(std::nearbyint(value), -32768.0f, 32767.0f));
}

/// A grid with both height buffers and a slope texture of its own.
struct WaterGrid {
  // The record points into this object's own vectors, so a copied grid would still refer to the
  // buffers of its source.
  WaterGrid(int32_t width, int32_t height, float sizeX, float sizeY)
      : current(static_cast<size_t>(width * height)),
        previous(current.size()),
        texels(current.size()) {
    record.width = width;
    record.height = height;
    record.sizeX = sizeX;
    record.sizeY = sizeY;
    record.current = current.data();
    record.previous = previous.data();
    record.bits = reinterpret_cast<uint8_t*>(texels.data());
    record.pitch = width * static_cast<int32_t>(sizeof(uint32_t));
  }
  int16_t& At(std::vector<int16_t>& buffer, int32_t x, int32_t y) { return buffer[static_cast<size_t>(y * record.width + x)]; }
  /// The step's output becomes the current field.
  void Swap() {
    // Pointers and vectors are swapped together, so record.current keeps pointing at the data of
    // current.
    std::swap(record.current, record.previous);
    current.swap(previous);
  }
  std::vector<int16_t> current;
  std::vector<int16_t> previous;
  std::vector<uint32_t> texels;
  zyn::WaterSimulationRecord record;
};

// Only x is checked. Callers must keep y inside the grid, which they do by skipping the border
// rows.
inline float CellOrZero(const zyn::WaterSimulationRecord& r, const int16_t* buffer, int32_t x, int32_t y) {
  return x < 0 || x >= r.width ? 0.0f : static_cast<float>(buffer[y * r.width + x]);
}

inline void ScalarWaveStep(const zyn::WaterSimulationRecord& r, float step) {
  const float t = step * 30.0f;
  const float cx = r.sizeX / static_cast<float>(r.width);
  const float cy = r.sizeY / static_cast<float>(r.height);
  const float rate = (1.0f / 30.0f) * (1.0f / 30.0f);
  // With speed 12 and cells 2 units wide this is 576 / 900 / 4 x 0.25 = 0.04. The cap of 0.49 on
  // both axes keeps the centre weight above zero for a full step of 1/30: 2 - 0.98 - 0.98 = 0.04.
  const float kx = std::min(0.49f, rate * 4.0f * r.speed * r.speed / (cx * cx) * 0.25f);
  const float ky = std::min(0.49f, rate * 4.0f * r.speed * r.speed / (cy * cy) * 0.25f);
  const float wx = t * t * kx;
  const float wy = t * t * ky;
  const float wc = 2.0f - 2.0f * wx - 2.0f * wy;
  const float decay = zyn::Pow(std::clamp(1.0f - r.damping, 0.0f, 1.0f), t);
  for (int32_t y = 0; y < r.height; ++y) {
    for (int32_t x = 0; x < r.width; ++x) {
      int16_t& out = r.previous[y * r.width + x];
      if (y == 0 || y == r.height - 1) {
        out = 0;
        continue;
      }
      const float sides = (CellOrZero(r, r.current, x - 1, y) + CellOrZero(r, r.current, x + 1, y)) * wx;
      const float ends = (CellOrZero(r, r.current, x, y - 1) + CellOrZero(r, r.current, x, y + 1)) * wy;
      // The old value of out is the height one step back; it is read here before being
      // overwritten. Neighbours come from the other buffer, so the order of the cells does not
      // matter.
      out = SaturateHeight(decay * (sides + ends + CellOrZero(r, r.current, x, y) * wc - static_cast<float>(out)));
    }
  }
}

inline void ScalarSlopeStep(const zyn::WaterSimulationRecord& r) {
  // The cap of 0.25 keeps the largest height difference, 65535, at about 16384, well inside 16
  // bits.
  const float sx = std::min(0.75f * r.slopeStrength / (2.0f * (static_cast<float>(r.width) / r.sizeX)), 0.25f);
  const float sy = std::min(0.75f * r.slopeStrength / (2.0f * (static_cast<float>(r.height) / r.sizeY)), 0.25f);
  for (int32_t y = 0; y < r.height; ++y) {
    for (int32_t x = 0; x < r.width; ++x) {
      // Flipping the top bit stores a signed slope with an offset: 0 becomes 0x8000 and -1 becomes
      // 0x7FFF. This start value is therefore a flat texel, with x in the low half and y in the
      // high half.
      uint32_t texel = 0x80008000u;
      if (y != 0 && y != r.height - 1) {
        const int16_t h = SaturateHeight((CellOrZero(r, r.current, x + 1, y) - CellOrZero(r, r.current, x - 1, y)) * sx);
        const int16_t v = SaturateHeight((CellOrZero(r, r.current, x, y + 1) - CellOrZero(r, r.current, x, y - 1)) * sy);
        texel = (static_cast<uint32_t>(static_cast<uint16_t>(h) ^ 0x8000u)) |
                (static_cast<uint32_t>(static_cast<uint16_t>(v) ^ 0x8000u) << 16);
      }
      std::memcpy(r.bits + y * r.pitch + x * 4, &texel, sizeof texel);
    }
  }
}

}  // namespace test
