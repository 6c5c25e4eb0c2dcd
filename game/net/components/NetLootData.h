#pragma once
// The loot items of a replicated loot container. The game's hook that fills the loot
// container with them joins it with the replicated objects.

#include <cstdint>

#include "game/net/generated/NetComponent_DDL.h"
#include "net/objects/DOOperations.h"

namespace zyn {

class NetLootData : public Corvane::_DS_NetLootData {
 public:
  /// The handle of the dataset's component, set by the game and never sent.
  uint32_t m_componentHandle = 0;
  /// At the end of an update on a duplica: its loot component takes the items.
  void AfterOperation(Corvane::DOOperation& operation) override;
};

}  // namespace zyn
