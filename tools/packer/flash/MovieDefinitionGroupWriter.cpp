/*
 * Turns "record movie-group" lines into a MovieDefinitionGroupSource and writes that as a header
 * followed by an array of definitions. The reader is called once per line and adds to the same
 * source, so definitions are stored in the order of their define lines. The writer leaves the
 * embedded movie records to WriteScaleformMovieDescAt.
 */
#include "tools/packer/flash/MovieDefinitionGroupWriter.h"

#include <cstddef>

#include "engine/core/hash/NameHash.h"
#include "game/ui/MovieDefinition.h"

namespace packer {

uint32_t AppendMovieDefinitionGroup(ByteLayout& layout, const MovieDefinitionGroupSource& source) {
  const size_t count = source.definitions.size();
  // Header and definitions are reserved as one block, because writing a record appends its texts
  // at the end. With a 12-byte header and 376-byte definitions, the second definition starts at
  // `at` + 388.
  const uint32_t at = layout.Append(sizeof(zyn::MovieDefinitionGroupHeader) + count * sizeof(zyn::MenuMovieDefinition), true);
  layout.Put(at, zyn::MovieDefinitionGroupHeader{source.groupId, source.order, static_cast<uint32_t>(count)});
  for (size_t i = 0; i < count; ++i) {
    const uint32_t definition = at + static_cast<uint32_t>(sizeof(zyn::MovieDefinitionGroupHeader) +
                                                           i * sizeof(zyn::MenuMovieDefinition));
    layout.Put(definition, source.definitions[i].movieId);
    WriteScaleformMovieDescAt(layout, definition + offsetof(zyn::MenuMovieDefinition, desc), source.definitions[i].movie);
  }
  return at;
}

bool ReadMovieDefinitionGroupLine(const std::string& keyword, std::istream& in, MovieDefinitionGroupSource* source,
                                  std::string* problem) {
  if (keyword == "definition-group") {
    if (in >> source->groupId >> source->order) return true;
    *problem = "expected definition-group ID ORDER";
    return false;
  }
  if (keyword != "define") {
    *problem = "unknown movie-group line '" + keyword + "'";
    return false;
  }
  MovieDefinitionSource definition;
  definition.movie.desc = ScaleformMovieSource::DefaultDesc();
  if (!(in >> definition.movieId >> definition.movie.name >> definition.movie.desc.dataId)) {
    *problem = "expected define MOVIE-ID NAME DATA-ID";
    return false;
  }
  std::string word;
  while (in >> word) {
    if (word == "root") {
      in >> definition.movie.rootPath;
    } else if (word == "layer") {
      in >> definition.movie.desc.layer;
    } else if (word == "draworder") {
      in >> definition.movie.desc.drawOrder;
    } else if (word == "filter") {
      // The definition serves only the requests of that name key (an action prompt's, say).
      std::string scope, name;
      // If either word is missing, the stream check below reports a bad value of 'filter'.
      if (in >> scope >> name) definition.movie.desc.playerFilter = zyn::NameHash(scope.c_str(), name.c_str()).Value();
    } else {
      *problem = "unknown define option '" + word + "'";
      return false;
    }
    if (in.fail()) {
      *problem = "bad value of '" + word + "'";
      return false;
    }
  }
  // Reached only when the whole line was read, so a rejected define line adds no definition.
  source->definitions.push_back(definition);
  return true;
}

}  // namespace packer
