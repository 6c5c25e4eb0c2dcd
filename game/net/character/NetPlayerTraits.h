#pragma once
// A replicated player's traits (a persistent and a transient set) and whether one was added.
// An update that reaches a duplica gives the character the traits it lacks.

#include "game/net/generated/NetPlayer_DDL.h"

namespace Corvane {
class DOOperation;
}  // namespace Corvane

namespace zyn {

class NetPlayerTraits : public Corvane::_DS_NetPlayerTraits {
 public:
  /// A dataset update on a duplica reaches its player.
  void AfterOperation(Corvane::DOOperation& operation) override;
};

}  // namespace zyn
