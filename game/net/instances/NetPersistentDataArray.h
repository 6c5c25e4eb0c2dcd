#pragma once
// The persistent action-graph node values of a replicated instance: the generated container,
// whose update hook hands a duplica's received values to the same nodes of the same graphs.

#include "game/net/generated/NetInstance_DDL.h"
#include "net/objects/DOOperations.h"

namespace zyn {

class NetPersistentDataArray : public Corvane::_DS_NetPersistentDataArray {
 public:
  /// At the end of an update on a duplica: the owning instance applies every entry.
  void AfterOperation(Corvane::DOOperation& operation) override;
};

}  // namespace zyn
