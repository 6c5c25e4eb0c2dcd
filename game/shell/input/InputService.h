#pragma once
// State shared by the input service's files (not for callers outside the service).

#include "game/shell/input/InputRemapDevice.h"
#include "game/shell/input/PlayerInput.h"
#include "platform/registry/SettingsFile.h"

namespace zyn::Input {

struct ServiceState {
  uint8_t initialised = 0;
  uint8_t paused = 0;
  int32_t snapshotDepth = 0;
  PlayerInput* players[1] = {nullptr};  ///< only slot 0 is ever filled
  InputRemapDevice* remap = nullptr;    ///< owned, under player 0 after Init
  platform::SettingsFile* settings = nullptr;  ///< owned: where the bindings live
};

ServiceState& GetServiceState();

}  // namespace zyn::Input
