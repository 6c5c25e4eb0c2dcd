#pragma once
// Three replicated rotation angles: the generated record as the game uses it.

#include "game/net/generated/NetBasicTypes_DDL.h"

namespace zyn {

class NetEuler : public Corvane::_DDL_NetEuler {
 public:
  ~NetEuler() override = default;
};

}  // namespace zyn
