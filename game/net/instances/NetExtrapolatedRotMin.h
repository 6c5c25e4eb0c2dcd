#pragma once
// A replicated instance's rotation about the z axis alone.

#include "game/net/generated/NetInstance_DDL.h"

namespace zyn {

class NetExtrapolatedRotMin : public Corvane::_DS_NetExtrapolatedRotMin {};

}  // namespace zyn
