// The input service's set-up and tear-down: devices, bindings, rumble.

#include "engine/padshock/PadShock.h"
#include "game/shell/input/GamePlayerInputControls.h"
#include "game/shell/input/Input.h"
#include "game/shell/input/InputService.h"
#include "game/shell/input/PCCombinationInputDevice.h"
#include "game/shell/input/PadRumble.h"
#include "game/shell/input/PlayerRawInputReset.h"

namespace zyn::Input {

namespace {
constexpr const char* kPadShockBankName = "padshocklib.tfb";
}

// When direct input cannot be opened, initialised is still set, but no settings, remap device or
// rumble device is created here.
bool Init() {
  ServiceState& service = GetServiceState();
  service.snapshotDepth = 0;
  InstallPlayerRawInputReset();
  InstallGamePlayerInputControls();
  if (!OpenDirectInput()) {
    service.initialised = 1;
    return false;
  }
  PCCombinationInputDevice* combination = GetCombinationInputDevice();
  service.settings = new platform::SettingsFile(platform::SettingsFile::DefaultPath());
  // The settings must exist first, because the constructor already loads the bindings through
  // them.
  service.remap = new InputRemapDevice(combination, service.settings);
  InitWithDevice(service.remap);
  PadShock::ClearBanks();
  PadShock::GetPlayer(0)->ClearDirectRows();
  SetRumbleDevice(combination);
  PadShock::LoadBank(kPadShockBankName, true);
  return true;
}

// Rebuilds the whole binding table from the defaults for the current pad and the saved lists, so
// binding changes not yet saved are lost.
void ReapplyPadDefaults() {
  ServiceState& service = GetServiceState();
  if (service.players[0] && service.remap) service.remap->LoadBindings(kControlsKeyPath);
}

void RescanDevices() {
  if (PCCombinationInputDevice* combination = GetCombinationInputDevice()) combination->ScanPads(true);
}

PCCombinationInputDevice* GetCombinationDevice() { return GetCombinationInputDevice(); }

// The remap device keeps plain pointers to the combination device and the settings, so it is
// deleted before direct input closes and before the settings go. The pointers are nulled, so a
// second call deletes nothing twice.
void Shutdown() {
  ServiceState& service = GetServiceState();
  delete service.players[0];
  service.players[0] = nullptr;
  delete service.remap;
  service.remap = nullptr;
  SetRumbleDevice(nullptr);
  PadShock::ClearBanks();
  CloseDirectInput();
  delete service.settings;
  service.settings = nullptr;
  service.initialised = 0;
  service.paused = 0;
  service.snapshotDepth = 0;
}

}  // namespace zyn::Input
