#pragma once
// Writes a movie definition group as the menu manager reads it (game/ui/MovieDefinition.h):
// the 12-byte header, the 376-byte definitions, then what their records point at.
//
//   packer::MovieDefinitionGroupSource hud;  hud.groupId = 2;  hud.order = 10;
//   hud.definitions.push_back({89, mainHudMovieSource});
//   packer::ByteLayout data;
//   uint32_t at = packer::AppendMovieDefinitionGroup(data, hud);   // group bytes: at .. end of data

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "tools/packer/archives/ByteLayout.h"
#include "tools/packer/flash/ScaleformRecordWriter.h"

namespace packer {

struct MovieDefinitionSource {
  int32_t movieId = 0;
  ScaleformMovieSource movie;
};

struct MovieDefinitionGroupSource {
  uint32_t groupId = 0;
  int32_t order = 0;
  std::vector<MovieDefinitionSource> definitions;
};

/// Appends the group on a 16-byte boundary (what its records point at after it); returns its offset.
uint32_t AppendMovieDefinitionGroup(ByteLayout& layout, const MovieDefinitionGroupSource& source);

/// One line of an object's "record movie-group": "definition-group ID ORDER" or "define MOVIE-ID NAME
/// DATA-ID [root PATH] [layer N] [draworder N]" (the movie's bytes are the data resource of
/// DATA-ID). False with `problem` set for a line it cannot read.
bool ReadMovieDefinitionGroupLine(const std::string& keyword, std::istream& in, MovieDefinitionGroupSource* source,
                                  std::string* problem);

}  // namespace packer
