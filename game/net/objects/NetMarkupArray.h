#pragma once
// The markups' replicated states: the generated array, whose update hook has the owning
// markup manager apply what arrived (and try again each frame while some markup is missing).

#include "game/net/generated/NetMarkupManager_DDL.h"
#include "net/objects/DOOperations.h"

namespace zyn {

class NetMarkupArray : public Corvane::_DS_NetMarkupArray {
 public:
  /// At the end of an update on a duplica: the manager applies the states.
  void AfterOperation(Corvane::DOOperation& operation) override;
};

}  // namespace zyn
