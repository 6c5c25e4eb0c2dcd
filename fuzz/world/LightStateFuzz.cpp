// A unit's light state record from a save, read from any bytes into a loaded unit with
// placed lights, a light table and descriptor lights registered: the first input byte picks
// whether the unit is the current one and whether the record's unit id is forced to the
// loaded unit's. The unit's own state is then written and read back.

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/streaming/StreamingFocus.h"
#include "engine/instance/units/UnitData.h"
#include "engine/world/lights/LightState.h"
#include "engine/world/units/UnitScene.h"
#include "engine/world/lights/WorldLightManager.h"
#include "fuzz/LowBlock.h"
#include "fuzz/PlacedLayout.h"
#include "tests/support/UnitFixtures.h"
#include "tools/packer/units/UnitContentsWriter.h"

namespace {

constexpr int32_t kFuzzUnitId = 10;
constexpr uint8_t kCurrentUnitBit = 0x1;
constexpr uint8_t kForceUnitBit = 0x2;

/// The harbour unit placed in slot 0 and registered once for the whole run.
void SetUpUnit() {
  static bool done = false;
  if (done) return;
  done = true;
  packer::UnitSource source = test::HarbourUnit();
  source.unitId = kFuzzUnitId;
  source.placedLights = {{.entryUnit = kFuzzUnitId, .entryIndex = 0}, {.entryUnit = kFuzzUnitId, .entryIndex = 1, .group = 4}};
  const packer::ByteLayout layout = packer::LayOutUnitData(source);
  static fuzz::LowBlock block(layout.bytes.data(), layout.bytes.size());
  uint8_t* section = block.get();
  layout.FixUpPointers(section);
  zyn::StreamUnit& unit = zyn::GetStreamUnits()[0];
  unit.unitId = kFuzzUnitId;
  unit.state = zyn::StreamUnit::kLoaded;
  unit.unitData = reinterpret_cast<zyn::UnitData*>(section);
  unit.unitDataSize = static_cast<uint32_t>(layout.bytes.size());
  zyn::CreateWorldLightManager();
  zyn::RegisterUnitScene(unit);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SetUpUnit();
  if (size == 0) return 0;
  const uint8_t mode = data[0];
  std::vector<uint8_t> record(data + 1, data + size);
  if ((mode & kForceUnitBit) != 0 && record.size() >= zyn::kLightStateHeaderSize) {
    std::memcpy(record.data() + zyn::kLightStateUnitOffset, &kFuzzUnitId, sizeof kFuzzUnitId);
  }
  zyn::GetStreamingFocusPoints().currentUnitId = (mode & kCurrentUnitBit) != 0 ? kFuzzUnitId : -1;
  zyn::ReadLightState(record.data(), record.size());
  std::vector<uint8_t> own(zyn::GetLightStateSize(kFuzzUnitId));
  if (zyn::WriteLightState(own.data(), own.size(), kFuzzUnitId) != own.size()) __builtin_trap();
  zyn::ReadLightState(own.data(), own.size());
  return 0;
}
