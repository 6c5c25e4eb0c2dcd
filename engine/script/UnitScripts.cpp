/*
 * Makes, holds and releases the script object that stands for each stream unit. Create finds a
 * script type by name, falls back to the default one, and keeps the new object in a table of
 * strong references; Release undoes this. A table entry with a null unit is free.
 */
#include "engine/script/UnitScripts.h"

#include "engine/core/log/Log.h"
#include "engine/core/symbols/Symbol.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/natives/world/NsUnit.h"
#include "engine/script/types/Package.h"
#include "engine/script/types/ScriptRegistry.h"
#include "engine/script/types/ScriptType.h"
#include "engine/script/values/ScriptObject.h"

namespace zyn {

namespace {

// The unit base's script type name (type names are lower case).
constexpr const char* kUnitBaseTypeName = "unit";

uint16_t SymbolIdOf(const char* text) {
  Symbol symbol;
  Symbol::FromName(symbol, text, false);
  return symbol.Id();
}

// The units' objects, each held by a strong reference beside the unit it stands for: at
// most one per stream-unit slot.
class ScriptLayerUnitObjects final : public UnitScriptObjects {
 public:
  void* Create(StreamUnit& unit, const char* resource) override {
    ScriptType* type = FindUnitScriptType(resource);
    if (type == nullptr) {
      // A unit that names no script gets the default silently; only a name that fails to match is
      // logged.
      if (resource != nullptr && resource[0] != '\0')
        Log("[Script] unit %s: \"%s\" is no unit script type; the default unit script serves", unit.name, resource);
      type = FindUnitScriptType(kDefaultUnitScriptResource);
    }
    // The free entry is looked up before the object is made, so no object is created without a
    // place to hold it.
    Held* free = Find(nullptr);
    ScriptObject* object = type != nullptr && free != nullptr ? type->CreateObject() : nullptr;
    if (object == nullptr) return nullptr;
    free->unit = &unit;
    // The strong reference and the unit are both in place before Init runs, so the object is held
    // and can already reach its unit there.
    free->object.Assign(object);
    if (auto* native = dynamic_cast<NsUnit*>(object)) native->SetUnit(&unit);
    object->Init();
    return object;
  }

  void Release(StreamUnit& unit, void* object) override {
    // The pointer must be the one Create returned, because the cast from void* adjusts nothing.
    auto* script = static_cast<ScriptObject*>(object);
    // Reset comes before the members are released because it may still need them; an object
    // without members skips both.
    if (script->Members() != nullptr) {
      script->Reset();
      script->ReleaseMembers();
    }
    // Something else may still refer to the object after this, so its link to the unit is cut.
    if (auto* native = dynamic_cast<NsUnit*>(script)) native->SetUnit(nullptr);
    if (Held* held = Find(&unit)) {
      held->unit = nullptr;
      held->object.Assign(nullptr);
    }
  }

 private:
  struct Held {
    StreamUnit* unit = nullptr;
    GCObjectRef object;
  };
  Held* Find(const StreamUnit* unit) {
    for (Held& held : held_)
      if (held.unit == unit) return &held;
    return nullptr;
  }
  Held held_[kStreamUnitSlots];
};

}  // namespace

ScriptType* FindUnitScriptType(const char* name) {
  const uint16_t nameSymbol = name != nullptr ? SymbolIdOf(name) : 0;
  const uint16_t unitBase = SymbolIdOf(kUnitBaseTypeName);
  if (nameSymbol == 0 || unitBase == 0) return nullptr;
  const ScriptRegistry& registry = GetScriptRegistry();
  for (uint32_t i = 0; i < registry.PackageCount(); ++i) {
    ScriptType* type = registry.PackageAt(i)->Find(nameSymbol);
    // A type that fails one of these tests does not end the search; a later package may hold a
    // fitting type of the same name.
    if (type != nullptr && type->IsLinked() && !type->IsNativeValueType() && type->IsA(unitBase)) return type;
  }
  return nullptr;
}

UnitScriptObjects& UnitScripts() {
  static ScriptLayerUnitObjects scripts;
  return scripts;
}

void InstallUnitScripts() { UnitScriptObjectsSlot().Install(UnitScripts()); }

}  // namespace zyn
