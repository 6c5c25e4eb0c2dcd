#pragma once
// Every loaded unit has a script object of its own, made from the script resource its
// settings name (when the script layer reports it of the unit script type) or else from the
// game's default unit script. The world decides when and from which resource; the script
// layer makes, initialises and releases the objects: it installs its side at start-up
// (engine/script/UnitScripts.h). The slot lives below the script layer, so the least side
// beside it (no unit gets an object) serves only before that and in the world's own tests.
//
//   zyn::CreateUnitScriptObject(unit);    // relocation
//   zyn::ReleaseUnitScriptObject(unit);   // unload

#include "engine/core/statics/Service.h"

namespace zyn {

struct StreamUnit;

class UnitScriptObjects {
 public:
  virtual ~UnitScriptObjects() = default;
  /// A new object of the resource's unit script type (the default unit script when
  /// `resource` is null or not of that type), given its unit and initialised; null when
  /// there is neither.
  virtual void* Create(StreamUnit& unit, const char* resource) = 0;
  /// Resets the object, clears its unit and drops the world's reference to it.
  virtual void Release(StreamUnit& unit, void* object) = 0;
};
ServiceSlot<UnitScriptObjects>& UnitScriptObjectsSlot();

/// Creates the unit's script object (nothing when it has one).
void CreateUnitScriptObject(StreamUnit& unit);
/// Releases the unit's script object, if any.
void ReleaseUnitScriptObject(StreamUnit& unit);

}  // namespace zyn
