#include "tools/packer/flash/MovieDefinitionGroupWriter.h"

#include <cstddef>

#include "game/ui/MovieDefinition.h"

namespace packer {

uint32_t AppendMovieDefinitionGroup(ByteLayout& layout, const MovieDefinitionGroupSource& source) {
  const size_t count = source.definitions.size();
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

}  // namespace packer
