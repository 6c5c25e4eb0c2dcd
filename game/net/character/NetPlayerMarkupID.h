#pragma once
// The markup a replicated player moves on: its id, its intro's handle and the place along it.
// An update that reaches a duplica drops the markup it had resolved, to be resolved again.

#include "game/net/generated/NetPlayer_DDL.h"

namespace Corvane {
class DOOperation;
}  // namespace Corvane

namespace zyn {

class NetPlayerMarkupID : public Corvane::_DS_NetPlayerMarkupID {
 public:
  /// A dataset update on a duplica reaches its player.
  void AfterOperation(Corvane::DOOperation& operation) override;
};

}  // namespace zyn
