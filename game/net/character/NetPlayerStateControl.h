#pragma once
// A replicated player's state-control transitions (a primary and a secondary set). An update
// that reaches a duplica queues its entries for the character to take in order.

#include "game/net/generated/NetPlayer_DDL.h"

namespace Corvane {
class DOOperation;
}  // namespace Corvane

namespace zyn {

class NetPlayerStateControl : public Corvane::_DS_NetPlayerStateControl {
 public:
  /// A dataset update on a duplica reaches its player.
  void AfterOperation(Corvane::DOOperation& operation) override;
};

}  // namespace zyn
