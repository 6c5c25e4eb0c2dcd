#pragma once
// The level's markup manager object, over the generated NetMarkupManager: the session host
// creates it (Create with -1) and publishes it; the game's markup applies the slot states
// it carries.

#include "game/net/generated/NetMarkupManager_DO.h"

namespace zyn {

class NetMarkupManager : public Corvane::_DO_NetMarkupManager {
 public:
  NetMarkupManager() = default;
};

}  // namespace zyn
