#pragma once
// The world map's settings in the global UI information record (WorldMapSettingsRecord at
// kGlobalUiInfoMapSettings): the movie's zoom and targeting numbers, the default map image,
// the two traits, the collectible lists' groups of rows, the collectibles' scope, the two
// special regions, the fast-travel gate flag and the scroll sound.
//
//   map-zoom I I I I I I F F F            map-targeting I I I F F
//   map-default-image NAME                map-traits DRELM-HINT MAP-REVEAL
//   map-group LIST                        (LIST: relics documents secrets maps second-relics)
//   map-collectible LIST UNIT SYMBOL X Y [REQUIREMENT-A REQUIREMENT-B]   (into LIST's last group)
//   map-collectible-scope SCOPE           map-special-regions A B
//   map-travel-gate SCOPE SYMBOL          map-scroll-sound ID

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "game/ui/map/WorldMapSettings.h"
#include "tools/packer/archives/ByteLayout.h"

namespace packer {

struct UiMapCollectibleSource {
  uint16_t unitId = 0;
  uint16_t symbolId = 0;
  float x = 0.0f;
  float y = 0.0f;
  bool required = false;  ///< the two words are tested against the player
  uint32_t requirement[2] = {};
};

struct UiMapSettingsSource {
  using Group = std::vector<UiMapCollectibleSource>;
  int32_t zoomIntegers[zyn::WorldMapSettings::kZoomIntegers] = {};
  float zoomFloats[zyn::WorldMapSettings::kZoomFloats] = {};
  int32_t targetingIntegers[zyn::WorldMapSettings::kTargetingIntegers] = {};
  float targetingFloats[zyn::WorldMapSettings::kTargetingFloats] = {};
  std::string defaultImage;  ///< empty: none
  uint32_t drelmHintTrait = 0;
  uint32_t mapRevealTrait = 0;
  std::vector<Group> collectibles[zyn::WorldMapSettings::kCollectibleLists];
  uint32_t collectibleScope = 0;
  uint32_t specialRegions[2] = {};
  uint32_t travelGateScope = 0;
  uint32_t travelGateSymbol = 0;
  uint32_t scrollSoundId = 0;
};

/// Writes the settings at `at` of the record's fixed part, their tables appended.
void WriteUiMapSettings(ByteLayout& out, uint32_t at, const UiMapSettingsSource& settings);

/// Reads a "map-" line into the settings; `handled` tells whether the keyword is one of
/// them. False with a problem when such a line is wrong.
bool ReadUiMapSettingsLine(const std::string& keyword, std::istream& in, UiMapSettingsSource* settings, bool* handled,
                           std::string* problem);

}  // namespace packer
