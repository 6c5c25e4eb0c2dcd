#pragma once
// A replicated instance's position as its copies extrapolate it. The game's hook that moves
// the instance when a sample arrives joins it with the replicated objects; until then it keeps
// the last operation it was told of.

#include <cstdint>

#include "game/net/generated/NetInstance_DDL.h"
#include "net/objects/DOOperations.h"

namespace zyn {

class NetExtrapolatedPos : public Corvane::_DS_NetExtrapolatedPos {
 public:
  void AfterOperation(Corvane::DOOperation& operation) override { lastOperation_ = operation.GetID(); }
  /// The id of the last operation after which the hook ran (0 before any).
  uint16_t GetLastOperation() const { return lastOperation_; }

 private:
  uint16_t lastOperation_ = 0;
};

}  // namespace zyn
