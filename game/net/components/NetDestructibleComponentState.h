#pragma once
// The destroyed flags of a replicated destructible component, both clear until the game
// destroys it; the game's hook that breaks the component joins it with the replicated objects.

#include "game/net/generated/NetComponentBase_DDL.h"
#include "net/objects/DOOperations.h"

namespace zyn {

class NetDestructibleComponentState : public Corvane::_DS_NetDestructibleComponentState {
 public:
  NetDestructibleComponentState() {
    mbDestroyed = false;
    mbDestroyedChildren = false;
  }
  /// At the end of an update on a duplica: its destructible breaks as the master's did.
  void AfterOperation(Corvane::DOOperation& operation) override;
};

}  // namespace zyn
