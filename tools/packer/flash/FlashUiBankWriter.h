#pragma once
// Converts a Flash UI source ("*.flashui.txt") into the section file the shell loads: one
// design-data section with the bank (ScaleformUiBank: movie records, font configuration, the
// font movie's record) and one movie data resource section (resource type 52) per movie.
//
//   bank ID                                   the bank's section id
//   fonts SLOT-HEIGHT PADDING TEX-HEIGHT TEX-WIDTH GLYPH-VALUE
//   fontentry LANGUAGE OBJECT-ID              then: map NAME MAPPED-NAME STYLE
//   movie NAME DATA-ID [font] [root PATH] [layer N] [draworder N] [frames N] [rate R] [fade N]
//     ...movie body lines (platform/flash/MovieReader.h)...
//   end

#include <cstdint>
#include <string>
#include <vector>

namespace packer {

bool ConvertFlashUiSource(const std::string& text, const std::string& name, std::vector<uint8_t>* bytes,
                          std::string* error);

}  // namespace packer
