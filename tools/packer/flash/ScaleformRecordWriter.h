#pragma once
// Writes the Flash UI's stored records as the game reads them (game/ui/flash/ScaleformMovieDesc.h):
// movie resource records with their sound ids, script entries and localisation pairs, the
// general bank's font configuration, and movie data resources around a movie's bytes.
//
//   packer::ByteLayout bank;
//   packer::ScaleformMovieSource pause;  pause.name = "Global_Menus\\pause";  pause.desc.dataId = 900;
//   uint32_t at = packer::AppendScaleformMovieDesc(bank, pause);
//   std::vector<uint8_t> data = packer::WriteScaleformMovieData(gfx, {{"Icon", 3}});

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/ui/flash/ScaleformMovieDesc.h"
#include "tools/packer/archives/ByteLayout.h"

namespace packer {

struct ScaleformScriptSource {
  uint32_t scriptResourceId = 0;
  std::string pathPrefix;
  std::string methodPrefix;
  bool notStarted = false;
};

struct ScaleformMovieSource {
  std::string name;
  std::string rootPath;
  /// Every plain field of the record; its pointer words are written from the lists below.
  zyn::ScaleformMovieDesc desc = DefaultDesc();
  std::vector<uint32_t> soundIds;
  std::vector<ScaleformScriptSource> scripts;
  std::vector<std::pair<int16_t, std::string>> localization;

  /// A full-screen 2D movie: unit frame, show-all, centred, default fade.
  static zyn::ScaleformMovieDesc DefaultDesc();
};

/// Appends the record (and what it points at) on a 16-byte boundary; returns its offset.
uint32_t AppendScaleformMovieDesc(ByteLayout& layout, const ScaleformMovieSource& source);
/// Writes the record into the 372 bytes at `at` (an array slot); what it points at is appended.
void WriteScaleformMovieDescAt(ByteLayout& layout, uint32_t at, const ScaleformMovieSource& source);

struct ScaleformFontMappingSource {
  std::string name;
  std::string mappedName;
  uint8_t style = 1;
};

struct ScaleformFontEntrySource {
  uint32_t language = 0;
  uint16_t objectId = 0;
  std::vector<ScaleformFontMappingSource> mappings;
};

struct ScaleformFontConfigurationSource {
  std::vector<ScaleformFontEntrySource> entries;
  uint32_t maxSlotHeight = 48, slotPadding = 2, textureHeight = 512, textureWidth = 512, glyphCacheValue = 0;
};

/// Appends the font configuration; returns its offset.
uint32_t AppendScaleformFontConfiguration(ByteLayout& layout, const ScaleformFontConfigurationSource& source);

/// A movie data resource: the movie's bytes padded to 4, then the name entries.
std::vector<uint8_t> WriteScaleformMovieData(const std::vector<uint8_t>& movie,
                                             const std::vector<std::pair<std::string, uint32_t>>& names);

}  // namespace packer
