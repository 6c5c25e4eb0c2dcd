#pragma once
// The persistent action-graph node values of a replicated instance: the generated container;
// the game's hook that applies received values to the instance's graphs joins it with the
// replicated objects.

#include "game/net/generated/NetInstance_DDL.h"

namespace zyn {

class NetPersistentDataArray : public Corvane::_DS_NetPersistentDataArray {};

}  // namespace zyn
