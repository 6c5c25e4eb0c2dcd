#pragma once
// Checks of the stored Flash records against the bytes that hold them: every pointer word
// must land inside, on its element's alignment, with its whole array; every text must end
// inside; counts are taken as the data gives them, never trusted beyond the bytes.
//
//   if (!zyn::ScaleformMovieDescInside(*record, section, sectionSize)) refuse;
//   zyn::ScaleformMovieData data;
//   if (zyn::ReadScaleformMovieData(bytes, size, &data)) ... data.movie, data.movieLength ...

#include <cstdint>

#include "game/ui/flash/ScaleformMovieDesc.h"

namespace zyn {

/// The UI layers a record may name.
inline constexpr uint32_t kScaleformLayerCount = 15;

/// True when the record and everything it points at lie inside [section, section + size).
bool ScaleformMovieDescInside(const ScaleformMovieDesc& record, const void* section, uint32_t size);

/// True when the font configuration, its entries and their mappings lie inside the section.
bool ScaleformFontConfigurationInside(const ScaleformFontConfiguration& config, const void* section, uint32_t size);

/// True when the bank, its records and its font configuration lie inside the section.
bool ScaleformUiBankInside(const ScaleformUiBank& bank, const void* section, uint32_t size);

/// A movie data resource once checked: the movie's bytes and its name entries, in place.
struct ScaleformMovieData {
  const uint8_t* movie = nullptr;
  uint32_t movieLength = 0;
  const ScaleformMovieNameEntry* names = nullptr;
  uint32_t nameCount = 0;
};

/// Reads a movie data resource of `size` bytes; false when a count, length or name runs past it.
bool ReadScaleformMovieData(const void* data, uint32_t size, ScaleformMovieData* out);

}  // namespace zyn
