#pragma once
// Probe sets of the light-probe tests, written by the packer's writer into a one-cell group:
// a plus of cells round a centre cell Q at the origin (x neighbour X at +10 x, y neighbour Y
// at +10 y with its own x neighbour YX, z neighbour Z at +10 z), each cell's coefficient k
// being its base plus k.

#include <array>

#include "tools/packer/units/CellGroupWriter.h"

namespace probes_test {

inline constexpr uint32_t kQ = 0, kX = 1, kY = 2, kYX = 3, kZ = 4;
inline constexpr float kBase[] = {100.0f, 200.0f, 300.0f, 400.0f, 500.0f};
inline constexpr uint16_t kRoomId = 301;

inline std::array<float, 27> Coefficients(float base) {
  std::array<float, 27> out{};
  for (uint32_t k = 0; k < out.size(); ++k) out[k] = base + static_cast<float>(k);
  return out;
}

/// The plus of cells; `yHasX` gives Y its x neighbour YX.
inline packer::LightProbeSource Plus(bool yHasX) {
  packer::LightProbeSource probes;
  const std::array<float, 3> centres[] = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {10, 10, 0}, {0, 0, 10}};
  for (uint32_t c = 0; c < 5; ++c) probes.cells.push_back({.centre = centres[c], .coefficients = Coefficients(kBase[c])});
  probes.cells[kQ].neighbours = {kX, kY, kZ};
  probes.cells[kY].neighbours = yHasX ? std::vector<uint32_t>{kQ, kYX} : std::vector<uint32_t>{kQ};
  probes.cells[kZ].neighbours = {kQ};
  probes.groups.push_back({.tint = {255, 51, 0}, .value1 = 0.25f, .value2 = 3.5f, .tintIndex = 1, .cells = {kQ, kX, kY, kYX, kZ}});
  probes.nodes = packer::FlatProbeTree(probes, 0.0f);
  return probes;
}

/// A group of one cell (a box of 100 round the origin) with the probes.
inline packer::CellGroupSource LitRoom(const packer::LightProbeSource& probes) {
  packer::CellGroupSource group{.name = "lit"};
  group.cells.push_back({.name = "room", .id = kRoomId, .centre = {0, 0, 0}, .halfExtent = {100, 100, 100}});
  group.lightProbes = probes;
  return group;
}

}  // namespace probes_test
