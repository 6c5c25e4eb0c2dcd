#pragma once
// The fade state of a replicated effect component: its draw-group flags and fade values. The
// game's hook that applies them to the instance's effects joins it with the replicated objects.

#include <cstdint>

#include "game/net/generated/NetFXComponent_DDL.h"
#include "net/objects/DOOperations.h"

namespace zyn {

class NetFadeState : public Corvane::_DS_NetFadeState {
 public:
  /// The handle of the dataset's component, set by the game and never sent.
  uint32_t m_componentHandle = 0;
  /// At the end of an update on a duplica: its component applies the state next frame.
  void AfterOperation(Corvane::DOOperation& operation) override;
};

}  // namespace zyn
