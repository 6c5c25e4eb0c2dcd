#pragma once
// State shared by the input service's files (not for callers outside the service).

#include "game/shell/input/PlayerInput.h"

namespace zyn::Input {

struct ServiceState {
  uint8_t initialised = 0;
  uint8_t paused = 0;
  int32_t snapshotDepth = 0;
  PlayerInput* players[1] = {nullptr};  ///< only slot 0 is ever filled
  InputDevice* playerDevice = nullptr;  ///< owned device under player 0 (the remapping device)
};

ServiceState& GetServiceState();

}  // namespace zyn::Input
