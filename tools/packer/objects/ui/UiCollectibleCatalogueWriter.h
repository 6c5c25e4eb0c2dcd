#pragma once
// The collectible catalogue of the global UI information record (UiInfo, bytes 112-196): for
// each kind and game table its sets (categories), each with its name's string id and its
// 36-byte collectible records.
//
//   collectible-set TABLE KIND NAME-STRING-ID
//   collectible TABLE KIND ID NAME-STRING DESCRIPTION-STRING EXTRA-STRING SOUND REGION
//                                         (into the last set of that table and kind)
//   TABLE: single multi         KIND: relic diary drelm     (a string id 0, a sound 0: none)

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "game/player/progression/UiInfo.h"
#include "tools/packer/archives/ByteLayout.h"

namespace packer {

struct UiCollectibleSource {
  uint32_t id = 0;  ///< the collectible id (not 0)
  uint16_t nameId = 0;
  uint16_t descriptionId = 0;
  uint16_t extraInfoId = 0;
  uint32_t soundId = 0;
  uint32_t region = 0;
};

struct UiCollectibleSetSource {
  int32_t nameId = 0;
  std::vector<UiCollectibleSource> items;
};

inline constexpr uint32_t kUiCollectibleTables = 2;

struct UiCollectibleCatalogueSource {
  std::vector<UiCollectibleSetSource> sets[zyn::UiInfo::kKinds][kUiCollectibleTables];
};

/// Writes the catalogue's table pairs into the record at `header`, its tables appended.
void WriteUiCollectibleCatalogue(ByteLayout& out, uint32_t header, const UiCollectibleCatalogueSource& catalogue);

/// Reads a "collectible" line into the catalogue; `handled` tells whether the keyword is one
/// of them. False with a problem when such a line is wrong.
bool ReadUiCollectibleCatalogueLine(const std::string& keyword, std::istream& in, UiCollectibleCatalogueSource* catalogue,
                                    bool* handled, std::string* problem);

}  // namespace packer
