#include "tools/packer/objects/combat/FireWaterObjectSources.h"

#include <cmath>
#include <cstring>

#include "engine/instance/objects/ObjectFamilyHandlers.h"
#include "game/physics/families/water/WaterVolume.h"
#include "game/physics/families/water/WaterVolumeRecords.h"
#include "tools/packer/script/SourceLines.h"

namespace packer {

namespace fire_water_sources {

bool ReadPositive(std::istringstream& in, float* value) { return ReadFloat(in, value) && std::isfinite(*value) && *value >= 0.0f; }

bool FlammableLine(std::istringstream& in, ObjectContents* object, std::string* problem) {
  FlammableDataContents data;
  float radius = 0.0f;
  if (object->flammable || !ReadPositive(in, &data.fire.initialFuel) || !ReadPositive(in, &data.fire.burnRate) ||
      !ReadPositive(in, &data.fire.heatPerContact) || !ReadFloat(in, &data.fire.ignitionResistance) ||
      !ReadPositive(in, &data.fire.resistanceRecovery) || !ReadPositive(in, &radius))
    return Fail(problem, "expected one flammable FUEL BURN-RATE HEAT RESISTANCE RECOVERY RADIUS [lit]");
  std::string lit;
  if (in >> lit) {
    if (lit != "lit" || !AtEnd(in)) return Fail(problem, "expected lit or nothing after the flammable radius");
    data.fire.startValue = -1.0f;
  }
  data.fire.flamePoints.push_back({-1, 0, radius});  // marker -1: the object's own position
  object->flammable = std::move(data);
  return true;
}

bool WaterLine(std::istringstream& in, ObjectContents* object, std::string* problem) {
  zyn::WaterVolumeData data{};
  if (!object->record.empty() || !ReadPositive(in, &data.initialLevel) || !ReadPositive(in, &data.boxHalfExtents[0]) ||
      !ReadPositive(in, &data.boxHalfExtents[1]) || !ReadPositive(in, &data.boxHalfExtents[2]) ||
      !ReadPositive(in, &data.buoyancy) || !ReadPositive(in, &data.firstDrag) || !ReadPositive(in, &data.secondDrag) ||
      !AtEnd(in))
    return Fail(problem, "expected one water LEVEL HALF-X HALF-Y HALF-Z BUOYANCY FIRST-DRAG SECOND-DRAG");
  const zyn::ObjectFamilyTag head = {0, zyn::kWaterVolumeFamily, zyn::ObjectFamilyTag::kTag};
  object->record.assign(sizeof data, 0);
  std::memcpy(object->record.data(), &data, sizeof data);
  std::memcpy(object->record.data(), &head, sizeof head);
  return true;
}

}  // namespace fire_water_sources

bool ReadFireWaterObjectLine(const std::string& keyword, std::istringstream& in, ObjectContents* object, bool* handled,
                             std::string* problem) {
  *handled = true;
  if (keyword == "flammable") return fire_water_sources::FlammableLine(in, object, problem);
  if (keyword == "water") return fire_water_sources::WaterLine(in, object, problem);
  *handled = false;
  return true;
}

}  // namespace packer
