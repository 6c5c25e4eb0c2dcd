#pragma once
// What a cell keeps of one dynamic light carried into it: the light, the view volumes that
// reached the cell (none: the light reaches it unclipped) with their packed trees, and the
// bins the light covers partly or fully. The record's index in the cell is the light's bit
// in the bins' masks, so only records 0 to 63 mark bins.

#include <cstdint>
#include <utility>
#include <vector>

namespace zyn {

class SceneLight;
struct SceneCellBin;
struct ViewVolume;

struct SceneCellLightRecord {
  /// Records below this index own a bit of the bins' light masks.
  static constexpr uint32_t kMaskBits = 64;

  SceneLight* light = nullptr;  ///< null: a free record
  std::vector<ViewVolume*> viewVolumes;
  std::vector<uint8_t> packedTrees;
  uint32_t word = 0;
  std::vector<SceneCellBin*> partialBins;
  std::vector<SceneCellBin*> fullBins;

  bool IsUnclipped() const { return viewVolumes.empty(); }
  /// Exchanges every field with the other record.
  void Swap(SceneCellLightRecord& other) noexcept {
    std::swap(light, other.light);
    viewVolumes.swap(other.viewVolumes);
    packedTrees.swap(other.packedTrees);
    std::swap(word, other.word);
    partialBins.swap(other.partialBins);
    fullBins.swap(other.fullBins);
  }
};

}  // namespace zyn
