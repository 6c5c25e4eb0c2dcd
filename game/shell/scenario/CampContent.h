#pragma once
// Whether a camp's content pack is there: the world map lists a camp only then. It asks the
// downloadable-content manager, which lives above the registry's layer.
//
//   if (zyn::IsCampContentAvailable(entry)) ...

#include "game/ui/map/BaseCampEntry.h"

namespace zyn {

/// True when the entry's record names no content pack or a mounted one.
bool IsCampContentAvailable(const BaseCampEntry& entry);

}  // namespace zyn
