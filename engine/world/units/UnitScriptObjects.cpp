/*
 * Gives a unit at most one script object, kept in unit.scriptObject; whether that field is null
 * decides if creating or releasing has anything to do.
 */
#include "engine/world/units/UnitScriptObjects.h"

#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"

namespace zyn {

namespace {
class NoUnitScriptObjects final : public UnitScriptObjects {
 public:
  void* Create(StreamUnit&, const char*) override { return nullptr; }
  void Release(StreamUnit&, void*) override {}
};
}  // namespace

ServiceSlot<UnitScriptObjects>& UnitScriptObjectsSlot() {
  static NoUnitScriptObjects least;
  static ServiceSlot<UnitScriptObjects> slot(least);
  return slot;
}

void CreateUnitScriptObject(StreamUnit& unit) {
  if (unit.scriptObject != nullptr) return;
  const UnitSettings* settings = unit.unitData != nullptr ? unit.unitData->settings.Get() : nullptr;
  const char* resource = settings != nullptr ? settings->scriptResource.Get() : nullptr;
  // Create is called even when the resource is null, which happens without unit data, settings or
  // a named script.
  unit.scriptObject = UnitScriptObjectsSlot().Get().Create(unit, resource);
}

void ReleaseUnitScriptObject(StreamUnit& unit) {
  if (unit.scriptObject == nullptr) return;
  void* object = unit.scriptObject;
  // The field is cleared before Release runs, so anything it calls already finds the unit without
  // an object.
  unit.scriptObject = nullptr;
  UnitScriptObjectsSlot().Get().Release(unit, object);
}

}  // namespace zyn
