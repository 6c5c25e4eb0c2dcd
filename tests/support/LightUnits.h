#pragma once
// A packed unit with placed lights and a light table, loaded into a stream slot for one
// test's lifetime (the slots are freed after), with its lights registered on demand.
//
//   ::test::LoadedLightUnit unit(0, source);     // slot 0 holds the unit
//   unit.RegisterLights(stage.manager);
//   zyn::LightRecord& first = unit.Light(0);

#include <cstdint>

#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "engine/world/lights/LightRecord.h"
#include "engine/world/lights/WorldLightManager.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/units/UnitContentsWriter.h"

namespace test {

class LoadedLightUnit {
 public:
  LoadedLightUnit(int slot, const packer::UnitSource& source)
      : placed_(packer::LayOutUnitData(source)), unit_(zyn::GetStreamUnits()[slot]) {
    unit_.unitId = source.unitId;
    unit_.state = zyn::StreamUnit::kLoaded;
    unit_.unitData = placed_.As<zyn::UnitData>(0);
    unit_.unitDataSize = static_cast<uint32_t>(placed_.size());
  }
  ~LoadedLightUnit() { zyn::ResetStreamUnits(); }
  LoadedLightUnit(const LoadedLightUnit&) = delete;
  LoadedLightUnit& operator=(const LoadedLightUnit&) = delete;

  zyn::StreamUnit& Unit() { return unit_; }
  zyn::LightRecord& Light(uint32_t index) {
    return *reinterpret_cast<zyn::LightRecord*>(unit_.unitData->contents->lights.Get()[index].Get());
  }
  zyn::UnitLightEntry& Entry(uint32_t index) { return unit_.unitData->settings->lightEntries.Get()[index]; }
  /// Adds every placed light to the manager as belonging to the unit.
  void RegisterLights(zyn::WorldLightManager& manager) {
    for (uint32_t i = 0; i < unit_.unitData->contents->lightCount; ++i) {
      Light(i).unit = &unit_;
      manager.AddLight(Light(i), false);
    }
  }

 private:
  PlacedLayout placed_;
  zyn::StreamUnit& unit_;
};

}  // namespace test
