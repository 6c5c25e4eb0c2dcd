// The unit activation state of a save game (save section 11) read from any bytes, with one
// unit loaded and registered, then the unit registered again as after a save was read, the
// state written back and a frame of commands run.

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/instance/streaming/StreamUnit.h"
#include "engine/world/units/UnitActivationManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static auto manager = std::make_unique<zyn::UnitActivationManager>();
  manager->Reset();
  zyn::ResetStreamUnits();
  zyn::StreamUnit& unit = zyn::GetStreamUnits()[0];
  unit.unitId = 7;
  unit.state = zyn::StreamUnit::kLoaded;
  manager->RegisterUnit(unit, false);

  std::vector<uint8_t> section(data, data + size);
  if (manager->ReadState(section.data(), static_cast<uint32_t>(section.size()))) {
    manager->RegisterUnit(unit, true);
    std::vector<uint8_t> written(manager->GetStateSize());
    manager->WriteState(written.data(), static_cast<uint32_t>(written.size()));
    manager->ActivatePart(7, 2);
    manager->ProcessFrameCommands();
    manager->ReleaseUnit(unit);
  }
  zyn::ResetStreamUnits();
  return 0;
}
