#pragma once
// The root of the game's replicated classes, over the generated NetObject. The game's own
// behaviour (owner station, event raising, the replicated setters) joins it with the
// replicated objects; what the kit relies on is here: a game object survives its master's
// fault and migrates when its station leaves.

#include <cstdint>

#include "game/net/generated/NetObject_DO.h"

namespace zyn {

class NetObject : public Corvane::_DO_NetObject {
 public:
  NetObject() = default;
  bool SurvivesMasterFault() override { return true; }
  bool MigratesOnLocalLeave(uint32_t /*flag*/) override { return true; }
};

}  // namespace zyn
