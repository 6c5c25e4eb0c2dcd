#pragma once
// What instance and unit references ask of the world: placed instances by intro id, their
// units and the save state's record of them, the resident objects and births, the network
// role, and the stream units. The answers come from the world, the save system and the
// network session; the least one knows no instance and no unit.
//
//   zyn::ScopedService<zyn::ScriptReferenceWorld> use(zyn::ScriptReferenceWorldSlot(), fake);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class ScriptObject;

class ScriptReferenceWorld {
 public:
  enum class NetworkRole : uint8_t { kOffline, kClient, kHost, kOther };

  virtual ~ScriptReferenceWorld() = default;
  /// The live instance born from the intro.
  virtual bool IsInstanceLive(int32_t introId) = 0;
  /// Its script object, or null.
  virtual ScriptObject* InstanceScriptObject(int32_t introId) = 0;
  /// The unit whose loaded data holds the intro; 0 when none.
  virtual int32_t FindIntroUnit(int32_t introId) = 0;
  /// The unit the live instance is in now (its stream component's); false when either is missing.
  virtual bool InstanceCurrentUnit(int32_t introId, int32_t* unitId) = 0;
  /// The intro is in the save record's pending list.
  virtual bool IsIntroPendingInSave(int32_t introId) = 0;
  /// The intro's bit in the save record's intro bitset (ids below the bitset's end).
  virtual bool IntroSaveBit(int32_t introId) = 0;
  /// The intro's object in the resident-object table: -1 when absent, else its record state.
  virtual int32_t ResidentObjectState(int32_t introId) = 0;
  /// A network client may not birth it: its object is flagged 0x4000000 or bit 0 of the
  /// intro's flag byte is set.
  virtual bool IsClientBirthBlocked(int32_t introId) = 0;
  virtual NetworkRole Role() = 0;
  /// Births the instance from its intro; the host passes its birth option record.
  virtual void BirthIntro(int32_t introId, bool hostOptions) = 0;

  virtual bool IsUnitLoaded(int32_t unitId) = 0;
  /// The unit's name while it is loaded, else null.
  virtual const char* UnitName(int32_t unitId) = 0;
  /// Loaded, its section data and dependencies read, and not pending with the unit loader.
  virtual bool IsUnitFullyRead(int32_t unitId) = 0;
  /// Asks for the unit by its name in the unit name list.
  virtual void RequestUnit(int32_t unitId) = 0;
  /// Unloads it (with the slots that mirror it) when loaded.
  virtual void UnloadUnit(int32_t unitId) = 0;
  virtual void MakeCurrentUnit(int32_t unitId) = 0;
  /// The unit's script object, or null.
  virtual ScriptObject* UnitScriptObject(int32_t unitId) = 0;
};

ServiceSlot<ScriptReferenceWorld>& ScriptReferenceWorldSlot();
/// ScriptReferenceWorldSlot().Get(): never null.
ScriptReferenceWorld& GetScriptReferenceWorld();

}  // namespace zyn
