#pragma once
// The world unit a replicated player stands in. An update that reaches a duplica moves the
// character's stream component to it.

#include "game/net/generated/NetPlayer_DDL.h"

namespace Corvane {
class DOOperation;
}  // namespace Corvane

namespace zyn {

class NetPlayerCurrentUnit : public Corvane::_DS_NetPlayerCurrentUnit {
 public:
  /// A dataset update on a duplica reaches its player.
  void AfterOperation(Corvane::DOOperation& operation) override;
};

}  // namespace zyn
