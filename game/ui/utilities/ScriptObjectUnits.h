#pragma once
// The world unit a script object belongs to, as the HUD's and the scripts' unit questions ask
// it: a unit's own script object belongs to that unit while it is loaded; an instance's script
// object to the unit its instance's stream component is in.
//
//   if (zyn::StreamUnit* unit = zyn::GetScriptObjectStreamUnit(object)) ... unit->unitId ...

namespace zyn {

class Instance;
class ScriptObject;
struct StreamUnit;

/// The loaded stream unit whose script object `scriptObject` is; null when none is.
StreamUnit* StreamUnitOwnedBy(const void* scriptObject);
/// The loaded stream unit that the instance's stream component places it in; null without a
/// stream component or when that unit is not loaded.
StreamUnit* StreamUnitOfInstance(const Instance& instance);
/// The unit a script object belongs to: the loaded unit it is the script object of, else the
/// unit of the instance it is bound to; null for null or an object of neither kind.
StreamUnit* GetScriptObjectStreamUnit(ScriptObject* object);

}  // namespace zyn
