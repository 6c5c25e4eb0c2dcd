#pragma once
// A replicated position, offset or direction: the generated record as the game uses it.

#include "game/net/generated/NetBasicTypes_DDL.h"

namespace zyn {

class NetVector3 : public Corvane::_DDL_NetVector3 {
 public:
  ~NetVector3() override = default;
};

}  // namespace zyn
