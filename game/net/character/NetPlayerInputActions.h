#pragma once
// A replicated player's input actions: each action's state, analog value and direction
// (only action 116 is written). An update that reaches a duplica hands action 116 to the
// character's animation input.

#include "game/net/generated/NetPlayer_DDL.h"

namespace Corvane {
class DOOperation;
}  // namespace Corvane

namespace zyn {

class NetPlayerInputActions : public Corvane::_DS_NetPlayerInputActions {
 public:
  /// A dataset update on a duplica reaches its player.
  void AfterOperation(Corvane::DOOperation& operation) override;
};

}  // namespace zyn
