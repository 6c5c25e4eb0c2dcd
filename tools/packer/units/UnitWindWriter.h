#pragma once
// The winds of a unit's source and their place in its contents:
//   wind OVERRIDES-UNIT OVERRIDES-PART           the wind the unit's instances feel everywhere
//   part-wind PART-ID OVERRIDES-UNIT OVERRIDES-PART   the wind of one of its parts
//   wind-volume sphere|path|ring OVERRIDES-UNIT OVERRIDES-PART X Y Z [X Y Z ...]
//                                                a wind volume placed in it, node i at point i
//   wind-node ...                                a node of the wind started last (WindSources.h)

#include <array>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tools/packer/archives/ByteLayout.h"
#include "tools/packer/objects/WindSources.h"

namespace packer {

struct UnitPartWindSource {
  uint32_t partId = 0;
  WindSourceContents wind;
};

struct UnitWindVolumeSource {
  uint8_t shape = 0;  ///< UnitWindVolume::kSphere, kPath or kRing
  WindSourceContents wind;
  std::vector<std::array<float, 3>> points;
};

struct UnitWindsSource {
  std::optional<WindSourceContents> unit;
  std::vector<UnitPartWindSource> parts;
  std::vector<UnitWindVolumeSource> volumes;
  /// The wind the next "wind-node" line adds to: the one started last.
  enum class Open : uint8_t { kNone, kUnit, kPart, kVolume } open = Open::kNone;
};

/// True when the key is one of the statements above (`handled`), with it applied; false with
/// `problem` set when it is malformed or out of place.
bool ReadUnitWindLine(const std::string& key, std::istringstream& tokens, UnitWindsSource* winds, bool* handled,
                      std::string* problem);
/// Writes the winds and points the contents record at `contents` at them.
void LayOutUnitWinds(ByteLayout& out, uint32_t contents, const UnitWindsSource& winds);

}  // namespace packer
