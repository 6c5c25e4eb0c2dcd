#include "engine/world/streaming/UnitStreaming.h"

#include <strings.h>

#include <cstring>

namespace zyn {
namespace {

// Before the game installs its loader no unit file exists.
class NoUnitFiles final : public StreamUnitFiles {
 public:
  bool UnitFileExists(const char* /*unitName*/) override { return false; }
  void RequestUnitFile(const char* /*unitName*/, int /*slot*/) override {}
};

}  // namespace

ServiceSlot<StreamUnitFiles>& StreamUnitFilesSlot() {
  static NoUnitFiles none;
  static ServiceSlot<StreamUnitFiles> slot(none);
  return slot;
}

int RequestOverlayUnitLoad(const char* unitName, int originSlot, uint32_t ownerWord) {
  if (unitName == nullptr) return -1;
  StreamUnit* units = GetStreamUnits();
  for (int slot = 0; slot < kStreamUnitSlots; ++slot) {
    if (units[slot].GetState() != StreamUnit::kFree && strcasecmp(units[slot].name, unitName) == 0) return slot;
  }
  // A name cut to fit would later match the wrong unit: such a name is not streamed.
  const size_t length = std::strlen(unitName);
  if (length >= StreamUnit::kNameCapacity) return -1;
  StreamUnitFiles& files = StreamUnitFilesSlot().Get();
  if (!files.UnitFileExists(unitName)) return -1;
  for (int slot = 0; slot < kStreamUnitSlots; ++slot) {
    StreamUnit& unit = units[slot];
    if (unit.GetState() != StreamUnit::kFree) continue;
    unit = StreamUnit{};
    unit.unitId = -1;
    unit.state = StreamUnit::kLoading;
    unit.requested = 1;
    std::memcpy(unit.name, unitName, length + 1);
    unit.ownerWord = ownerWord;
    unit.originSlot = originSlot;
    files.RequestUnitFile(unit.name, slot);
    return slot;
  }
  return -1;
}

}  // namespace zyn
