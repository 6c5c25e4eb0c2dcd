#pragma once
// The stored movie definitions of the menus and the HUD: loaded UI objects carry them in
// definition groups, a 12-byte header then the definitions, 376 bytes each (the movie id and
// the movie's resource record). The definitions' pointer words are fixed up by the object
// loader like the rest of the object's data.

#include <cstddef>
#include <cstdint>

#include "game/ui/flash/ScaleformMovieDesc.h"

namespace zyn {

/// The filter of a definition that serves any player.
inline constexpr uint32_t kAnyPlayerFilter = 0;

/// One movie of a group: its id and its resource record.
struct MenuMovieDefinition {
  int32_t movieId;
  ScaleformMovieDesc desc;
};
static_assert(sizeof(MenuMovieDefinition) == 376);
static_assert(offsetof(MenuMovieDefinition, desc) == 4);

/// The header of a group; the definitions follow it.
struct MovieDefinitionGroupHeader {
  uint32_t groupId;     ///< a group of the same id replaces the one added before
  int32_t order;        ///< lower orders are searched first
  uint32_t definitionCount;
};
static_assert(sizeof(MovieDefinitionGroupHeader) == 12);

/// The definitions that follow a group's header.
inline const MenuMovieDefinition* GroupDefinitions(const MovieDefinitionGroupHeader* group) {
  return reinterpret_cast<const MenuMovieDefinition*>(group + 1);
}

/// True when the group, its definitions and all they point at lie inside the `size` bytes
/// that begin at the group: counts are never trusted beyond the bytes.
bool MovieDefinitionGroupInside(const MovieDefinitionGroupHeader* group, uint32_t size);

}  // namespace zyn
