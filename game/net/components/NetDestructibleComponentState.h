#pragma once
// The destroyed flags of a replicated destructible component, both clear until the game
// destroys it; the game's hook that breaks the component joins it with the replicated objects.

#include "game/net/generated/NetComponentBase_DDL.h"

namespace zyn {

class NetDestructibleComponentState : public Corvane::_DS_NetDestructibleComponentState {
 public:
  NetDestructibleComponentState() {
    mbDestroyed = false;
    mbDestroyedChildren = false;
  }
};

}  // namespace zyn
