/*
 * Brings each light of a unit that belongs to a given part into line with the part's active state.
 * The handle stored inside the light record is the only memory of whether a light is added, and
 * the installed PartLights service does the adding and releasing.
 */
#include "engine/world/PartLights.h"

#include <cstring>

#include "engine/instance/StreamUnit.h"
#include "engine/instance/units/UnitData.h"

namespace zyn {

namespace {

// Byte offsets into the raw light record; the fields are copied with memcpy, which needs no
// alignment or matching type.
constexpr uint32_t kLightHandleOffset = 136;
constexpr uint32_t kLightEntryOffset = 168;
constexpr int32_t kNoLight = -1;

class NoPartLights final : public PartLights {
 public:
  bool IsLightOwnedBy(const StreamUnit&, uint32_t, int32_t) override { return false; }
  int32_t AddLight(uint8_t*) override { return kNoLight; }
  void ReleaseLight(int32_t) override {}
};

}  // namespace

ServiceSlot<PartLights>& PartLightsSlot() {
  static NoPartLights least;
  static ServiceSlot<PartLights> slot(least);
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
    // Repeated calls change nothing: an active light with handle 5 keeps 5. If AddLight answers
    // -1, the next active call tries again.
    if (active && handle == kNoLight) {
      handle = lights.AddLight(record);
    } else if (!active && handle != kNoLight) {
      lights.ReleaseLight(handle);
      handle = kNoLight;
    }
    std::memcpy(record + kLightHandleOffset, &handle, sizeof handle);
  }
}

}  // namespace zyn
