/*
 * Checks a definition group before its contents are used: first pointer and size, then alignment,
 * then the count, then each record. The order matters, as each step reads only what the earlier
 * ones have bounded.
 */
#include "game/ui/MovieDefinition.h"

#include "game/ui/flash/ScaleformRecordChecks.h"

namespace zyn {

bool MovieDefinitionGroupInside(const MovieDefinitionGroupHeader* group, uint32_t size) {
  if (group == nullptr || size < sizeof(MovieDefinitionGroupHeader)) return false;
  if (reinterpret_cast<uintptr_t>(group) % alignof(MovieDefinitionGroupHeader) != 0) return false;
  // Dividing the room avoids multiplying an unchecked count: 800 bytes leave 788 after the header,
  // room for 2 definitions.
  const uint64_t room = (size - sizeof(MovieDefinitionGroupHeader)) / sizeof(MenuMovieDefinition);
  if (group->definitionCount > room) return false;
  const MenuMovieDefinition* definitions = GroupDefinitions(group);
  for (uint32_t i = 0; i < group->definitionCount; ++i)
    if (!ScaleformMovieDescInside(definitions[i].desc, group, size)) return false;
  return true;
}

}  // namespace zyn
