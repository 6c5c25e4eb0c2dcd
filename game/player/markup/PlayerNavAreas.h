#pragma once
// The navigation areas the player stands in, one per navigation query, as the navigation
// named them when first asked (the navigation code above the player layer fills them: see
// game/npc/CharacterNavArea.h). A handle that names no area is asked again.

#include <cstdint>

#include "bfx/runtime/handles/AreaHandle.h"

namespace zyn {

struct PlayerNavAreas {
  /// The navigation queries a player keeps an area for; higher indices have none.
  static constexpr uint32_t kQueries = 7;
  bfx::AreaHandle areas[kQueries];
};

}  // namespace zyn
