/*
 * Puts the lights of a unit's part into the world light manager while the part is active and takes
 * them out when it is not. ApplyPartLights walks the unit's light records and asks the PartLights
 * service which ones the part owns, then adds or releases them through it. The handle stored in
 * each record is the only memory of what was added.
 */
#include "engine/world/lights/PartLights.h"

#include <cstring>

#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "engine/world/lights/LightRecord.h"
#include "engine/world/lights/UnitLights.h"
#include "engine/world/lights/WorldLightManager.h"

namespace zyn {

namespace {

constexpr uint32_t kLightHandleOffset = 136;
constexpr uint32_t kLightEntryOffset = 168;
constexpr int32_t kNoLight = -1;

constexpr uint32_t kReferenceIndexShift = 16;
constexpr uint32_t kReferenceUnitMask = 0xFFFF;

/// The world light manager's side.
class ManagerPartLights final : public PartLights {
 public:
  bool IsLightOwnedBy(const StreamUnit& unit, uint32_t entry, int32_t part) override {
    // A negative part would turn into a huge unsigned id in the comparison below, so it is turned
    // away first.
    if (part < 0) return false;
    // The low 16 bits are the unit id and the next 8 the entry index: 0x0002000A is entry 2 of
    // unit 10.
    const UnitLightReference reference = {static_cast<uint16_t>(entry & kReferenceUnitMask),
                                          static_cast<uint8_t>(entry >> kReferenceIndexShift)};
    return IsUnitLightOwnedBy(const_cast<StreamUnit*>(&unit), reference, static_cast<uint32_t>(part));
  }
  int32_t AddLight(StreamUnit& unit, uint8_t* lightRecord) override {
    WorldLightManager* manager = GetWorldLightManager();
    if (manager == nullptr) return kNoLight;
    auto* record = reinterpret_cast<LightRecord*>(lightRecord);
    record->unit = &unit;
    return manager->AddLight(*record, false);
  }
  void ReleaseLight(int32_t handle) override {
    if (WorldLightManager* manager = GetWorldLightManager()) manager->ReleaseLight(handle);
  }
};

}  // namespace

ServiceSlot<PartLights>& PartLightsSlot() {
  static ManagerPartLights managerLights;
  static ServiceSlot<PartLights> slot(managerLights, ServiceDefault::kReal);
  return slot;
}

void ApplyPartLights(StreamUnit& unit, int32_t part, bool active) {
  const UnitContents* contents = unit.unitData != nullptr ? unit.unitData->contents.Get() : nullptr;
  if (contents == nullptr) return;
  PartLights& lights = PartLightsSlot().Get();
  for (uint32_t i = 0; i < contents->lightCount; ++i) {
    uint8_t* record = contents->lights.Get()[i].Get();
    uint32_t entry = 0;
    int32_t handle = kNoLight;
    std::memcpy(&entry, record + kLightEntryOffset, sizeof entry);
    std::memcpy(&handle, record + kLightHandleOffset, sizeof handle);
    if (!lights.IsLightOwnedBy(unit, entry, part)) continue;
    // Acting only when the handle disagrees with the wanted state makes repeated calls harmless. A
    // failed add leaves -1 in the record, so the next active call tries again.
    if (active && handle == kNoLight) {
      handle = lights.AddLight(unit, record);
    } else if (!active && handle != kNoLight) {
      lights.ReleaseLight(handle);
      handle = kNoLight;
    }
    std::memcpy(record + kLightHandleOffset, &handle, sizeof handle);
  }
}

}  // namespace zyn
